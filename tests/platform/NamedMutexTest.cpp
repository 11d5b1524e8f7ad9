// Named mutexes as single-instance locks across processes: a name is found taken by another
// process until the creating process ends.
#include "platform/sync.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

DWORD CreateAndReport(const char* name)
{
    SetLastError(ERROR_SUCCESS);
    return CreateMutexA(nullptr, FALSE, name) != nullptr ? GetLastError() : 0xFFFFFFFFu;
}

std::string UniqueName(const char* base)
{
    return std::string(base) + "-" + std::to_string(getpid());
}

}  // namespace

TEST(NamedMutex, AnotherProcessFindsTheNameTakenAndItIsFreedWhenTheOwnerEnds)
{
    const std::string name = UniqueName("QuillMutexOwner");
    const pid_t owner = fork();
    ASSERT_GE(owner, 0);
    if (owner == 0) {
        CreateMutexA(nullptr, FALSE, name.c_str());
        sleep(1);
        _exit(0);
    }
    usleep(300000);
    const pid_t probe = fork();
    ASSERT_GE(probe, 0);
    if (probe == 0) {
        _exit(CreateAndReport(name.c_str()) == ERROR_ALREADY_EXISTS ? 0 : 1);
    }
    int status = 0;
    waitpid(probe, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    waitpid(owner, &status, 0);
    EXPECT_EQ(CreateAndReport(name.c_str()), ERROR_SUCCESS);
}
