// Damage intake by cause with the heroine's shield seals and conditions, guard amulets, and the floor
// under her: heated floor and wall damage, being carried off water, and dying of terrain damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Condition.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "heroine/Character.h"
#include "headless/FakeEngine.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

// Builds a mask for a seal number or a condition number, so masks can be joined with |, as in
// Bit(3) | Bit(4). The number must lie from 0 to 31, as a wider shift is undefined; the unsigned 1
// keeps bit 31 valid.
constexpr DWORD Bit(int n)
{
    return 1u << n;
}

// Two rooms far apart; she stands in the left one.
const std::vector<std::string> kTwoRooms = {
    "##############################",
    "#rrrrr######################r#",
    "#rr@rr######################r#",
    "#rrrrr######################r#",
    "##############################",
};

// Googletest builds a new fixture for each test, so world is constructed before SetUp runs, and no
// test sees another's fixture object. The tests set heroine and map fields directly, then drive
// the turn through Wait and the world's frame runner.
class HazardTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(kTwoRooms);
        // These resets follow StartOnMap so that they override whatever starting the floor left on
        // her. The damage rows and the HP sums below count on no condition, seal or weakening
        // being active.
        H().ClearConditions(false, false);
        H().shieldSeals = H().shieldSeals2 = 0;
        H().defenseWeakening = 0;
        H().facing = 4;
    }

    CCharacter& H() { return *g_pCharacter; }

    // The cast is unchecked, so g_pSoundStatic must really point to a FakeSoundStatic. The result
    // is a reference to the fake's own list, which is why clearing it drops earlier sounds.
    static std::vector<int>& Sounds() { return static_cast<FakeSoundStatic*>(g_pSoundStatic)->played; }

    HeroineTestWorld world;
};

TEST_F(HazardTest, DamageIntakeByCause)
{
    // A bit in seals2 stands for the doubled form of that seal and works without the same bit in
    // seals. The direction is compared with her facing of 4: direction 4 strikes from behind and 0
    // from the front. With both seals the enemy arrow's 9 is cut to a third and doubled from
    // behind, giving 6.
    struct Case {
        const char* what;
        DamageCause cause;
        int damage;
        int direction;
        DWORD seals, seals2, conditions;
        int defenceWeakening;
        int expected;
    };
    // She faces down (4): a blow from the front comes in direction 0.
    const Case cases[] = {
        {"enemy blow from the front", DamageEnemyBlow, 10, 0, 0, 0, 0, 0, 10},
        {"enemy blow from behind, back seal", DamageEnemyBlow, 10, 4, Bit(9), 0, 0, 0, 20},
        {"enemy blow from the front, back seal", DamageEnemyBlow, 10, 0, Bit(9), 0, 0, 0, 10},
        {"enemy blow while fragile", DamageEnemyBlow, 10, 0, 0, 0, Bit(ConditionFragile), 0, 20},
        {"enemy blow at weakening 11", DamageEnemyBlow, 10, 0, 0, 0, 0, 11, 10},
        {"enemy blow at weakening 12", DamageEnemyBlow, 10, 0, 0, 0, 0, 12, 12},
        {"enemy blow at weakening 16", DamageEnemyBlow, 10, 0, 0, 0, 0, 16, 40},
        {"trap arrow, arrow seal", DamageArrowTrap, 10, 0, Bit(3), 0, 0, 0, 3},
        {"trap arrow, doubled arrow seal", DamageArrowTrap, 10, 0, Bit(3), Bit(3), 0, 0, 0},
        {"trap arrow ignores the back seal", DamageArrowTrap, 10, 4, Bit(9), 0, 0, 0, 10},
        {"enemy arrow from behind, back and arrow seals", DamageEnemyArrow, 9, 4, Bit(9) | Bit(3), 0, 0, 0, 6},
        {"enemy arrow, doubled arrow seal", DamageEnemyArrow, 9, 0, 0, Bit(3), 0, 16, 0},
        {"explosion, blast seal", DamageExplosion, 10, 0, Bit(4), 0, 0, 0, 7},
        {"heated floor, doubled blast seal", DamageHeatedFloor, 10, 0, 0, Bit(4), 0, 0, 5},
        {"enemy explosion, blast seal", DamageEnemyExplosion, 40, 0, Bit(4), 0, 0, 0, 30},
        {"reduced special from the front, back seal", DamageApple, 10, 0, Bit(9) | Bit(18), 0, 0, 0, 14},
        {"special attack, doubled seal 18", DamageFallingSword, 10, 0, 0, Bit(18), 0, 0, 4},
        {"terrain ignores every seal", DamageTerrain, 10, 0, Bit(3) | Bit(4) | Bit(9), 0, 0, 0, 10},
        {"defence up takes a third off", DamageTerrain, 10, 0, 0, 0, Bit(ConditionDefenceUp), 0, 6},
        {"defence up on 1 still leaves 1", DamageTerrain, 1, 0, 0, 0, Bit(ConditionDefenceUp), 0, 1},
        {"invulnerable", DamageExplosion, 50, 0, 0, 0, Bit(ConditionInvulnerable), 0, 0},
        {"frozen", DamageEnemyBlow, 50, 0, 0, 0, Bit(ConditionFrozen), 0, 0},
    };
    // One heroine serves all rows without a restart, so every field that a row varies must be
    // written again here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        H().shieldSeals = c.seals;
        H().shieldSeals2 = c.seals2;
        H().conditions = c.conditions;
        H().defenseWeakening = c.defenceWeakening;
        // Cleared so that a row in which she is untouched can show that the cause was not
        // recorded.
        H().lastDamageCause = DamageNone;
        EXPECT_EQ(H().TakeDamage(c.damage, c.cause, c.direction, nullptr, true), c.expected);
        // Only the two conditions leave the cause unrecorded. A hit that a doubled arrow seal
        // brings down to 0 still records its cause.
        const bool untouched = (c.conditions & (Bit(ConditionInvulnerable) | Bit(ConditionFrozen))) != 0;
        EXPECT_EQ(H().lastDamageCause, untouched ? DamageNone : c.cause);
        // The loop never resets this field, so a row with 0 damage after a hurting one also shows
        // that TakeDamage sets it back to 0.
        EXPECT_EQ(H().pendingParalysisRelease, c.expected > 0 ? 1 : 0);
    }
}

