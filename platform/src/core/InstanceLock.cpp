/*
 * Turns a kind, a name and the current desktop into one lock file path and tries flock on it
 * without waiting. Taking a lock keeps the descriptor open, and the caller holds the lock for as
 * long as it does; asking about a lock closes the descriptor again at once. The files stay behind
 * afterwards, so it is the lock and not the file's existence that counts.
 */
#include "InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool IsHeadlessDriver(const std::string& driver)
{
    return driver == "offscreen" || driver == "dummy" || driver == "minimal";
}

// ":0.0" and ":0" are one desktop: the screen number after the display's is dropped.
std::string WithoutScreenNumber(const std::string& display)
{
    const std::size_t colon = display.rfind(':');
    // Searching from the colon skips the dots of a host name: "my.host:0.1" becomes "my.host:0".
    const std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    return colon != std::string::npos && dot != std::string::npos ? display.substr(0, dot) : display;
}

// The desktop a process with this environment shows on: "headless:" and the driver, "wayland:" or
// "x11:" and the display, or "none".
std::string DesktopKey(const char* driverVariable)
{
    const std::string driver = Variable(driverVariable);
    // Checked first because a headless process may still inherit the display variables of the
    // session it was started from.
    if (IsHeadlessDriver(driver)) {
        return "headless:" + driver;
    }
    // Comes before DISPLAY, as a Wayland session with XWayland sets both.
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    if (!wayland.empty()) {
        return "wayland:" + wayland;
    }
    const std::string x11 = Variable("DISPLAY");
    if (!x11.empty()) {
        return "x11:" + WithoutScreenNumber(x11);
    }
    return "none";
}

std::string InstanceLockPath(const char* kind, const std::string& name, const char* driverVariable)
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder == nullptr || *folder == '\0') {
        folder = std::getenv("TMPDIR");
    }
    if (folder == nullptr || *folder == '\0') {
        folder = "/tmp";
    }
    // Hashed, so that any name makes a plain file name.
    const std::size_t hash = std::hash<std::string>{}(DesktopKey(driverVariable) + '\n' + name);
    char file[96];
    std::snprintf(file, sizeof file, "/quill-%s-%u-%016zx.lock", kind, static_cast<unsigned>(getuid()), hash);
    return std::string(folder) + file;
}

}  // namespace

int TakeInstanceLock(const char* kind, const std::string& name, const char* driverVariable)
{
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which would
    // hold the lock after this process ends.
    const int file = open(InstanceLockPath(kind, name, driverVariable).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) {
        return -1;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        close(file);
        return -1;
    }
    return file;
}

bool IsInstanceLockedElsewhere(const char* kind, const std::string& name, const char* driverVariable)
{
    // Without O_CREAT, a missing file simply means that nobody holds the lock.
    const int file = open(InstanceLockPath(kind, name, driverVariable).c_str(), O_RDWR | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    // Only EWOULDBLOCK means held; other errors count as free. flock belongs to the open file, so
    // a lock this process took through TakeInstanceLock is reported as well.
    const bool locked = flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(file);
    return locked;
}
