// Floor items and the heroine's item commands, driven through the command entries the menu results
// call.
#include "heroine/Character.h"

#include <gtest/gtest.h>

#include <string>

#include "ItemTestWorld.h"
#include "common/DungeonRecords.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "heroine/Item.h"

namespace {

// Gives each test a generated floor with items from a small known set and a heroine with no items
// and no gold. Tests call the item commands directly and then compare the inventory, the floor
// list and the floor item count.
class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Basic().namesUnidentified = 1;
        ASSERT_TRUE(items.StartRun(true, 3));
        // The current set is const to its users. The fixture writes its weights in place, so that
        // the generator draws from just the kinds the first test expects.
        ItemSet& set = *const_cast<ItemSet*>(g_curItemSet);
        set.weights[ItemWeapon][1] = 10;
        set.weights[ItemArrows][0] = 10;
        set.weights[ItemScroll][4] = 10;
        set.weights[ItemMoneyOrTrap][2] = 10;
        world.Floor().itemCountLevel = 5;
        world.BuildFloor(4, 5);
        // The weight tables are rebuilt from the changed set between the two builds, so the floor
        // the tests work on is the second one, drawn with these tables.
        items.BuildWeightTables();
        world.BuildFloor(4, 5);
        // Emptied after the floors are built, because the tests name inventory slots by number and
        // count from zero.
        heroine.itemCount = 0;
        heroine.gold = 0;
    }

    // Puts the heroine on the cell of the first floor item.
    ItemData* StandOnFirstItem()
    {
        // The head is used without a null check, so a test that calls this needs a floor with at
        // least one item.
        ItemData* item = items.FloorHead();
        heroine.cellX = item->cellX;
        heroine.cellY = item->cellY;
        return item;
    }

    // Returns the lowest slot of the category, or -1 when there is none. Tests look slots up this
    // way because AddItem sorts, so a new item need not be in the last slot.
    int SlotOf(int category) const
    {
        for (int i = 0; i < heroine.itemCount; ++i) {
            if (heroine.items[i].category == category) {
                return i;
            }
        }
        return -1;
    }

    // Members are initialised in the order of declaration. The world must stay first, so that it
    // is constructed before the two references below read the global pointers.
    ItemTestWorld world;
    CItem& items = *g_pItem;
    CCharacter& heroine = *g_pCharacter;
};

// Counts by walking the links and also looks each item up by its cell. Two items on one cell would
// fail here, since the lookup can return only one of them.
int FloorListLength()
{
    int n = 0;
    for (const ItemData* item = g_pItem->FloorHead(); item != nullptr; item = item->next) {
        EXPECT_EQ(g_pItem->GetFloorItem(item->cellX, item->cellY), item);
        ++n;
    }
    return n;
}

TEST_F(InventoryTest, GeneratedFloorsHoldItemsOfTheFloorSet)
{
    // Without this the loop below would pass on an empty floor without checking anything.
    ASSERT_GT(items.floorItemCount, 0);
    EXPECT_EQ(FloorListLength(), items.floorItemCount);
    for (const ItemData* item = items.FloorHead(); item != nullptr; item = item->next) {
        EXPECT_TRUE(item->category == ItemWeapon || item->category == ItemArrows || item->category == ItemScroll ||
                    item->category == ItemMoneyOrTrap);
        EXPECT_EQ(item->origin, ItemOriginFloorSet);
        EXPECT_TRUE(g_pMap->IsInRoom(item->cellX, item->cellY));
    }
}