TEST_F(HazardTest, HeatedFloorHurtsOncePerActionAndTheTurnGoesOn)
{
    H().SetMaxHP(21, true);
    H().AddHP(21, true);
    g_pMap->tileKinds[CellIndex(H().cellX, H().cellY)] = TileHeatedFloor;
    // Taken before Wait, to show later that the interrupted action still counts as exactly one
    // turn.
    const int turns = H().floorTurns;
    Sounds().clear();
    H().Wait();
    EXPECT_EQ(H().actionState, StateCarriedOff);
    // The damage lands inside Wait, before a single frame has run: 21 - 5 = 16.
    EXPECT_EQ(H().hp, 16);
    EXPECT_EQ(H().lastDamageCause, DamageHeatedFloor);
    EXPECT_EQ(Sounds(), std::vector<int>{23});
    EXPECT_EQ(H().GetPose(), 5);  // hurt while the floor burns her
    // 16 frames of the hurt pose, then the enemy phase and the upkeep.
    EXPECT_EQ(world.RunUntilCommand(40), 16);
    // Still 16, so the frames of the hurt pose do not burn her again.
    EXPECT_EQ(H().hp, 16);
    EXPECT_EQ(H().floorTurns, turns + 1);
    H().Wait();
    world.RunUntilCommand(40);
    // The second action costs 5 again, from 16 to 11, so the loss does not shrink with her current
    // HP.
    EXPECT_EQ(H().hp, 11);
}

TEST_F(HazardTest, WallDamageForAWallWalkerAndDeathByTerrain)
{
    H().SetMaxHP(24, true);
    H().AddHP(24, true);
    H().mayPassWalls = 1;
    g_pMap->tileKinds[CellIndex(H().cellX, H().cellY)] = TileWall;
    // With mayPassWalls set, the wall under her does not count as a hazard tile, yet waiting in it
    // still costs 7 of her 24 HP.
    EXPECT_FALSE(H().IsOnHazardTile());
    H().Wait();
    EXPECT_EQ(H().hp, 17);
    EXPECT_EQ(H().lastDamageCause, DamageTerrain);
    world.RunUntilCommand(40);

    H().AddHP(7, true);
    H().Wait();
    world.Run(16);
    EXPECT_EQ(H().hp, 0);
    EXPECT_EQ(H().actionState, StateDying);
}

TEST_F(HazardTest, StandingInWaterCarriesHerOffOnce)
{
    // Without this permission cleared, the water under her need not carry her off.
    H().mayStandOnWater = 0;
    const int x = H().cellX;
    const int y = H().cellY;
    g_pMap->tileKinds[CellIndex(x, y)] = TileWater;
    H().Wait();
    EXPECT_EQ(H().actionState, StateCarriedOff);
    // The flag is already set when Wait returns, before the frames that move her have run.
    EXPECT_EQ(H().heroineWarped, 1);
    world.RunUntilCommand(200);
    EXPECT_EQ(H().actionState, StateCommand);
    // The only other room is the one-cell-wide room on the right.
    EXPECT_EQ(H().cellX, 28);
    EXPECT_NE(g_pMap->TileAt(H().cellX, H().cellY), TileWater);
    // Once she can act again, the carrying off must have left her visible and the fade fully
    // undone.
    EXPECT_EQ(H().spriteShown, 1);
    EXPECT_EQ(H().fadeAlpha, 0);
}

TEST_F(HazardTest, StandingInASleepingMonsterHouseWakesItOnceAndWaitsSixtyFrames)
{
    g_pMap->hasMonsterHouse = true;
    g_pMap->monsterHouseWoken = false;
    // The corners (1, 1) and (6, 4) enclose the left room, whose floor spans columns 1 to 5 and
    // rows 1 to 3; she stands at (3, 2).
    g_pMap->houseRect = {1, 1, 6, 4};
    const int turns = H().floorTurns;
    H().Wait();
    EXPECT_EQ(H().actionState, StateCarriedOff);
    // The house wakes within Wait itself; the 60 frames that follow are only the pause before the
    // turn goes on.
    EXPECT_FALSE(g_pMap->IsMonsterHouseAsleep());
    EXPECT_EQ(world.RunUntilCommand(100), 60);
    EXPECT_EQ(H().floorTurns, turns + 1);
    H().Wait();
    EXPECT_EQ(world.RunUntilCommand(100), 2);  // the after-wait frames only
}

}  // namespace
