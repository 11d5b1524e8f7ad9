// A small window manager (openbox) on a virtual display for the test's lifetime: it frames the
// windows and carries out full screen as a desktop does.
#pragma once

#include <sys/types.h>

class VirtualDisplay;

class WindowManager {
public:
    explicit WindowManager(const VirtualDisplay& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // False when the program is not installed.
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};
