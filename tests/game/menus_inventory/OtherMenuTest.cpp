/*
 * Scripted key presses take the game from the floor into the other menu and its windows, and the
 * checks read back the window kind, the first history line shown, the minimap setting and the
 * sounds played. The history tests first fill the message log, then walk the cursor down to its
 * entry, so the number of lines shown is known.
 */
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "scenes/Score.h"
#include "presentation/MessageWindow.h"

namespace {

using namespace menutest;

// The other menu and the floor's message history, reached through the main menu's third entry.
class OtherMenuTest : public MenuTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it.
    void OpenOther()
    {
        Press(kMenu);
        Press(0, W::kUp);  // the main menu wraps to その他
        Press(kDecide);
        ASSERT_EQ(menu.kind, MenuOther);
    }

    void OpenHistoryWithLines(int lines)
    {
        g_pMessageWindow->Reset(false, false);
        for (int i = 0; i < lines; ++i) {
            g_pMessageWindow->ShowHeroineEvent(HeroineHpRestored, i, 0);
        }
        OpenOther();
        Press(0, W::kDown);
        Press(0, W::kDown);
        Press(kDecide);
        ASSERT_EQ(menu.kind, MenuHistory);
    }
};

TEST_F(OtherMenuTest, TheMapEntryTogglesTheMinimapAndClosesTheMenu)
{
    const BYTE before = g_pScore->playSettings[PlaySetting::MiniMapInPlay];
    OpenOther();
    Press(kDecide);
    EXPECT_NE(g_pScore->playSettings[PlaySetting::MiniMapInPlay], before);
    EXPECT_EQ(heroine.actionState, StateCommand);
}

TEST_F(OtherMenuTest, EntriesOpenTheirWindowsAndCancelComesBack)
{
    // The first element is never compared: entry 0 toggles the minimap instead of opening a
    // window, so the loop starts at 1.
    const MenuWindowKind opened[6] = {MenuOther, MenuConditions, MenuHistory, MenuSuspend, MenuGiveUp, MenuSettings};
    for (int entry = 1; entry < 6; ++entry) {
        SCOPED_TRACE(entry);
        OpenOther();
        for (int i = 0; i < entry; ++i) {
            Press(0, W::kDown);
        }
        Press(kDecide);
        EXPECT_EQ(menu.kind, opened[entry]);
        // The menu key closes everything at once, so the next round can open the menu afresh.
        Press(kMenu);
        EXPECT_EQ(heroine.actionState, StateCommand);
    }
    OpenOther();
    Press(kCancel);
    EXPECT_EQ(menu.kind, MenuMain);
}

TEST_F(OtherMenuTest, AShortHistoryDoesNotScroll)
{
    OpenHistoryWithLines(8);
    EXPECT_EQ(menu.historyFirst, 0);
    for (const int key : {kStepKey, kTreadKey, kThrowKey, kDiagonalKey}) {
        Press(key);
    }
    Press(0, W::kDown);
    EXPECT_EQ(menu.historyFirst, 0);
    Press(kCancel);
    EXPECT_EQ(menu.kind, MenuOther);
}

TEST_F(OtherMenuTest, TheHistoryPagesByTenAndJumpsToBothEnds)
{
    // Ten lines fit a page, so 25 lines open at 25 - 10 = 15. Paging up gives 5, then stops at 0;
    // paging down gives 10, then stops at 15.
    OpenHistoryWithLines(25);
    EXPECT_EQ(menu.historyFirst, 15);
    const std::vector<std::pair<int, int>> steps = {
        {kThrowKey, 5}, {kThrowKey, 0}, {kDiagonalKey, 10}, {kDiagonalKey, 15}, {kDiagonalKey, 15},
        {kStepKey, 0},  {kTreadKey, 15},
    };
    for (const auto& [key, first] : steps) {
        Press(key);
        EXPECT_EQ(menu.historyFirst, first);
    }
    Sounds().clear();
    Press(0, W::kUp);
    EXPECT_EQ(menu.historyFirst, 14);
    EXPECT_TRUE(Played(2));
    Press(kMenu);
    EXPECT_EQ(heroine.actionState, StateCommand);
}

}  // namespace
