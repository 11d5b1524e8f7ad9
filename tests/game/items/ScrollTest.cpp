// Reading scrolls: what each kind does, started as the read command does and run frame by frame.
#include "heroine/Scroll.h"

#include <gtest/gtest.h>

#include <functional>

#include "ItemTestWorld.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "heroine/Item.h"

namespace {

class ScrollTest : public ::testing::Test {
public:
    void SetUp() override
    {
        world.Basic().namesUnidentified = 1;
        ASSERT_TRUE(g_pItem->StartRun(true, 3));
        world.BuildFloor(8, 9);
        heroine.itemCount = 0;
        heroine.cellX = g_pCharacter->startCellX;
        heroine.cellY = g_pCharacter->startCellY;
    }

    int Add(ItemData item)
    {
        heroine.AddItem(&item);
        for (int i = 0; i < heroine.itemCount; ++i) {
            if (heroine.items[i].category == item.category && heroine.items[i].kind == item.kind &&
                heroine.items[i].plus == item.plus) {
                return i;
            }
        }
        return -1;
    }

    // Reads the scroll in the slot (at a target slot when one is given) until the reading ends.
    bool Read(int slot, int targetSlot)
    {
        g_pScroll->Start(slot, targetSlot, false, false, targetSlot >= 0);
        if (heroine.actionState == StateTimedWait) {
            return false;
        }
        for (int frame = 0; frame < 400; ++frame) {
            if (g_pScroll->Update()) {
                return true;
            }
        }
        ADD_FAILURE() << "the reading did not end";
        return false;
    }