TEST_F(InventoryTest, PickingUpPuttingAndSwappingMoveItemsBetweenFloorAndInventory)
{
    ItemData* item = StandOnFirstItem();
    // A copy, because picking up takes the item off the floor list and the checks below still need
    // its category, kind and amount.
    const ItemData original = *item;
    const int onFloor = items.floorItemCount;
    heroine.PickUp();
    // The first floor item may be money or a real item. Money goes to the purse, with its amount
    // held in the seals field, and takes up no inventory slot.
    if (CItem::IsMoney(original.category, original.kind)) {
        EXPECT_EQ(heroine.gold, static_cast<int>(original.seals));
        EXPECT_EQ(heroine.itemCount, 0);
    } else {
        ASSERT_EQ(heroine.itemCount, 1);
        EXPECT_EQ(heroine.items[0].category, original.category);
        EXPECT_EQ(heroine.items[0].kind, original.kind);
    }
    EXPECT_EQ(items.floorItemCount, onFloor - 1);
    EXPECT_EQ(items.GetFloorItem(heroine.cellX, heroine.cellY), nullptr);

    // If the item was money the inventory is still empty, so a shield is added to make sure that
    // there is something to put down.
    ItemData carried = ItemTestWorld::MakeItem(ItemShield, 3);
    heroine.AddItem(&carried);
    const int count = heroine.itemCount;
    heroine.PutItem(SlotOf(ItemShield));
    ItemData* put = items.GetFloorItem(heroine.cellX, heroine.cellY);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->category, ItemShield);
    EXPECT_EQ(heroine.itemCount, count - 1);

    ItemData grass = ItemTestWorld::MakeItem(ItemGrass, 2);
    heroine.AddItem(&grass);
    // The grass goes to the floor and the shield lying there comes back to the inventory, so one
    // item stays on the cell and the floor count does not change.
    heroine.SwapItem(SlotOf(ItemGrass));
    EXPECT_EQ(items.GetFloorItem(heroine.cellX, heroine.cellY)->category, ItemGrass);
    EXPECT_EQ(SlotOf(ItemGrass), -1);
    EXPECT_GE(SlotOf(ItemShield), 0);
    EXPECT_EQ(FloorListLength(), items.floorItemCount);
}

TEST_F(InventoryTest, ItemsStaySortedByCategoryAndKind)
{
    const int order[][2] = {{ItemScroll, 4}, {ItemWeapon, 2}, {ItemScroll, 1}, {ItemWeapon, 2}, {ItemScroll, 4},
                            {ItemWeapon, 0}, {ItemScroll, 4}, {ItemScroll, 4}};
    for (const auto& [category, kind] : order) {
        ItemData item = ItemTestWorld::MakeItem(category, kind);
        item.plus = heroine.itemCount;  // tells the copies apart
        heroine.AddItem(&item);
    }
    // The third column is the number of items held when the copy was added. Weapons come before
    // scrolls. Within a category the kinds stand in the order they first arrived, not by number:
    // weapon 2 before 0, scroll 4 before 1. A further copy goes behind the others of its kind, so
    // the scroll added fifth (4) lands ahead of scroll 1, added third (2).
    const int expected[][3] = {{ItemWeapon, 2, 1}, {ItemWeapon, 2, 3}, {ItemWeapon, 0, 5}, {ItemScroll, 4, 0},
                               {ItemScroll, 4, 4}, {ItemScroll, 4, 6}, {ItemScroll, 4, 7}, {ItemScroll, 1, 2}};
    ASSERT_EQ(heroine.itemCount, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(heroine.items[i].category, expected[i][0]) << i;
        EXPECT_EQ(heroine.items[i].kind, expected[i][1]) << i;
        EXPECT_EQ(heroine.items[i].plus, expected[i][2]) << i;
    }
}

