// Screenshots of every title screen, kept beside the build for a person to look at and compared with
// their golden pictures; each also checks that the screen drew its bright texts where they stand, its
// greyed or dimmed parts, and the tiled background.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TitleTestWorld.h"
#include "frame/Config.h"
#include "frame/GameMain.h"
#include "scenes/Score.h"
#include "support/BackBufferPixel.h"
#include "support/GoldenScreen.h"

namespace {

struct Region {
    int left, top, right, bottom;
};

class TitleScreenshotTest : public TitleTest {
protected:
    void StartWithFiles()
    {
        std::filesystem::create_directories("SaveData/Dungeon");
        for (int i = 0; i < 7; ++i) {
            std::ofstream("SaveData/Dungeon/Cave" + std::to_string(i) + ".rilomap").flush();
        }
        for (int i = 0; i < 12; ++i) {
            ScoreRecord record = MakeRecord(i % 2 == 0 ? u"星の迷宮" : u"太陽の迷宮", static_cast<DWORD>(i), 7, 8);
            record.endCause = i % 3 == 0 ? 0 : 2;
            WriteBytes("SaveData/Replay/Run" + std::to_string(10 + i) + ".rilorpl", ReplayBytes(record));
        }
        WriteBytes("SaveData/Interrupt.sav", {1});
        // Without a settings file the game keeps the volumes other tests of the program left.
        const ConfigFileRecord defaults;
        g_config.BGMVol = defaults.bgmVol;
        g_config.SoundVol = defaults.soundVol;
        StartGame();
        m_folder = std::filesystem::path(QUILL_GAME_DIR).parent_path() / "tests" / "screenshots";
        std::filesystem::create_directories(m_folder);
    }

    // Shoots the screen, compares it with its golden picture and expects bright texts in the region
    // and the tiled background in the screen's bottom-right corner, which no window covers.
    void Shoot(const char* name, Region texts, int atLeast)
    {
        SCOPED_TRACE(name);
        g_pGameMain->Render();
        EXPECT_TRUE(Game().SaveScreenshot((m_folder / name).string().c_str()));
        EXPECT_TRUE(ScreenMatchesGolden(std::string("title/") + name));
        EXPECT_GE(CountBrightBackBufferPixels(texts.left, texts.top, texts.right, texts.bottom), atLeast);
        EXPECT_NE(BackBufferPixel(636, 476), 0x212121u) << "no background";
        EXPECT_TRUE(NoErrorReported());
    }
    static int Grey(Region r, DWORD colour)
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const DWORD p = BackBufferPixel(x, y);
                count += (p & 0xF0F0F0) == (colour & 0xF0F0F0);
            }
        }
        return count;
    }

    std::filesystem::path m_folder;
};

TEST_F(TitleScreenshotTest, TitleMenuWithItsFadesAndRefusedRows)
{
    StartWithFiles();
    Shoot("title-menu.png", {78, 100, 300, 320}, 300);
    std::filesystem::remove("SaveData/Interrupt.sav");
    Title().Enter(TitleMenu);
    Shoot("title-menu-no-save.png", {78, 100, 300, 130}, 40);
    EXPECT_GT(Grey({78, 132, 250, 160}, 0xFF808080), 60) << "the resume row is greyed";
    // Halfway through the fade-in the screen is darker than when it is done.
    const int bright = CountBrightBackBufferPixels(0, 0, 640, 480);
    Title().SwitchState(TitleMenu);
    Wait(16);
    g_pGameMain->Render();
    Game().SaveScreenshot((m_folder / "title-menu-fading.png").string().c_str());
    EXPECT_LT(CountBrightBackBufferPixels(0, 0, 640, 480), bright / 4);
}

TEST_F(TitleScreenshotTest, DungeonSelectAndTheLoadFailure)
{
    StartWithFiles();
    OpenFromMenu(0);
    Shoot("title-dungeon-select.png", {68, 116, 300, 240}, 200);
    EXPECT_GT(CountBrightBackBufferPixels(440, 40, 600, 80), 20) << "the page number";
    Title().loadFailed = true;
    Shoot("title-load-failed.png", {138, 226, 520, 256}, 150);
    EXPECT_GT(Grey({68, 116, 200, 140}, 0xFF686868), 20) << "the list dimmed behind";
}

