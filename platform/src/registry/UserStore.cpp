/*
 * Finds the per-user folder, turns UTF-16 names into file names for it and replaces files in it
 * whole. An empty path or name is the failure result, which callers must test before building a
 * path.
 */
#include "UserStore.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/text.h"

std::filesystem::path UserStoreFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative path is ignored as if unset, so the store never depends on the working directory.
    if (config != nullptr && config[0] == '/') {
        return std::filesystem::path(config) / "Quillmoor";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".config" / "Quillmoor";
    }
    return {};
}

bool ReplaceStoreFile(const std::filesystem::path& path, const BYTE* bytes, std::size_t size)
{
    std::filesystem::path temporary = path;
    // The process id keeps two processes that write the same file from sharing a temporary one.
    temporary += ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        // Flushing brings out write errors before the test; a failed open is caught there too, as
        // when the folder does not exist.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    // The stream is closed by now. Both names are in one folder, so the rename swaps the file in
    // one step and readers find either the old or the new content.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::string StoreName(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..") {
        return {};
    }
    for (char16_t unit : name) {
        if (unit == u'/' || unit == u'\\' || unit == 0) {
            return {};
        }
    }
    return Utf16ToUtf8(name);
}
