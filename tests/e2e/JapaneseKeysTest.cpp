// A player whose keyboard has a Japanese layout binds the "@" key (a US keyboard's "[" key) in the
// settings program, which takes it as the key that prints "@", and the game then acts on that
// key. Only the test's own display gets the layout.
#include <signal.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameWalkTest.h"
#include "Resources.h"
#include "ScreenCapture.h"
#include "WaitFor.h"
#include "common/ConfigFile.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kShowLimit = 120s;  // the machine may be busy
constexpr int kAtScanCode = 145;

class JapaneseKeysTest : public GameWalkTest {
protected:
    // Waits until the window shows a picture other than `before` and holds it; the picture, or
    // none when it did not change in time.
    std::optional<ScreenPicture> WaitForNewPicture(const ScreenCapture& capture, unsigned long window,
                                                   const ScreenPicture& before)
    {
        ScreenPicture last;
        std::optional<ScreenPicture> shown;
        WaitFor(kShowLimit, [&] {
            ScreenPicture picture = capture.TakeWindow(window);
            const bool still = !picture.pixels.empty() && picture.pixels == last.pixels;
            if (still && picture.pixels != before.pixels) {
                shown = std::move(picture);
                return true;
            }
            last = std::move(picture);
            return false;
        });
        return shown;
    }

    // Binds "@" to the first action key in the settings program, as a player does: the keyboard
    // page, the key into its first field, and the decide button.
    ::testing::AssertionResult BindAtInTheSettingsProgram()
    {
        GameProcess settings({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + m_display->Name()}, "QuillmoorConfig");
        ScreenCapture capture(m_display->Name());
        ScreenArea area;
        if (!settings.Started() || !capture.Opened() ||
            !WaitFor(kShowLimit, [&] { return capture.FindWindowOf(settings.Pid(), area); }) ||
            !m_display->FocusWindowOf(settings.Pid())) {
            return ::testing::AssertionFailure() << "the settings program showed no window: " << ReadText("output.txt");
        }
        std::optional<ScreenPicture> shown = WaitForNewPicture(capture, area.window, ScreenPicture{});
        for (const char* key : {"ctrl+Tab", "at"}) {
            if (!shown || !m_display->Tap(key)) {
                return ::testing::AssertionFailure() << "the settings program did not show its page";
            }
            shown = WaitForNewPicture(capture, area.window, *shown);
            if (!shown) {
                return ::testing::AssertionFailure() << "the settings program did not answer " << key;
            }
        }
        const QRect decide = res::kDecideRect;
        const int x = area.x + area.width * (decide.x() + decide.width() / 2) / res::kMainWidth;
        const int y = area.y + area.height * (decide.y() + decide.height() / 2) / res::kMainHeight;
        if (!m_display->Click(x, y) || settings.WaitForExit() != 0) {
            return ::testing::AssertionFailure() << "the settings program did not end on its decide button";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(JapaneseKeysTest, TheAtKeyBoundInTheSettingsProgramDecidesInTheGame)
{
    if (!m_display->SetKeyboardLayout("jp")) {
        GTEST_SKIP() << "setxkbmap is needed to give the display a Japanese layout";
    }
    ASSERT_TRUE(BindAtInTheSettingsProgram());
    ConfigFileRecord settings;
    ASSERT_TRUE(ParseConfigFile(ReadText("SaveData/Config.cfg"), settings));
    ASSERT_EQ(settings.keys[0], kAtScanCode);

    // The key decides twice: the dungeon select, and its first dungeon, whose run the game counts.
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(m_screen->Press({"at", "at"}));
    ASSERT_TRUE(WaitForTheFloor()) << "the run's floor did not show";
    m_game->Send(SIGTERM);
    EXPECT_EQ(m_game->WaitForExit(), 0) << ReadText("output.txt");
    EXPECT_EQ(StoredAttempts(), 1u) << "the key did not start the run";
    ExpectNoErrorLogs();
}

}  // namespace
