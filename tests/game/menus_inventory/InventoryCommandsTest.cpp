/*
 * Plays inventory commands through whole game frames and checks what they do to the heroine, her
 * items and the cell she stands on. A typical test gives her an item, opens the inventory by key,
 * picks a command by its text and runs the game until she takes commands again. Some commands end
 * the menu and become an action of hers, while equipping arrows and refused commands leave it
 * open. The throw and tread keys are tried as shortcuts both from the list and in play. Traps
 * usable as items need a flag in the global floor data, which those tests switch on and put back
 * to 0 at their end.
 */
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "common/FloorData.h"
#include "common/ItemKindLayout.h"
#include "frame/ItemTables.h"
#include "frame/Map.h"
#include "heroine/Scroll.h"
#include "heroine/Trap.h"

namespace {

using namespace menutest;

// A scroll kind that is read at once, without choosing an item.
int PlainScrollKind()
{
    for (int kind = 0; kind < g_itemKindCounts[ItemScroll]; ++kind) {
        // A kind that asks for a target would stop at the target list, and the read case expects
        // the scroll to be used up at once. Kind 0 is the fallback when no kind qualifies.
        if (ItemKindInt(CItem::KindRecord(ItemScroll, kind), ItemKindLayout::Scroll::kAsksTarget) == 0) {
            return kind;
        }
    }
    return 0;
}

class InventoryCommandsTest : public MenuTest {
protected:
    void Carry(const ItemData& item) { heroine.AddItem(&item); }
    void Underfoot(const ItemData& item) { ASSERT_TRUE(g_pItem->DropAt(CellX(), CellY(), &item, true, false)); }
    ItemData* FloorItem() { return g_pItem->GetFloorItem(CellX(), CellY()); }
    // Lets the chosen action play out until she accepts commands, with 600 as the limit. Results
    // are checked after this, since a command picked in the menu is carried out in the frames that
    // follow.
    void Finish() { world.RunUntilCommand(600); }
};

TEST_F(InventoryCommandsTest, TheMenuKeyClosesTheInventoryAndTheHeroineTakesCommandsAgain)
{
    Carry(MakeItem(ItemGrass, 0));
    OpenInventory();
    ASSERT_EQ(heroine.actionState, StateMenu);
    ASSERT_EQ(menu.kind, MenuInventory);
    Press(kMenu);
    EXPECT_EQ(heroine.actionState, StateCommand);
    EXPECT_EQ(heroine.itemCount, 1);
}

TEST_F(InventoryCommandsTest, PutEquipUnequipThrowEatWaveAndReadReachTheHeroine)
{
    // check receives the item's count from before the command, which the staff case needs to see
    // one use gone.
    struct Case {
        const char* name;
        ItemData item;
        bool equipped;
        std::u16string command;
        std::function<void(int countBefore)> check;
    };
    const std::vector<Case> cases = {
        {"put", MakeItem(ItemGrass, 0), false, u"置く",
         [this](int) {
             // A failed assertion leaves just this lambda, which is enough to keep the next line
             // from reading through null.
             ASSERT_NE(FloorItem(), nullptr);
             EXPECT_EQ(FloorItem()->category, ItemGrass);
             EXPECT_EQ(heroine.itemCount, 0);
         }},
        {"equip", MakeItem(ItemWeapon, 0), false, u"装備",
         [this](int) { EXPECT_TRUE(heroine.items[0].equipped); }},
        {"unequip", MakeItem(ItemWeapon, 0), true, u"外す",
         [this](int) { EXPECT_FALSE(heroine.items[0].equipped); }},
        {"throw", MakeItem(ItemGrass, 0), false, u"投げる",
         [this](int) { EXPECT_EQ(heroine.itemCount, 0); }},
        {"eat", MakeItem(ItemRiceBall, 0), false, u"食べる",
         [this](int) { EXPECT_EQ(heroine.itemCount, 0); }},
        {"wave", MakeItem(ItemStaff, 0), false, u"振る",
         [this](int before) { EXPECT_EQ(heroine.items[0].count, before - 1); }},
        {"read", MakeItem(ItemScroll, PlainScrollKind()), false, u"読む",
         [this](int) { EXPECT_EQ(heroine.itemCount, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with nothing carried and a bare floor, so the item lands in row 0 and
        // 置く is not replaced by 交換.
        heroine.itemCount = 0;
        HeroineTestWorld::ClearFloorItemsAndTraps();
        // Works on a copy because the table entry is const and the equipped flag differs per case.
        ItemData item = c.item;
        item.equipped = c.equipped ? 1 : 0;
        Carry(item);
        // Needed for the unequip case, where the sword arrives with its equipped flag already set.
        heroine.UpdateEquipment();
        OpenInventory();
        ASSERT_EQ(menu.kind, MenuInventory);
        Press(kDecide);
        ASSERT_EQ(menu.kind, MenuItemCommands);
        Choose(c.command);
        Finish();
        EXPECT_EQ(heroine.actionState, StateCommand);
        // The local copy still has the count the item was added with: a staff carried with 5 uses
        // must now show 4.
        c.check(item.count);
    }
}

TEST_F(InventoryCommandsTest, TheFeetPageAndTheSecondItemPickUpAndSwap)
{
    // Pick up: the feet page is the third, reached with the page key.
    Carry(MakeItem(ItemGrass, 0));
    Underfoot(MakeItem(ItemWeapon, 1));
    OpenInventory();
    // One step right goes from tab 0 straight to tab 2, because a single carried item leaves no
    // second page to stop at.
    Press(0, W::kRight);
    ASSERT_EQ(menu.inventory.tab, 2);
    Press(kDecide);
    EXPECT_EQ(CommandList(), u"拾う 投げる 交換 説明");
    Choose(u"拾う");
    Finish();
    EXPECT_EQ(heroine.itemCount, 2);
    EXPECT_EQ(FloorItem(), nullptr);

    // Swap from the feet page: "どれと" lists the carried items; the second is chosen.
    Underfoot(MakeItem(ItemShield, 0));
    // The pick-up emptied the cell, so the shield is now the only thing underfoot, and she carries
    // the grass and the sword.
    OpenInventory();
    Press(0, W::kRight);
    Press(kDecide);
    Choose(u"交換");
    ASSERT_EQ(menu.kind, MenuSwapTarget);
    EXPECT_EQ(menu.swapCount, 2);
    Press(0, W::kDown);
    // swapList turns a row of the choice into an inventory index. The category is read before
    // deciding, because the swap changes the items.
    const int chosen = heroine.items[menu.swapList[1]].category;
    Press(kDecide);
    Finish();
    ASSERT_NE(FloorItem(), nullptr);
    EXPECT_EQ(FloorItem()->category, chosen);

    // Swap from a carried item.
    OpenInventory();
    // Again read before the swap. From a carried item there is no choice to make: that item
    // changes places with the one underfoot.
    const int first = heroine.items[0].category;
    Press(kDecide);
    Choose(u"交換");
    Finish();
    EXPECT_EQ(FloorItem()->category, first);
}

TEST_F(InventoryCommandsTest, ATrapTakenAsAnItemIsTrodden)
{
    g_pFloorData->basic.trapsUsableAsItems = 1;
    // The trap is laid directly under her, and with the flag above set the inventory shows it on
    // the feet page.
    g_pTrap->SetCell(CellX(), CellY(), TrapSeal, true, false);
    OpenInventory();
    ASSERT_EQ(menu.inventory.present[2], 1);
    Press(0, W::kRight);
    Press(kDecide);
    EXPECT_EQ(CommandList(), u"拾う 投げる 交換* 踏む 説明");  // nothing carried to swap with
    Choose(u"踏む");
    Finish();
    // Treading on the trap shows as condition 7 on the heroine.
    EXPECT_TRUE(heroine.HasCondition(7));
    g_pFloorData->basic.trapsUsableAsItems = 0;
}

// 説明 on the feet page of a trap taken as an item describes that trap, not the default grass.
TEST_F(InventoryCommandsTest, TheFeetPageDescribesTheTrapUnderfoot)
{
    g_pFloorData->basic.trapsUsableAsItems = 1;
    struct Case {
        int trap;
        const char16_t* title;  // null: the trap table's name
    };
    const Case cases[] = {{TrapBindFeet, u"足封じの罠"}, {TrapArrow, nullptr}, {TrapSleep, nullptr}, {TrapRampage, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trap);
        // Removes the trap of the previous case before the next one is laid in the same cell.
        HeroineTestWorld::ClearFloorItemsAndTraps();
        g_pTrap->SetCell(CellX(), CellY(), c.trap, true, false);
        OpenInventory();
        Press(0, W::kRight);
        ASSERT_EQ(menu.inventory.tab, 2);
        Press(kDecide);
        Choose(u"説明");
        ASSERT_EQ(menu.kind, MenuDescription);
        const ItemKindInfo& info = menu.description.info;
        EXPECT_EQ(info.isTrap, 1);
        EXPECT_EQ(info.trapKind, c.trap);
        int length = 0;
        const WCHAR* name = g_pTrap->GetTrapName(c.trap, &length);
        // Trap names come with a separate length, so the string is built from pointer and length.
        // A title given in the case replaces the table's name as the expected text.
        const std::u16string expected = c.title != nullptr ? std::u16string(c.title) : std::u16string(name, length);
        ASSERT_NE(info.name, nullptr);
        EXPECT_EQ(std::u16string(info.name, static_cast<size_t>(info.nameLength)), expected);
        // The menu key closes the menu from the description, and Finish brings her back to taking
        // commands, so the next case can open it again.
        Press(kMenu);
        Finish();
    }
    g_pFloorData->basic.trapsUsableAsItems = 0;
}

TEST_F(InventoryCommandsTest, ArrowsAreEquippedInTheMenuWithoutEndingTheTurn)
{
    Carry(MakeItem(ItemArrows, 0));
    OpenInventory();
    Press(kDecide);
    Choose(u"装備");
    // The effect is checked right after choosing, without Finish: the arrows are equipped inside
    // the menu, which goes back to the inventory while she stays in StateMenu.
    EXPECT_TRUE(Played(12));
    EXPECT_TRUE(heroine.items[0].equipped);
    EXPECT_EQ(menu.kind, MenuInventory);
    EXPECT_EQ(heroine.actionState, StateMenu);
    // The inventory is still open, so the decide key brings up the commands again, now with 外す in
    // place of 装備.
    Press(kDecide);
    Choose(u"外す");
    EXPECT_FALSE(heroine.items[0].equipped);
    EXPECT_EQ(menu.kind, MenuInventory);
}

TEST_F(InventoryCommandsTest, TheThrowAndTreadKeysThrowPutAndSwapFromTheList)
{
    Carry(MakeItem(ItemGrass, 0));
    OpenInventory();
    Press(kThrowKey);
    Finish();
    EXPECT_EQ(heroine.itemCount, 0);
    // Clears away what the throw left on the floor, so that the tread key below finds nothing
    // underfoot and puts the item down.
    HeroineTestWorld::ClearFloorItemsAndTraps();

    Carry(MakeItem(ItemGrass, 0));
    OpenInventory();
    Press(kTreadKey);  // nothing underfoot: put
    Finish();
    EXPECT_EQ(heroine.itemCount, 0);
    ASSERT_NE(FloorItem(), nullptr);
    EXPECT_EQ(FloorItem()->category, ItemGrass);

    // The grass put down above stays where it is: it is what the next press of the tread key swaps
    // with.
    Carry(MakeItem(ItemWeapon, 0));
    OpenInventory();
    Press(kTreadKey);  // something underfoot: swap
    Finish();
    ASSERT_EQ(heroine.itemCount, 1);
    EXPECT_EQ(heroine.items[0].category, ItemGrass);
    EXPECT_EQ(FloorItem()->category, ItemWeapon);
}

TEST_F(InventoryCommandsTest, RefusedCommandsAndShortcutsPlayTheRefusalAndChangeNothing)
{
    ItemData sword = MakeItem(ItemWeapon, 0);
    sword.cursed = 1;
    sword.equipped = 1;
    Carry(sword);
    heroine.UpdateEquipment();
    OpenInventory();
    Sounds().clear();
    Press(kThrowKey);
    EXPECT_TRUE(Played(SoundRefused));
    // Emptied again so that the tread key's refusal is not mistaken for the one the throw key
    // played.
    Sounds().clear();
    Press(kTreadKey);
    EXPECT_TRUE(Played(SoundRefused));
    Press(kDecide);
    EXPECT_EQ(CommandList(), u"外す* 投げる* 置く* 説明");
    // A refused command leaves the command list open, which is why the next one can be chosen
    // without opening it again.
    for (const std::u16string command : {u"外す", u"投げる", u"置く"}) {
        SCOPED_TRACE(std::string(command.begin(), command.end()));
        Choose(command);
        EXPECT_TRUE(Played(SoundRefused));
        EXPECT_EQ(menu.kind, MenuItemCommands);
    }
    EXPECT_EQ(heroine.actionState, StateMenu);
    EXPECT_TRUE(heroine.items[0].equipped);
    EXPECT_EQ(heroine.itemCount, 1);

    // The throw key outside the menu asks the same rule for equipped arrows: on a floor that takes no
    // more items they stay in the quiver.
    Press(kMenu);
    Carry(MakeItem(ItemArrows, 0));
    // Index 1 is the arrows, since the sword still occupies index 0.
    heroine.SetArrowsEquipped(1, true);
    const int count = heroine.items[1].count;
    const int floorCount = g_pItem->floorItemCount;
    // Raising the counter to the pool size makes the floor count as full without creating the
    // items. The real count is put back before the check.
    g_pItem->floorItemCount = CItem::kPoolSize;
    Press(kThrowKey);
    Finish();
    g_pItem->floorItemCount = floorCount;
    EXPECT_EQ(heroine.items[1].count, count);
}

TEST_F(InventoryCommandsTest, TheThrowKeyShootsEquippedArrowsThatTheRulesAllow)
{
    Carry(MakeItem(ItemArrows, 0, true));
    heroine.SetArrowsEquipped(0, true);
    const int count = heroine.items[0].count;
    Press(kThrowKey);
    Finish();
    // One shot takes one arrow from the stack and leaves the rest.
    EXPECT_EQ(heroine.items[0].count, count - 1);
}

TEST_F(InventoryCommandsTest, OpeningTheMenuShowsTheTurnsSpentOnThisFloor)
{
    // Set before opening, because the text is made when the menu opens. 123 comes out with a space
    // in front.
    heroine.floorTurns = 123;
    OpenInventory();
    EXPECT_EQ(std::u16string(heroine.floorTurnsText), u" 123");
}

}  // namespace
