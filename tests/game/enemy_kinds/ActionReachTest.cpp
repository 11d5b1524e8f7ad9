// Whether an enemy may use its special action: the firing line, the reach of each action, the hit
// point window and the chance roll. These enemies aim without seeing the heroine (their chance when
// they do not see her is not 0), which needs no sight rectangle.
#include <gtest/gtest.h>

#include "EnemyKindsTestWorld.h"
#include "enemy/Enemy.h"
#include "common/MonsterActions.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"

namespace {

// Checks the conditions for a special action one layer at a time: the firing line, then the reach
// of each action, then the full permission and the chance roll. The fixture stands the heroine at
// (28, 18) and arms one monster kind through its parameter entry; each test then places enemies of
// that kind relative to her. The arming keeps the hit point window wide open and the chance at
// 100, so a refusal comes from the condition a test has changed. The roll tests also count random
// draws, because a check that draws more or less often shifts every later random result.
constexpr int kHeroX = 28;
constexpr int kHeroY = 18;
constexpr int kShooter = 40;

class ActionReachTest : public ::testing::Test {
protected:
    ActionReachTest()
    {
        world.PutHeroine(kHeroX, kHeroY);
        Arm(SpecialArrow);
    }

    CEnemy& Enemies() { return *g_pEnemy; }

    // Writes to the entry of the kind, not to one enemy. The entry is read when a check runs, so
    // arming again also changes an enemy that is already standing, and several tests use this to
    // compare two actions from one spot.
    void Arm(int action, int rangeIndex = 0)
    {
        EnemyParam& param = world.Param(kShooter);
        param.specialAction = action;
        param.specialRange = rangeIndex;
        // At 100 the roll cannot refuse, and being above 0 it also lets the enemy aim without
        // seeing her.
        param.specialChanceOutOfSight = 100;
        param.specialHpHigh = 100;
        param.specialHpLow = 0;
    }

    // Writes the map cell directly, so no other map data is brought into step with the new tile.
    static void SetTile(int x, int y, BYTE kind) { g_pMap->tileKinds[CellIndex(x, y)] = kind; }