TEST_F(InventoryTest, EquippingAndUnequippingFollowCursesAndCategories)
{
    ItemData first = ItemTestWorld::MakeItem(ItemWeapon, 1);
    // Seal bit 18 must turn up as sureKill on the heroine as soon as the weapon is equipped.
    first.seals = 1u << 18;
    ItemData second = ItemTestWorld::MakeItem(ItemWeapon, 2);
    // Cursed, but neither the curse nor the values are known yet, so the flags checked after
    // Equip(1) can only have been set by equipping.
    second.cursed = 1;
    second.curseKnown = 0;
    second.valuesKnown = 0;
    heroine.AddItem(&first);
    heroine.AddItem(&second);
    heroine.Equip(0);
    EXPECT_TRUE(heroine.items[0].equipped);
    EXPECT_TRUE(heroine.weaponOn);
    EXPECT_TRUE(heroine.sureKill);
    EXPECT_EQ(heroine.spriteVariant, 1);

    heroine.Equip(1);
    EXPECT_FALSE(heroine.items[0].equipped) << "one weapon at a time";
    EXPECT_TRUE(heroine.items[1].equipped);
    EXPECT_TRUE(heroine.items[1].curseKnown);
    EXPECT_TRUE(heroine.items[1].valuesKnown);

    heroine.Unequip(1);
    EXPECT_TRUE(heroine.items[1].equipped) << "a cursed item stays on";
    // The curse alone held the weapon: with the flag cleared the same call takes it off, and
    // weaponOn follows.
    heroine.items[1].cursed = 0;
    heroine.Unequip(1);
    EXPECT_FALSE(heroine.items[1].equipped);
    EXPECT_FALSE(heroine.weaponOn);
}

TEST_F(InventoryTest, EquippingRefreshesTheShownFieldsOfWhatBecameKnown)
{
    struct Case {
        int category;
        bool cursed;
        bool curseKnown;
    };
    // With the curse already known only the values become known on equipping; the shown name,
    // strength and colour must follow all the same.
    const Case cases[] = {{ItemWeapon, false, true}, {ItemWeapon, true, true},  {ItemShield, false, true},
                          {ItemShield, true, true},  {ItemWeapon, false, false}, {ItemShield, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << c.category << " cursed " << c.cursed << " curse known "
                                        << c.curseKnown);
        // Drops the gear of the last case, cursed or not, so that the new one lands in slot 0.
        heroine.itemCount = 0;
        ItemData gear = ItemTestWorld::MakeItem(c.category, 2);
        gear.plus = 3;
        gear.cursed = c.cursed;
        gear.curseKnown = c.curseKnown;
        gear.valuesKnown = 0;
        // Builds the name, strength and colour while the values are still unknown. These are the
        // stale fields that Equip has to replace.
        items.UpdateName(&gear);
        heroine.AddItem(&gear);
        heroine.Equip(0);
        const ItemData& equipped = heroine.items[0];
        ASSERT_TRUE(equipped.valuesKnown);
        // A copy rebuilt by UpdateName shows what the fields should hold. The equipped item must
        // match it, while its colour must differ from that of the gear before equipping.
        ItemData rebuilt = equipped;
        items.UpdateName(&rebuilt);
        EXPECT_EQ(std::u16string(equipped.name, equipped.nameLength), std::u16string(rebuilt.name, rebuilt.nameLength));
        EXPECT_EQ(equipped.strength, CItem::BaseStrength(c.category, 2) + 3);
        EXPECT_EQ(equipped.colourClass, rebuilt.colourClass);
        EXPECT_NE(equipped.colourClass, gear.colourClass);
    }
}

