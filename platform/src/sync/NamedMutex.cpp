#include "platform/mutex.h"

#include "../core/LockFolder.h"

#include <cctype>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

struct NamedMutex {
    int file;
};

// Every mutex lives, and holds its lock file open, until the process ends.
std::deque<NamedMutex>& HeldMutexes()
{
    static std::deque<NamedMutex> held;
    return held;
}

// Letters, digits, '-' and '_' of the name as they are; anything else becomes '_'.
std::string LockPath(const char* name)
{
    std::string path = LockFilePrefix("mutex");
    for (const char* c = name; *c != '\0'; ++c) {
        const unsigned char ch = static_cast<unsigned char>(*c);
        path += (std::isalnum(ch) != 0 || ch == '-' || ch == '_') ? static_cast<char>(ch) : '_';
    }
    return path + ".lock";
}

}  // namespace

HANDLE CreateMutexA(void*, BOOL, const char* name)
{
    const int file = open(LockPath(name != nullptr ? name : "").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) {
        return nullptr;
    }
    // A lock is held per open file, so a second creation in this same process finds it taken too.
    if (flock(file, LOCK_EX | LOCK_NB) == 0) {
        t_lastError = ERROR_SUCCESS;
    } else if (errno == EWOULDBLOCK) {
        t_lastError = ERROR_ALREADY_EXISTS;
    } else {
        close(file);
        return nullptr;
    }
    return &HeldMutexes().emplace_back(NamedMutex{file});
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}
