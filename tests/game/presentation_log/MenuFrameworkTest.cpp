/*
 * Feeds the menu window one frame of keys at a time and checks how it answers, without running
 * whole game frames. A test either lets the window's update read the keys and looks at the action
 * it fills in, or sets the keys and calls a single input or cursor helper directly. Held keys
 * carry over from frame to frame, so a frame with no keys has to come between two presses of the
 * same key.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/HeroineTestWorld.h"
#include "KeyScript.h"
#include "LogTestSupport.h"
#include "heroine/Character.h"
#include "presentation/MenuWindow.h"
#include "support/TempFolder.h"

namespace {

// Bits of two separate masks, the first three for buttons and the rest for directions. Values
// repeat between them, so decide and up are both 1 and must be passed in their own argument.
constexpr int kDecide = 1 << 0;
constexpr int kCancel = 1 << 1;
constexpr int kMenu = 1 << 2;
constexpr int kUp = 1;
constexpr int kDown = 2;
constexpr int kLeft = 4;
constexpr int kRight = 8;

class MenuFrameworkTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(HeroineTestWorld::kSmallRoom);
        menu.Open(MenuMain, false);
    }

    // One frame of the main menu with the keys held; its action.
    MenuAction Frame(int keys, int directions)
    {
        // The keys have to be in place before the update reads them. The action is new each time,
        // so nothing is left over from the frame before.
        PressForOneFrame(world.Keys(), keys, directions);
        MenuAction action;
        menu.Update(action);
        return action;
    }

    // Declared before the menu reference because members are built in this order, and the
    // reference reads a global pointer.
    HeroineTestWorld world;
    CMenuWindow& menu = *g_pMenuWindow;
};

TEST_F(MenuFrameworkTest, AHeldKeyMovesOnThePressAfter40FramesAndThenEvery6Wrapping)
{
    std::vector<int> movedOn;
    int cursor = menu.mainCursor;
    for (int frame = 0; frame < 60; ++frame) {
        Frame(0, kDown);
        if (menu.mainCursor != cursor) {
            movedOn.push_back(frame);
            cursor = menu.mainCursor;
        }
    }
    // The press itself moves, the repeat starts at 40 and then comes every 6 frames; the next
    // would be 64, past the end of the loop.
    EXPECT_EQ(movedOn, (std::vector<int>{0, 40, 46, 52, 58}));
    // Five moves over three entries go 1, 2, 0, 1, 2.
    EXPECT_EQ(menu.mainCursor, 5 % 3);  // wrapped from the last entry to the first on the way

    Frame(0, 0);
    Frame(0, kUp | kDown);
    for (int frame = 0; frame < 50; ++frame) {
        Frame(0, kUp | kDown);
    }
    EXPECT_EQ(menu.mainCursor, 2);  // both held: no move, no repeat
}

TEST_F(MenuFrameworkTest, LeftWhileUpIsHeldSwitchesAPageButStartsNoHorizontalRepeat)
{
    Frame(0, kUp);
    PressForOneFrame(world.Keys(), 0, kUp | kLeft);
    EXPECT_EQ(menu.ReadHorizontalRepeat(), -1);
    // Longer than the 40 frames after which a key held alone would repeat, so the zeros show that
    // no repeat was started.
    for (int frame = 0; frame < 60; ++frame) {
        PressForOneFrame(world.Keys(), 0, kUp | kLeft);
        EXPECT_EQ(menu.ReadHorizontalRepeat(), 0);
    }
}

TEST_F(MenuFrameworkTest, PageKeysSkipAbsentTabsAndKeepTheRowInsideTheNewTab)
{
    int row = 7;
    int tab = 0;
    const int counts[3] = {10, 0, 1};
    PressForOneFrame(world.Keys(), 0, kRight);
    // The only other tab in reach is marked absent, so there is nowhere to go and the answer is
    // false.
    EXPECT_FALSE(menu.SwitchTab(row, tab, 1, counts, {1, 0, 0}, true));
    PressForOneFrame(world.Keys(), 0, 0);
    PressForOneFrame(world.Keys(), 0, kRight);
    // Tab 1 is passed over for tab 2, which has a single row, so row 7 is pulled back to 0.
    EXPECT_TRUE(menu.SwitchTab(row, tab, 2, counts, {1, 0, 1}, true));
    EXPECT_EQ(tab, 2);
    EXPECT_EQ(row, 0);
    PressForOneFrame(world.Keys(), 0, 0);
    PressForOneFrame(world.Keys(), 0, kRight);
    EXPECT_TRUE(menu.SwitchTab(row, tab, 2, counts, {1, 0, 1}, true));
    // Right from the last tab goes round to the first.
    EXPECT_EQ(tab, 0);
}

TEST_F(MenuFrameworkTest, TabsAndRowsBecomeSlotsOfTheMenusResult)
{
    MenuAction action;
    CMenuWindow::SetActionSlot(action, 3, 1);
    // A tab holds ten rows, so row 3 of tab 1 is slot 1 * 10 + 3 = 13.
    EXPECT_EQ(action.slot, 13);
    EXPECT_EQ(action.slotIsFloorItem, 0);
    CMenuWindow::SetActionSlot(action, 4, 2);
    // Tab 2 stands for the floor: the flag is set and row 4 doesn't find its way into the slot.
    EXPECT_EQ(action.slot, 0);
    EXPECT_EQ(action.slotIsFloorItem, 1);
    CMenuWindow::SetActionTarget(action, 2, 0);
    EXPECT_EQ(action.targetSlot, 2);
    CMenuWindow::SetActionTarget(action, 2, 5);  // no such tab: unchanged
    EXPECT_EQ(action.targetSlot, 2);
    // Clamping stops at either end, while wrapping goes round: one up from entry 0 of 6 gives 5.
    EXPECT_EQ(CMenuWindow::ClampCursor(0, -1, 5, false), 0);
    EXPECT_EQ(CMenuWindow::ClampCursor(4, 1, 5, false), 4);
    EXPECT_EQ(CMenuWindow::WrapCursor(0, -1, 6, false), 5);
}

TEST_F(MenuFrameworkTest, TheMainMenuClosesOnMenuOrCancelAndOpensItsWindowsOnDecide)
{
    EXPECT_EQ(Frame(kMenu, 0).action, MenuActionClose);
    Frame(0, 0);
    // Closing is just reported to the caller; the window still answers, so the second key can be
    // tried without opening it again.
    EXPECT_EQ(Frame(kCancel, 0).action, MenuActionClose);
    Frame(0, 0);
    Frame(0, kDown);
    Frame(0, 0);
    Frame(0, kDown);
    // Opening a window happens inside the menu, so the caller gets no action.
    EXPECT_EQ(Frame(kDecide, 0).action, MenuActionNone);
    EXPECT_EQ(menu.kind, MenuOther);
    Frame(0, 0);
    EXPECT_EQ(Frame(kCancel, 0).action, MenuActionNone);
    EXPECT_EQ(menu.kind, MenuMain);
    Frame(0, 0);
    // Coming back from the window keeps the cursor on the entry that opened it.
    EXPECT_EQ(menu.mainCursor, 2);
}

TEST_F(MenuFrameworkTest, TheHistoryOpensOnTheNewestTenLines)
{
    for (int i = 0; i < 25; ++i) {
        g_pMessageWindow->ShowHeroineEvent(HeroineHpRestored, i, 0);
    }
    menu.Open(MenuHistory, false);
    EXPECT_EQ(menu.historyFirst, 15);
    EXPECT_EQ(menu.historyPositions, 16);
    EXPECT_EQ(menu.returnKind[MenuHistory], MenuMain);
    EXPECT_TRUE(g_pMessageWindow->hasScrollbar);
}

TEST_F(MenuFrameworkTest, PageArrowsFadeTheirChevronsInTurn)
{
    // The chevrons share one quad, so the last one drawn can be read from it. Chevron 2 runs 20
    // frames behind the counter: 45 - 20 = 25, one frame past 24, gives 255 - 16 = 239.
    menu.DrawPageArrows(PageArrow::Right, 100, 100, 0.1f, 0.2f, 0.3f, 45);
    // The last chevron drawn is chevron 2, 25 frames into its life: fading.
    EXPECT_EQ(menu.quad[0].colour >> 24, 239u);
    EXPECT_EQ(menu.quad[0].x, 100.0f + 16.0f - 0.5f);
    menu.DrawPageArrows(PageArrow::Right, 100, 100, 0.1f, 0.2f, 0.3f, 59);
    // At counter 59 the chevron is 39 frames old, leaving 255 - 16 * 15 = 15, almost gone.
    EXPECT_EQ(menu.quad[0].colour >> 24, static_cast<DWORD>(255 - 16 * (39 - 24)));
    menu.DrawPageArrows(PageArrow::Left, 100, 100, 0.1f, 0.2f, 0.3f, 20);
    EXPECT_EQ(menu.quad[0].x, 100.0f - 0.5f);  // pointing left, chevron 2 is the leftmost
    EXPECT_EQ(menu.quad[0].u, menu.arrowU[1]);  // mirrored
}

}  // namespace
