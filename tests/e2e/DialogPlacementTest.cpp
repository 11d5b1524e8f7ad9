// The dungeon editor and the settings program on a virtual display under a window manager, which
// frames a dialog only once it shows. The position stored in the editor's settings file is where
// the frame's corner lands, and the position written at exit is the one read, at the screen's
// edges; a position below the screen puts the frame on its bottom edge, and that is what is
// written. The settings program's frame is centred on the screen.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "ScreenCapture.h"
#include "VirtualDisplay.h"
#include "WaitFor.h"
#include "WindowManager.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kScreen = "1920x1080x24";  // the editor's dialog is larger than 800 x 600
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr auto kShowLimit = 120s;  // the machine may be busy
const std::filesystem::path kSettingsPath = "SaveData/RMEConfig.cfg";

std::string SettingsText(int x, int y)
{
    return "XPos     " + std::to_string(x) + "\r\nYPos     " + std::to_string(y) + "\r\n";
}

class DialogPlacementTest : public TempFolderTest {
protected:
    void TearDown() override
    {
        m_program.reset();
        m_manager.reset();
        m_capture.reset();
        m_display.reset();
        TempFolderTest::TearDown();
    }

    // Starts the display with its window manager; false (the test skipped) without their programs.
    bool StartDisplay()
    {
        m_display = std::make_unique<VirtualDisplay>(kScreen);
        if (!m_display->Started()) {
            return false;
        }
        m_manager = std::make_unique<WindowManager>(*m_display);
        if (!m_manager->Started()) {
            return false;
        }
        // A busy machine may refuse the first connections to a server that has just started.
        return WaitFor(kShowLimit, [this] {
            m_capture = std::make_unique<ScreenCapture>(m_display->Name());
            return m_capture->Opened() && m_capture->HasWindowManager();
        });
    }

    // Starts the program and waits until its framed dialog stands still where `placed` wants it
    // (given the frame's size); the client window, or none.
    unsigned long OpenPlaced(const char* program, const std::function<bool(const ScreenArea&)>& placed)
    {
        m_program = std::make_unique<GameProcess>(
            std::vector<std::string>{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + m_display->Name()}, program);
        ScreenArea client;
        ScreenArea last;
        const bool shown = WaitFor(kShowLimit, [&] {
            if (!m_capture->FindWindowOf(m_program->Pid(), client)) {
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

    void ExpectNotPlaced() const
    {
        ADD_FAILURE() << "the frame stood at " << m_outer.x << ", " << m_outer.y << " " << m_outer.width << "x"
                      << m_outer.height << "\n"
                      << ReadText("output.txt");
    }

    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<WindowManager> m_manager;
    std::unique_ptr<ScreenCapture> m_capture;
    std::unique_ptr<GameProcess> m_program;
    ScreenArea m_outer;
};

TEST_F(DialogPlacementTest, TheStoredPositionIsWhereTheFrameLandsAndIsWrittenBackUnchanged)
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
            OpenPlaced("RiloMapEditor", [&](const ScreenArea& outer) { return outer.x == c.x && outer.y == expectedTop(outer); });
        if (window == 0) {
            return ExpectNotPlaced();
        }
        ASSERT_TRUE(m_capture->AskToClose(window));
        EXPECT_EQ(m_program->WaitForExit(), 0) << ReadText("output.txt");
        EXPECT_EQ(ReadText(kSettingsPath), SettingsText(c.x, expectedTop(m_outer)));
    }
}

TEST_F(DialogPlacementTest, TheSettingsProgramsFrameIsCentred)
{
    if (!StartDisplay()) {
        GTEST_SKIP() << "Xvfb, xdotool and openbox are needed to frame the settings program's window";
    }
    std::filesystem::current_path(Folder());
    LayOutGameFolder();
    const unsigned long window = OpenPlaced("QuillmoorConfig", [](const ScreenArea& outer) {
        return outer.x == kScreenWidth / 2 - outer.width / 2 && outer.y == kScreenHeight / 2 - outer.height / 2;
    });
    if (window == 0) {
        return ExpectNotPlaced();
    }
    ASSERT_TRUE(m_capture->AskToClose(window));
    EXPECT_NE(m_program->WaitForExit(), -1) << ReadText("output.txt");
}

}  // namespace
