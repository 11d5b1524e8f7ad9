// What dying and tripping enemies leave: the bonus of her weapon only for her own kills, and a trip's
// drop that does not repeat.
#include <gtest/gtest.h>

#include "support/EnemyTestWorld.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "frame/Random.h"
#include "heroine/Item.h"

namespace {

constexpr int kRiceBallCategory = 6;
constexpr int kGrassCategory = 7;
constexpr int kMoneyCategory = 10;
constexpr DWORD kBonusSeals = (1u << 14) | (1u << 23);  // rice-ball drop and money drop

// Each test makes enemies of kind 0, lets them trip or die, and then counts the floor's items. A
// drop flies before it lies on the floor, so LandDrop has to run before the count means anything.
class EnemyDropTest : public ::testing::Test {
protected:
    // The floor's items are all grass, so a floor-table drop tells itself from the other drops.
    EnemyDropTest()
    {
        // With the floor cleared, water cells included, the trip tests can compare the item count
        // with plain totals.
        g_pItem->RemoveItemsInArea(0, 0, kMapWidth, kMapHeight, {.includeWater = true});
        // A chance of 0 shuts off the ordinary drop, leaving the weapon's bonus as the expected
        // source; the trip tests raise it themselves.
        g_pEnemy->kindParams[0].dropChance = 0;
        itemSet.weights[kGrassCategory][0] = 1;
        g_curItemSet = &itemSet;
        g_pItem->BuildWeightTables();
    }
    ~EnemyDropTest() override
    {
        // The global must let go of itemSet before that member is destroyed, which happens right
        // after this body. The tables are then rebuilt without it.
        g_curItemSet = nullptr;
        g_pItem->BuildWeightTables();
    }

    static void LandDrop()
    {
        // The loop ends when the flight reports its end or after 1000 frames; the check below
        // tells the two apart.
        for (int frame = 0; frame < 1000 && !g_pEnemy->UpdateDropFlight(); ++frame) {
        }
        ASSERT_EQ(g_pEnemy->dropPending, 0);
    }

    // Kills n enemies one after another with the item, each tripped first when asked; the number of
    // items they left.
    static int KillWith(ItemData* killer, bool tripFirst, int n)
    {
        const int before = g_pItem->floorItemCount;
        for (int i = 0; i < n; ++i) {
            // The enemies stand five cells apart in rows of ten: number 23 goes to column 5 + 3 *
            // 5 = 20 and row 5 + 2 * 5 = 15.
            EnemyData* enemy = EnemyTestWorld::Make(0, 5 + i % 10 * 5, 5 + i / 10 * 5);
            if (tripFirst) {
                g_pEnemy->ForceDrop(enemy);
            }
            // The drop is started and landed while the enemy is still on the floor; only then is
            // it removed.
            g_pEnemy->DropOnDeath(enemy, killer);
            LandDrop();
            g_pEnemy->Remove(enemy);
        }
        return g_pItem->floorItemCount - before;
    }

    EnemyTestWorld world;
    // The braces set every weight to zero, so the single grass weight is the only one the tables
    // can draw from.
    ItemSet itemSet{};
};

}  // namespace

TEST_F(EnemyDropTest, HerWeaponsBonusDropComesWithHerKillsOnly)
{
    ItemData weapon{};
    weapon.category = 0;
    weapon.seals = weapon.doubledSeals = kBonusSeals;
    // The staff copies the weapon with its seal bits and differs only in category, so the category
    // alone must keep the bonus away.
    ItemData staff = weapon;
    staff.category = 8;
    struct Case {
        const char* name;
        ItemData* killer;
        bool tripFirst;
        bool drops;
    };
    const Case cases[] = {
        {"her sealed weapon", &weapon, false, true},
        {"her sealed weapon after a trip", &weapon, true, true},
        {"a staff with the same seal bits", &staff, false, false},
        {"a trap, heat, a monster or a special action", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same random sequence, so a difference between them comes from
        // the killer or the trip and not from luck.
        g_pRandom->Seed(3, 5);
        // The bonus is left to chance, so forty kills are made and only some or none is asked.
        // Items of earlier cases stay on the floor, which is why KillWith returns a difference.
        const int dropped = KillWith(c.killer, c.tripFirst, 40);
        EXPECT_EQ(dropped > 0, c.drops);
        if (dropped > 0) {
            // dropX and dropY still hold the cell of the last drop.
            const ItemData* bonus = g_pItem->GetFloorItem(g_pEnemy->dropX, g_pEnemy->dropY);
            ASSERT_NE(bonus, nullptr);
            EXPECT_TRUE(bonus->category == kRiceBallCategory || bonus->category == kMoneyCategory);
        }
    }
}

TEST_F(EnemyDropTest, ATripDropsTheCarriedItemOnceAndUsesUpTheDropChance)
{
    // With so high a chance, an empty second trip or death cannot be put down to a bad roll.
    g_pEnemy->kindParams[0].dropChance = 100;
    EnemyData* enemy = EnemyTestWorld::Make(0, 10, 10);
    enemy->carriesItem = 1;
    g_pItem->InitItem(&enemy->carriedItem, kRiceBallCategory, 0, {.rebuildName = true}, 0, nullptr);
    struct Step {
        const char* name;
        bool trip;
        int items;
    };
    // The steps act on one enemy in this order, and items is the running total on the floor, which
    // stays at 1 after the first trip.
    const Step steps[] = {
        {"the first trip drops the carried item", true, 1},
        {"a second trip drops nothing", true, 1},
        {"its death finds the drop chance used", false, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.trip) {
            g_pEnemy->ForceDrop(enemy);
        } else {
            g_pEnemy->DropOnDeath(enemy, nullptr);
        }
        LandDrop();
        EXPECT_EQ(g_pItem->floorItemCount, step.items);
        EXPECT_EQ(enemy->carriesItem, 0);
    }
}

TEST_F(EnemyDropTest, ATripWithoutACarriedItemDropsFromTheFloorTableOnce)
{
    // Low but not zero: the first trip must still leave an item, and the second must add none.
    g_pEnemy->kindParams[0].dropChance = 1;
    EnemyData* enemy = EnemyTestWorld::Make(0, 10, 10);
    for (int trip = 0; trip < 2; ++trip) {
        g_pEnemy->ForceDrop(enemy);
        LandDrop();
        EXPECT_EQ(g_pItem->floorItemCount, 1) << "trip " << trip;
    }
    // The second trip dropped nothing, so the cell is still that of the first drop. Grass shows
    // that the item came from the floor table.
    EXPECT_EQ(g_pItem->GetFloorItem(g_pEnemy->dropX, g_pEnemy->dropY)->category, kGrassCategory);
}
