/*
 * Checks which commands the menu offers for an item and which of them are greyed, over a table of
 * item states and surroundings. Each case prepares the inventory and the floor, the list is built
 * by opening the main menu, the inventory and the item commands in that order, and the result is
 * compared as one line of text. Further tests drive the menu's update directly, to see that
 * playback refuses the shortcuts and that a scroll needing a target opens the target list. The
 * last one follows how the inventory splits into pages.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MenuTestSupport.h"
#include "game/presentation_log/KeyScript.h"
#include "common/ItemKindLayout.h"
#include "frame/ItemTables.h"
#include "heroine/Trap.h"
#include "scenes/Replay.h"

namespace {

using namespace menutest;


// Takes the item by value because AddItem wants the address of one, which lets callers pass
// temporaries.
void Carry(ItemData item)
{
    g_pCharacter->AddItem(&item);
}

void Underfoot(const ItemData& item)
{
    g_pItem->DropAt(g_pCharacter->cellX, g_pCharacter->cellY, &item, true, false);
}

// The curse is set as already known to the player. The equipped flag is written straight into the
// item, so a caller has to run UpdateEquipment after adding it.
ItemData Cursed(ItemData item, bool equipped)
{
    item.cursed = 1;
    item.curseKnown = 1;
    item.equipped = equipped ? 1 : 0;
    return item;
}

ItemData EdibleShield(bool cursed)
{
    ItemData shield = MakeItem(ItemShield, 0);
    // Seal bit 12 is what adds 食べる to a shield's commands.
    shield.seals |= 1u << 12;
    shield.cursed = shield.curseKnown = cursed ? 1 : 0;
    return shield;
}

// The command lists of one item in one situation, read as texts ('*' marks a greyed entry).
class CommandListTest : public MenuTest {
protected:
    // Opens the menu as her menu key does and builds the list of the item at (tab, row).
    std::u16string ListFor(int tab, int row, const std::function<void()>& afterOpening = {})
    {
        // The order matters: afterOpening runs once the main menu is open, so flags it sets on the
        // menu are not overwritten by that opening and are in place when the command list is
        // built.
        menu.Open(MenuMain, false);
        if (afterOpening) {
            afterOpening();
        }
        menu.Open(MenuInventory, false);
        // The cursor is set after the inventory opens and before the commands do, since the list
        // is made for the item under it.
        menu.inventory.tab = tab;
        menu.inventory.row = row;
        menu.Open(MenuItemCommands, false);
        return CommandList();
    }

};

TEST_F(CommandListTest, EachItemStateGetsItsCommands)
{
    // Tab 0 is the first page of carried items and tab 2 the feet page. setUp runs before the menu
    // opens, afterOpening in the middle of opening it.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int tab;
        std::u16string expected;
        std::function<void()> afterOpening = {};
    };
    const std::vector<Case> cases = {
        {"a sword", [] { Carry(MakeItem(ItemWeapon, 0)); }, 0, u"装備 投げる 置く 説明"},
        {"the equipped cursed sword", [] { Carry(Cursed(MakeItem(ItemWeapon, 0), true)); }, 0,
         u"外す* 投げる* 置く* 説明"},
        {"another sword beside a cursed one",
         [] {
             // The equipped cursed sword cannot come off, so 装備 is greyed for the second sword,
             // while throwing or putting that one down stays possible.
             Carry(Cursed(MakeItem(ItemWeapon, 0), true));
             Carry(MakeItem(ItemWeapon, 1));
         },
         0, u"装備* 投げる 置く 説明"},
        {"arrows", [] { Carry(MakeItem(ItemArrows, 0)); }, 0, u"装備 撃つ 置く 説明"},
        {"an unknown amulet", [] { Carry(MakeItem(ItemAmulet, 0, false)); }, 0,
         u"なし* 投げる 置く 候補 名前"},
        {"grass while sealed",
         [] {
             // Condition bit 7 greys eating only; the grass can still be thrown or put down.
             Carry(MakeItem(ItemGrass, 0));
             g_pCharacter->conditions |= 1u << 7;
         },
         0, u"食べる* 投げる 置く 説明"},
        {"a scroll while blind",
         [] {
             // Condition bit 6 greys reading in the same way.
             Carry(MakeItem(ItemScroll, 0));
             g_pCharacter->conditions |= 1u << 6;
         },
         0, u"読む* 投げる 置く 説明"},
        {"a cursed staff", [] { Carry(Cursed(MakeItem(ItemStaff, 0), false)); }, 0,
         u"振る* 投げる 置く 説明"},
        {"a staff where she cannot stand", [] { Carry(MakeItem(ItemStaff, 0)); }, 0, u"振る* 投げる 置く 説明",
         [] { g_pMenuWindow->notWalkable = 1; }},
        {"an edible shield", [] { Carry(EdibleShield(false)); }, 0, u"装備 投げる 置く 食べる 説明"},
        {"an edible shield known to be cursed", [] { Carry(EdibleShield(true)); }, 0,
         u"装備 投げる 置く 食べる* 説明"},
        {"a carried item over a floor item",
         [] {
             // With something underfoot, 交換 takes the place of 置く.
             Carry(MakeItem(ItemRiceBall, 0));
             Underfoot(MakeItem(ItemGrass, 0));
         },
         0, u"食べる 投げる 交換 説明"},
        {"the floor item with 20 carried",
         [] {
             // Twenty items fill the inventory, so 拾う is greyed, but a swap keeps the count at 20
             // and stays open.
             for (int i = 0; i < 20; ++i) {
                 Carry(MakeItem(ItemGrass, 0));
             }
             Underfoot(MakeItem(ItemWeapon, 0));
         },
         2, u"拾う* 投げる 交換 説明"},
        {"arrows underfoot that join a carried stack with 20 carried",
         [] {
             // One stack and 19 grasses also make 20, yet 拾う stays open because the arrows join
             // the stack and need no new row.
             Carry(MakeItem(ItemArrows, 0));
             for (int i = 0; i < 19; ++i) {
                 Carry(MakeItem(ItemGrass, 0));
             }
             Underfoot(MakeItem(ItemArrows, 0));
         },
         2, u"拾う 撃つ 交換 説明"},
        {"money underfoot with 20 carried",
         [] {
             // The same 20 items that block picking up a sword do not block money.
             for (int i = 0; i < 20; ++i) {
                 Carry(MakeItem(ItemGrass, 0));
             }
             ItemData money = MakeItem(ItemMoneyOrTrap, 0);
             money.seals = 100;
             Underfoot(money);
         },
         2, u"拾う 投げる 交換 説明"},
        {"a trap carried as an item while standing in water",
         [] {
             ItemData trap{};
             g_pTrap->InitTrapItem(&trap, TrapSleep);
             Carry(trap);
         },
         0, u"なし* 投げる 置く* 説明", [] { g_pMenuWindow->inWater = 1; }},
        {"the floor item when only a cursed sword is carried",
         [] {
             // 交換 is greyed because the only thing she could give is the cursed sword she has
             // equipped.
             Carry(Cursed(MakeItem(ItemWeapon, 0), true));
             Underfoot(MakeItem(ItemGrass, 0));
         },
         2, u"拾う 食べる 投げる 交換* 説明"},
        {"a sword on a full floor", [] { Carry(MakeItem(ItemWeapon, 0)); }, 0,
         u"装備 投げる* 置く 説明", [] { g_pMenuWindow->floorFull = 1; }},
        {"a sword where the floor takes nothing", [] { Carry(MakeItem(ItemWeapon, 0)); }, 0,
         u"装備 投げる 置く* 説明", [] { g_pMenuWindow->floorRefusesItem = 1; }},
        {"during playback", [] { Carry(MakeItem(ItemBracelet, 0, false)); }, 0, u"候補",
         [] { g_pReplay->playingBack = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so items, conditions, floor items and traps are cleared
        // before each setUp.
        heroine.itemCount = 0;
        heroine.conditions = 0;
        HeroineTestWorld::ClearFloorItemsAndTraps();
        c.setUp();
        // setUp wrote equipped flags directly into items, so the heroine's own equipment state is
        // brought in line before the menu reads it.
        heroine.UpdateEquipment();
        // A carried case looks at the item added last: with two swords that is row 1. The feet
        // page has just row 0.
        const int row = c.tab == 2 ? 0 : heroine.itemCount - 1;
        EXPECT_EQ(ListFor(c.tab, row, c.afterOpening), c.expected);
        // Playback is switched off after every case, so the case that turns it on cannot affect
        // another.
        g_pReplay->playingBack = false;
    }
}

TEST_F(CommandListTest, PlaybackRefusesTheThrowAndTreadShortcuts)
{
    Carry(MakeItem(ItemGrass, 0));
    menu.Open(MenuMain, false);
    menu.Open(MenuInventory, false);
    g_pReplay->playingBack = true;
    MenuAction action;
    // The 0 is a frame with nothing pressed, so the tread key comes as a fresh press after the
    // throw key.
    for (const int key : {kThrowKey, 0, kTreadKey}) {
        PressForOneFrame(world.Keys(), key, 0);
        menu.Update(action);
    }
    g_pReplay->playingBack = false;
    EXPECT_EQ(action.action, MenuActionNone);
    EXPECT_EQ(heroine.itemCount, 1);
}

// A scroll read on a chosen item opens the target list and remembers where the scroll is.
TEST_F(CommandListTest, AScrollThatAsksATargetOpensTheTargetList)
{
    int kind = 0;
    // Looks for the first scroll kind whose record asks for a target. Running off the end leaves
    // kind equal to the count, which the assertion below catches.
    while (kind < g_itemKindCounts[ItemScroll] &&
           ItemKindInt(CItem::KindRecord(ItemScroll, kind), ItemKindLayout::Scroll::kAsksTarget) == 0) {
        ++kind;
    }
    ASSERT_LT(kind, g_itemKindCounts[ItemScroll]);
    Carry(MakeItem(ItemGrass, 0));
    Carry(MakeItem(ItemScroll, kind));
    ListFor(0, 1);
    // The first command is the one selected when the list opens, so it has to be 読む before the
    // decide key is pressed.
    ASSERT_EQ(kCommandTexts[menu.commandIds[0]], u"読む");
    PressForOneFrame(world.Keys(), kDecide, 0);
    MenuAction action;
    menu.Update(action);
    // No action goes out yet, because the scroll is read only after a target is chosen. The window
    // keeps the scroll's row and tab, and the way back to the item commands.
    EXPECT_EQ(action.action, MenuActionNone);
    EXPECT_EQ(menu.kind, MenuScrollTarget);
    EXPECT_EQ(menu.scrollRow, 1);
    EXPECT_EQ(menu.scrollTab, 0);
    EXPECT_EQ(menu.returnKind[MenuScrollTarget], MenuItemCommands);
}

TEST_F(CommandListTest, TheInventoryPagesFollowTheItemCount)
{
    // A page holds ten rows: ten items fit on one page without arrows, and the eleventh makes a
    // second page with one row.
    for (int i = 0; i < 10; ++i) {
        Carry(MakeItem(ItemGrass, 0));
    }
    menu.Open(MenuMain, false);
    menu.Open(MenuInventory, false);
    EXPECT_EQ(menu.inventory.tabCount, 1);
    EXPECT_EQ(menu.inventory.arrowTypes[0], PageArrow::None);
    Carry(MakeItem(ItemGrass, 0));
    // The menu is opened again so that the pages are counted with the new item.
    menu.Open(MenuMain, false);
    menu.Open(MenuInventory, false);
    EXPECT_EQ(menu.inventory.tabCount, 2);
    EXPECT_EQ(menu.inventory.rowCounts[1], 1);
    EXPECT_EQ(menu.inventory.arrowTypes[0], PageArrow::Right);
    EXPECT_EQ(menu.inventory.arrowTypes[1], PageArrow::Left);
}

}  // namespace
