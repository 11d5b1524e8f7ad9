// The monster house: the spawn cap while it sleeps, and its waking.
#include <gtest/gtest.h>

#include "EnemyKindsTestWorld.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

namespace {

class MonsterHouseTest : public ::testing::Test {
protected:
    // The world is a member, so it is built before this body runs and its Reset cannot wipe the
    // house set here. The heroine stands on (12, 10), inside the house.
    MonsterHouseTest()
    {
        g_pMap->hasMonsterHouse = true;
        g_pMap->houseRect = {10, 10, 16, 16};
        world.PutHeroine(12, 10);
    }

    CEnemy& Enemies() { return *g_pEnemy; }

    EnemyKindsTestWorld world;
};

TEST_F(MonsterHouseTest, MoreEnemiesMaySpawnWhileTheHouseSleeps)
{
    // 35 needs a house that is still asleep; once it is woken, or with no house at all, the cap is
    // 25.
    EXPECT_EQ(Enemies().SpawnCap(), 35);
    g_pMap->monsterHouseWoken = true;
    EXPECT_EQ(Enemies().SpawnCap(), 25);
    g_pMap->hasMonsterHouse = false;
    g_pMap->monsterHouseWoken = false;
    EXPECT_EQ(Enemies().SpawnCap(), 25);
}

TEST_F(MonsterHouseTest, WakingTheHouseWakesOnlyItsSleepers)
{
    // (12, 12) lies in the house and (20, 20) outside it, so one sleeper wakes and the other
    // sleeps on.
    EnemyData& inside = world.MakeEnemy(0, 12, 12);
    EnemyData& outside = world.MakeEnemy(0, 20, 20);
    inside.asleep = outside.asleep = 1;
    Enemies().TriggerMonsterHouse();
    EXPECT_TRUE(g_pMap->monsterHouseWoken);
    EXPECT_EQ(inside.asleep, 0);
    EXPECT_EQ(outside.asleep, 1);
    EXPECT_EQ(Enemies().houseCue, 1);
    EXPECT_EQ(Enemies().SpawnCap(), 25);
}

TEST_F(MonsterHouseTest, AHouseWokenByABlindHeroineHasNothingToReport)
{
    g_pCharacter->conditions = 1u << ConditionBlind;
    Enemies().TriggerMonsterHouse();
    EXPECT_EQ(Enemies().houseCue, 1);
    g_pCharacter->conditions = 0;
    // The house is put back to sleep so that the second trigger wakes it afresh, this time with a
    // heroine who can see.
    g_pMap->monsterHouseWoken = false;
    Enemies().TriggerMonsterHouse();
    EXPECT_EQ(Enemies().houseCue, 0) << "an empty house is reported as one";
}

TEST_F(MonsterHouseTest, WhoCountsAsAFoeSeenInTheHouse)
{
    EXPECT_FALSE(Enemies().AnyFoeSeenInHouse()) << "an empty house";
    world.MakeEnemy(8, 11, 11);
    world.MakeEnemy(0, 30, 30);
    EXPECT_FALSE(Enemies().AnyFoeSeenInHouse()) << "a peaceful one, and a foe outside";
    EnemyData& hidden = world.MakeEnemy(0, 14, 14);
    hidden.conditions = 1u << ConditionInvisible;
    EXPECT_FALSE(Enemies().AnyFoeSeenInHouse()) << "an invisible foe";
    g_pCharacter->trueSight = 1;
    EXPECT_TRUE(Enemies().AnyFoeSeenInHouse());
    // True sight goes off again so that blindness alone has to explain the next answer, which
    // stays true even once the enemies are cleared.
    g_pCharacter->trueSight = 0;
    g_pCharacter->conditions = 1u << ConditionBlind;
    EXPECT_TRUE(Enemies().AnyFoeSeenInHouse()) << "a blind heroine is not told that she sees nobody";
    world.ClearEnemies();
    EXPECT_TRUE(Enemies().AnyFoeSeenInHouse());
}

}  // namespace
