#include "InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

std::string InstanceLockPath(const char* kind, const std::string& name)
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder == nullptr || *folder == '\0') {
        folder = std::getenv("TMPDIR");
    }
    if (folder == nullptr || *folder == '\0') {
        folder = "/tmp";
    }
    // Hashed, so that any name makes a plain file name.
    const std::size_t hash = std::hash<std::string>{}(name);
    char file[96];
    std::snprintf(file, sizeof file, "/quill-%s-%u-%016zx.lock", kind, static_cast<unsigned>(getuid()), hash);
    return std::string(folder) + file;
}

}  // namespace

int TakeInstanceLock(const char* kind, const std::string& name)
{
    const int file = open(InstanceLockPath(kind, name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) {
        return -1;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        close(file);
        return -1;
    }
    return file;
}

bool IsInstanceLockedElsewhere(const char* kind, const std::string& name)
{
    const int file = open(InstanceLockPath(kind, name).c_str(), O_RDWR | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    const bool locked = flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(file);
    return locked;
}