TEST_F(TitleScreenshotTest, HighScoreBrowserScreens)
{
    StartWithFiles();
    for (int i = 0; i < 3; ++i) {
        ScoreRecord record = MakeRecord(u"星の迷宮", static_cast<DWORD>(i), 7, 8);
        record.score = 100 - i;
        record.endCause = i == 2 ? 2 : 0;  // two cleared runs also rank by time
        record.hasMinutes = 1;
        record.minutesText[0] = u'4';
        record.textLengths[ScoreTextMinutes] = 1;
        CScore::InsertRecord(g_pScore->builtIn[0], record);
    }
    OpenFromMenu(2);
    Shoot("title-high-scores.png", {68, 116, 300, 240}, 200);
    Press(kDecide);
    Shoot("title-rankings.png", {82, 116, 560, 210}, 150);
    Press(0, kRight);
    Shoot("title-rankings-time.png", {82, 116, 560, 210}, 150);
    Press(kDecide);
    Shoot("title-record-sheet.png", {40, 50, 600, 200}, 150);
    Press(kDecide);
    Shoot("title-record-menu.png", {264, 210, 400, 270}, 80);
    EXPECT_GT(Grey({40, 140, 230, 170}, 0xFF686868), 20) << "the sheet dimmed behind";
    Press(kDecide);
    Shoot("title-replay-not-found.png", {68, 226, 590, 256}, 150);
}

TEST_F(TitleScreenshotTest, ReplayBrowserScreens)
{
    StartWithFiles();
    OpenFromMenu(3);
    Shoot("title-replays.png", {66, 116, 420, 440}, 300);
    Press(kDecide);
    Shoot("title-replay-file-menu.png", {462, 116, 600, 210}, 80);
    Down(1);
    Press(kDecide);
    Shoot("title-replay-sheet.png", {40, 50, 600, 200}, 150);
    Press(kCancel);
    Down(1);
    Press(kDecide);
    Shoot("title-replay-delete.png", {110, 128, 550, 260}, 300);
    EXPECT_GT(Grey({66, 116, 300, 140}, 0xFF686868), 20) << "the list dimmed behind";
    EXPECT_GT(Grey({278, 292, 320, 318}, 0xFF808080), 10) << "yes is grey while the turn key is up";
    Title().SetReplayScreen(CTitle::ReplayBrowserScreen::DeleteFailed);
    Shoot("title-replay-delete-failed.png", {138, 226, 520, 256}, 150);
}

// A replay file too short to hold its summary lists as an empty line between the others.
TEST_F(TitleScreenshotTest, ReplayListWithAnUnreadableFile)
{
    WriteBytes("SaveData/Replay/Run12-damaged.rilorpl", std::vector<BYTE>(12, 0));
    StartWithFiles();
    OpenFromMenu(3);
    Shoot("title-replays-unreadable.png", {66, 116, 420, 440}, 300);
    ASSERT_EQ(std::u16string(Title().replayList[2].fileName), u"Run12-damaged.rilorpl");
    EXPECT_EQ(CountBrightBackBufferPixels(60, 176, 420, 208), 0) << "its line is empty";
    EXPECT_GT(CountBrightBackBufferPixels(60, 144, 420, 176), 40) << "the line above it";
    EXPECT_GT(CountBrightBackBufferPixels(60, 208, 420, 240), 40) << "the line below it";
}

TEST_F(TitleScreenshotTest, SettingsAndInformationScreens)
{
    StartWithFiles();
    OpenFromMenu(4);
    Shoot("title-settings.png", {78, 100, 200, 160}, 60);
    Press(kDecide);
    Shoot("title-settings-music.png", {136, 192, 520, 290}, 200);
    Press(kCancel);
    Down(1);
    Press(kDecide);
    Shoot("title-settings-sound.png", {136, 192, 520, 290}, 200);
    Press(kCancel);
    Press(kCancel);
    g_pScore->totalPlayClock = {12, 34, 56, 0};
    g_pScore->attempts = 42;
    g_pScore->turns = 123456;
    OpenFromMenu(5);
    Shoot("title-information.png", {68, 194, 600, 290}, 300);
}

// The data pack's demo a while into its floor: the floor, the heroine and the status line, without
// the playback's step counter.
TEST_F(TitleScreenshotTest, ThePacksDemo)
{
    StartGame();
    Wait(CTitle::kIdleFramesBeforeDemo + kStartDelay + 600);
    ASSERT_EQ(g_gameMode, GAMEMODE_REPLAY);
    m_folder = std::filesystem::path(QUILL_GAME_DIR).parent_path() / "tests" / "screenshots";
    g_pGameMain->Render();
    EXPECT_TRUE(Game().SaveScreenshot((m_folder / "title-demo.png").string().c_str()));
    EXPECT_GT(CountBrightBackBufferPixels(0, 0, 640, 40), 100) << "the status line";
    EXPECT_TRUE(NoErrorReported());
}

}  // namespace
