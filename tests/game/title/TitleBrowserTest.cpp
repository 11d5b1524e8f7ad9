// Both browsers: the rankings of built-in and custom dungeons, a record's sheet and its replay found
// by seeds and name; the replay list with its sheet, playback and deletion to the backup; files that
// are damaged on each path.
#include <gtest/gtest.h>

#include <filesystem>

#include "TitleTestWorld.h"
#include "common/FloorData.h"
#include "frame/GameMain.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "support/BackBufferPixel.h"

namespace {

enum Row { RowHighScores = 2, RowReplays = 3 };

class BrowserTest : public TitleTest {
protected:
    // A record of a run of the first built-in dungeon, ranked in its high-score ranking.
    static void RankRecord(const ScoreRecord& record) { CScore::InsertRecord(g_pScore->builtIn[0], record); }
    // From the title menu to the sheet of the first record of the first dungeon.
    void OpenFirstSheet()
    {
        OpenFromMenu(RowHighScores);
        Press(kDecide);  // the rankings
        Press(kDecide);  // the sheet
        ASSERT_EQ(Title().highScoreScreen, CTitle::HighScoreScreen::RecordSheet);
    }
    // From the sheet, the record menu's "リプレイ".
    void AskForReplay()
    {
        Press(kDecide);
        ASSERT_EQ(Title().highScoreScreen, CTitle::HighScoreScreen::RecordMenu);
        Press(kDecide);
    }
};

// The match uses the seeds and the dungeon name, never the file name; the first match the listing
// gives is played, and the game goes back to the sheet when the replay is left.
TEST_F(BrowserTest, ARecordsReplayIsFoundBySeedsAndNameWhateverItsFileName)
{
    const RecordedReplay& replay = Recorded();
    std::vector<BYTE> otherRun = replay.file;
    StoreLE32(otherRun.data() + 34, replay.result.runSeeds[0] + 1);  // the head's run seed 0
    std::vector<BYTE> otherDungeon = replay.file;
    StoreLE16(otherDungeon.data() + 4, u'月');  // the summary's dungeon name
    WriteBytes("SaveData/Replay/A-other-run.rilorpl", otherRun);
    WriteBytes("SaveData/Replay/B-other-dungeon.rilorpl", otherDungeon);
    WriteBytes("SaveData/Replay/C-renamed.rilorpl", replay.file);
    WriteBytes("SaveData/Replay/D-same-run.rilorpl", replay.file);
    StartGame();
    RankRecord(replay.result);
    const auto folder = std::filesystem::current_path();
    OpenFirstSheet();
    AskForReplay();
    EXPECT_EQ(g_gameMode, GAMEMODE_REPLAY);
    EXPECT_EQ(std::u16string(Title().path), u"SaveData\\Replay\\C-renamed.rilorpl");
    EXPECT_EQ(std::filesystem::current_path(), folder);
    PlayFirstFloorAndLeave();
    EXPECT_EQ(g_gameMode, GAMEMODE_TITLE);
    EXPECT_EQ(Title().state, TitleHighScores);
    EXPECT_EQ(Title().highScoreScreen, CTitle::HighScoreScreen::RecordSheet);
    EXPECT_FALSE(g_pReplay->playingBack);

    // A record of another run finds nothing.
    Press(kCancel);
    Press(kCancel);
    Press(kCancel);
    ScoreRecord otherRecord = replay.result;
    otherRecord.runSeeds[1] += 1;
    otherRecord.score = replay.result.score + 1;  // ranked first
    RankRecord(otherRecord);
    OpenFirstSheet();
    AskForReplay();
    EXPECT_EQ(Title().highScoreScreen, CTitle::HighScoreScreen::NotFound);
    EXPECT_EQ(g_gameMode, GAMEMODE_TITLE);
    Press(kCancel);
    EXPECT_EQ(Title().highScoreScreen, CTitle::HighScoreScreen::RecordSheet);
    EXPECT_TRUE(NoErrorReported());
}

TEST_F(BrowserTest, AMatchingReplayThatDoesNotStartLeavesTheSheetWithTheFailureShown)
{
    const ScoreRecord record = MakeRecord(u"星の迷宮", 11, 77, 88);
    WriteBytes("SaveData/Replay/Short.rilorpl", ReplayBytes(record, 500));
    StartGame();
    RankRecord(record);
    OpenFirstSheet();
    AskForReplay();
    EXPECT_EQ(g_gameMode, GAMEMODE_TITLE);
    EXPECT_EQ(Title().highScoreScreen, CTitle::HighScoreScreen::RecordSheet);
    EXPECT_TRUE(Title().loadFailed);
    EXPECT_EQ(LastSound(), 4);
    EXPECT_TRUE(NoErrorReported());
    Press(kDecide);
    EXPECT_FALSE(Title().loadFailed);
    EXPECT_EQ(Title().highScoreScreen, CTitle::HighScoreScreen::RecordSheet);
}

// Rankings read from files are drawn only through the sanitiser: lengths beyond their fields and
// counts beyond ten never reach the drawing, and a file that does not load shows "なし".
TEST_F(BrowserTest, RankingsFromScoreFilesAreSanitisedAndAFileThatDoesNotLoadShowsNone)
{
    StartGame();
    ScoreRecord wild = MakeRecord(u"自作", 1, 2, 3);
    wild.textLengths[ScoreTextScore] = 5000;
    wild.textLengths[ScoreTextFloor] = -3;
    wild.dungeonNameLength = 900;
    std::fill(std::begin(wild.scoreText), std::end(wild.scoreText), u'8');  // no terminator
    g_pScore->custom = {};
    CScore::InsertRecord(g_pScore->custom, wild);
    std::copy_n(u"自作", 2, g_pFloorData->nameBlock);
    std::filesystem::create_directories("SaveData/Dungeon");
    ASSERT_TRUE(g_pScore->SaveCustom(u"SaveData\\Dungeon\\Mine.riloscr"));
    WriteBytes("SaveData/Dungeon/Worn.riloscr", std::vector<BYTE>(40, 0x11));

    OpenFromMenu(RowHighScores);
    EXPECT_EQ(Title().scoreFiles.entryCount, 6);
    Down(4);
    Press(kDecide);
    ASSERT_EQ(Title().highScoreScreen, CTitle::HighScoreScreen::Rankings);
    EXPECT_EQ(std::u16string(Title().shownDungeonName), u"自作");
    const ScoreRecord& shown = Title().shownTable.rankings[Ranking::HighScore][0];
    EXPECT_EQ(Title().shownTable.count[Ranking::HighScore], 1);
    EXPECT_EQ(shown.textLengths[ScoreTextScore], 8);
    EXPECT_EQ(shown.textLengths[ScoreTextFloor], 0);
    EXPECT_EQ(shown.scoreText[8], 0);
    Wait(2);
    Press(kDecide);
    EXPECT_EQ(Title().highScoreScreen, CTitle::HighScoreScreen::RecordSheet);
    Wait(2);  // the sheet draws
    Press(kCancel);
    Press(kCancel);
    Down(1);
    Press(kDecide);
    EXPECT_EQ(Title().shownTable.count[Ranking::HighScore], 0);
    Press(kDecide);  // nothing to show
    EXPECT_EQ(Title().highScoreScreen, CTitle::HighScoreScreen::Rankings);
    // The rankings turn with left and right and the row stays inside the new ranking.
    Press(0, kRight);
    EXPECT_EQ(Title().ranking, Ranking::TimeAttack);
    Press(0, kLeft);
    Press(0, kLeft);
    EXPECT_EQ(Title().ranking, Ranking::TurnCount);
    EXPECT_TRUE(NoErrorReported());
}

class ReplayBrowserTest : public TitleTest {
protected:
    void LayOut(int files)
    {
        for (int i = 0; i < files; ++i) {
            ScoreRecord record = MakeRecord(u"月の迷宮", static_cast<DWORD>(i), 1, 2);
            record.endCause = i % 2 == 0 ? 0 : 3;
            WriteBytes("SaveData/Replay/R" + std::to_string(100 + i) + ".rilorpl", ReplayBytes(record));
        }
    }
    // From the list, the file menu's row of the entry under the cursor.
    void Choose(int fileMenuRow)
    {
        Press(kDecide);
        Down(fileMenuRow);
        Press(kDecide);
    }
    void DeleteUnderCursor(int held)
    {
        Choose(2);
        ASSERT_EQ(Title().replayScreen, CTitle::ReplayBrowserScreen::DeleteConfirmation);
        EXPECT_EQ(Title().confirmCursor, YesNo::No);  // it opens on "いいえ"
        Press(0, kUp);
        Press(kDecide | held, 0);
    }
};

TEST_F(ReplayBrowserTest, DeletingNeedsTheTurnKeyAndMovesTheFileToTheBackup)
{
    LayOut(11);
    WriteBytes("SaveData/RplBackUp.rilorpl", {9, 9, 9});
    StartGame();
    OpenFromMenu(RowReplays);
    ASSERT_EQ(Title().state, TitleReplays);
    EXPECT_EQ(Title().replays.pageCount, 2);
    Press(0, kLeft);  // the last page holds the eleventh file alone
    EXPECT_EQ(Title().replays.page, 1);

    DeleteUnderCursor(0);
    EXPECT_EQ(LastSound(), 4);
    EXPECT_EQ(Title().replayScreen, CTitle::ReplayBrowserScreen::DeleteConfirmation);
    EXPECT_TRUE(std::filesystem::exists("SaveData/Replay/R110.rilorpl"));
    Press(kCancel);
    Press(kCancel);

    DeleteUnderCursor(kTurn);
    EXPECT_EQ(Title().replayScreen, CTitle::ReplayBrowserScreen::List);
    EXPECT_FALSE(std::filesystem::exists("SaveData/Replay/R110.rilorpl"));
    EXPECT_EQ(std::filesystem::file_size("SaveData/RplBackUp.rilorpl"), 2000u);
    EXPECT_EQ(Title().replays.pageCount, 1);
    EXPECT_EQ(Title().replays.page, 0);
    EXPECT_EQ(Title().replays.row, 9);  // the new last entry

    // A file gone behind the browser's back cannot be deleted: the notice, the list unchanged.
    std::filesystem::remove("SaveData/Replay/R109.rilorpl");
    DeleteUnderCursor(kTurn);
    EXPECT_EQ(Title().replayScreen, CTitle::ReplayBrowserScreen::DeleteFailed);
    EXPECT_EQ(Title().replayList.size(), 10u);
    Press(kDecide);
    EXPECT_EQ(Title().replayScreen, CTitle::ReplayBrowserScreen::List);
    EXPECT_TRUE(NoErrorReported());
}

TEST_F(ReplayBrowserTest, DeletingTheOnlyFileReturnsToTheTitleMenu)
{
    LayOut(1);
    StartGame();
    OpenFromMenu(RowReplays);
    DeleteUnderCursor(kTurn);
    EXPECT_EQ(Title().state, TitleMenu);
    EXPECT_FALSE(Title().replaysExist);
    EXPECT_TRUE(std::filesystem::exists("SaveData/RplBackUp.rilorpl"));
}

TEST_F(ReplayBrowserTest, PlaybackStartsFromTheFileMenuAndComesBackToTheList)
{
    LayOut(3);
    WriteBytes("SaveData/Replay/R101.rilorpl", Recorded().file);
    StartGame();
    OpenFromMenu(RowReplays);
    Down(1);
    Choose(0);
    EXPECT_EQ(g_gameMode, GAMEMODE_REPLAY);
    EXPECT_TRUE(g_pReplay->playingBack);
    EXPECT_FALSE(g_pReplay->demoPlayback);
    EXPECT_EQ(std::u16string(Title().path), u"SaveData\\Replay\\R101.rilorpl");
    PlayFirstFloorAndLeave();
    EXPECT_EQ(g_gameMode, GAMEMODE_TITLE);
    EXPECT_FALSE(g_pReplay->playingBack);
    EXPECT_EQ(Title().state, TitleReplays);
    EXPECT_EQ(Title().replayScreen, CTitle::ReplayBrowserScreen::List);
    EXPECT_EQ(Title().replays.row, 1);
    EXPECT_TRUE(NoErrorReported());
}

// Damaged replay files: an empty line, an empty sheet, a playback that fails with the notice; a
// summary whose length byte reaches past its text is cut to the text.
TEST_F(ReplayBrowserTest, DamagedReplaysShowEmptyLinesAndFailWithTheNotice)
{
    ScoreRecord record = MakeRecord(u"月の迷宮", 1, 2, 3);
    std::vector<BYTE> wildLength = ReplayBytes(record);
    wildLength[28] = 200;
    std::vector<BYTE> foreign = ReplayBytes(record);
    foreign[0] ^= 1;
    std::vector<BYTE> cutInTheSummary = ReplayBytes(record, 12);  // the magic and 8 bytes of the summary
    WriteBytes("SaveData/Replay/A-wild.rilorpl", wildLength);
    WriteBytes("SaveData/Replay/B-foreign.rilorpl", foreign);
    WriteBytes("SaveData/Replay/C-short.rilorpl", cutInTheSummary);
    StartGame();
    OpenFromMenu(RowReplays);
    Wait(1);  // the list reads the summaries as it draws
    const auto& list = Title().replayList;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].summary.floorTextLength, 2);
    EXPECT_EQ(std::u16string(list[0].summary.dungeonName), u"月の迷宮");
    g_pGameMain->Render();
    EXPECT_GT(CountBrightBackBufferPixels(60, 112, 420, 144), 40) << "the readable file's line";
    for (int row = 1; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list[static_cast<std::size_t>(row)].summary.dungeonName[0], 0);
        EXPECT_EQ(list[static_cast<std::size_t>(row)].summary.floorTextLength, 0);
        const int top = 112 + 32 * row;
        EXPECT_EQ(CountBrightBackBufferPixels(60, top, 420, top + 32), 0) << "an unreadable file's line is empty";
    }
    for (int row = 1; row < 3; ++row) {
        SCOPED_TRACE(row);
        Down(row);
        Choose(1);  // the sheet is empty
        EXPECT_EQ(Title().replayScreen, CTitle::ReplayBrowserScreen::ResultSheet);
        EXPECT_EQ(Title().shownRecord.dungeonName[0], 0);
        Wait(1);
        Press(kCancel);
        Press(0, kUp);
        Press(kDecide);  // the playback
        EXPECT_EQ(g_gameMode, GAMEMODE_TITLE);
        EXPECT_TRUE(Title().loadFailed);
        EXPECT_EQ(Title().replayScreen, CTitle::ReplayBrowserScreen::FileMenu);
        Press(kCancel);
        EXPECT_FALSE(Title().loadFailed);
        Press(kCancel);
        Down(3 - row);  // back to the first row
    }
    EXPECT_TRUE(NoErrorReported());
}

}  // namespace