    EnemyKindsTestWorld world;
};

TEST_F(ActionReachTest, TheFiringLine)
{
    struct Case {
        const char* name;
        int x, y;
        int tileX, tileY;
        BYTE tile;
        int range;
        bool strict;
        bool inLine;
    };
    // Range is counted in cells: 8 is within 10 and 11 is not. A wall blocks either kind of line,
    // while an obstacle blocks just the strict one. The ends differ: a wall under the shooter
    // breaks the line, but one under the heroine leaves a strict line open.
    const Case cases[] = {
        {"straight, in range", kHeroX, kHeroY - 8, 0, 0, TileWall, 10, false, true},
        {"out of range", kHeroX, kHeroY - 11, 0, 0, TileWall, 10, false, false},
        {"not on a line", kHeroX + 2, kHeroY - 1, 0, 0, TileWall, 10, false, false},
        {"diagonal", kHeroX - 4, kHeroY - 4, 0, 0, TileWall, 10, false, true},
        {"a wall between", kHeroX, kHeroY - 8, kHeroX, kHeroY - 4, TileWall, 10, false, false},
        {"an obstacle between", kHeroX, kHeroY - 8, kHeroX, kHeroY - 4, TileObstacle, 10, false, true},
        {"an obstacle between, strict", kHeroX, kHeroY - 8, kHeroX, kHeroY - 4, TileObstacle, 58, true, false},
        {"a blocking tile between, strict", kHeroX, kHeroY - 8, kHeroX, kHeroY - 4, TileBlocking, 58, true, false},
        {"the shooter inside a wall", kHeroX, kHeroY - 8, kHeroX, kHeroY - 8, TileWall, 10, false, false},
        {"the heroine inside a wall", kHeroX, kHeroY - 8, kHeroX, kHeroY, TileWall, 10, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Reset();
        // A tileX of 0 means that no tile is changed, so the wall named in those rows is not used.
        if (c.tileX != 0) {
            SetTile(c.tileX, c.tileY, c.tile);
        }
        EnemyData& shooter = world.MakeEnemy(kShooter, c.x, c.y);
        EXPECT_EQ(Enemies().IsOnFiringLine(&shooter, c.range, true, c.strict), c.inLine);
    }
}

TEST_F(ActionReachTest, OnlyAStrictLineIsBlockedByAnotherEnemyItCanSee)
{
    EnemyData& shooter = world.MakeEnemy(kShooter, kHeroX + 6, kHeroY);
    EnemyData& between = world.MakeEnemy(0, kHeroX + 3, kHeroY);
    EXPECT_TRUE(Enemies().IsOnFiringLine(&shooter, 10, true, false));
    EXPECT_FALSE(Enemies().IsOnFiringLine(&shooter, 58, true, true));
    // What blocks is an enemy the shooter can see. Hiding the one between opens the strict line,
    // and true sight closes it again.
    between.conditions = 1u << ConditionInvisible;
    EXPECT_TRUE(Enemies().IsOnFiringLine(&shooter, 58, true, true));
    shooter.trueSight = 1;
    EXPECT_FALSE(Enemies().IsOnFiringLine(&shooter, 58, true, true));
}

TEST_F(ActionReachTest, ReachByAction)
{
    struct Case {
        const char* name;
        int action;
        int rangeIndex;
        int x, y;
        bool heroineInWall;
        bool inReach;
    };
    // For the apple and the alarm the reach is one more than the index: index 2 gives 3 cells and
    // index 1 gives 2. Distance is the larger of the column and row gaps, so an apple from 3
    // across and 2 up is still within 3. A heroine inside a wall is out of reach for the arrow and
    // the glare, but not for the piercing arrow and the alarm.
    const Case cases[] = {
        {"an arrow in line", SpecialArrow, 0, kHeroX - 5, kHeroY, false, true},
        {"an arrow off the line", SpecialArrow, 0, kHeroX - 5, kHeroY - 1, false, false},
        {"an arrow at a heroine inside a wall", SpecialArrow, 0, kHeroX - 5, kHeroY, true, false},
        {"a piercing arrow at a heroine inside a wall", SpecialPiercingArrow, 0, kHeroX - 5, kHeroY, true, true},
        {"a piercing arrow from 27 cells", SpecialPiercingArrow, 0, kHeroX + 27, kHeroY, false, true},
        {"fire breath in line", SpecialFireBreath, 0, kHeroX, kHeroY + 12, false, true},
        {"an apple within range 3", SpecialApple, 2, kHeroX + 3, kHeroY - 2, false, true},
        {"an apple beyond range 3", SpecialApple, 2, kHeroX + 4, kHeroY, false, false},
        {"a glare at a heroine inside a wall", SpecialGlare, 9, kHeroX + 4, kHeroY, true, false},
        {"an alarm at a heroine inside a wall", SpecialAlarm, 1, kHeroX + 2, kHeroY, true, true},
        {"an alarm beyond range 2", SpecialAlarm, 1, kHeroX + 3, kHeroY, false, false},
        {"dark magic within range", SpecialDarkMagic, 3, kHeroX + 4, kHeroY + 1, false, true},
        {"a summon within range", SpecialSummon, 0, kHeroX + 1, kHeroY, false, true},
        {"a blow at her next to it", SpecialHeavyBlow, 0, kHeroX + 1, kHeroY, false, true},
        {"a blow needs her next to it", SpecialHeavyBlow, 0, kHeroX + 2, kHeroY, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Reset();
        Arm(c.action, c.rangeIndex);
        // Set in both cases, so her cell does not depend on what the previous row left there.
        SetTile(kHeroX, kHeroY, c.heroineInWall ? TileWall : TileFloor);
        EnemyData& shooter = world.MakeEnemy(kShooter, c.x, c.y);
        EXPECT_EQ(Enemies().IsSpecialInReach(&shooter, false), c.inReach);
    }
}

TEST_F(ActionReachTest, APiercingArrowFliesThroughWallsAcrossTheFloor)
{
    Arm(SpecialPiercingArrow);
    world.PutHeroine(5, kHeroY);
    // Ten wall cells in her row, between her at column 5 and the archer at column 50.
    for (int x = 20; x < 30; ++x) {
        SetTile(x, kHeroY, TileWall);
    }
    EnemyData& archer = world.MakeEnemy(kShooter, 50, kHeroY);
    EXPECT_TRUE(Enemies().IsSpecialInReach(&archer, false));
    Arm(SpecialArrow);
    EXPECT_FALSE(Enemies().IsSpecialInReach(&archer, false));
}

TEST_F(ActionReachTest, WithoutItsOutOfSightChanceAnEnemyOnlyAimsAtAHeroineItSees)
{
    EnemyData& archer = world.MakeEnemy(kShooter, kHeroX - 5, kHeroY);
    EXPECT_TRUE(Enemies().IsSpecialInReach(&archer, false));
    // No sight rectangle is set up, so the archer does not see her; at 0 it has to see her before
    // it may aim, although the line is unchanged.
    world.Param(kShooter).specialChanceOutOfSight = 0;
    EXPECT_FALSE(Enemies().IsSpecialInReach(&archer, false));
}

TEST_F(ActionReachTest, AnInvisibleHeroineIsOutOfReachUnlessTheEnemyHasTrueSight)
{
    EnemyData& archer = world.MakeEnemy(kShooter, kHeroX - 5, kHeroY);
    g_pCharacter->conditions = 1u << ConditionInvisible;
    EXPECT_FALSE(Enemies().IsSpecialInReach(&archer, false));
    archer.trueSight = 1;
    EXPECT_TRUE(Enemies().IsSpecialInReach(&archer, false));
}

TEST_F(ActionReachTest, FireBreathIsStoppedByAnEnemyItSeesButAnArrowIsNot)
{
    Arm(SpecialFireBreath);
    EnemyData& breather = world.MakeEnemy(kShooter, kHeroX - 6, kHeroY);
    world.MakeEnemy(0, kHeroX - 3, kHeroY);
    EXPECT_FALSE(Enemies().IsSpecialInReach(&breather, false));
    // Same shooter, same enemy three cells ahead: the action alone decides whether the one between
    // matters.
    Arm(SpecialArrow);
    EXPECT_TRUE(Enemies().IsSpecialInReach(&breather, false));
}

TEST_F(ActionReachTest, DarkMagicWaitsForAHeroineFreeOfConditions)
{
    // Index 9 leaves room to spare at four cells, so the answers below turn on her conditions and
    // not on distance.
    Arm(SpecialDarkMagic, 9);
    EnemyData& caster = world.MakeEnemy(kShooter, kHeroX + 4, kHeroY);
    EXPECT_TRUE(Enemies().IsSpecialInReach(&caster, false));
    g_pCharacter->conditions = 1u << ConditionConfused;
    EXPECT_FALSE(Enemies().IsSpecialInReach(&caster, false));
    // Not every condition holds the spell back: attack up does not count, whereas confusion does.
    g_pCharacter->conditions = 1u << ConditionAttackUp;
    EXPECT_TRUE(Enemies().IsSpecialInReach(&caster, false));
}

TEST_F(ActionReachTest, ASummonerWaitsWhileAFoeStandsBesideItUnlessItIsActing)
{
    Arm(SpecialSummon, 9);
    EnemyData& summoner = world.MakeEnemy(kShooter, kHeroX + 4, kHeroY);
    EnemyData& shopkeeper = world.MakeEnemy(8, kHeroX + 5, kHeroY);
    EXPECT_TRUE(Enemies().IsSpecialInReach(&summoner, false)) << "a peaceful neighbour does not count";
    // Directly below the summoner. A foe here is another monster that is not peaceful, not the
    // heroine.
    EnemyData& foe = world.MakeEnemy(0, kHeroX + 4, kHeroY + 1);
    EXPECT_FALSE(Enemies().IsSpecialInReach(&summoner, false));
    // The second argument says that the action is already under way; the neighbour check is then
    // skipped, so a summon that has begun is not called off.
    EXPECT_TRUE(Enemies().IsSpecialInReach(&summoner, true));
    foe.conditions = 1u << ConditionInvisible;
    EXPECT_TRUE(Enemies().IsSpecialInReach(&summoner, false)) << "nor one it cannot see";
    (void)shopkeeper;
}

TEST_F(ActionReachTest, TheHitPointWindow)
{
    struct Case {
        int high, low;
        int hp;
        bool allowed;
    };
    // Both ends of the window are included: at 50/0 a value of 50 passes and 51 fails, and at
    // 80/20 a value of 20 passes and 19 fails. 100/100 therefore asks for full health.
    const Case cases[] = {
        {100, 0, 1, true},    {100, 0, 100, true},   {50, 0, 50, true},   {50, 0, 51, false},
        {100, 100, 100, true}, {100, 100, 99, false}, {80, 20, 19, false}, {80, 20, 20, true},
    };
    Arm(SpecialPiercingArrow);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.high << "/" << c.low << " at " << c.hp);
        world.Param(kShooter).specialHpHigh = c.high;
        world.Param(kShooter).specialHpLow = c.low;
        EnemyData& archer = world.MakeEnemy(kShooter, kHeroX + 5, kHeroY);
        // With a maximum of 100, hit points and their percentage are the same number, so the rows
        // can be read either way.
        archer.maxHp = 100;
        archer.hp = c.hp;
        EXPECT_EQ(Enemies().CanUseSpecial(&archer, false, false), c.allowed);
    }
}

TEST_F(ActionReachTest, WhatStopsASpecialActionBeforeItsReach)
{
    struct Case {
        const char* name;
        int action;
        DWORD conditions;
        int uses;
        BYTE stole;
        bool allowed;
    };
    // Uses, theft and conditions are each enough to refuse on their own, with the reach and the
    // roll arranged to pass. Among the conditions, the helpful ones tried here, attack up and
    // fast, do not stop the action.
    const Case cases[] = {
        {"ready", SpecialPiercingArrow, 0, 1, 0, true},
        {"no special action", SpecialNone, 0, 1, 0, false},
        {"no uses left", SpecialPiercingArrow, 0, 0, 0, false},
        {"stole in this phase", SpecialPiercingArrow, 0, 1, 1, false},
        {"sealed", SpecialPiercingArrow, 1u << ConditionSealed, 1, 0, false},
        {"asleep", SpecialPiercingArrow, 1u << ConditionAsleep, 1, 0, false},
        {"frozen", SpecialPiercingArrow, 1u << ConditionFrozen, 1, 0, false},
        {"attack up does not stop it", SpecialPiercingArrow, 1u << ConditionAttackUp, 1, 0, true},
        {"fast does not stop it", SpecialPiercingArrow, 1u << ConditionFast, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arm(c.action);
        EnemyData& archer = world.MakeEnemy(kShooter, kHeroX + 5, kHeroY);
        archer.conditions = c.conditions;
        archer.specialUses = c.uses;
        archer.stoleThisPhase = c.stole;
        EXPECT_EQ(Enemies().CanUseSpecial(&archer, false, false), c.allowed);
    }
}

TEST_F(ActionReachTest, FacingForTheActionIsTowardsHerOrWhereTheAimChose)
{
    Arm(SpecialPiercingArrow);
    EnemyData& archer = world.MakeEnemy(kShooter, kHeroX + 5, kHeroY - 5);
    archer.facing = 0;
    // The second argument asks for the turn as well as the answer. She is five columns left and
    // five rows down, hence 3 below.
    EXPECT_TRUE(Enemies().CanUseSpecial(&archer, true, false));
    EXPECT_EQ(archer.facing, 3) << "down-left, towards her";
    Arm(SpecialCannonball);
    // The cannonball takes the facing stored by its aim. Pointing it to the right, away from her,
    // proves that her position is not used.
    archer.cannonFacing = 6;
    Enemies().FaceForSpecial(&archer);
    EXPECT_EQ(archer.facing, 6);
}

// Adds a draw counter to the same armed fixture, so these tests start with the arrow unless they
// arm something else.
class SpecialChanceTest : public ActionReachTest {
protected:
    // The roll's result and the number of 16-bit draws it made.
    std::pair<bool, int> Roll(EnemyData& enemy, bool strikePending)
    {
        // A fixed seed makes the draws repeatable, which the replay below depends on.
        g_pRandom->Seed(7, 7);
        const bool result = Enemies().RollSpecialChance(&enemy, strikePending);
        // The first draw after the roll marks how far the generator has moved.
        const int next = g_pRandom->Next16();
        CRandom replay;
        replay.Seed(7, 7);
        // Replays the sequence until it meets that mark. If the roll drew once, the mark is the
        // second value: the replay misses at 0 and matches at 1. This needs the first few values
        // of the seed to differ, since a repeat would match too early.
        for (int draws = 0; draws < 4; ++draws) {
            if (replay.Next16() == next) {
                return {result, draws};
            }
        }
        // More than three draws, or a different generator, gives -1, which fails any comparison
        // with an expected count.
        return {result, -1};
    }
};

TEST_F(SpecialChanceTest, OutOfSightTheRollUsesTheOutOfSightChance)
{
    EnemyData& archer = world.MakeEnemy(kShooter, kHeroX - 5, kHeroY);
    // The draw is made even when 100 or 0 settles the result beforehand, so the random sequence
    // does not depend on the chance.
    EXPECT_EQ(Roll(archer, false), std::make_pair(true, 1));
    world.Param(kShooter).specialChanceOutOfSight = 0;
    EXPECT_EQ(Roll(archer, false), std::make_pair(false, 1));
}

TEST_F(SpecialChanceTest, APendingStrikeAllowsTheActionWithoutADraw)
{
    // A chance of 0 would refuse any real roll, so a true result shows that the roll was passed
    // over.
    world.Param(kShooter).specialChanceOutOfSight = 0;
    EnemyData& archer = world.MakeEnemy(kShooter, kHeroX - 5, kHeroY);
    EXPECT_EQ(Roll(archer, true), std::make_pair(true, 0));
}

TEST_F(SpecialChanceTest, AnInvisibleHeroineStopsEveryRollButTheStaffs)
{
    g_pCharacter->conditions = 1u << ConditionInvisible;
    EnemyData& archer = world.MakeEnemy(kShooter, kHeroX - 5, kHeroY);
    // Zero draws: the refusal comes before the roll and leaves the generator untouched.
    EXPECT_EQ(Roll(archer, false), std::make_pair(false, 0));
    archer.trueSight = 1;
    EXPECT_EQ(Roll(archer, false), std::make_pair(true, 1));
    archer.trueSight = 0;
    Arm(SpecialStaff);
    // The staff gets its roll although the archer still cannot see her.
    EXPECT_EQ(Roll(archer, false), std::make_pair(true, 1));
}

TEST_F(SpecialChanceTest, AFastEnemysSecondActionIsTheSpecialOrElseAnAttack)
{
    Arm(SpecialPiercingArrow);
    EnemyData& archer = world.MakeEnemy(kShooter, kHeroX - 5, kHeroY);
    EXPECT_TRUE(Enemies().ChooseSpecialOrAttack(&archer));
    EXPECT_EQ(archer.chosenAction, EnemyChoiceSpecial);
    // Without uses the special is refused. The false result still comes with a choice, the attack,
    // so chosenAction is set either way.
    archer.specialUses = 0;
    EXPECT_FALSE(Enemies().ChooseSpecialOrAttack(&archer));
    EXPECT_EQ(archer.chosenAction, EnemyChoiceAttack);
}

}  // namespace
