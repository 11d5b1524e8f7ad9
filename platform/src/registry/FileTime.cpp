/*
 * Keeps file creation times in the user store, beside the files' own metadata, and converts Unix
 * times to FILETIME ticks. An entry is named after the file's device and inode and holds 8 bytes,
 * the tick count in little-endian order. SetFileCreationTime writes it, GetFileCreationTime reads
 * it or falls back to the modification time, and DeleteFileW removes it with the file's last name.
 */
#include "platform/filetime.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "UserStore.h"
#include "platform/path.h"
#include "platform/text.h"

namespace {

// 100-nanosecond ticks from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t kUnixEpochTicks = 116444736000000000ull;

// The store's entry for the file with this status; false when there is no store.
bool EntryOf(const struct stat& status, std::filesystem::path& entry)
{
    // Device and inode identify the file whatever its path, so an entry still fits after a rename
    // within the file system. Device 5 and inode 77 give "5-77".
    const std::filesystem::path base = UserStoreFolder();
    if (base.empty()) {
        return false;
    }
    entry = base / "CreationTimes" /
            (std::to_string(static_cast<unsigned long long>(status.st_dev)) + "-" +
             std::to_string(static_cast<unsigned long long>(status.st_ino)));
    return true;
}

bool StoreEntry(int fd, std::filesystem::path& entry)
{
    struct stat status {};
    return fd >= 0 && fstat(fd, &status) == 0 && EntryOf(status, entry);
}

// One second and 500 nanoseconds after the Unix epoch add 10000000 + 5 ticks to kUnixEpochTicks.
std::uint64_t Ticks(const timespec& time)
{
    return kUnixEpochTicks + static_cast<std::uint64_t>(time.tv_sec) * 10000000ull +
           static_cast<std::uint64_t>(time.tv_nsec) / 100;
}

FILETIME ToFileTime(std::uint64_t ticks)
{
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

BOOL GetFileCreationTime(int fd, FILETIME* creation)
{
    std::filesystem::path entry;
    if (creation == nullptr || !StoreEntry(fd, entry)) {
        return FALSE;
    }
    std::ifstream in(entry, std::ios::binary);
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing entry reads as no bytes, so it takes the same fallback as one of the wrong length.
    if (bytes.size() == 8) {
        std::uint64_t ticks = 0;
        // The lowest byte is stored first, so the loop starts at the last byte and shifts each
        // earlier one in below it.
        for (int i = 7; i >= 0; --i) {
            ticks = (ticks << 8) | bytes[i];
        }
        *creation = ToFileTime(ticks);
        return TRUE;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        return FALSE;
    }
    *creation = ToFileTime(Ticks(status.st_mtim));
    return TRUE;
}

BOOL SetFileCreationTime(int fd, const FILETIME* creation)
{
    std::filesystem::path entry;
    if (creation == nullptr || !StoreEntry(fd, entry)) {
        return FALSE;
    }
    std::error_code error;
    // The error is not looked at: without the folder, ReplaceStoreFile cannot open its temporary
    // file and returns false.
    std::filesystem::create_directories(entry.parent_path(), error);
    BYTE bytes[8];
    const std::uint64_t ticks = (static_cast<std::uint64_t>(creation->dwHighDateTime) << 32) | creation->dwLowDateTime;
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<BYTE>(ticks >> (8 * i));
    }
    return ReplaceStoreFile(entry, bytes, sizeof bytes) ? TRUE : FALSE;
}

BOOL DeleteFileW(const WCHAR* path)
{
    if (path == nullptr) {
        return FALSE;
    }
    const std::string file = PlatformPath(Utf16ToUtf8(path).c_str());
    struct stat status {};
    // The status must be read before the unlink, as the device, inode and link count cannot be had
    // by this name afterwards. lstat describes a symbolic link itself, which is also what unlink
    // removes.
    if (lstat(file.c_str(), &status) != 0 || ::unlink(file.c_str()) != 0) {
        return FALSE;
    }
    // The file is gone once its last name is: a later file may be given its inode.
    std::filesystem::path entry;
    if (status.st_nlink <= 1 && EntryOf(status, entry)) {
        std::error_code ignored;
        std::filesystem::remove(entry, ignored);
    }
    return TRUE;
}

void GetSystemTimeAsFileTime(FILETIME* now)
{
    timespec time {};
    clock_gettime(CLOCK_REALTIME, &time);
    *now = ToFileTime(Ticks(time));
}