TEST_F(InventoryTest, SlotsFromRecordsOutsideTheInventoryAreIgnored)
{
    ItemData arrows = ItemTestWorld::MakeItem(ItemArrows, 0);
    arrows.count = 5;
    heroine.AddItem(&arrows);
    const int floorItems = items.floorItemCount;
    // With one item held only slot 0 is valid. The list takes in the slot just past it, both sides
    // of the 20 item limit, a negative slot and a full byte.
    for (int slot : {-1, 1, 19, 20, 21, 31, 255}) {
        SCOPED_TRACE(slot);
        heroine.PutItem(slot);
        heroine.SwapItem(slot);
        heroine.Equip(slot);
        heroine.Unequip(slot);
        heroine.Throw(slot, false);
        heroine.SetArrowsEquipped(slot, true);
        // The feet slot has a meaning of its own for this command, so it is left out here and
        // tried after the loop.
        if (slot != CCharacter::kFeetSlot) {
            heroine.ReplayEquipArrows(slot);
        }
        heroine.RemoveItem(slot);
        EXPECT_EQ(heroine.itemCount, 1);
        EXPECT_EQ(heroine.items[0].count, 5);
        EXPECT_FALSE(heroine.items[0].equipped);
        EXPECT_EQ(items.floorItemCount, floorItems);
    }
    heroine.ReplayEquipArrows(0);
    EXPECT_TRUE(heroine.items[0].equipped);
    // Given the feet slot, the replayed command takes the equipped arrows off again.
    heroine.ReplayEquipArrows(CCharacter::kFeetSlot);
    EXPECT_FALSE(heroine.items[0].equipped);
}

TEST_F(InventoryTest, RemovalListUnequipsQueuedSlotsAndRemovesEachOnceFromTheTopDown)
{
    for (int kind = 0; kind < 4; ++kind) {
        ItemData weapon = ItemTestWorld::MakeItem(ItemWeapon, kind);
        // The plus value marks each weapon, so the checks can tell which ones are left after the
        // slots have moved up.
        weapon.plus = kind;
        heroine.AddItem(&weapon);
    }
    heroine.Equip(1);
    ASSERT_TRUE(heroine.weaponOn);

    heroine.ClearRemovalList();
    heroine.QueueItemRemoval(1);
    EXPECT_FALSE(heroine.items[1].equipped);
    EXPECT_FALSE(heroine.weaponOn) << "the summary follows at once";
    heroine.QueueItemRemoval(3);
    heroine.QueueItemRemoval(1);  // listed once
    heroine.QueueItemRemoval(4);  // past the last item
    heroine.QueueItemRemoval(-1);
    // Slots 1 and 3 are on the list. Taking 3 out first keeps 1 valid and leaves the weapons
    // marked 0 and 2. From the bottom up, removing 1 would move the last weapon to slot 2, and
    // slot 3 would then miss it.
    heroine.FlushRemovals();
    ASSERT_EQ(heroine.itemCount, 2);
    EXPECT_EQ(heroine.items[0].plus, 0);
    EXPECT_EQ(heroine.items[1].plus, 2);

    heroine.QueueItemRemoval(0);
    heroine.ClearRemovalList();
    heroine.FlushRemovals();
    EXPECT_EQ(heroine.itemCount, 2) << "a cleared list removes nothing";
}

TEST_F(InventoryTest, ThrowingFromAStackKeepsTheRestEquipped)
{
    ItemData arrows = ItemTestWorld::MakeItem(ItemArrows, 0);
    arrows.count = 10;
    heroine.AddItem(&arrows);
    heroine.SetArrowsEquipped(0, true);
    // Bits 2 to 6 of the note byte are read here: slot 0 is stored as 1.
    EXPECT_EQ(heroine.noteByte >> 2 & 0x1F, 1) << "slot + 1 rides in the note byte";
    // One arrow leaves the stack as a projectile with a count of 1 and without the equipped mark,
    // while the other nine stay equipped.
    heroine.Throw(0, false);
    EXPECT_EQ(heroine.items[0].count, 9);
    EXPECT_TRUE(heroine.items[0].equipped);
    EXPECT_EQ(heroine.projectile.count, 1);
    EXPECT_FALSE(heroine.projectile.equipped);
    EXPECT_EQ(heroine.projectileFlightLength, 26);
    EXPECT_EQ(heroine.actionState, StateProjectile);

    ItemData weapon = ItemTestWorld::MakeItem(ItemWeapon, 1);
    heroine.AddItem(&weapon);
    // Weapons sort ahead of arrows, so the new weapon is in slot 0 and the arrows have moved to
    // slot 1. Thrown as a single item, it leaves the inventory for good and weaponOn is cleared.
    heroine.Equip(0);
    heroine.Throw(0, false);
    EXPECT_EQ(heroine.itemCount, 1);
    EXPECT_EQ(heroine.projectile.category, ItemWeapon);
    EXPECT_FALSE(heroine.weaponOn);
}

