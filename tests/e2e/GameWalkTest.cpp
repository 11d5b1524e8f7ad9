#include "GameWalkTest.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/ZeroFilled.h"
#include "scenes/Score.h"

namespace {

using namespace std::chrono_literals;

// Generous: the sanitiser build on a busy machine starts and draws slowly.
constexpr auto kKeysLimit = 180s;
constexpr int kScreenshotFrames = 10;
const std::filesystem::path kScreenshot = "ScreenShot/ScreenShot000.png";

}  // namespace

void GameWalkTest::SetUp()
{
    TempFolderTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    m_display = std::make_unique<VirtualDisplay>();
    if (!m_display->Started()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed to press keys in the game's window";
    }
    std::filesystem::current_path(Folder());
    LayOutGameFolder();
}

void GameWalkTest::TearDown()
{
    m_screen.reset();
    m_game.reset();
    m_display.reset();
    TempFolderTest::TearDown();
}

::testing::AssertionResult GameWalkTest::StartGame()
{
    m_game = std::make_unique<GameProcess>(
        std::vector<std::string>{"SDL_VIDEODRIVER=x11", "DISPLAY=" + m_display->Name()});
    if (!m_game->Started()) {
        return ::testing::AssertionFailure() << "the game did not start";
    }
    if (!m_game->WaitForQuitHandlers()) {
        return ::testing::AssertionFailure() << "the game did not come up: " << ReadText("output.txt");
    }
    m_screen = std::make_unique<GameScreen>(m_display->Name(), *m_game);
    if (!FocusUntilKeysArrive()) {
        return ::testing::AssertionFailure() << "the game's window took no keys";
    }
    return ::testing::AssertionSuccess();
}

// Once the title has shown, gives the game's window the focus until the game answers a key (F2
// saves a screenshot): a focus that arrives while the program is still starting up may not reach
// its window.
bool GameWalkTest::FocusUntilKeysArrive()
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
bool GameWalkTest::ScreenshotWritten()
{
    for (int frame = 0; frame < kScreenshotFrames; ++frame) {
        if (std::filesystem::exists(kScreenshot) || !m_screen->NextFrame()) {
            break;
        }
    }
    return std::filesystem::exists(kScreenshot);
}

bool GameWalkTest::WaitForTheFloor()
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

void GameWalkTest::ExpectNoErrorLogs()
{
    for (const char* log : {"ErrorLog.txt", "ExeErrorLog.txt", "DLLErrorLog.txt"}) {
        EXPECT_FALSE(std::filesystem::exists(log)) << log << ": " << ReadText(log);
    }
}

DWORD GameWalkTest::StoredAttempts()
{
    CScore* score = CreateZeroFilled<CScore>();
    score->Load();
    const DWORD attempts = score->attempts;
    DestroyZeroFilled(score);
    return attempts;
}
