// The title menu: its rows and the refused ones, the idle count before the demo, the resume of a
// suspend save, quitting; the sound settings and the play information.
#include <gtest/gtest.h>

#include "TitleTestWorld.h"
#include "frame/Config.h"
#include "frame/Random.h"
#include "platform/window.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"

namespace {

enum Row { RowDungeons, RowResume, RowHighScores, RowReplays, RowSettings, RowInformation, RowQuit };

TEST_F(TitleTest, EachRowOpensItsScreenAndRowsWithoutTheirFilesAreRefused)
{
    struct Case {
        const char* name;
        int row;
        bool replayFile;
        int state;  // TitleState afterwards
        int sound;
    };
    const Case cases[] = {
        {"dungeon select", RowDungeons, false, TitleDungeonSelect, 0},
        {"resume without a save", RowResume, false, TitleMenu, 4},
        {"high scores", RowHighScores, false, TitleHighScores, 0},
        {"replays without a file", RowReplays, false, TitleMenu, 4},
        {"replays", RowReplays, true, TitleReplays, 0},
        {"settings", RowSettings, false, TitleSettings, 0},
        {"information", RowInformation, false, TitleInformation, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.replayFile) {
            WriteBytes("SaveData/Replay/One.rilorpl", ReplayBytes(MakeRecord(u"星の迷宮", 1, 2, 3)));
        }
        StartGame();
        EXPECT_EQ(Title().menuCursor, 0);
        OpenFromMenu(c.row);
        EXPECT_EQ(Title().state, c.state);
        EXPECT_EQ(LastSound(), c.sound);
        EXPECT_EQ(g_gameMode, GAMEMODE_TITLE);
        // Cancel comes back to the menu as it was, without a new fade-in.
        if (c.state != TitleMenu) {
            Press(kCancel);
            EXPECT_EQ(Title().state, TitleMenu);
            EXPECT_EQ(Title().menuSubState, CTitle::MenuStep::Choose);
            EXPECT_EQ(Title().menuCursor, c.row);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(TitleTest, CancelDoesNothingAndTheCursorWrapsOverTheSevenRows)
{
    StartGame();
    Press(kCancel);
    EXPECT_EQ(Title().state, TitleMenu);
    EXPECT_TRUE(Sounds().empty());
    Press(0, kUp);
    EXPECT_EQ(Title().menuCursor, RowQuit);
    Press(0, kDown);
    EXPECT_EQ(Title().menuCursor, RowDungeons);
}

// 720 frames without a held key start the demo; any held key, not only a press, keeps the count at 0.
TEST_F(TitleTest, TheDemoStartsAfterTheIdleFramesAndHeldKeysKeepTheCountAtZero)
{
    WriteBytes("SaveData/Replay/Demo/Demo.rilorpl", Recorded().file);
    StartGame();
    Wait(CTitle::kIdleFramesBeforeDemo - 10);
    Hold(1 << 6, 0, 30);  // a key held for a while
    EXPECT_EQ(Title().idleFrames, 0);
    Hold(0, kLeft, 5);
    EXPECT_EQ(Title().idleFrames, 0);
    Wait(CTitle::kIdleFramesBeforeDemo - 1);
    EXPECT_EQ(Title().menuSubState, CTitle::MenuStep::Choose);
    Wait(1);
    EXPECT_EQ(Title().menuSubState, CTitle::MenuStep::Demo);
    Wait(kStartDelay);
    EXPECT_EQ(g_gameMode, GAMEMODE_REPLAY);
    EXPECT_TRUE(g_pReplay->playingBack);
    EXPECT_TRUE(g_pReplay->demoPlayback);
    EXPECT_EQ(g_pReplay->screen, ReplayScreenPlayback);
    EXPECT_TRUE(NoErrorReported());
}

// A cosmetic seed whose draws pick the demo (one draw for the one demo file, none for the data
// pack's) and then that floor among `floors` floors.
DWORD SeedPickingFloor(int floor, int floors, int demoPicks)
{
    for (DWORD seed = 1;; ++seed) {
        CRandom random;
        random.SeedCosmetic(seed);
        for (int pick = 0; pick < demoPicks; ++pick) {
            random.NextCosmetic();
        }
        if (random.NextCosmetic() * floors / 32768 + 1 == floor) {
            return seed;
        }
    }
}

// The demo plays its floor to the end and comes back to the title menu's fade-in: the first
// floor ends on the stairs, the last one with the result sheet.
TEST_F(TitleTest, TheDemoPlaysItsFloorToTheEndAndReturnsToTheTitle)
{
    const RecordedReplay& replay = Recorded();
    const int floors = static_cast<int>(LoadLE32(replay.file.data() + 50));  // the head's last floor
    ASSERT_EQ(floors, 2);
    for (int floor = 1; floor <= floors; ++floor) {
        SCOPED_TRACE(floor);
        WriteBytes("SaveData/Replay/Demo/Demo.rilorpl", replay.file);
        StartGame();
        Wait(CTitle::kIdleFramesBeforeDemo + kStartDelay - 1);
        g_pRandom->SeedCosmetic(SeedPickingFloor(floor, floors, 1));
        Wait(1);
        ASSERT_EQ(g_gameMode, GAMEMODE_REPLAY);
        ASSERT_EQ(g_pMap->floorNumber, floor);
        EXPECT_TRUE(HoldUntil(0, kPlaybackFrameLimit, [] { return g_gameMode == GAMEMODE_TITLE; }))
            << "the demo did not come back to the title";
        EXPECT_EQ(Title().state, TitleMenu);
        EXPECT_EQ(Title().menuSubState, CTitle::MenuStep::FadeIn);
        Wait(kMenuFadeIn);
        OpenFromMenu(RowSettings);  // the title answers the keys again
        EXPECT_EQ(Title().state, TitleSettings);
        EXPECT_TRUE(NoErrorReported());
        TearDown();
        SetUp();
    }
}

// Any held action key ends the demo's floor: the screen fades out and the title comes back.
TEST_F(TitleTest, AHeldKeyEndsTheDemo)
{
    WriteBytes("SaveData/Replay/Demo/Demo.rilorpl", Recorded().file);
    StartGame();
    Wait(CTitle::kIdleFramesBeforeDemo + kStartDelay);
    ASSERT_EQ(g_gameMode, GAMEMODE_REPLAY);
    Hold(kCancel, 0, 1);
    EXPECT_EQ(g_pReplay->pauseState, ReplayFloorEndFade);
    Wait(kStartDelay - 1);
    EXPECT_EQ(g_gameMode, GAMEMODE_REPLAY);
    Wait(1);
    EXPECT_EQ(g_gameMode, GAMEMODE_TITLE);
    EXPECT_EQ(Title().state, TitleMenu);
    EXPECT_TRUE(NoErrorReported());
}

// Without demo files the data pack's demo plays: any floor but its last, where the run was given
// up, to the end, and the title comes back.
TEST_F(TitleTest, WithoutDemoFilesThePacksDemoPlaysEachFloorButTheLastToItsEnd)
{
    const int choices = 2;  // the pack's demo goes down to floor 3
    for (int floor = 1; floor <= choices; ++floor) {
        SCOPED_TRACE(floor);
        StartGame();
        Wait(CTitle::kIdleFramesBeforeDemo + kStartDelay - 1);
        g_pRandom->SeedCosmetic(SeedPickingFloor(floor, choices, 0));
        Wait(1);
        ASSERT_EQ(g_gameMode, GAMEMODE_REPLAY);
        EXPECT_TRUE(g_pReplay->demoPlayback);
        EXPECT_EQ(g_pReplay->LastFloor(), choices + 1);
        ASSERT_EQ(g_pMap->floorNumber, floor);
        EXPECT_TRUE(HoldUntil(0, kPlaybackFrameLimit, [] { return g_gameMode == GAMEMODE_TITLE; }))
            << "the demo did not come back to the title";
        EXPECT_EQ(Title().state, TitleMenu);
        EXPECT_TRUE(NoErrorReported());
        TearDown();
        SetUp();
    }
}

// A demo file that is no replay leaves the title running with the failure shown.
TEST_F(TitleTest, ACorruptDemoShowsTheFailureOnTheTitleMenu)
{
    WriteBytes("SaveData/Replay/Demo/Broken.rilorpl", {1, 2, 3});
    StartGame();
    Wait(CTitle::kIdleFramesBeforeDemo + kStartDelay);
    EXPECT_EQ(g_gameMode, GAMEMODE_TITLE);
    EXPECT_EQ(Title().state, TitleMenu);
    EXPECT_TRUE(Title().loadFailed);
    EXPECT_FALSE(g_pReplay->playingBack);
    EXPECT_EQ(LastSound(), 4);
    EXPECT_TRUE(NoErrorReported());
    Wait(kMenuFadeIn);
    Press(kDecide);
    EXPECT_FALSE(Title().loadFailed);
    EXPECT_EQ(Title().state, TitleMenu);
}

// The save resumes only once: a resume that fails deletes it, and the row is refused afterwards.
TEST_F(TitleTest, AResumeThatFailsStaysOnTheMenuWithTheFailureShown)
{
    WriteBytes("SaveData/Interrupt.sav", std::vector<BYTE>(64, 0x5A));
    StartGame();
    EXPECT_TRUE(Title().suspendSaveExists);
    EXPECT_EQ(Title().menuCursor, RowResume);
    Press(kDecide);
    EXPECT_EQ(Title().menuSubState, CTitle::MenuStep::Resume);
    Wait(kStartDelay);
    EXPECT_EQ(g_gameMode, GAMEMODE_TITLE);
    EXPECT_TRUE(Title().loadFailed);
    EXPECT_FALSE(Title().suspendSaveExists);
    EXPECT_FALSE(std::filesystem::exists("SaveData/Interrupt.sav"));
    EXPECT_TRUE(NoErrorReported());
    Wait(kMenuFadeIn);
    Press(kCancel);
    EXPECT_FALSE(Title().loadFailed);
    EXPECT_EQ(Title().menuCursor, RowDungeons);  // the menu came back without its save
    OpenFromMenu(RowResume);
    EXPECT_EQ(LastSound(), 4);
    EXPECT_EQ(Title().menuSubState, CTitle::MenuStep::Choose);
}

TEST_F(TitleTest, QuitFadesOutAndThenAsksTheWindowToClose)
{
    StartGame();
    MSG message{};
    while (PeekMessageA(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
    }
    OpenFromMenu(RowQuit);
    EXPECT_EQ(Title().menuSubState, CTitle::MenuStep::Quit);
    Wait(45);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    Wait(3);
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    while (PeekMessageA(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
    }
}

TEST_F(TitleTest, VolumeGaugesWrapAndOnlyDecideStoresTheirValue)
{
    StartGame();
    g_config.BGMVol = 0;
    g_config.SoundVol = 10;
    OpenFromMenu(RowSettings);
    Press(kDecide);  // the music gauge
    EXPECT_EQ(Title().settingsScreen, CTitle::SettingsScreen::MusicGauge);
    Press(0, kLeft);
    EXPECT_EQ(Title().musicValue, 10);
    Press(kCancel);
    EXPECT_EQ(g_config.BGMVol, 0);
    Press(kDecide);
    Press(0, kLeft);
    Press(0, kLeft);
    Press(kDecide);
    EXPECT_EQ(g_config.BGMVol, 9);
    Down(1);
    Press(kDecide);  // the sound-effect gauge
    EXPECT_EQ(Title().settingsScreen, CTitle::SettingsScreen::SoundGauge);
    Press(0, kRight);
    Press(kDecide);
    EXPECT_EQ(g_config.SoundVol, 0);
    EXPECT_EQ(LastSound(), 0);
    Press(kCancel);
    EXPECT_EQ(Title().state, TitleMenu);
}

TEST_F(TitleTest, InformationShowsOnlyTheClockPartsInUseAndTheCountsInTenCharacters)
{
    struct Case {
        const char* name;
        PlayClock clock;
        const char16_t* hours;
        const char16_t* minutes;
        const char16_t* seconds;
    };
    const Case cases[] = {
        {"seconds", {0, 0, 7, 0}, u"    0", u" 0", u" 7"},
        {"an hour", {1, 0, 0, 0}, u"    1", u" 0", u" 0"},
    };
    StartGame();
    g_pScore->attempts = 4294967295u;
    g_pScore->turns = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pScore->totalPlayClock = c.clock;
        OpenFromMenu(RowInformation);
        EXPECT_EQ(std::u16string(Title().hoursText), c.hours);
        EXPECT_EQ(std::u16string(Title().minutesText), c.minutes);
        EXPECT_EQ(std::u16string(Title().secondsText), c.seconds);
        EXPECT_EQ(std::u16string(Title().attemptsText), u"4294967295");
        EXPECT_EQ(std::u16string(Title().turnsText), u"        12");
        Press(kDecide);
        EXPECT_EQ(Title().state, TitleMenu);
    }
}

}  // namespace
