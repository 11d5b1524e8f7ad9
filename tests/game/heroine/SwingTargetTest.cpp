// Whether her swing would reach an enemy worth striking: a cell of the swing holds an enemy that is
// not peaceful, or any enemy straight ahead.
#include <gtest/gtest.h>

#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

constexpr DWORD kThreeWaySeal = 1u << 9;

class SwingTargetTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(W::kSmallRoom);  // she stands at (4, 2) in a room of rows 1..3
    }

    void TearDown() override
    {
        RemoveEnemies();
        TempFolderTest::TearDown();
    }

    void RemoveEnemies()
    {
        for (EnemyData& enemy : enemies) {
            g_pEnemy->grid[enemy.x][enemy.y] = nullptr;
        }
        enemies.clear();
    }

    std::vector<EnemyData> enemies;
    HeroineTestWorld world;
};

TEST_F(SwingTargetTest, ThePeacefulAreTargetsOnlyStraightAhead)
{
    struct Case {
        const char* name;
        int facing;
        bool threeWay;
        int x, y;
        bool peaceful;
        bool expected;
    };
    const Case cases[] = {
        {"a foe ahead", 4, false, 4, 3, false, true},
        {"a peaceful enemy ahead", 4, false, 4, 3, true, true},
        {"a foe beside the single swing", 4, false, 3, 3, false, false},
        {"a foe beside the three-way swing", 4, true, 3, 3, false, true},
        {"a peaceful enemy beside the three-way swing", 4, true, 5, 3, true, false},
        {"an enemy inside the wall ahead", 0, false, 4, 0, false, false},
        {"a foe out of reach", 4, true, 7, 2, false, false},
    };
    CCharacter& heroine = *g_pCharacter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveEnemies();
        heroine.cellX = 4;
        heroine.cellY = c.facing == 0 ? 1 : 2;
        heroine.facing = c.facing;
        heroine.weaponSeals = c.threeWay ? kThreeWaySeal : 0;
        EnemyData& enemy = enemies.emplace_back();  // one at a time: the grid keeps its address
        enemy.x = c.x;
        enemy.y = c.y;
        enemy.traits = c.peaceful ? 1u << TraitPeaceful : 0;
        g_pEnemy->grid[c.x][c.y] = &enemy;
        EXPECT_EQ(heroine.HasSwingTarget(), c.expected);
    }
    heroine.weaponSeals = 0;
}

}  // namespace

// A swing that lands on an enemy left without hit points marks it defeated by her blow.
TEST_F(SwingTargetTest, ASwingMarksTheEnemyItDefeats)
{
    CCharacter& heroine = *g_pCharacter;
    heroine.cellX = 4;
    heroine.cellY = 2;
    heroine.facing = 4;
    heroine.weaponSeals = 1u << 16;  // every blow lands
    EnemyData& enemy = enemies.emplace_back();
    enemy.x = 4;
    enemy.y = 3;
    g_pEnemy->grid[4][3] = &enemy;
    heroine.Attack(false);
    EXPECT_EQ(heroine.attackKind, blow_result::Hit);
    for (int frame = 0; frame < 30 && heroine.actionState == StateSwing; ++frame) {
        heroine.Update();
    }
    EXPECT_EQ(heroine.actionState, StateDefeat);
    EXPECT_EQ(enemy.actionState, EnemyKilledByBlow);
    heroine.weaponSeals = 0;
}
