// Named mutexes as single-instance locks across processes: a name is found taken by another
// process until the creating process ends.
#include "platform/sync.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ScopedVariable.h"

namespace {

DWORD CreateAndReport(const char* name)
{
    SetLastError(ERROR_SUCCESS);
    return CreateMutexA(nullptr, FALSE, name) != nullptr ? GetLastError() : 0xFFFFFFFFu;
}

// Unique to the process and the call: the handles a test makes stay open until the process ends,
// so a repeated test must not meet its own earlier names.
std::string UniqueName(const char* base)
{
    static int calls = 0;
    return std::string(base) + "-" + std::to_string(getpid()) + "-" + std::to_string(++calls);
}

}  // namespace

// The owner holds the name from its "taken" byte until the test's "end" byte: no timing involved.
TEST(NamedMutex, AnotherProcessFindsTheNameTakenAndItIsFreedWhenTheOwnerEnds)
{
    const std::string name = UniqueName("QuillMutexOwner");
    int taken[2];
    int end[2];
    ASSERT_EQ(pipe(taken), 0);
    ASSERT_EQ(pipe(end), 0);
    const pid_t owner = fork();
    ASSERT_GE(owner, 0);
    if (owner == 0) {
        close(end[1]);
        const char held = CreateAndReport(name.c_str()) == ERROR_SUCCESS ? 'y' : 'n';
        char ignored = 0;
        const bool told = write(taken[1], &held, 1) == 1 && read(end[0], &ignored, 1) >= 0;
        _exit(told ? 0 : 1);
    }
    char held = 0;
    ASSERT_EQ(read(taken[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    const pid_t probe = fork();
    ASSERT_GE(probe, 0);
    if (probe == 0) {
        _exit(CreateAndReport(name.c_str()) == ERROR_ALREADY_EXISTS ? 0 : 1);
    }
    int status = 0;
    waitpid(probe, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(end[1]);
    waitpid(owner, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(CreateAndReport(name.c_str()), ERROR_SUCCESS);
    for (int file : {taken[0], taken[1], end[0]}) {
        close(file);
    }
}

// One copy a desktop: a name held on one display is taken there (whatever the screen number), and
// free on another display, on Wayland and under a headless driver.
TEST(NamedMutex, ANameIsHeldPerDisplayAndHeadlessDriver)
{
    const std::string name = UniqueName("QuillMutexDesktop");
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    std::optional<ScopedVariable> display;
    std::optional<ScopedVariable> driver;
    const auto showOn = [&](const char* x11, const char* qtDriver) {
        display.reset();
        driver.reset();
        display.emplace("DISPLAY", x11);
        driver.emplace("QT_QPA_PLATFORM", qtDriver);
    };
    showOn(":7", "xcb");
    ASSERT_EQ(CreateAndReport(name.c_str()), ERROR_SUCCESS);

    struct Case {
        const char* what;
        const char* display;
        const char* driver;
        const char* wayland;
        DWORD expected;
    };
    const Case cases[] = {
        {"the same display", ":7", "xcb", nullptr, ERROR_ALREADY_EXISTS},
        {"the same display, its first screen", ":7.0", nullptr, nullptr, ERROR_ALREADY_EXISTS},
        {"another display", ":8", "xcb", nullptr, ERROR_SUCCESS},
        {"a headless driver", ":7", "offscreen", nullptr, ERROR_SUCCESS},
        {"a Wayland display", ":7", nullptr, "wayland-3", ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showOn(c.display, c.driver);
        ScopedVariable caseWayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(CreateAndReport(name.c_str()), c.expected);
    }
}
