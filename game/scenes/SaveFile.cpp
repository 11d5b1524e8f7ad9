/*
 * Loads save files whole and writes them so that the target name holds either its previous
 * contents or the complete new ones. Both writers first put the bytes in a synced temporary file
 * beside the target and differ in the last step: a rename that replaces, or a link that refuses a
 * taken name. A file that would not load can be moved aside before the next write.
 */
#include "scenes/SaveFile.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "platform/path.h"
#include "platform/text.h"

namespace {

constexpr int kSetAsideAttempts = 100;

bool WriteAndSync(std::FILE* file, const BYTE* bytes, std::size_t size)
{
    // fflush hands the stdio buffer to the system and fsync then pushes it to storage; synced the
    // other way round, buffered bytes would be missed.
    const bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
    return written && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

}  // namespace

std::string SaveFilePath(const WCHAR* path)
{
    return PlatformPath(Utf16ToUtf8(std::u16string_view(path)).c_str());
}

ReadResult ReadWholeFile(const std::string& path, std::uint64_t maxSize, std::vector<BYTE>& bytes)
{
    bytes.clear();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        // A lookup error is not taken for a missing file, since callers may answer Missing by
        // starting afresh.
        return error ? ReadResult::Failed : ReadResult::Missing;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return ReadResult::Failed;
    }
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    const long size = read ? std::ftell(file) : -1;
    // The sign is tested before the cast: a failed ftell gives -1, which as an unsigned value
    // would be huge.
    read = size >= 0 && static_cast<std::uint64_t>(size) <= maxSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (read) {
        bytes.resize(static_cast<std::size_t>(size));
        read = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!read) {
        bytes.clear();
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

namespace {

// Writes the bytes to path + ".tmp"; false (and the temporary file removed) on any failure.
bool WriteTemporary(const std::string& temporary, const BYTE* bytes, std::size_t size)
{
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = WriteAndSync(file, bytes, size);
    // Closed even after a failed write, and its result counts because fclose can still report an
    // error.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool CreateNewFile(const std::string& path, const BYTE* bytes, std::size_t size)
{
    const std::string temporary = path + ".tmp";
    if (!WriteTemporary(temporary, bytes, size)) {
        return false;
    }
    // link() refuses an existing name, so a file of that name is never replaced.
    const bool linked = ::link(temporary.c_str(), path.c_str()) == 0;
    // After a successful link both names refer to the same file, so this drops only the temporary
    // name.
    std::remove(temporary.c_str());
    return linked;
}

bool ReplaceFile(const std::string& path, const BYTE* bytes, std::size_t size)
{
    const std::string temporary = path + ".tmp";
    if (!WriteTemporary(temporary, bytes, size)) {
        return false;
    }
    // The temporary file lies in the target's folder, so the rename stays within one file system
    // and replaces the old file in one step.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool SetAsideDamagedFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return false;
    }
    for (int attempt = 1; attempt <= kSetAsideAttempts; ++attempt) {
        const std::string aside = path + ".bad" + (attempt == 1 ? std::string() : std::to_string(attempt));
        // A name whose state cannot be determined counts as taken, so the rename below does not
        // knowingly replace an earlier set-aside file.
        if (std::filesystem::exists(aside, error) || error) {
            continue;
        }
        std::filesystem::rename(path, aside, error);
        return !error;
    }
    return false;
}
