// The game program opens on its title and a player walks it with real key presses on a virtual
// display: the sound settings, the information, the dungeon select and back, and the quit row,
// which ends the program. The in-process title tests walk every other path of the title.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "VirtualDisplay.h"
#include "common/ConfigFile.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kFadeIn = 1s;  // the title menu's fade-in takes 32 frames
constexpr auto kKeysLimit = 30s;
constexpr auto kAnswerWait = 1s;

class TitleWalkTest : public TempFolderTest {};

bool HasScreenshot()
{
    std::error_code error;
    return std::filesystem::exists("ScreenShot", error) && !std::filesystem::is_empty("ScreenShot", error);
}

// Gives the game's window the focus until the game answers a key (F2 saves a screenshot): a focus
// that arrives while the program is still starting up may not reach its window.
bool FocusUntilKeysArrive(const VirtualDisplay& display, const GameProcess& game)
{
    const auto deadline = std::chrono::steady_clock::now() + kKeysLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (display.FocusWindowOf(game.Pid()) && display.PressKeys({"F2"})) {
            const auto answer = std::chrono::steady_clock::now() + kAnswerWait;
            while (std::chrono::steady_clock::now() < answer && !HasScreenshot()) {
                std::this_thread::sleep_for(50ms);
            }
        }
        if (HasScreenshot()) {
            return true;
        }
    }
    return false;
}

TEST_F(TitleWalkTest, APlayerWalksTheTitleWithKeysAndQuitsFromItsMenu)
{
    VirtualDisplay display;
    if (!display.Started()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed to press keys in the game's window";
    }
    std::filesystem::current_path(Folder());
    LayOutGameFolder();
    WriteSettingsWithoutPosition();  // music volume 3
    GameProcess game({"SDL_VIDEODRIVER=x11", "DISPLAY=" + display.Name()});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitForQuitHandlers()) << ReadText("output.txt");
    ASSERT_TRUE(FocusUntilKeysArrive(display, game)) << "the game's window took no keys";
    std::this_thread::sleep_for(kFadeIn);

    // The default bindings: z decides, x cancels. The menu opens on its first row, as no suspend
    // save exists.
    const std::vector<std::string> walk = {
        "Down", "Down", "Down", "Down", "z",  // settings
        "z", "Left", "z",                    // the music gauge from 3 down to 2, stored
        "x",                                 // back to the title menu, on the settings row
        "Down", "z", "z",                    // the information, and back
        "Up", "Up", "Up", "Up", "Up", "z",   // the dungeon select
        "x",                                 // back, on its row
        "Up", "z",                           // the quit row (the cursor wraps)
    };
    ASSERT_TRUE(display.PressKeys(walk));
    EXPECT_EQ(game.WaitForExit(), 0) << ReadText("output.txt");

    ConfigFileRecord settings;
    ASSERT_TRUE(ParseConfigFile(ReadText("SaveData/Config.cfg"), settings));
    EXPECT_EQ(settings.bgmVol, 2) << "the settings screen was not walked";
    for (const char* log : {"ErrorLog.txt", "ExeErrorLog.txt", "DLLErrorLog.txt"}) {
        EXPECT_FALSE(std::filesystem::exists(log)) << log << ": " << ReadText(log);
    }
}

}  // namespace
