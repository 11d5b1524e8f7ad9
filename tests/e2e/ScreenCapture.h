// What an X display shows: pictures of its screen, where a program's window and its frame lie on
// it, whether a window manager runs there, and PNG files of such pictures for a person to look at;
// and a window asked to close as its close button does.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // The part of the picture inside the rectangle (which must lie inside it).
    ScreenPicture Cut(int left, int top, int w, int h) const;
    bool SavePng(const std::filesystem::path& path) const;
};

struct ScreenArea {
    unsigned long window = 0;  // the X window
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class ScreenCapture {
public:
    // Connects to the display (":n"); Opened is false when that fails.
    explicit ScreenCapture(const std::string& display);
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    bool Opened() const { return m_display != nullptr; }
    // The whole screen, or what one window shows (empty when the window is gone).
    ScreenPicture Take() const;
    ScreenPicture TakeWindow(unsigned long window) const;
    // The visible window that the process named as its own, in screen coordinates; false when none.
    bool FindWindowOf(pid_t process, ScreenArea& area) const;
    // The window's outer rectangle on the screen: the frame a window manager put around it, or
    // the window itself.
    ScreenArea OuterAreaOf(unsigned long window) const;
    // Sends the window the window manager's close request.
    bool AskToClose(unsigned long window) const;
    // A window manager that follows the desktop conventions has announced itself.
    bool HasWindowManager() const;

    // The connection, for watching and driving the display beyond pictures; X errors (such as a
    // window that went away) are ignored on it and show as failed calls.
    struct _XDisplay* Connection() const { return m_display; }

private:
    struct _XDisplay* m_display = nullptr;
};
