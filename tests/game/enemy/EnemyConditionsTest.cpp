// Giving, changing and ticking conditions: exclusions, immunities, timings and side effects.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "support/EnemyTestWorld.h"
#include "frame/Globals.h"

namespace {

// Puts conditions on enemies through the enemy manager and compares the resulting masks, counters
// and side effects with fixed expectations. Fresh empties the pool, makes one enemy and gives it
// the starting conditions with SetCondition, so their effects are in force before a test acts.
// From there a test goes through GiveCondition, which can refuse, through SetCondition or
// SetConditionMask, which write more directly, or through TickConditions, which runs the counters
// down. Masks are mostly compared whole, so a bit that wrongly stays or goes fails the test.
constexpr DWORD Bit(int bit)
{
    // The shift is unsigned, so bit 31 is still well defined; a negative number or one of 32 and
    // above is not.
    return 1u << bit;
}

// GoogleTest builds a new fixture object for each test, so nothing held in it passes from one test
// to the next.
class EnemyConditionsTest : public ::testing::Test {
protected:
    // Resets the pool on each call, so a pointer from an earlier call must not be used afterwards,
    // and a test that needs two enemies has to call Make itself. Conditions are given in rising
    // bit order: two that exclude each other, such as slowed and fast, would not both arrive.
    EnemyData* Fresh(DWORD conditions = 0, DWORD traits = 0)
    {
        g_pEnemy->Reset();
        EnemyData* enemy = EnemyTestWorld::Make(0, 5, 5);
        enemy->traits = traits;
        for (int bit = 0; bit < ConditionCount; ++bit) {
            if ((conditions & Bit(bit)) != 0) {
                // Going through SetCondition rather than writing the mask gives each bit a counter
                // too. The tests that tick start without conditions, so the 10 turns never run
                // out.
                g_pEnemy->SetCondition(enemy, bit, 10);
            }
        }
        return enemy;
    }

    EnemyTestWorld world;
};

}  // namespace

