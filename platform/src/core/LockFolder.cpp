/*
 * Builds the prefix from the first of XDG_RUNTIME_DIR and TMPDIR that is set and not empty, else
 * from /tmp.
 */
#include "LockFolder.h"

#include <cstdlib>
#include <unistd.h>

std::string LockFilePrefix(const char* kind)
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder == nullptr || *folder == '\0') {
        folder = std::getenv("TMPDIR");
    }
    if (folder == nullptr || *folder == '\0') {
        folder = "/tmp";
    }
    return std::string(folder) + "/quill-" + kind + "-" + std::to_string(getuid()) + "-";
}
