// The floor selection's paging and cursor, and the blink of the playback status labels.
#include "ReplayFixture.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "scenes/Replay.h"

class ReplayScreenTest : public ReplayFixture {};

TEST_F(ReplayScreenTest, PagesWrapAndTheCursorFallsBackToTheLastItem)
{
    struct Case {
        const char* name;
        int cursor, page, count, step;
        bool turned;
        int cursorAfter, pageAfter;
    };
    // With ten rows a page, 11 floors make two pages and the second has a single row, so cursor 4
    // falls back to row 0. With 25 floors the second page is full and row 3 stays.
    const Case cases[] = {
        {"ten floors fit on one page", 4, 0, 10, 1, false, 4, 0},
        {"no step", 4, 0, 30, 0, false, 4, 0},
        {"left from the first page to the last", 4, 0, 11, -1, true, 0, 1},
        {"right from the last page to the first", 0, 1, 11, 1, true, 0, 0},
        {"a row that exists on the new page", 3, 0, 25, 1, true, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int cursor = c.cursor;
        int page = c.page;
        // TurnPage changes the cursor and page through the pointers, so each case works on copies.
        EXPECT_EQ(CReplay::TurnPage(&cursor, &page, c.count, 10, c.step, false), c.turned);
        EXPECT_EQ(cursor, c.cursorAfter);
        EXPECT_EQ(page, c.pageAfter);
    }
}

TEST_F(ReplayScreenTest, TheSelectionOpensOnTheFloorJustPlayedOrOnTheFirst)
{
    CReplay& replay = *g_pReplay;
    replay.head.lastFloor = 30;
    g_pMap->floorNumber = 23;
    replay.OpenFloorSelect(false);
    // Pages and rows count from 0: floor 23 is index 22, which is row 2 of page 2, and 30 floors
    // fill three pages.
    EXPECT_EQ(replay.page, 2);
    EXPECT_EQ(replay.cursor, 2);
    EXPECT_EQ(replay.pageCount, 3);
    EXPECT_EQ(replay.selectState, FloorSelectFadeIn);
    // Asked to open on the first floor, it ignores the floor just played and skips the fade-in.
    replay.OpenFloorSelect(true);
    EXPECT_EQ(replay.page, 0);
    EXPECT_EQ(replay.cursor, 0);
    EXPECT_EQ(replay.selectState, FloorSelectChoose);
    replay.head.version = 1;
    replay.OpenFloorSelect(true);
    EXPECT_EQ(replay.selectState, FloorSelectVersionWarning);
}

TEST_F(ReplayScreenTest, TheDetailsShowTheStartValuesAndTheEquippedItems)
{
    CReplay& replay = *g_pReplay;
    replay.floorRecords[2].values[StartMaxHp] = 1000;  // four digits do not fit
    replay.PrepareFloorDetails(2);
    // Values are padded to three characters, so 20 gets a leading space and 1000 leaves its field
    // empty.
    EXPECT_EQ(std::u16string(replay.detailValues[0]), u" 20");
    EXPECT_EQ(std::u16string(replay.detailValues[1]), u"");
    EXPECT_EQ(replay.equipmentColours[0], 0xFFFFFFFFu);
    EXPECT_EQ(std::u16string(replay.equipmentNames[1]), u"なし");
}

TEST_F(ReplayScreenTest, TheLabelsBlinkFromOpaqueToAQuarterAndBack)
{
    const struct {
        int counter;
        DWORD alpha;
    } cases[] = {{0, 255}, {48, 63}, {72, 159}, {96, 255}};
    for (const auto& c : cases) {
        g_pReplay->blinkCounter = c.counter;
        // Only the top byte blinks; the colour below it stays the same.
        EXPECT_EQ(g_pReplay->GetBlinkColour(), c.alpha << 24 | 0xC8FFDCu) << c.counter;
    }
}
