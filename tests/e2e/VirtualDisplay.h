// A virtual X display (Xvfb) for the test's lifetime, and real key presses and clicks sent to the
// window that has the focus there (xdotool). Both programs are optional: without them Started is
// false.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class VirtualDisplay {
public:
    // `screen` is Xvfb's screen as width x height x depth.
    explicit VirtualDisplay(const char* screen = "800x600x24");
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Started() const { return !m_name.empty(); }
    // ":n", for DISPLAY.
    const std::string& Name() const { return m_name; }

    // Waits until a window of that process shows and gives it the keyboard focus; false when
    // none showed in time.
    bool FocusWindowOf(pid_t process) const;
    // Puts a key (X key names such as "alt+Return") down and up at once. A program that reads key
    // states once a frame may miss it: see GameScreen.
    bool Tap(const std::string& key) const;
    // Clicks the first mouse button at a point of the screen.
    bool Click(int x, int y) const;

    // Gives this display's keyboard another layout (an X layout name such as "jp"); false when the
    // layout tool (setxkbmap) is missing or failed.
    bool SetKeyboardLayout(const std::string& layout) const;

    // Starts a program found on the PATH on this display, its output thrown away; its process, or
    // -1 when it could not start.
    pid_t Spawn(const std::vector<std::string>& arguments) const;

private:
    bool RunTool(std::vector<std::string> arguments) const;
    // Runs a program on this display to its end; whether it ended well.
    bool Run(const std::vector<std::string>& arguments) const;

    pid_t m_server = -1;
    std::string m_name;
};