// The mask after one condition is given to an enemy that bears others.
TEST_F(EnemyConditionsTest, ExclusionsBetweenConditions)
{
    struct Case {
        const char* name;
        DWORD before;
        DWORD traits;
        int given;
        DWORD after;
    };
    // In the first row fast meets slowed and neither is left; the second row is the reverse, with
    // sleep as an unrelated bit that has to survive. Sealing strips five boons but leaves
    // confusion, so it is not a general cure.
    const Case cases[] = {
        {"fast cancels slowed and itself", Bit(ConditionSlowed), 0, ConditionFast, 0},
        {"slowed cancels fast", Bit(ConditionFast) | Bit(ConditionAsleep), 0, ConditionSlowed, Bit(ConditionAsleep)},
        {"sealing takes the boons", Bit(ConditionAttackUp) | Bit(ConditionDefenceUp) | Bit(ConditionInvulnerable) |
                                        Bit(ConditionInvisible) | Bit(ConditionFast) | Bit(ConditionConfused),
         0, ConditionSealed, Bit(ConditionSealed) | Bit(ConditionConfused)},
        {"fright ends blindness", Bit(ConditionBlind), 0, ConditionUnrecognisable, Bit(ConditionUnrecognisable)},
        {"blindness ends fright", Bit(ConditionUnrecognisable), 0, ConditionBlind, Bit(ConditionBlind)},
        {"an immune kind keeps its boons", 0, Bit(TraitImmune), ConditionInvisible, Bit(ConditionInvisible)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyData* enemy = Fresh(c.before, c.traits);
        // True is expected even where fast merely cancels slowed and sets no bit: the result says
        // the condition was accepted, not that the enemy now bears it.
        EXPECT_TRUE(g_pEnemy->GiveCondition(enemy, c.given, 5, false, false));
        EXPECT_EQ(enemy->conditions, c.after);
    }
}

// Refusals play the no-effect sound (26) and change nothing; a given condition plays its own.
TEST_F(EnemyConditionsTest, RefusedConditionsAndTheirSounds)
{
    struct Case {
        const char* name;
        DWORD conditions;
        DWORD traits;
        BYTE trueSight;
        int given;
        bool taken;
        int sound;
    };
    const Case cases[] = {
        {"an immune kind refuses decline", 0, Bit(TraitImmune), 0, ConditionDecline, false, 26},
        {"an immune kind refuses freezing", 0, Bit(TraitImmune), 0, ConditionFrozen, false, 26},
        {"an immune kind takes attack up", 0, Bit(TraitImmune), 0, ConditionAttackUp, true, 28},
        {"true sight refuses blindness", 0, 0, 1, ConditionBlind, false, 26},
        {"a frozen enemy refuses anything", Bit(ConditionFrozen), 0, 0, ConditionFast, false, 26},
        {"confusion", 0, 0, 0, ConditionConfused, true, 45},
        {"sleep", 0, 0, 0, ConditionAsleep, true, 49},
        {"fragile", 0, 0, 0, ConditionFragile, true, 29},
        {"invisible", 0, 0, 0, ConditionInvisible, true, 60},
        {"fast", 0, 0, 0, ConditionFast, true, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyData* enemy = Fresh(c.conditions, c.traits);
        // Has to follow Fresh, which hands out a newly made record.
        enemy->trueSight = c.trueSight;
        // Recording begins after the setup, so the list holds what GiveCondition itself plays.
        world.BeginSounds();
        EXPECT_EQ(g_pEnemy->GiveCondition(enemy, c.given, 5, false, true), c.taken);
        // A plain OR is enough because the rows that are taken start with an empty mask, so no
        // exclusion can remove a bit. In the frozen row the frozen bit alone must remain.
        EXPECT_EQ(enemy->conditions, c.conditions | (c.taken ? Bit(c.given) : 0));
        // Comparing the whole list also catches a second sound or silence.
        EXPECT_EQ(world.PlayedSounds(), std::vector<int>{c.sound});
    }
}

TEST_F(EnemyConditionsTest, ConditionSounds)
{
    // Indexed by condition number, with 19 entries. Should ConditionCount grow, the new places
    // would be filled with 0 and the loop would fail until the table is extended.
    const int expected[ConditionCount] = {28, 28, 28, 29, 29, 45, 46, 50, 47, 48, 49, 29, 29, 51, 29, 52, 30, 60, 28};
    for (int condition = 0; condition < ConditionCount; ++condition) {
        EXPECT_EQ(g_pEnemy->ConditionSound(condition), expected[condition]) << condition;
    }
    // The first number past the table falls back to the common sound.
    EXPECT_EQ(g_pEnemy->ConditionSound(19), 28);
}

// The counter of a condition given again keeps the longer time; each tick takes the count off and
// a counter at 0 or below ends the condition; INT_MAX never runs out.
TEST_F(EnemyConditionsTest, TimingsOfConditions)
{
    EnemyData* enemy = Fresh();
    g_pEnemy->SetCondition(enemy, ConditionConfused, 3);
    // The longer time wins and the times are not added up: 3 then 2 stays 3, and 4 afterwards
    // makes 4, not 7.
    g_pEnemy->SetCondition(enemy, ConditionConfused, 2);
    EXPECT_EQ(enemy->conditionTurns[ConditionConfused], 3);
    g_pEnemy->SetCondition(enemy, ConditionConfused, 4);
    EXPECT_EQ(enemy->conditionTurns[ConditionConfused], 4);
    g_pEnemy->SetCondition(enemy, ConditionInvisible, INT_MAX);
    g_pEnemy->SetCondition(enemy, ConditionMiss, 2);

    // Confusion goes from 4 to 3 and miss from 2 to 1, so both are still borne. The second tick
    // brings miss to exactly 0 and ends it.
    g_pEnemy->TickConditions(enemy, 1);
    EXPECT_EQ(enemy->conditions, Bit(ConditionConfused) | Bit(ConditionInvisible) | Bit(ConditionMiss));
    EXPECT_EQ(enemy->conditionTurns[ConditionConfused], 3);
    g_pEnemy->TickConditions(enemy, 1);
    EXPECT_EQ(enemy->conditions, Bit(ConditionConfused) | Bit(ConditionInvisible));
    // Confusion stands at 2 here, so a tick of 5 passes zero to -3; the end must not depend on
    // hitting 0 exactly.
    g_pEnemy->TickConditions(enemy, 5);
    EXPECT_EQ(enemy->conditions, Bit(ConditionInvisible));
    EXPECT_EQ(enemy->conditionTurns[ConditionInvisible], INT_MAX);
}

// Decline halves the hit points (rounded down in the loss) once per tick counted.
TEST_F(EnemyConditionsTest, DeclineHalvesTheHitPointsEachTick)
{
    EnemyData* enemy = Fresh();
    enemy->hp = 9;
    // 100 turns outlast the 8 counted in this test, so decline is still active when
    // invulnerability is tried.
    g_pEnemy->SetCondition(enemy, ConditionDecline, 100);
    std::vector<int> hp;
    for (int i = 0; i < 5; ++i) {
        g_pEnemy->TickConditions(enemy, 1);
        hp.push_back(enemy->hp);
    }
    // The losses are 4, 2, 1, 1 and 0: at 1 hit point half rounds down to nothing, so decline
    // alone never kills.
    EXPECT_EQ(hp, (std::vector<int>{5, 3, 2, 1, 1}));

    enemy->hp = 16;
    // One call with a count of 2 halves twice, 16 to 8 to 4.
    g_pEnemy->TickConditions(enemy, 2);
    EXPECT_EQ(enemy->hp, 4);

    g_pEnemy->SetCondition(enemy, ConditionInvulnerable, 100);
    g_pEnemy->TickConditions(enemy, 1);
    EXPECT_EQ(enemy->hp, 4) << "an invulnerable enemy is spared";
}

// The speed class follows slowed and fast; a change of speed throws away the points gathered.
TEST_F(EnemyConditionsTest, SpeedClassAndShownConditions)
{
    EnemyData* enemy = Fresh();
    // Points and a chosen attack are set beforehand so that their loss on the change of speed can
    // be seen.
    enemy->speedPoints = 3;
    enemy->chosenAction = EnemyChoiceAttack;
    g_pEnemy->SetCondition(enemy, ConditionSlowed, 5);
    EXPECT_EQ(enemy->speedClass, speed_class::Slowed);
    EXPECT_EQ(enemy->speedPoints, 0);
    EXPECT_EQ(enemy->chosenAction, EnemyChoiceMove);
    // The first fast only lifts slowed and brings the enemy back to normal; it takes a second one
    // to make it fast.
    g_pEnemy->SetCondition(enemy, ConditionFast, 5);
    EXPECT_EQ(enemy->speedClass, speed_class::Normal);
    g_pEnemy->SetCondition(enemy, ConditionFast, 5);
    EXPECT_EQ(enemy->speedClass, speed_class::Fast);

    g_pEnemy->SetCondition(enemy, ConditionInvisible, 5);
    g_pEnemy->SetCondition(enemy, ConditionFrozen, 5);
    // SetCondition adds attack up to a frozen enemy, where GiveCondition would refuse it.
    g_pEnemy->SetCondition(enemy, ConditionAttackUp, 5);
    // Fast and invisible were given as well, yet neither is among the shown conditions nor in
    // their count.
    EXPECT_EQ(enemy->shownConditions, Bit(ConditionFrozen) | Bit(ConditionAttackUp));
    EXPECT_EQ(enemy->shownConditionCount, 2);
}

TEST_F(EnemyConditionsTest, ChosenBlowsEndWithTheConditionsBehindThem)
{
    EnemyData* enemy = Fresh(Bit(ConditionConfused) | Bit(ConditionRampage));
    enemy->chosenAction = EnemyChoiceFixedStrike;
    enemy->rampageBudget = 4;
    // The mask passed in is the complete new set, so leaving confusion out ends it. The fixed
    // strike depends on confusion and is dropped, while the budget belongs to rampage and stays.
    g_pEnemy->SetConditionMask(enemy, Bit(ConditionRampage), 0, false);
    EXPECT_EQ(enemy->chosenAction, EnemyChoiceNothing);
    EXPECT_EQ(enemy->rampageBudget, 4) << "still rampaging unsealed";

    enemy->chosenAction = EnemyChoiceRampageBlow;
    g_pEnemy->SetConditionMask(enemy, 0, 0, false);
    EXPECT_EQ(enemy->chosenAction, EnemyChoiceNothing);
    EXPECT_EQ(enemy->rampageBudget, 0);
}

// Conditions that take an enemy off its way drop its walk targets.
TEST_F(EnemyConditionsTest, ConfusionDropsTheWalkTargets)
{
    EnemyData* enemy = Fresh();
    enemy->chaseBudget = enemy->scapegoatBudget = enemy->roomExitBudget = enemy->trailBudget = 5;
    enemy->corridorSteps = 2;
    enemy->lastTrailStamp = 40;
    g_pEnemy->GiveCondition(enemy, ConditionConfused, 5, false, false);
    // One sum covers four budgets: each began at 5, so one left untouched would show.
    EXPECT_EQ(enemy->chaseBudget + enemy->scapegoatBudget + enemy->roomExitBudget + enemy->trailBudget, 0);
    EXPECT_EQ(enemy->corridorSteps, 0);
    EXPECT_EQ(enemy->lastTrailStamp, 0);
}

TEST_F(EnemyConditionsTest, FreezingRemembersSleepAndCuringKeepsTheBoons)
{
    EnemyData* enemy = Fresh(Bit(ConditionAsleep));
    g_pEnemy->SetCondition(enemy, ConditionFrozen, 5);
    EXPECT_EQ(enemy->frozenWhileAsleep, 1);

    // This enemy is awake when frozen, so the flag must be 0; the call also replaces the sleeping
    // enemy above.
    enemy = Fresh(Bit(ConditionAttackUp) | Bit(ConditionConfused) | Bit(ConditionFeetBound) |
                  Bit(ConditionInvisible));
    g_pEnemy->SetCondition(enemy, ConditionFrozen, 5);
    EXPECT_EQ(enemy->frozenWhileAsleep, 0);
    g_pEnemy->CureConditions(enemy);
    // Curing removes the freezing itself along with confusion and bound feet.
    EXPECT_EQ(enemy->conditions, Bit(ConditionAttackUp) | Bit(ConditionInvisible));
}

// The first enemy given condition 15 becomes the scapegoat; when it loses the condition the role
// passes to the next enemy from the head that bears it.
TEST_F(EnemyConditionsTest, TheScapegoatFollowsConditionFifteen)
{
    EnemyData* first = EnemyTestWorld::Make(0, 5, 5);
    EnemyData* second = EnemyTestWorld::Make(0, 6, 5);
    g_pEnemy->SetCondition(first, ConditionScapegoat, 3);
    g_pEnemy->SetCondition(second, ConditionScapegoat, 5);
    EXPECT_EQ(g_pEnemy->scapegoat, first);
    // Ticking is per enemy: the first one's 3 turns run out while the second keeps its full 5, so
    // there is a bearer to take over.
    g_pEnemy->TickConditions(first, 3);
    EXPECT_EQ(g_pEnemy->scapegoat, second);
    g_pEnemy->TickConditions(second, 5);
    EXPECT_EQ(g_pEnemy->scapegoat, nullptr);
}

TEST_F(EnemyConditionsTest, TrueSightCuresBlindness)
{
    EnemyData* enemy = Fresh(Bit(ConditionBlind));
    // Sets the flag and also lifts blindness already borne; later attempts to blind the enemy are
    // refused.
    g_pEnemy->GiveTrueSight(enemy);
    EXPECT_EQ(enemy->trueSight, 1);
    EXPECT_EQ(enemy->conditions, 0u);
}
