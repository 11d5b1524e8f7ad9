// A kind applied to an enemy record, its traits under sealing and freezing, and level changes.
#include <gtest/gtest.h>

#include <climits>

#include "EnemyKindsTestWorld.h"
#include "common/FloorData.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyKindTables.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

namespace {

DWORD Bit(int condition)
{
    return 1u << condition;
}

class KindsAndLevelsTest : public ::testing::Test {
protected:
    CEnemy& Enemies() { return *g_pEnemy; }

    EnemyKindsTestWorld world;
};

// Kind 5 starts with 10 + 5 = 15 hit points. Changing the floor's definition to 99 leaves the
// manager at 15 until LoadParams copies it again.
TEST_F(KindsAndLevelsTest, TheManagerKeepsItsOwnCopyOfTheParameters)
{
    EXPECT_EQ(Enemies().kindParams[5].hitPoints, 15);
    g_pFloorData->enemyParams[5].hitPoints = 99;
    EXPECT_EQ(Enemies().kindParams[5].hitPoints, 15);
    EXPECT_TRUE(Enemies().LoadParams());
    EXPECT_EQ(Enemies().kindParams[5].hitPoints, 99);
}

TEST_F(KindsAndLevelsTest, SettingAKindResetsWhatBelongsToTheOldOne)
{
    world.Param(40).attack = 7;
    world.Param(40).defence = 3;
    // Starts as kind 8, whose trail age limit is INT_MAX, and then dirties the fields a change of
    // kind must clear. Without that, the zeros expected below would prove nothing.
    EnemyData& enemy = world.MakeEnemy(8, 5, 5);
    enemy.hp = 1;
    enemy.speedPoints = 4;
    enemy.chosenAction = EnemyChoiceSpecial;
    enemy.escaping = enemy.escapeTargetSet = enemy.catFlightTargetSet = 1;
    enemy.followBudget = 5;
    enemy.experience = 123;
    Enemies().SetKind(&enemy, 40);
    EXPECT_EQ(enemy.kind, 40);
    EXPECT_EQ(enemy.hp, 50);
    EXPECT_EQ(enemy.maxHp, 50);
    EXPECT_EQ(enemy.attack, 7);
    EXPECT_EQ(enemy.defence, 3);
    EXPECT_EQ(enemy.speedPoints, 0);
    EXPECT_EQ(enemy.chosenAction, EnemyChoiceMove);
    EXPECT_EQ(enemy.traits, static_cast<DWORD>(EnemyTraitTable[40]));
    EXPECT_EQ(enemy.crossesWater, 1);
    EXPECT_EQ(enemy.crossesWalls, 0);
    EXPECT_EQ(enemy.escaping + enemy.escapeTargetSet + enemy.catFlightTargetSet, 0);
    EXPECT_EQ(enemy.followBudget, 0);
    EXPECT_EQ(enemy.trailAgeLimit, 0) << "the shopkeeper's trail age goes with its kind";
    EXPECT_EQ(enemy.experience, 123) << "the experience copied at creation stays";
}

// A definition of 0 turns into INT_MAX in the record. Other counts are copied per enemy, so using
// up the first one's single use leaves the second at 1.
TEST_F(KindsAndLevelsTest, UsesOfZeroAreUnlimitedAndEachEnemyCountsItsOwn)
{
    world.Param(20).specialUses = 0;
    world.Param(21).specialUses = 1;
    EXPECT_EQ(world.MakeEnemy(20, 5, 5).specialUses, INT_MAX);
    EnemyData& first = world.MakeEnemy(21, 6, 5);
    EnemyData& second = world.MakeEnemy(21, 7, 5);
    first.specialUses = 0;
    EXPECT_EQ(second.specialUses, 1);
}

TEST_F(KindsAndLevelsTest, AFewKindsCarryValuesOfTheirOwn)
{
    struct Case {
        int kind;
        int trailAgeLimit;
        int randomSpecialChance;
        int evasion;
        BYTE eats;
        BYTE rouses;
        BYTE crossesWalls;
    };
    // Nearby kinds show where the values change: 165 has a chance of 40 and crosses walls, 166 has
    // neither, and 169 has both again. Kind 0 closes the list with every value at zero.
    const Case cases[] = {
        {8, INT_MAX, 0, 0, 0, 0, 0},  {82, 30, 0, 0, 0, 0, 0},  {84, 100, 0, 0, 0, 0, 0},
        {85, INT_MAX, 0, 0, 0, 0, 0}, {58, 0, 0, 0, 1, 0, 0},   {61, 0, 0, 0, 1, 0, 0},
        {162, 0, 55, 0, 0, 0, 1},     {165, 0, 40, 0, 0, 0, 1}, {166, 0, 0, 0, 0, 0, 0},
        {169, 0, 40, 0, 0, 0, 1},     {170, 0, 0, 15, 0, 0, 0}, {173, 0, 0, 45, 0, 0, 0},
        {134, 0, 0, 0, 0, 1, 0},      {0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const EnemyData& enemy = world.MakeEnemy(c.kind, 2, 2);
        EXPECT_EQ(enemy.trailAgeLimit, c.trailAgeLimit);
        EXPECT_EQ(enemy.randomSpecialChance, c.randomSpecialChance);
        EXPECT_EQ(enemy.evasion, c.evasion);
        EXPECT_EQ(enemy.eatsThrownItems, c.eats);
        EXPECT_EQ(enemy.rousesAllies, c.rouses);
        EXPECT_EQ(enemy.crossesWalls, c.crossesWalls);
        // Frees the cell for the next row's enemy; the record itself stays on the active list.
        g_pEnemy->grid[2][2] = nullptr;
    }
}

TEST_F(KindsAndLevelsTest, SealingLeavesImmunityPeaceTheFamiliesAndFloatingAndFreezingStopsPassing)
{
    struct Case {
        int kind;
        DWORD conditions;
        int bit;
        bool held;
    };
    // Kind 138 shows the split under sealing: it stays a bird and floats, but loses the crossing
    // of water it has with no conditions. Under freezing, 157 loses both passing traits yet
    // remains a ghost, and 154 stops reflecting bolts.
    const Case cases[] = {
        {138, Bit(ConditionSealed), TraitBird, true},
        {138, Bit(ConditionSealed), TraitFloats, true},
        {138, Bit(ConditionSealed), TraitCrossesWater, false},
        {138, 0, TraitCrossesWater, true},
        {8, Bit(ConditionSealed), TraitImmune, true},
        {8, Bit(ConditionSealed), TraitPeaceful, true},
        {8, Bit(ConditionSealed), TraitIgnoresThrown, false},
        {157, Bit(ConditionFrozen), TraitThrownPasses, false},
        {157, Bit(ConditionFrozen), TraitTracesPass, false},
        {157, Bit(ConditionFrozen), TraitGhost, true},
        {154, Bit(ConditionFrozen), TraitReflectsBolts, false},
        {154, 0, TraitReflectsBolts, true},
        {9, Bit(ConditionFrozen), TraitHuntsMice, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " bit " << c.bit);
        EnemyData& enemy = world.MakeEnemy(c.kind, 2, 2);
        enemy.conditions = c.conditions;
        EXPECT_EQ(Enemies().HasTrait(&enemy, c.bit), c.held);
        // Asked by kind alone, the answer must match the table, so the conditions set above make
        // no difference.
        EXPECT_EQ(Enemies().KindHasTrait(c.kind, c.bit), (EnemyTraitTable[c.kind] >> c.bit & 1) != 0);
    }
}

TEST_F(KindsAndLevelsTest, LevelStepsFollowTheFamilies)
{
    struct Case {
        int kind;
        bool up;
        bool down;
    };
    // Most rows sit at the ends of families, where one direction is closed; 24 is a middle kind
    // open both ways, and 8 and 13 are closed both ways.
    const Case cases[] = {
        {0, true, false},   {3, false, true},  {4, true, false},   {7, false, true},  {8, false, false},
        {9, true, false},   {12, false, true}, {13, false, false}, {14, true, false}, {17, false, true},
        {21, false, true},  {22, true, false}, {24, true, true},   {174, true, false}, {177, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EnemyData& raised = world.MakeEnemy(c.kind, 2, 2);
        // A low value makes the refill visible: kind 0 raised to 1 ends with 10 + 0 + 1 = 11,
        // while kind 3 cannot rise and keeps 1.
        raised.hp = 1;
        EXPECT_EQ(Enemies().LevelUp(&raised, false), c.up);
        EXPECT_EQ(raised.kind, c.up ? c.kind + 1 : c.kind);
        EXPECT_EQ(raised.hp, c.up ? 10 + c.kind + 1 : 1) << "hit points refill to the new kind's";
        EnemyData& lowered = world.MakeEnemy(c.kind, 3, 2);
        EXPECT_EQ(Enemies().LevelDown(&lowered), c.down);
        EXPECT_EQ(lowered.kind, c.down ? c.kind - 1 : c.kind);
        EXPECT_EQ(Enemies().scratchEnemy.kind, 0) << "the old record is not kept after the message";
        EXPECT_EQ(Enemies().scratchEnemy.hp, 0);
    }
}

// The second argument marks a level gained by a kill. With the dungeon's flag set, that call is
// refused and the kind stays 38, while the same step for another cause goes to 39.
TEST_F(KindsAndLevelsTest, TheDungeonCanForbidLevelUpsFromKillsOnly)
{
    world.Floor().Basic().noLevelUpFromEnemyKills = 1;
    EnemyData& enemy = world.MakeEnemy(38, 2, 2);
    EXPECT_FALSE(Enemies().LevelUp(&enemy, true));
    EXPECT_EQ(enemy.kind, 38);
    EXPECT_TRUE(Enemies().LevelUp(&enemy, false));
    EXPECT_EQ(enemy.kind, 39);
    world.Floor().Basic().noLevelUpFromEnemyKills = 0;
    EXPECT_TRUE(Enemies().LevelUp(&enemy, true));
}

// One of the two speed conditions is removed per change, slowness before haste. An enemy with both
// therefore stays fast, and sleep or blindness is left alone.
TEST_F(KindsAndLevelsTest, AChangeOfLevelEndsSlownessOrElseHaste)
{
    struct Case {
        const char* name;
        DWORD before;
        DWORD after;
    };
    const Case cases[] = {
        {"slowed", Bit(ConditionSlowed) | Bit(ConditionAsleep), Bit(ConditionAsleep)},
        {"fast", Bit(ConditionFast) | Bit(ConditionBlind), Bit(ConditionBlind)},
        {"slowed and fast loses only the slowness", Bit(ConditionSlowed) | Bit(ConditionFast), Bit(ConditionFast)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyData& enemy = world.MakeEnemy(38, 2, 2);
        enemy.conditions = c.before;
        Enemies().ChangeLevel(&enemy, +1);
        EXPECT_EQ(enemy.conditions, c.after);
    }
}

// A step up from 177 or down from 0 would leave the range of kinds. ChangeLevel is called directly
// here, without the refusal that LevelUp and LevelDown give for these kinds.
TEST_F(KindsAndLevelsTest, ALevelStepOutsideTheKindsDoesNothing)
{
    EnemyData& last = world.MakeEnemy(177, 2, 2);
    Enemies().ChangeLevel(&last, +1);
    EXPECT_EQ(last.kind, 177);
    EnemyData& first = world.MakeEnemy(0, 3, 2);
    Enemies().ChangeLevel(&first, -1);
    EXPECT_EQ(first.kind, 0);
}

// The recorded kind moves from 14 to 15 with the enemy while hitByEnemy is set. The second rise
// comes with the flag down, so the record stays at 15.
TEST_F(KindsAndLevelsTest, TheHeroinesAttackerRecordFollowsTheNewKind)
{
    CCharacter& heroine = *g_pCharacter;
    heroine.hitByEnemy = true;
    heroine.lastAttackerKind = 14;
    EnemyData& enemy = world.MakeEnemy(14, 2, 2);
    Enemies().LevelUp(&enemy, false);
    EXPECT_EQ(heroine.lastAttackerKind, 15);
    heroine.hitByEnemy = false;
    Enemies().LevelUp(&enemy, false);
    EXPECT_EQ(heroine.lastAttackerKind, 15);
}

// Kind 66 leads to family 16 and so to motion 1. The condition is put on the heroine, not on the
// enemy, and the shown kind, its family and its motion all fall to 0 together.
TEST_F(KindsAndLevelsTest, AHeroineWhoCannotTellEnemiesApartSeesKindZero)
{
    EnemyData& enemy = world.MakeEnemy(66, 2, 2);
    EXPECT_EQ(Enemies().GetShownKind(&enemy), 66);
    EXPECT_EQ(Enemies().GetShownFamily(&enemy), 16);
    EXPECT_EQ(Enemies().GetMotionFamily(&enemy), 1);
    g_pCharacter->conditions = Bit(ConditionUnrecognisable);
    EXPECT_EQ(Enemies().GetShownKind(&enemy), 0);
    EXPECT_EQ(Enemies().GetShownFamily(&enemy), 0);
    EXPECT_EQ(Enemies().GetMotionFamily(&enemy), 0);
}

TEST_F(KindsAndLevelsTest, TwoFamiliesBobAsTheyWalk)
{
    struct Case {
        int kind;
        int frame;
        float offset;
    };
    // Kinds 66 and 69 get +2 at the outer frames, while the family from 166 gets -2 at frame 0 and
    // +2 at frame 2; both rest at frame 1. Kind 65, just below the first group, does not move.
    const Case cases[] = {{66, 0, 2}, {66, 1, 0}, {69, 2, 2}, {166, 0, -2}, {169, 1, 0}, {167, 2, 2}, {65, 0, 0}};
    for (const Case& c : cases) {
        EnemyData& enemy = world.MakeEnemy(c.kind, 2, 2);
        // AddBobOffset adds to the value it is given, so each row starts again from 100.
        float y = 100.0f;
        Enemies().AddBobOffset(&enemy, c.frame, &y);
        EXPECT_EQ(y, 100.0f + c.offset) << c.kind << " frame " << c.frame;
    }
    EXPECT_EQ(Enemies().BlowPoseFrame(5), 6);
    EXPECT_EQ(Enemies().BlowPoseFrame(6), 7);
}

TEST_F(KindsAndLevelsTest, TheWakeChanceTakesTheLargestThatApplies)
{
    EnemyParam& param = world.Param(30);
    param.wakeOnPlacement = 10;
    param.wakeOnRoomEntry = 30;
    param.wakeWhenAdjacent = 60;
    world.MakeRoom(0, 20, 15, 35, 22);
    world.MakeRoom(1, 40, 2, 50, 8);
    world.PutHeroine(28, 18);
    struct Case {
        const char* name;
        int x, y;
        int chance;
    };
    // The heroine at (28, 18) is in room 0. Cell (22, 16) shares that room, so the larger of 10
    // and 30 counts; (29, 19) touches her diagonally, which brings in 60. Cell (5, 30) keeps id
    // 255, unlike her 0, and gets 10.
    const Case cases[] = {
        {"another room", 45, 5, 10},
        {"her room", 22, 16, 30},
        {"next to her", 29, 19, 60},
        {"a corridor while she is in a room", 5, 30, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Enemies().GetWakeChance(30, c.x, c.y), c.chance) << c.name;
    }
    // Now both cells carry id 255, so they match like two cells of one room, far apart as they
    // are, and give 30.
    world.PutHeroine(5, 5);
    EXPECT_EQ(Enemies().GetWakeChance(30, 5, 30), 30) << "two corridor cells count as one room";
}

TEST_F(KindsAndLevelsTest, KindGroupsAndTheThievesKinds)
{
    // The special action decides the theft kind: 23 gives 1, 24 gives 2 and another action, here
    // 5, gives 0.
    world.Param(40).specialAction = 23;
    world.Param(41).specialAction = 24;
    world.Param(42).specialAction = 5;
    EXPECT_EQ(Enemies().GetTheftKind(&world.MakeEnemy(40, 2, 2)), 1);
    EXPECT_EQ(Enemies().GetTheftKind(&world.MakeEnemy(41, 3, 2)), 2);
    EXPECT_EQ(Enemies().GetTheftKind(&world.MakeEnemy(42, 4, 2)), 0);
    EnemyData& eater = world.MakeEnemy(58, 5, 2);
    EXPECT_TRUE(Enemies().EatsThrownItems(&eater));
    // Each condition is assigned alone, so sealing and freezing are both shown to stop the eating
    // by themselves.
    eater.conditions = Bit(ConditionSealed);
    EXPECT_FALSE(Enemies().EatsThrownItems(&eater));
    eater.conditions = Bit(ConditionFrozen);
    EXPECT_FALSE(Enemies().EatsThrownItems(&eater));
    EXPECT_FALSE(Enemies().EatsThrownItems(&world.MakeEnemy(57, 6, 2)));
    EXPECT_TRUE(Enemies().IsEarlyActorKind(&world.MakeEnemy(31, 7, 2)));
    EXPECT_TRUE(Enemies().IsEarlyActorKind(&world.MakeEnemy(10, 8, 2)));
    EXPECT_FALSE(Enemies().IsEarlyActorKind(&world.MakeEnemy(13, 9, 2)));
    EXPECT_TRUE(Enemies().ActsOnReveal(32));
    EXPECT_FALSE(Enemies().ActsOnReveal(31));
}

}  // namespace