    ItemTestWorld world;
    CCharacter& heroine = *g_pCharacter;
};

struct ScrollCase {
    const char* name;
    int kind;
    std::function<void(ScrollTest&, int& target)> prepare;  // adds items, sets the target slot
    std::function<void(ScrollTest&)> check;
    bool used;  // the scroll is used up
};

TEST_F(ScrollTest, EachKindHasItsEffect)
{
    const auto equipped = [](int category, int plus) {
        ItemData item = ItemTestWorld::MakeItem(category, 1);
        item.plus = plus;
        item.equipped = 1;
        return item;
    };
    const auto find = [](int category) { return g_pCharacter->FindEquipped(category); };
    const ScrollCase cases[] = {
        {"weapon plus raises by 1 or 3", 11, [&](ScrollTest& t, int&) { t.Add(equipped(ItemWeapon, 2)); },
         [&](ScrollTest&) { EXPECT_TRUE(find(ItemWeapon)->plus == 3 || find(ItemWeapon)->plus == 5); }, true},
        {"weapon plus stops at 99", 11, [&](ScrollTest& t, int&) { t.Add(equipped(ItemWeapon, 98)); },
         [&](ScrollTest&) { EXPECT_EQ(find(ItemWeapon)->plus, 99); }, true},
        {"a +99 weapon only loses its curse", 11,
         [&](ScrollTest& t, int&) {
             ItemData weapon = equipped(ItemWeapon, 99);
             weapon.cursed = 1;
             t.Add(weapon);
         },
         [&](ScrollTest&) {
             EXPECT_EQ(find(ItemWeapon)->plus, 99);
             EXPECT_FALSE(find(ItemWeapon)->cursed);
         },
         true},
        {"shield plus without a shield does nothing", 12, [](ScrollTest&, int&) {},
         [](ScrollTest&) {}, true},
        {"amulet uses grow by 3 to 6", 13,
         [](ScrollTest& t, int& target) {
             ItemData amulet = ItemTestWorld::MakeItem(ItemAmulet, 2);
             amulet.count = 4;
             target = t.Add(amulet);
         },
         [](ScrollTest&) {
             const int count = g_pCharacter->items[0].count;
             EXPECT_TRUE(count >= 7 && count <= 10) << count;
         },
         true},
        {"weapon synthesis merges the target into the equipped weapon", 15,
         [&](ScrollTest& t, int& target) {
             t.Add(equipped(ItemWeapon, 2));
             ItemData other = ItemTestWorld::MakeItem(ItemWeapon, 4);
             other.plus = 3;
             target = t.Add(other);
         },
         [&](ScrollTest& t) {
             EXPECT_EQ(find(ItemWeapon)->plus, 5);
             EXPECT_EQ(t.heroine.itemCount, 1) << "the target is used up";
         },
         true},
        {"synthesis with the equipped weapon itself does nothing", 15,
         [&](ScrollTest& t, int& target) { target = t.Add(equipped(ItemWeapon, 2)); },
         [&](ScrollTest&) { EXPECT_EQ(find(ItemWeapon)->plus, 2); }, true},
        {"uncurse frees every carried item", 17,
         [](ScrollTest& t, int&) {
             for (int kind : {1, 2}) {
                 ItemData grass = ItemTestWorld::MakeItem(ItemGrass, kind);
                 grass.cursed = 1;
                 t.Add(grass);
             }
         },
         [](ScrollTest& t) {
             EXPECT_FALSE(t.heroine.items[0].cursed);
             EXPECT_FALSE(t.heroine.items[1].cursed);
         },
         true},
        {"copy duplicates the target scroll", 21,
         [](ScrollTest& t, int& target) { target = t.Add(ItemTestWorld::MakeItem(ItemScroll, 5)); },
         [](ScrollTest& t) {
             ASSERT_EQ(t.heroine.itemCount, 2);
             EXPECT_EQ(t.heroine.items[0].kind, 5);
             EXPECT_EQ(t.heroine.items[1].kind, 5);
             EXPECT_EQ(t.heroine.items[1].origin, ItemOriginFixed);
         },
         true},
        {"vanish destroys the target", 27,
         [](ScrollTest& t, int& target) { target = t.Add(ItemTestWorld::MakeItem(ItemGrass, 3)); },
         [](ScrollTest& t) { EXPECT_EQ(t.heroine.itemCount, 0); }, true},
        {"trap guard lasts the floor", 22, [](ScrollTest&, int&) {},
         [](ScrollTest& t) { EXPECT_TRUE(t.heroine.trapGuard); }, true},
        {"missile guard lasts the floor", 24, [](ScrollTest&, int&) {},
         [](ScrollTest& t) { EXPECT_TRUE(t.heroine.missileGuard); }, true},
        {"big room on a big-room floor does nothing, yet is used", 20,
         [](ScrollTest&, int&) { g_pMap->isBigRoom = true; }, [](ScrollTest&) {}, true},
        {"identify names the target", 0,
         [](ScrollTest& t, int& target) {
             ItemData staff = ItemTestWorld::MakeItem(ItemStaff, 6);
             staff.kindKnown = 0;
             staff.valuesKnown = 0;
             target = t.Add(staff);
         },
         [](ScrollTest& t) {
             EXPECT_TRUE(t.heroine.items[0].valuesKnown);
             EXPECT_TRUE(g_pItem->known[IdentRowStaff][6]);
         },
         true},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        heroine.itemCount = 0;
        g_pMap->isBigRoom = false;
        heroine.trapGuard = heroine.missileGuard = 0;
        int target = -1;
        c.prepare(*this, target);
        const int scrollSlot = Add(ItemTestWorld::MakeItem(ItemScroll, c.kind));
        if (target >= scrollSlot) {
            ++target;  // the scroll sorts in front of later categories only
        }
        const int before = heroine.itemCount;
        EXPECT_TRUE(Read(scrollSlot, target));
        for (int i = 0; i < heroine.itemCount; ++i) {
            if (c.used) {
                EXPECT_FALSE(heroine.items[i].category == ItemScroll && heroine.items[i].kind == c.kind && c.kind != 21)
                    << "the read scroll is gone";
            }
        }
        c.check(*this);
        EXPECT_LE(heroine.itemCount, before);
    }
}

TEST_F(ScrollTest, ACursedScrollOrAMissingOneIsNotRead)
{
    ItemData scroll = ItemTestWorld::MakeItem(ItemScroll, 22);
    scroll.cursed = 1;
    heroine.AddItem(&scroll);
    EXPECT_FALSE(Read(0, -1));
    EXPECT_EQ(heroine.itemCount, 1);
    EXPECT_FALSE(heroine.trapGuard);
    EXPECT_FALSE(Read(5, -1));
    EXPECT_FALSE(Read(20, -1));
}

}  // namespace