TEST_F(InventoryTest, StacksJoinEvenWithAFullInventoryWhenTheirShopMarksMatch)
{
    // Scrolls of one kind do not stack: 19 scrolls of five kinds fill 19 slots, and the arrows
    // take the twentieth.
    for (int i = 0; i < 19; ++i) {
        ItemData scroll = ItemTestWorld::MakeItem(ItemScroll, i % 5);
        heroine.AddItem(&scroll);
    }
    ItemData arrows = ItemTestWorld::MakeItem(ItemArrows, 2);
    arrows.count = 4;
    heroine.AddItem(&arrows);
    ASSERT_EQ(heroine.itemCount, 20);
    ItemData more = arrows;
    more.count = 3;
    // There is no free slot, but the arrows join the stack of the same kind: 4 + 3 = 7.
    heroine.TakeItem(&more, false, true);
    EXPECT_EQ(heroine.items[0].count, 7);
    // Now the shop marks differ, so the arrows may not join, and with no free slot the inventory
    // stays as it was.
    more.unpaid = 1;
    heroine.TakeItem(&more, false, true);
    EXPECT_EQ(heroine.items[0].count, 7);
    EXPECT_EQ(heroine.itemCount, 20);
}

TEST_F(InventoryTest, LeavingAFloorMergesStacksOfOneKindUpToNinetyNineAndClearsShopMarks)
{
    ItemData arrows = ItemTestWorld::MakeItem(ItemArrows, 2);
    arrows.count = 60;
    arrows.unpaid = 1;
    heroine.AddItem(&arrows);
    ItemData paid = ItemTestWorld::MakeItem(ItemArrows, 2);
    paid.count = 50;
    paid.cursed = 1;
    heroine.AddItem(&paid);
    ItemData other = ItemTestWorld::MakeItem(ItemArrows, 3);
    other.count = 5;
    heroine.AddItem(&other);
    ASSERT_EQ(heroine.itemCount, 3);
    // 60 + 50 = 110 is cut to 99, so eleven arrows are lost. The differing shop marks do not keep
    // the stacks apart here, and the curse of one goes over to the merged stack. Arrows of kind 3
    // stay on their own, which leaves two stacks.
    heroine.MergeStacks();
    ASSERT_EQ(heroine.itemCount, 2);
    const ItemData& merged = heroine.items[SlotOf(ItemArrows)];
    EXPECT_EQ(merged.kind, 2);
    EXPECT_EQ(merged.count, 99);
    EXPECT_EQ(merged.cursed, 1);
    for (int i = 0; i < heroine.itemCount; ++i) {
        EXPECT_EQ(heroine.items[i].unpaid, 0);
    }
}

TEST_F(InventoryTest, GoldIsCappedAndSlidesThePanelIn)
{
    heroine.goldPanelState = GoldPanelState::Hidden;
    heroine.AddGold(999990, false, true);
    // 999990 + 500 would be 1000490, so the gold stops at 999999.
    heroine.AddGold(500, false, true);
    EXPECT_EQ(heroine.gold, 999999);
    EXPECT_EQ(heroine.goldPanelState, GoldPanelState::SlidingIn);
    for (int i = 0; i < 40; ++i) {
        heroine.UpdateGoldPanel();
    }
    EXPECT_EQ(heroine.goldPanelState, GoldPanelState::Shown);
    // With true as second argument the amount is not added to the gold, which would leave 999994.
    // The negative amount ends as 0, not below.
    heroine.AddGold(-5, true, false);
    EXPECT_EQ(heroine.gold, 0);
}

}  // namespace
