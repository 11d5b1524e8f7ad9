/*
 * Renders the menu windows over a generated floor, saves a screenshot of each and compares it with
 * its golden picture. The windows are opened by direct calls and cursors are set by writing the
 * menu's fields, so no keys or game frames come between the setup and the picture. Besides the
 * comparison, bright or coloured pixels are counted inside rectangles of the back buffer, to show
 * that a panel was drawn or that a place stayed empty. The last test reads the corners of the
 * digit marker's quad instead of a picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "MenuTestSupport.h"
#include "Vemo.h"
#include "common/FloorData.h"
#include "frame/GameMain.h"
#include "frame/PlayDungeon.h"
#include "platform/d3d9.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"
#include "support/BackBufferPixel.h"
#include "support/GoldenScreen.h"

namespace {

using namespace menutest;

// Screenshots of the inventory pages, the command list, the swap choice, the shop layout, the other
// menu and the history over a generated floor, kept beside the build for a person to look at and
// compared with their golden pictures; each test also checks that the window was drawn where it
// stands.
class MenuScreenshotTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // A skip here keeps the test body from running, but TearDown is still called.
        if (!world.Floor().Game().engine.HasGameData()) {
            GTEST_SKIP() << "the game data has not been built";
        }
        // The same numbers are passed on every run, so the floor behind the windows can match the
        // golden pictures.
        world.StartOnGeneratedFloor(20261217, 7);
        // The generated floor brings its own items and traps. They are removed so that the feet
        // page shows only what a test puts there.
        HeroineTestWorld::ClearFloorItemsAndTraps();
        heroine.itemCount = 0;
        g_pMessageWindow->Reset(false, false);
        // Keeps the message window out of the pictures.
        g_pMessageWindow->Hide();
        // The state is set by hand because no menu key is pressed here; TearDown sets it back.
        heroine.actionState = StateMenu;
        menu.Open(MenuMain, false);
    }

    void TearDown() override
    {
        heroine.actionState = StateCommand;
        TempFolderTest::TearDown();
    }

    void Carry(ItemData item) { heroine.AddItem(&item); }

    void Reopen(MenuWindowKind kind)
    {
        // Going through the main menu first makes the window take in items added since SetUp
        // opened it.
        menu.Open(MenuMain, false);
        menu.Open(kind, false);
    }

    void Shoot(const char* name)
    {
        // Draws the present state once without advancing the game, so fields written just before
        // the call show as they are.
        g_pGameMain->Render();
        ASSERT_TRUE(world.Floor().Game().SaveScreenshot((m_folder / name).string().c_str()));
        EXPECT_TRUE(ScreenMatchesGolden(std::string("menus/") + name));
    }

    HeroineTestWorld world;
    CCharacter& heroine = *g_pCharacter;
    CMenuWindow& menu = *g_pMenuWindow;
    const std::filesystem::path m_folder = ScreenshotFolder();
};

TEST_F(MenuScreenshotTest, TheInventoryPagesShowTheRowsMarksAndPanels)
{
    ItemData sword = MakeItem(ItemWeapon, 3);
    sword.equipped = 1;
    Carry(sword);
    Carry(MakeItem(ItemWeapon, 1));
    ItemData staff = MakeItem(ItemStaff, 2, false);
    staff.seen = 1;
    // With the values unknown but the staff tried, the panel shows the range from usesLow to
    // usesHigh, here 3 to 5.
    staff.valuesKnown = 0;
    staff.usesLow = 3;
    staff.usesHigh = 5;
    Carry(staff);
    Carry(MakeItem(ItemArrows, 0, true));
    // With the two swords, the staff and the arrows this makes 12 items: ten on the first page and
    // two on the second. Every other grass is unidentified, so both kinds of name appear.
    for (int i = 0; i < 8; ++i) {
        Carry(MakeItem(ItemGrass, i, i % 2 == 0));
    }
    heroine.UpdateEquipment();
    Reopen(MenuInventory);
    menu.inventory.row = 1;
    Shoot("menu-inventory-page-1.png");
    // The rectangle is given as left, top, right and bottom. The threshold only shows that text is
    // there; the golden picture covers the exact look.
    EXPECT_GT(CountBrightBackBufferPixels(87, 100, 439, 420), 500);  // ten rows of names
    EXPECT_GT(CountBrightBackBufferPixels(439, 304, 583, 436), 30);  // the equipment panel

    // The staff of an unknown kind that was tried, on the second page: the price and uses panels.
    const int staffSlot = static_cast<int>(
        std::find_if(heroine.items, heroine.items + heroine.itemCount,
                     [](const ItemData& item) { return item.category == ItemStaff; }) -
        heroine.items);
    ASSERT_GE(staffSlot, 10);
    menu.inventory.tab = 1;
    // Pages hold ten rows, so slot 10 is row 0 of the second page and slot 11 is row 1.
    menu.inventory.row = staffSlot - 10;
    Shoot("menu-inventory-page-2.png");
    EXPECT_GT(CountBrightBackBufferPixels(439, 236, 583, 336), 30);  // 残り 3～5
    EXPECT_GT(CountBrightBackBufferPixels(439, 336, 583, 436), 30);  // 売値
    EXPECT_EQ(CountBrightBackBufferPixels(87, 200, 400, 420), 0);  // two rows only
}

TEST_F(MenuScreenshotTest, TheFeetPageAndTheCommandListOfItsItem)
{
    Carry(MakeItem(ItemGrass, 0));
    ItemData underfoot = MakeItem(ItemShield, 2);
    g_pItem->DropAt(heroine.cellX, heroine.cellY, &underfoot, true, false);
    Reopen(MenuInventory);
    menu.inventory.tab = 2;
    Shoot("menu-inventory-feet.png");
    EXPECT_GT(CountBrightBackBufferPixels(57, 80, 439, 148), 100);
    EXPECT_EQ(CountBrightBackBufferPixels(60, 160, 280, 200), 0);  // the one-row frame

    // The cursor is still on the feet page, so the commands are those of the shield underfoot.
    menu.Open(MenuItemCommands, false);
    Shoot("menu-item-commands.png");
    // The list's place is taken from the window itself; only the top of the counted area is a
    // fixed number.
    const float* rect = menu.commandRect;
    EXPECT_GT(CountBrightBackBufferPixels(static_cast<int>(rect[0]), 80, static_cast<int>(rect[2]), static_cast<int>(rect[3])), 100);

    menu.Open(MenuSwapTarget, false);
    Shoot("menu-swap-target.png");
    EXPECT_GT(CountBrightBackBufferPixels(57, 80, 201, 148), 50);   // どれと
    EXPECT_GT(CountBrightBackBufferPixels(231, 100, 583, 130), 50);  // the one carried item
}

TEST_F(MenuScreenshotTest, TheScrollTargetListAndTheFeetMenuOfAnItem)
{
    Carry(MakeItem(ItemWeapon, 1));
    Carry(MakeItem(ItemGrass, 3, false));
    Carry(MakeItem(ItemScroll, 0));
    ItemData underfoot = MakeItem(ItemStaff, 2, false);
    underfoot.seen = 1;
    underfoot.valuesKnown = 0;
    underfoot.usesLow = 3;
    underfoot.usesHigh = 5;
    g_pItem->DropAt(heroine.cellX, heroine.cellY, &underfoot, true, false);
    Reopen(MenuItemCommands);
    // Stands in for choosing 読む: the scroll is the third carried item, row 2, and the target list
    // uses this position to leave it out.
    menu.scrollRow = 2;
    menu.scrollTab = 0;
    menu.Open(MenuScrollTarget, false);
    Shoot("menu-scroll-target.png");
    EXPECT_GT(CountBrightBackBufferPixels(57, 80, 201, 148), 50);    // どれに
    EXPECT_GT(CountBrightBackBufferPixels(231, 100, 583, 162), 100);  // the sword and the grass
    EXPECT_EQ(CountBrightBackBufferPixels(231, 172, 500, 230), 0);    // not the scroll itself

    // Moves the cursor to the feet page by hand. The next render shows the staff underfoot in a
    // frame of one row.
    menu.scrollTarget.tab = 2;
    menu.scrollTarget.row = 0;
    Shoot("menu-scroll-target-feet.png");
    EXPECT_GT(CountBackBufferColour(231, 100, 583, 130, 0xFFFF40), 20);  // the staff underfoot, its kind unknown
    EXPECT_EQ(CountBrightBackBufferPixels(231, 160, 500, 230), 0);   // the one-row frame

    Reopen(MenuFeet);
    // The feet menu picks its form by what lies there, and an item gives FeetItem.
    ASSERT_EQ(menu.feet.subKind, FeetItem);
    Shoot("menu-feet-item.png");
    EXPECT_GT(CountBackBufferColour(87, 100, 439, 130, 0xFFFF40), 20);  // the staff's row
    const float* rect = menu.commandRect;
    EXPECT_GT(CountBrightBackBufferPixels(static_cast<int>(rect[0]), 80, static_cast<int>(rect[2]), static_cast<int>(rect[3])), 100);
    EXPECT_GT(CountBrightBackBufferPixels(439, 336, 583, 436), 20);  // 売値
    EXPECT_GT(CountBrightBackBufferPixels(295, 336, 439, 436), 20);  // and the uses panel beside it
}

TEST_F(MenuScreenshotTest, GreyedCommandsAndTheShopLayoutWithPriceBoxes)
{
    ItemData cursed = MakeItem(ItemWeapon, 0);
    cursed.cursed = cursed.curseKnown = cursed.equipped = 1;
    // The name is made again after the curse and equipped flags changed.
    g_pItem->UpdateName(&cursed);
    Carry(cursed);
    ItemData goods = MakeItem(ItemGrass, 1);
    goods.unpaid = 1;
    const std::u16string price = u"250";
    // copy writes no closing zero, so the tag's length has to be stored beside it.
    price.copy(goods.priceTag, price.size());
    goods.priceTagLength = static_cast<int>(price.size());
    Carry(goods);
    // The same goods with the same price, differing only in the charged flag, so the colour of the
    // box follows from that flag.
    ItemData charged = goods;
    charged.charged = 1;
    Carry(charged);
    heroine.UpdateEquipment();
    // The shop layout is settled when the inventory opens. The flag is cleared before rendering
    // and the price boxes still appear.
    heroine.inShop = 1;
    Reopen(MenuInventory);
    heroine.inShop = 0;
    Shoot("menu-inventory-shop.png");
    // Rows are 32 pixels apart from 100 down, so the unpaid goods in the second row start at 132
    // and the charged ones at 164.
    EXPECT_GT(CountBackBufferColour(340, 132, 480, 162, 0x30A030), 100);  // the green price box
    EXPECT_GT(CountBackBufferColour(340, 164, 480, 194, 0xE03030), 100);  // the red one

    // Row 0 is the equipped cursed sword, whose greyed commands supply the grey pixels counted
    // below.
    menu.inventory.row = 0;
    menu.Open(MenuItemCommands, false);
    Shoot("menu-item-commands-greyed.png");
    EXPECT_GT(CountBackBufferColour(488, 80, 632, 220, 0x808080), 50);
}

TEST_F(MenuScreenshotTest, TheOtherMenuTheHistoryAndTheDigitMarker)
{
    Reopen(MenuOther);
    Shoot("menu-other.png");
    EXPECT_GT(CountBrightBackBufferPixels(48, 80, 220, 308), 200);

    // Each message carries a different number, so the lines of the history can be told apart in
    // the picture.
    for (int i = 1; i <= 25; ++i) {
        g_pMessageWindow->ShowHeroineEvent(HeroineHpRestored, i, 0);
    }
    // The messages brought their window up again, so it is hidden before the history is drawn.
    g_pMessageWindow->Hide();
    menu.Open(MenuHistory, false);
    Shoot("menu-history.png");
    EXPECT_GT(CountBrightBackBufferPixels(40, 100, 600, 420), 300);
}

// The marker under an edited digit is the effects' menu mark, a white 28 by 14 quad.
TEST_F(MenuScreenshotTest, TheDigitMarkerIsTheEffectsMenuMark)
{
    menu.DrawDigitMarker(300, 200, 0.05f);
    const SheetCell& cell = g_pEffect->menuMarkCell;
    // An unset cell would have equal coordinates, and the comparisons below could then pass on
    // zeros alone.
    EXPECT_NE(cell.u[0], cell.u[1]);
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(menu.quad[corner].u, cell.u[corner]);
        EXPECT_EQ(menu.quad[corner].v, cell.v[corner]);
        EXPECT_EQ(menu.quad[corner].colour, 0xFFFFFFFFu);
    }
    // The quad starts half a pixel before the given 300, which lines texels up with pixels in
    // Direct3D 9.
    EXPECT_EQ(menu.quad[0].x, 299.5f);
    // Corners 0 and 3 lie opposite each other, so their difference gives the full width and
    // height: x runs from 299.5 to 327.5.
    EXPECT_EQ(menu.quad[3].x - menu.quad[0].x, 28.0f);
    EXPECT_EQ(menu.quad[3].y - menu.quad[0].y, 14.0f);
}

}  // namespace
