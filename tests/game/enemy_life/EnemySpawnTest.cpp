// Enemies that arrive during play: every multiple of the spawn interval, and bodyguards after a theft.
#include <gtest/gtest.h>

#include "support/EnemyTestWorld.h"
#include "common/EnemyFamilies.h"
#include "common/FloorData.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

namespace {

// Calls PeriodicSpawn with chosen turn numbers and counts the enemies of each kind to see what
// arrived. The fixture makes kind 5 the sole entry of the spawn list, so an arrival stands out
// from the fillers of kind 0. With the thief flag set, bodyguards come under a turn rule and a
// limit of their own.
constexpr int kSpawnKind = 5;

class EnemySpawnTest : public ::testing::Test {
protected:
    EnemySpawnTest()
    {
        CEnemySec& sec = *g_pEnemySec;
        sec.spawnKinds[0] = kSpawnKind;
        // A cumulative weight of 1 out of a total of 1, so every pick gives this kind.
        sec.spawnWeights[0] = 1;
        sec.spawnCount = 1;
        sec.spawnTotalWeight = 1;
        g_pFloorData->basic.autoSpawnTurns = 10;
        g_pCharacter->thief = 0;
        g_pMap->hasMonsterHouse = false;
        g_pMap->monsterHouseWoken = false;
    }
    ~EnemySpawnTest() override
    {
        // The floor data and the heroine are global, so the interval and the theft must not reach
        // later tests.
        g_pFloorData->basic.autoSpawnTurns = 0;
        g_pCharacter->thief = 0;
    }

    // Fills the floor with enemies of kind 0 on row 30 until count stand on it.
    static void FillTo(int count)
    {
        // Counts the enemies already present, so it adds only what is missing. Every 50 columns it
        // moves one row down.
        for (int x = 1; g_pEnemy->enemyCount < count; ++x) {
            EnemyTestWorld::Make(0, x, 30 + x / 50);
        }
    }

    static int CountKind(int kind)
    {
        int n = 0;
        for (const EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
            n += enemy->kind == kind ? 1 : 0;
        }
        return n;
    }

    EnemyTestWorld world;
};

}  // namespace

TEST_F(EnemySpawnTest, SpawnsOnMultiplesOfTheInterval)
{
    struct Case {
        int interval, turns;
        bool spawns;
    };
    // Turn 0 does not count as a multiple, and an interval of 0 turns spawning off. An interval of
    // 1 spawns on turn 1.
    const Case cases[] = {
        {10, 0, false}, {10, 5, false}, {10, 10, true}, {10, 20, true}, {10, 30, true}, {10, 31, false},
        {0, 10, false}, {1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << ", turn " << c.turns);
        g_pEnemy->Reset();
        g_pFloorData->basic.autoSpawnTurns = c.interval;
        g_pEnemy->PeriodicSpawn(c.turns);
        EXPECT_EQ(CountKind(kSpawnKind), c.spawns ? 1 : 0);
    }
}

TEST_F(EnemySpawnTest, EnemyCountLimitRisesWhileAMonsterHouseSleeps)
{
    struct Case {
        const char* name;
        bool sleepingHouse;
        int present;
        bool spawns;
    };
    // The limit is 25, or 35 while a monster house sleeps. The count is compared before the spawn,
    // so 24 present still lets a 25th arrive.
    const Case cases[] = {
        {"below the limit", false, 24, true},
        {"at the limit", false, 25, false},
        {"sleeping house, above the plain limit", true, 34, true},
        {"sleeping house, at its limit", true, 35, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        g_pMap->hasMonsterHouse = c.sleepingHouse;
        FillTo(c.present);
        g_pEnemy->PeriodicSpawn(10);
        EXPECT_EQ(CountKind(kSpawnKind), c.spawns ? 1 : 0);
    }
}

TEST_F(EnemySpawnTest, BodyguardsComeEverySecondTurnPastTheLimit)
{
    g_pCharacter->thief = 1;
    // 39 is above both ordinary limits, 25 and 35, yet one below the bodyguards' own limit of 40.
    FillTo(39);
    g_pEnemy->PeriodicSpawn(3);
    EXPECT_EQ(CountKind(kBodyguardKind), 0);
    g_pEnemy->PeriodicSpawn(4);
    ASSERT_EQ(CountKind(kBodyguardKind), 1);
    EXPECT_EQ(g_pEnemy->enemyCount, 40);
    EXPECT_EQ(CountKind(kSpawnKind), 0);
    for (const EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy->kind == kBodyguardKind) {
            // A bodyguard arrives awake.
            EXPECT_EQ(enemy->asleep, 0);
        }
    }
    // Turn 6 is even again, but 40 enemies already stand on the floor, so none comes.
    g_pEnemy->PeriodicSpawn(6);
    EXPECT_EQ(CountKind(kBodyguardKind), 1);
    EXPECT_EQ(g_pEnemy->enemyCount, 40);
}
