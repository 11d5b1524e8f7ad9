// The drop of a dying enemy: once per enemy, and its carried item whatever its kind's drop chance.
#include <gtest/gtest.h>

#include "support/EnemyTestWorld.h"
#include "frame/Globals.h"
#include "heroine/Item.h"

namespace {

constexpr int kCarriedCategory = 6;

class EnemyDeathTest : public ::testing::Test {
protected:
    // Runs the drop's flight until it lands.
    static void LandDrop()
    {
        for (int frame = 0; frame < 1000 && !g_pEnemy->UpdateDropFlight(); ++frame) {
        }
        ASSERT_EQ(g_pEnemy->dropPending, 0);
    }

    EnemyTestWorld world;
};

}  // namespace

TEST_F(EnemyDeathTest, ACarrierDropsItsItemOnceWhateverItsDropChance)
{
    g_pEnemy->kindParams[0].dropChance = 0;
    EnemyData* enemy = EnemyTestWorld::Make(0, 10, 10);
    enemy->carriesItem = 1;
    g_pItem->InitItem(&enemy->carriedItem, kCarriedCategory, 0, {.rebuildName = true}, 0, nullptr);
    g_pEnemy->DropOnDeath(enemy, nullptr);
    LandDrop();
    EXPECT_EQ(enemy->dead, 1);
    const ItemData* dropped = g_pItem->GetFloorItem(g_pEnemy->dropX, g_pEnemy->dropY);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->category, kCarriedCategory);

    // Killed a second time in the same turn, it leaves nothing more.
    const int x = g_pEnemy->dropX;
    const int y = g_pEnemy->dropY;
    g_pEnemy->dropX = g_pEnemy->dropY = 0;
    EXPECT_FALSE(g_pEnemy->DropOnDeath(enemy, nullptr));
    EXPECT_EQ(g_pEnemy->dropX, 0);
    EXPECT_EQ(g_pEnemy->dropY, 0);
    EXPECT_FALSE(g_pEnemy->ForceDrop(enemy));
    EXPECT_NE(g_pItem->GetFloorItem(x, y), nullptr);
}

TEST_F(EnemyDeathTest, NoChanceAndNoKillerMeansNoDrop)
{
    g_pEnemy->kindParams[0].dropChance = 0;
    EnemyData* enemy = EnemyTestWorld::Make(0, 10, 10);
    EXPECT_FALSE(g_pEnemy->DropOnDeath(enemy, nullptr));
    EXPECT_EQ(g_pEnemy->dropPending, 0);
    EXPECT_EQ(enemy->dead, 1);
}
