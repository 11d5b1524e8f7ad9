// The dungeon select: every built-in dungeon and a custom dungeon file start a run, a file that does
// not load leaves the list with the failure shown, the pages of custom files, and the way back after
// a run.
#include <gtest/gtest.h>

#include "TitleTestWorld.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "scenes/Score.h"

namespace {

class DungeonSelectTest : public TitleTest {
protected:
    // Opens the dungeon select and moves the cursor to an entry (by page turns and rows).
    void OpenAt(int entry)
    {
        Press(kDecide);
        ASSERT_EQ(Title().state, TitleDungeonSelect);
        for (int page = 0; page < entry / CTitle::kRowsPerPage; ++page) {
            Press(0, kRight);
        }
        Down(entry % CTitle::kRowsPerPage);
    }
};

TEST_F(DungeonSelectTest, EachBuiltInDungeonAndACustomFileStartARunOnItsFirstFloor)
{
    StartGame();
    WriteBytes("SaveData/Dungeon/Custom.rilomap", DungeonImage(2));
    for (int entry = 0; entry <= kBuiltInDungeonCount; ++entry) {
        SCOPED_TRACE(entry);
        const DWORD attempts = g_pScore->attempts;
        OpenAt(entry);
        EXPECT_EQ(Title().dungeons.entryCount, 5);
        Press(kDecide);
        EXPECT_EQ(Title().selectSubState, CTitle::SelectStep::FadeOut);
        Wait(kStartDelay);
        ASSERT_EQ(g_gameMode, GAMEMODE_DUNGEON);
        EXPECT_EQ(g_pPlayDungeon->dungeonIndex, entry);
        EXPECT_EQ(g_pMap->floorNumber, 1);
        EXPECT_EQ(g_pScore->attempts, attempts + 1);
        EXPECT_FALSE(Title().resumedRun);
        Wait(100);
        EXPECT_EQ(g_gameMode, GAMEMODE_DUNGEON);
        EXPECT_TRUE(NoErrorReported());
        // The run ends without playing again: the list comes back as it was left, fading in.
        Title().ReturnAfterRun();
        EXPECT_EQ(g_gameMode, GAMEMODE_TITLE);
        EXPECT_EQ(Title().state, TitleDungeonSelect);
        EXPECT_EQ(Title().dungeons.row, entry);
        EXPECT_EQ(Title().selectSubState, CTitle::SelectStep::FadeInAfterRun);
        Wait(32);
        EXPECT_EQ(Title().selectSubState, CTitle::SelectStep::Choose);
        Press(kCancel);
    }
    EXPECT_EQ(std::u16string(Title().dungeonList[4].name), u"太陽の迷宮");  // read from the file's header

    // A resumed run ends on the title menu, fading in.
    Title().resumedRun = true;
    g_gameMode = GAMEMODE_DUNGEON;
    Title().ReturnAfterRun();
    EXPECT_EQ(g_gameMode, GAMEMODE_TITLE);
    EXPECT_EQ(Title().state, TitleMenu);
    EXPECT_EQ(Title().menuSubState, CTitle::MenuStep::FadeIn);
}

TEST_F(DungeonSelectTest, ADungeonFileThatDoesNotLoadLeavesTheListWithTheFailureShown)
{
    StartGame();
    std::vector<BYTE> damaged = DungeonImage(0);
    damaged[damaged.size() / 2] ^= 0xFF;  // the checksum no longer holds
    const struct {
        const char* file;
        std::vector<BYTE> bytes;
    } files[] = {
        {"SaveData/Dungeon/A-damaged.rilomap", damaged},
        {"SaveData/Dungeon/B-empty.rilomap", {}},
        {"SaveData/Dungeon/C-foreign.rilomap", std::vector<BYTE>(300, 0x41)},
    };
    for (const auto& f : files) {
        WriteBytes(f.file, f.bytes);
    }
    for (int entry = 4; entry < 7; ++entry) {
        SCOPED_TRACE(entry);
        OpenAt(entry);
        Press(kDecide);
        Wait(kStartDelay);
        EXPECT_EQ(g_gameMode, GAMEMODE_TITLE);
        EXPECT_EQ(Title().state, TitleDungeonSelect);
        EXPECT_TRUE(Title().loadFailed);
        EXPECT_EQ(LastSound(), 4);
        EXPECT_TRUE(NoErrorReported());
        Wait(32);  // the list fades in again
        Press(0, kDown);
        EXPECT_EQ(Title().dungeons.row, entry);  // the notice holds the keys
        Press(kDecide);
        EXPECT_FALSE(Title().loadFailed);
        EXPECT_EQ(Title().selectSubState, CTitle::SelectStep::Choose);
        Press(kCancel);
        EXPECT_EQ(Title().state, TitleMenu);
    }
    // The foreign file's line is empty; the game still starts a good dungeon afterwards.
    EXPECT_EQ(Title().dungeonList[6].name[0], 0);
    OpenAt(1);
    Press(kDecide);
    Wait(kStartDelay);
    EXPECT_EQ(g_gameMode, GAMEMODE_DUNGEON);
    EXPECT_EQ(g_pPlayDungeon->dungeonIndex, 1);
}

TEST_F(DungeonSelectTest, CustomFilesFillPagesOfTenRows)
{
    struct Case {
        int files;
        int pages;
        int rowsOnLastPage;
        int digits;
    };
    const Case cases[] = {{6, 1, 10, 1}, {7, 2, 1, 1}, {1000, 100, 10, 3}};
    StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        std::filesystem::remove_all("SaveData/Dungeon");
        std::filesystem::create_directories("SaveData/Dungeon");
        for (int i = 0; i < c.files; ++i) {
            std::ofstream("SaveData/Dungeon/" + std::to_string(1000 + i) + ".rilomap");
        }
        Press(kDecide);
        const TitlePagedList& list = Title().dungeons;
        EXPECT_EQ(list.entryCount, std::min(c.files, CTitle::kMaxCustomFiles) + 4);
        EXPECT_EQ(list.pageCount, c.pages);
        EXPECT_EQ(list.digits, c.digits);
        Press(0, kLeft);  // from the first page to the last, and its rows
        EXPECT_EQ(list.page, c.pages - 1);
        Down(c.rowsOnLastPage);
        EXPECT_EQ(list.row, 0);
        Press(kCancel);
    }
}

}  // namespace
