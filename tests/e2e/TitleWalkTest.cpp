// The game program opens on its title and a player walks it with real key presses on a virtual
// display: the sound settings, the information, the dungeon select and the quit row, which ends
// the program; and a built-in dungeon started from the title. The in-process title tests walk
// every other path of the title.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "GameScreen.h"
#include "VirtualDisplay.h"
#include "common/ConfigFile.h"
#include "common/ZeroFilled.h"
#include "scenes/Score.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// Generous: the sanitiser build on a busy machine starts and draws slowly.
constexpr auto kKeysLimit = 180s;
constexpr int kScreenshotFrames = 10;
const std::filesystem::path kScreenshot = "ScreenShot/ScreenShot000.png";

// The dungeon attempts the game stored at exit.
DWORD StoredAttempts()
{
    CScore* score = CreateZeroFilled<CScore>();
    score->Load();
    const DWORD attempts = score->attempts;
    DestroyZeroFilled(score);
    return attempts;
}

class TitleWalkTest : public TempFolderTest {
protected:
    // Starts the game on a virtual display in the test's folder and waits until its window takes
    // keys; skips the test without the display's programs.
    void StartGame()
    {
        m_display = std::make_unique<VirtualDisplay>();
        if (!m_display->Started()) {
            GTEST_SKIP() << "Xvfb and xdotool are needed to press keys in the game's window";
        }
        std::filesystem::current_path(Folder());
        LayOutGameFolder();
        WriteSettingsWithoutPosition();  // music volume 3
        m_game = std::make_unique<GameProcess>(
            std::vector<std::string>{"SDL_VIDEODRIVER=x11", "DISPLAY=" + m_display->Name()});
        ASSERT_TRUE(m_game->Started());
        ASSERT_TRUE(m_game->WaitForQuitHandlers()) << ReadText("output.txt");
        m_screen = std::make_unique<GameScreen>(m_display->Name(), *m_game);
        ASSERT_TRUE(FocusUntilKeysArrive()) << "the game's window took no keys";
    }

    void TearDown() override
    {
        m_screen.reset();
        m_game.reset();
        m_display.reset();
        TempFolderTest::TearDown();
    }

    // Once the title has shown, gives the game's window the focus until the game answers a key (F2
    // saves a screenshot): a focus that arrives while the program is still starting up may not
    // reach its window.
    bool FocusUntilKeysArrive()
    {
        if (!m_screen->Attach(kKeysLimit) || !m_screen->WaitUntilStill()) {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + kKeysLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (m_screen->Attach(kKeysLimit) && m_screen->Tap("F2") && ScreenshotWritten()) {
                return true;
            }
        }
        return false;
    }

    // The screenshot is written as the game takes the key's window message, between two frames.
    bool ScreenshotWritten()
    {
        for (int frame = 0; frame < kScreenshotFrames; ++frame) {
            if (std::filesystem::exists(kScreenshot) || !m_screen->NextFrame()) {
                break;
            }
        }
        return std::filesystem::exists(kScreenshot);
    }

    // The dungeon select fades out to a black screen, and the run starts as the fade ends: waits
    // until a still screen shows something.
    bool WaitForTheFloor()
    {
        const auto deadline = std::chrono::steady_clock::now() + kKeysLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::optional<ScreenPicture> shown = m_screen->WaitUntilStill();
            if (!shown) {
                return false;
            }
            if (!GameScreen::IsBlack(*shown)) {
                return true;
            }
        }
        return false;
    }

    void ExpectNoErrorLogs()
    {
        for (const char* log : {"ErrorLog.txt", "ExeErrorLog.txt", "DLLErrorLog.txt"}) {
            EXPECT_FALSE(std::filesystem::exists(log)) << log << ": " << ReadText(log);
        }
    }

    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<GameProcess> m_game;
    std::unique_ptr<GameScreen> m_screen;
};

// The default bindings: z decides, x cancels. The menu opens on its first row, as no suspend save
// exists.
TEST_F(TitleWalkTest, APlayerWalksTheTitleWithKeysAndQuitsFromItsMenu)
{
    StartGame();
    const std::vector<std::string> walk = {
        "Down", "Down", "Down", "Down", "z",  // settings
        "z", "Left", "z",                    // the music gauge from 3 down to 2, stored
        "x",                                 // back to the title menu, on the settings row
        "Down", "z", "z",                    // the information, and back
        "Up", "Up", "Up", "Up", "Up", "z",   // the dungeon select
        "x",                                 // back, on its row
        "Up", "z",                           // the quit row (the cursor wraps)
    };
    ASSERT_TRUE(m_screen->Press(walk)) << "a key was not taken";
    EXPECT_EQ(m_game->WaitForExit(), 0) << ReadText("output.txt");

    ConfigFileRecord settings;
    ASSERT_TRUE(ParseConfigFile(ReadText("SaveData/Config.cfg"), settings));
    EXPECT_EQ(settings.bgmVol, 2) << "the settings screen was not walked";
    ExpectNoErrorLogs();
}

// The run of the first built-in dungeon starts: the attempt it counts is in the statistics the
// game writes when it is closed during the run.
TEST_F(TitleWalkTest, TheFirstBuiltInDungeonStartsFromTheTitle)
{
    StartGame();
    ASSERT_TRUE(m_screen->Press({"z", "z"}));  // the dungeon select, its first dungeon
    ASSERT_TRUE(WaitForTheFloor()) << "the run's floor did not show";
    m_game->Send(SIGTERM);
    EXPECT_EQ(m_game->WaitForExit(), 0) << ReadText("output.txt");
    EXPECT_EQ(StoredAttempts(), 1u);
    ExpectNoErrorLogs();
}

}  // namespace
