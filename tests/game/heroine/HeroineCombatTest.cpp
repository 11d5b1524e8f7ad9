/*
 * Checks the heroine's combat arithmetic: damage, power, defence, hit rolls, conditions and
 * levels. Random results are not fixed by a seed; a test copies the game's generator, draws from
 * the copy, and works out what the real call must return for the same draw. That holds only if
 * nothing else draws between the peek and the call. Seals, bracelets and conditions are written
 * directly into her fields, so the formulas are tested without equipment items.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Condition.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/ItemData.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

// One world in the small room serves each test. Unlike a test about eating, these leave her
// starting inventory and HP cap as the map start made them, unless they set them.
class HeroineCombatTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(W::kSmallRoom);
    }

    CCharacter& Heroine() { return *g_pCharacter; }

    // The next 16-bit draw of the game generator, without using it up.
    static int PeekDraw()
    {
        // The copy carries the generator's state, so its first draw equals the one the next roll
        // will get, and the game's own sequence does not move.
        CRandom copy = *g_pRandom;
        return copy.Next16();
    }

    HeroineTestWorld world;
};

TEST_F(HeroineCombatTest, DamageWithoutRandomnessUsesTheDefenceTablesRoundsHalvesUpAndIsAtLeastOne)
{
    struct Case {
        int power, defence;
        bool linear;
        int expected;
    };
    // Linear defence takes off its value in percent: 5 at 50 is 2.5 and becomes 3. The curved kind
    // reads a table row, where 50 leaves 37 of 100; defence 300 gives the same 120 as 127 because
    // both end on the last row.
    const Case cases[] = {
        {10, 0, true, 10},     {10, 50, true, 5},      {5, 50, true, 3},  // 2.5 rounds away from zero
        {10, 100, true, 1},    {10, 250, true, 1},                        // the minimum; defence clamped
        {100, 0, false, 100},  {100, 50, false, 37},   {100, 1, false, 98},
        {1000, 127, false, 120}, {1000, 300, false, 120},  // the last curved row
        {1, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.power << " vs " << c.defence << (c.linear ? " linear" : " curved"));
        EXPECT_EQ(CCharacter::RollDamage(c.power, c.defence, c.linear, false), c.expected);
    }
}

TEST_F(HeroineCombatTest, RandomDamageScalesByTheDrawAndSmallValuesBecomeOneOrTwo)
{
    int twos = 0;
    for (int i = 0; i < 400; ++i) {
        // Must stand directly before the roll it predicts, as each roll uses up a draw.
        const int r = PeekDraw();
        const int small = CCharacter::RollDamage(10, 100, true, true);  // 0 before randomizing
        // The top two bits are zero for draws below 16384, a quarter of the 65536 possible ones.
        EXPECT_EQ(small, (r >> 14) == 0 ? 2 : 1);
        twos += small == 2;
        const int r2 = PeekDraw();
        const int big = CCharacter::RollDamage(80, 0, true, true);
        // The draw gives a factor from 0.875 to just under 1.125, so 80 becomes 70 to 90 after
        // rounding.
        EXPECT_EQ(big, static_cast<int>(std::round(80 * (0.875 + (r2 >> 4) / 16384.0))));
        EXPECT_GE(big, 70);
        EXPECT_LE(big, 90);
    }
    // 100 are expected of 400. The bounds lie more than four standard deviations away, so chance
    // alone hardly ever breaks them.
    EXPECT_GT(twos, 60);   // about one in four
    EXPECT_LT(twos, 140);
}

TEST_F(HeroineCombatTest, PowerGrowsWithLevelAndStrengthAndLevelsFromReplaysAreBounded)
{
    Heroine().strength = 8;
    // Weapon 10 and strength 8 make the 18 over 18; the level gives the base, 2 at level 1 and 15
    // at level 10.
    EXPECT_EQ(Heroine().CalcPower(10, false, false, 1), 4);     // 2 x (18 / 18 + 1)
    EXPECT_EQ(Heroine().CalcPower(10, false, false, 10), 30);   // 15 x 2
    EXPECT_EQ(Heroine().CalcPower(0, false, false, 99), 101);   // 70 x 1.444
    Heroine().braceletAbility = 12;
    Heroine().shieldSeals = Heroine().shieldSeals2 = 1u << 15;
    // The sum is 18 again, so the factor is 2 and the result 2 x 2 = 4.
    EXPECT_EQ(Heroine().CalcPower(3, true, true, 1), 4);        // 8 + 3 + 3 (bracelet) + 4 (doubled seal)
    // With both flags off, bracelet and seal are left out: 2 x (11 / 18 + 1) = 3.2, so 3.
    EXPECT_EQ(Heroine().CalcPower(3, false, false, 1), 3);
    EXPECT_EQ(Heroine().CalcPower(0, false, false, 500), 101);  // bounded to the last row
    // A negative level is bounded too and gives even less than level 1, whose base would make 2.9.
    EXPECT_EQ(Heroine().CalcPower(0, false, false, -7), 1);

    // Values no game could reach, as a damaged record might hold them. Bounding has to bring level
    // and cap within the table before they are used to look anything up.
    Heroine().levelCap = 1000;
    Heroine().level = 5000;
    Heroine().exp = 20000000;
    Heroine().maxHp = 5000;
    Heroine().belly = -3;
    Heroine().BoundRestoredValues();
    EXPECT_EQ(Heroine().level, 99);
    EXPECT_EQ(Heroine().levelCap, 99);
    EXPECT_EQ(Heroine().exp, 9999999);
    EXPECT_EQ(Heroine().expToNext, 0);
    EXPECT_LE(Heroine().maxHp, Heroine().hpCap);
    EXPECT_EQ(Heroine().belly, 0);
    EXPECT_FALSE(Heroine().CanLevelUp());
}

// Every factor of her blow in its order: attack up and rampage (x 3/2 each, integer), the full-HP seal
// (double, truncated), the critical hit (x 2), then the attack weakening (float, truncated).
TEST_F(HeroineCombatTest, BlowDamageAppliesEveryFactorInOrder)
{
    // The expected value is a function of the randomized base and the critical draw, so each case
    // spells out its own order of factors and truncations.
    struct Case {
        const char* name;
        DWORD conditions;
        DWORD seals, doubledSeals;
        bool fullHp;
        int weakening;
        double (*expected)(int base, int criticalDraw);
    };
    constexpr DWORD kFullHp = 1u << 15;
    constexpr DWORD kCritical = 1u << 13;
    // Order and truncation show in the numbers: a base of 33 with both conditions gives 49, then
    // 73, where 33 x 2.25 would give 74. In the last case a base of 30 becomes 36, doubles to 72
    // on a critical hit, and 72 x 0.975 = 70.2 leaves 70.
    const Case cases[] = {
        {"plain", 0, 0, 0, false, 0, [](int d, int) { return double(d); }},
        {"attack up", 1u << ConditionAttackUp, 0, 0, false, 0, [](int d, int) { return double(d * 3 / 2); }},
        {"attack up and rampage", 1u << ConditionAttackUp | 1u << ConditionRampage, 0, 0, false, 0,
         [](int d, int) { return double(d * 3 / 2 * 3 / 2); }},
        {"full-HP seal at full HP", 0, kFullHp, 0, true, 0, [](int d, int) { return double(int(d * 1.1)); }},
        {"doubled full-HP seal at full HP", 0, kFullHp, kFullHp, true, 0,
         [](int d, int) { return double(int(d * 1.2)); }},
        {"full-HP seal below full HP", 0, kFullHp, 0, false, 0, [](int d, int) { return double(d); }},
        {"weakening 5", 0, 0, 0, false, 5, [](int d, int) { return double(int(float(d) * 0.85f)); }},
        {"weakening 16", 0, 0, 0, false, 16, [](int, int) { return 0.0; }},
        {"critical seal after full HP, before weakening", 0, kFullHp | kCritical, kFullHp, true, 1,
         [](int d, int r) {
             const int full = int(d * 1.2);
             const int crit = r < 10 * 65536 / 100 ? full * 2 : full;
             return double(int(float(crit) * 0.975f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated so that the draws spread the base over 26 to 34 and now and then land in the
        // one in ten that is critical.
        for (int i = 0; i < 30; ++i) {
            Heroine().level = 10;  // power 15 x (18 / 18 + 1) = 30 without a weapon
            Heroine().strength = 18;
            Heroine().conditions = c.conditions;
            Heroine().weaponSeals = c.seals;
            Heroine().weaponSeals2 = c.doubledSeals;
            Heroine().maxHp = 50;
            Heroine().hp = c.fullHp ? 50 : 49;
            Heroine().attackWeakening = c.weakening;
            // The first draw randomizes the damage and the second decides the critical hit. A new
            // copy on each pass keeps this right however many draws the blow itself uses.
            CRandom copy = *g_pRandom;
            const int r = copy.Next16();
            const int criticalDraw = copy.Next16();
            const int base = static_cast<int>(std::round(30 * (0.875 + (r >> 4) / 16384.0)));
            // Both flags start as true to show that the call writes them even when the answer is
            // false.
            bool sureKill = true;
            bool critical = true;
            EnemyData target{};
            target.hp = target.maxHp = 500;
            const int damage = Heroine().CalcBlowDamage(&target, &sureKill, &critical);
            EXPECT_FALSE(sureKill);
            EXPECT_EQ(damage, static_cast<int>(c.expected(base, criticalDraw)));
            EXPECT_EQ(critical, (c.seals & kCritical) != 0 && criticalDraw < 10 * 65536 / 100);
        }
    }
}

TEST_F(HeroineCombatTest, DefenceIsWeakenedClampedAndZeroWhileRampaging)
{
    Heroine().braceletAbility = 13;
    Heroine().weaponSeals = Heroine().weaponSeals2 = 1u << 11;
    EXPECT_EQ(Heroine().GetDefenseBonus(), 7);
    EXPECT_EQ(Heroine().CalcDefense(0, {}), 7);
    Heroine().defenseWeakening = 2;
    // 5.95 is truncated. Defence loses this much after 2 steps, while the attack takes 5 steps to
    // fall to 0.85.
    EXPECT_EQ(Heroine().CalcDefense(0, {}), 5);              // 7 x 0.85
    EXPECT_EQ(Heroine().CalcDefense(0, {.raw = true}), 7);  // raw: not weakened
    Heroine().defenseWeakening = 11;
    EXPECT_EQ(Heroine().CalcDefense(0, {}), 0);
    // Cleared first, so that the zero below can only come from the rampage.
    Heroine().defenseWeakening = 0;
    Heroine().conditions = 1u << ConditionRampage;
    EXPECT_EQ(Heroine().CalcDefense(0, {}), 0);
}

TEST_F(HeroineCombatTest, GivingConditionsNeverShortensThemAndCancelsOpposites)
{
    CCharacter& h = Heroine();
    h.AddCondition(ConditionConfused, 8, false, false);
    // The shorter of the two is ignored; the turns are neither added up nor replaced.
    h.AddCondition(ConditionConfused, 3, false, false);
    EXPECT_EQ(h.conditionTurns[ConditionConfused], 8);

    // This shield seal shortens sleep: 5 turns become 4, or 3 when it is doubled, but a single
    // turn is never cut to none.
    h.shieldSeals = h.shieldSeals2 = 1u << 16;
    h.AddCondition(ConditionAsleep, 1, false, false);
    EXPECT_EQ(h.conditionTurns[ConditionAsleep], 1);
    h.ClearConditions(false, false);
    h.AddCondition(ConditionAsleep, 5, false, false);
    EXPECT_EQ(h.conditionTurns[ConditionAsleep], 3);
    h.shieldSeals2 = 0;
    h.ClearConditions(false, false);
    h.AddCondition(ConditionAsleep, 5, false, false);
    EXPECT_EQ(h.conditionTurns[ConditionAsleep], 4);

    h.ClearConditions(false, false);
    h.AddCondition(ConditionFast, 10, false, true);
    EXPECT_EQ(h.speedClass, speed_class::Fast);
    // Slowed does not replace fast: the two cancel, neither is left, and her speed class returns
    // to normal.
    h.AddCondition(ConditionSlowed, 10, false, true);
    EXPECT_FALSE(h.HasCondition(ConditionFast));
    EXPECT_FALSE(h.HasCondition(ConditionSlowed));
    EXPECT_EQ(h.speedClass, speed_class::Normal);

    h.AddCondition(ConditionInvisible, 10, false, false);
    h.AddCondition(ConditionFast, 10, false, false);
    // Sealing removes both good conditions, and the count of shown ones has to follow the bits.
    h.AddCondition(ConditionSealed, 10, false, false);
    EXPECT_EQ(h.conditions, 1u << ConditionSealed);
    EXPECT_EQ(h.shownConditionCount, 1);
}

TEST_F(HeroineCombatTest, OnlyConditionsPresentAtTheCommandStartCountDown)
{
    CCharacter& h = Heroine();
    h.AddCondition(ConditionConfused, 2, false, false);
    h.AddCondition(ConditionBlind, 1, false, false);
    h.conditionsAtStart = 1u << ConditionConfused;  // blindness came during the enemy phase
    EXPECT_FALSE(h.TickConditions());
    EXPECT_EQ(h.conditionTurns[ConditionConfused], 1);
    EXPECT_EQ(h.conditionTurns[ConditionBlind], 1);

    h.AddCondition(ConditionMiss, INT_MAX, false, false);
    // Now all three count as present: confusion and blindness each spend their last turn here and
    // end together.
    h.conditionsAtStart = h.conditions;
    EXPECT_TRUE(h.TickConditions());
    EXPECT_EQ(h.conditions, 1u << ConditionMiss);  // the largest int never runs out
    EXPECT_EQ(h.conditionTurns[ConditionMiss], INT_MAX);
    EXPECT_EQ(h.actionState, StateRecovery);
    // Two lines 30 frames apart; the upkeep resumes 18 frames after the second.
    int frames = 0;
    // 30 + 18 = 48 frames. The limit of 200 keeps the loop from running on if she never leaves the
    // recovery state.
    while (h.actionState == StateRecovery && frames < 200) {
        world.Hold(0, 0, 1);
        ++frames;
    }
    EXPECT_EQ(frames, 48);
}

TEST_F(HeroineCombatTest, LevelsFollowExperienceUpToTheCapAndDown)
{
    CCharacter& h = Heroine();
    h.hpCap = 999;
    h.AddExp(CCharacter::ExpForLevel(5));
    EXPECT_TRUE(h.CanLevelUp());
    h.CheckLevelUp(false);
    EXPECT_EQ(h.level, 5);
    // Four levels gained, each worth 4 to 6 maximum HP on top of the starting 20.
    EXPECT_GE(h.maxHp, 20 + 4 * 4);
    EXPECT_LE(h.maxHp, 20 + 4 * 6);
    EXPECT_EQ(h.expToNext, CCharacter::ExpForLevel(6) - CCharacter::ExpForLevel(5));

    h.levelCap = 7;
    h.AddExp(9999999, true);
    h.CheckLevelUp(false);
    // Experience far beyond the table still stops at her cap, where nothing is left to gain.
    EXPECT_EQ(h.level, 7);
    EXPECT_EQ(h.expToNext, 0);
    EXPECT_FALSE(h.CanLevelUp());

    // Down: experience below her level's need counts from level 0 again.
    h.SetLevel(3, false);
    h.AddExp(15, true);
    EXPECT_EQ(h.level, 3);
    // Adding experience does not lower the level itself; 30 - 15 leaves 15 to go.
    EXPECT_EQ(h.expToNext, 15);  // level 2 needs 10, level 3 needs 30

    h.hpCap = 40;
    h.maxHp = 38;
    h.hp = 30;
    // Only 2 of the 6 points fit under the cap, and her HP rises by those 2 as well, not by the
    // full 6.
    h.RaiseMaxHp(6, 0, false);
    EXPECT_EQ(h.maxHp, 40);
    EXPECT_EQ(h.hp, 32);
}

TEST_F(HeroineCombatTest, HitRolls)
{
    CCharacter& h = Heroine();
    EnemyData target{};
    target.hp = target.maxHp = 500;
    for (int i = 0; i < 200; ++i) {
        const int r = PeekDraw();
        // A 95 in 100 chance: draws below 62259 hit.
        EXPECT_EQ(h.RollHitOnEnemy(&target), r < 95 * 65536 / 100);
    }
    h.AddCondition(ConditionMiss, 10, false, false);
    EXPECT_FALSE(h.RollHitOnEnemy(&target));
    h.weaponSeals = 1u << 16;  // the sure-hit seal beats missing
    EXPECT_TRUE(h.RollHitOnEnemy(&target));

    ItemData trap{};
    trap.category = ItemMoneyOrTrap;
    trap.kind = 3;
    // A thrown trap of this kind misses, with no target needed.
    EXPECT_FALSE(h.RollThrowHit(&trap, nullptr, false));
    ItemData arrow{};
    arrow.category = ItemArrows;
    for (int i = 0; i < 200; ++i) {
        const int r = PeekDraw();
        // Only draws below 8192 miss, so an arrow hits seven times in eight.
        EXPECT_EQ(h.RollThrowHit(&arrow, nullptr, false), (r >> 13) != 0);
    }
    // One bracelet makes each throw miss and the other makes each one hit, whatever the draw.
    h.braceletAbility = 26;
    EXPECT_FALSE(h.RollThrowHit(&arrow, nullptr, false));
    h.braceletAbility = 15;
    EXPECT_TRUE(h.RollThrowHit(&arrow, nullptr, false));
}

}  // namespace
