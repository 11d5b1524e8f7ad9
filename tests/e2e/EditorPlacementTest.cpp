// The dungeon editor on a virtual display under a window manager, which frames the dialog only
// once it shows: the position stored in its settings file is where the frame's corner lands, and
// the position written at exit is the one read, at the screen's edges; a position below the screen
// puts the frame on its bottom edge, and that is what is written.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "ScreenCapture.h"
#include "VirtualDisplay.h"
#include "WindowManager.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

constexpr int kScreenHeight = 1080;
constexpr auto kShowLimit = 120s;  // the machine may be busy
constexpr auto kPoll = 100ms;
const std::filesystem::path kSettingsPath = "SaveData/RMEConfig.cfg";

std::string SettingsText(int x, int y)
{
    return "XPos     " + std::to_string(x) + "\r\nYPos     " + std::to_string(y) + "\r\n";
}

class EditorPlacementTest : public TempFolderTest {
protected:
    void TearDown() override
    {
        m_editor.reset();
        m_manager.reset();
        m_capture.reset();
        m_display.reset();
        TempFolderTest::TearDown();
    }

    // Starts the display with its window manager; false (the test skipped) without their programs.
    bool StartDisplay()
    {
        m_display = std::make_unique<VirtualDisplay>("1920x1080x24");
        if (!m_display->Started()) {
            return false;
        }
        m_manager = std::make_unique<WindowManager>(*m_display);
        if (!m_manager->Started()) {
            return false;
        }
        // A busy machine may refuse the first connections to a server that has just started.
        return WaitFor([this] {
            m_capture = std::make_unique<ScreenCapture>(m_display->Name());
            return m_capture->Opened() && m_capture->HasWindowManager();
        });
    }

    // Starts the editor and waits until its framed dialog stands still where `placed` wants it
    // (given the frame's size); the client window, or none.
    unsigned long OpenEditorPlaced(const std::function<bool(const ScreenArea&)>& placed)
    {
        m_editor = std::make_unique<GameProcess>(
            std::vector<std::string>{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + m_display->Name()}, "RiloMapEditor");
        ScreenArea client;
        ScreenArea last;
        const bool shown = WaitFor([&] {
            if (!m_capture->FindWindowOf(m_editor->Pid(), client)) {
                return false;
            }
            const ScreenArea outer = m_capture->OuterAreaOf(client.window);
            const bool framed = outer.window != client.window;
            const bool still = outer.x == last.x && outer.y == last.y && outer.width == last.width;
            last = outer;
            return framed && still && placed(outer);
        });
        m_outer = last;
        return shown ? client.window : 0;
    }

    static bool WaitFor(const std::function<bool()>& shown)
    {
        const auto deadline = std::chrono::steady_clock::now() + kShowLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (shown()) {
                return true;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return false;
    }

    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<WindowManager> m_manager;
    std::unique_ptr<ScreenCapture> m_capture;
    std::unique_ptr<GameProcess> m_editor;
    ScreenArea m_outer;
};

TEST_F(EditorPlacementTest, TheStoredPositionIsWhereTheFrameLandsAndIsWrittenBackUnchanged)
{
    if (!StartDisplay()) {
        GTEST_SKIP() << "Xvfb, xdotool and openbox are needed to frame the editor's window";
    }
    std::filesystem::current_path(Folder());
    LayOutGameFolder();
    std::filesystem::create_directory("SaveData");
    const struct {
        const char* where;
        int x;
        int y;
        bool belowTheScreen;
    } cases[] = {
        {"on the top edge", 100, 0, false},
        {"on the left edge", 0, 50, false},
        {"below the screen", 100, 5000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        {
            std::ofstream(kSettingsPath, std::ios::binary) << SettingsText(c.x, c.y);
        }
        const auto expectedTop = [&](const ScreenArea& outer) {
            return c.belowTheScreen ? kScreenHeight - outer.height : c.y;
        };
        const unsigned long window =
            OpenEditorPlaced([&](const ScreenArea& outer) { return outer.x == c.x && outer.y == expectedTop(outer); });
        ASSERT_NE(window, 0u) << "the frame stood at " << m_outer.x << ", " << m_outer.y << " "
                              << m_outer.width << "x" << m_outer.height << "\n"
                              << ReadText("output.txt");
        ASSERT_TRUE(m_capture->AskToClose(window));
        EXPECT_EQ(m_editor->WaitForExit(), 0) << ReadText("output.txt");
        EXPECT_EQ(ReadText(kSettingsPath), SettingsText(c.x, expectedTop(m_outer)));
    }
}

}  // namespace
