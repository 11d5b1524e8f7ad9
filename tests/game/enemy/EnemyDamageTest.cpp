// The damage an enemy takes by cause, and the changes of its hit points, attack and experience.
#include <gtest/gtest.h>

#include <climits>

#include "support/EnemyTestWorld.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/ItemData.h"

namespace {

// Checks the arithmetic of damage, healing, attack, defence and experience against worked numbers.
// CalcDamage works out an amount from the cause, the target's traits and conditions and, for some
// causes, an item or an attacker, without touching the hit points; other methods change the record
// and may play a sound. Tests write traits and conditions straight into the record, which skips
// the side effects of giving them properly. Where chance is involved, a copy of the random
// generator taken just before the call predicts the result, so copy and call must stay next to
// each other.
constexpr DWORD Bit(int bit)
{
    return 1u << bit;
}

class EnemyDamageTest : public ::testing::Test {
protected:
    EnemyTestWorld world;
};

}  // namespace

TEST_F(EnemyDamageTest, DamageByCause)
{
    struct Case {
        const char* name;
        int cause;
        int maxHp;
        DWORD traits;
        DWORD conditions;
        int damage;
        // The default lets the rows leave this out, apart from the one that tests it.
        bool ignoreDefenceUp = false;
    };
    // The arrow trap takes three tenths of the maximum rounded up: 11 gives 3.3, so 4. One heat
    // hit is a fifth rounded up, 23 to 5, and more hits double that to 10; halving rounds down, 5
    // to 2. Defence up leaves two thirds rounded down, 5 to 3, but at least 1. Invulnerable,
    // frozen and immune targets give a true 0, so the minimum of 1 must not be applied to them.
    const Case cases[] = {
        {"arrow trap on 10 takes three tenths", 2, 10, 0, 0, 3},
        {"arrow trap on 11 rounds up", 2, 11, 0, 0, 4},
        {"arrow trap on 1", 2, 1, 0, 0, 1},
        {"one heated-floor hit on 23", 3, 23, 0, 0, 5},
        {"more heated-floor hits on 23", 4, 23, 0, 0, 10},
        {"heated floor takes all of a fire-weak kind", 3, 23, Bit(TraitWeakToFire), 0, 23},
        {"more hits on a fire-weak kind", 4, 23, Bit(TraitWeakToFire), 0, 46},
        {"one hit halved for a kind that halves fire", 3, 23, Bit(TraitHalvesFire), 0, 2},
        {"more hits halved", 4, 23, Bit(TraitHalvesFire), 0, 5},
        {"sealing ends the weakness to fire", 3, 23, Bit(TraitWeakToFire), Bit(ConditionSealed), 5},
        {"fixed five", 7, 50, 0, 0, 5},
        {"fixed one", 8, 50, 0, 0, 1},
        {"a rousing blow", 13, 50, 0, 0, 1},
        {"a rousing blow on a fragile enemy", 13, 50, 0, Bit(ConditionFragile), 4},
        {"a cause above the table still does 1", 14, 50, 0, 0, 1},
        {"a negative cause still does 1", -1, 50, 0, 0, 1},
        {"a thrown nothing does 1", 1, 50, 0, 0, 1},
        {"defence up takes a third of 3", 2, 10, 0, Bit(ConditionDefenceUp), 2},
        {"defence up on 5", 7, 50, 0, Bit(ConditionDefenceUp), 3},
        {"defence up on 1 still leaves 1", 8, 50, 0, Bit(ConditionDefenceUp), 1},
        {"defence up ignored when asked", 7, 50, 0, Bit(ConditionDefenceUp), 5, true},
        {"invulnerable takes nothing", 7, 50, 0, Bit(ConditionInvulnerable), 0},
        {"frozen takes nothing", 2, 50, 0, Bit(ConditionFrozen), 0},
        {"an immune kind takes nothing", 14, 50, Bit(TraitImmune), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row puts its enemy on the same cell, so the previous one has to go first.
        g_pEnemy->Reset();
        EnemyData* enemy = EnemyTestWorld::Make(0, 5, 5, c.maxHp);
        enemy->traits = c.traits;
        enemy->conditions = c.conditions;
        // No item, attacker or sixth-argument override is needed for most rows; cause 1 without an
        // item must still give 1 instead of reading through the null pointer.
        EXPECT_EQ(g_pEnemy->CalcDamage(enemy, c.cause, nullptr, nullptr, nullptr, c.ignoreDefenceUp), c.damage);
        // The amount is not cut to the hit points either: more heat hits on a fire-weak kind give
        // 46 against 23.
        EXPECT_EQ(enemy->hp, c.maxHp) << "working out the damage changes nothing";
    }
}

TEST_F(EnemyDamageTest, ACursedThrownItemDoesOne)
{
    EnemyData* enemy = EnemyTestWorld::Make(0, 5, 5, 50);
    // Value-initialised, so the fields not set below are zero and the curse is what decides the
    // result.
    ItemData item{};
    item.category = ItemWeapon;
    item.cursed = 1;
    EXPECT_EQ(g_pEnemy->CalcDamage(enemy, EnemyDamageThrown, &item, nullptr, nullptr, false), 1);
    EXPECT_EQ(g_pEnemy->CalcDamage(enemy, EnemyDamageStaff, &item, nullptr, nullptr, false), 1);
}

// Breath and blasts carry the special action's damage; fire weakness multiplies it by five.
TEST_F(EnemyDamageTest, SpecialDamageByTheTargetsFireTraits)
{
    struct Case {
        DWORD traits;
        int damage;
    };
    // With both traits the effects combine: 20 x 5 / 2 = 50. Here being fire-weak multiplies the
    // damage, while on heated floor it takes the whole maximum.
    const Case cases[] = {{0, 20}, {Bit(TraitWeakToFire), 100}, {Bit(TraitHalvesFire), 10},
                          {Bit(TraitWeakToFire) | Bit(TraitHalvesFire), 50}};
    g_pEnemySec->projectileDamage = 20;
    for (const Case& c : cases) {
        EnemyData* enemy = EnemyTestWorld::Make(0, 5, 5, 50);
        enemy->traits = c.traits;
        EXPECT_EQ(g_pEnemy->CalcDamage(enemy, EnemyDamageSpecialBlast, nullptr, nullptr, nullptr, false), c.damage);
        EXPECT_EQ(g_pEnemy->CalcDamage(enemy, EnemyDamageSpecialFire, nullptr, nullptr, nullptr, false), c.damage);
        // Frees the cell for the next row's enemy.
        g_pEnemy->Remove(enemy);
    }
}

// A monster's blow: the attacker's attack against the target's defence, then x3/2 for attack up
// and again for rampage, then x4 on a fragile target; a rampaging target has no defence.
TEST_F(EnemyDamageTest, MonsterBlowsScaleByTheirConditions)
{
    struct Case {
        const char* name;
        DWORD attacker;
        DWORD target;
    };
    const Case cases[] = {
        {"plain", 0, 0},
        {"attack up", Bit(ConditionAttackUp), 0},
        {"rampage", Bit(ConditionRampage), 0},
        {"both", Bit(ConditionAttackUp) | Bit(ConditionRampage), 0},
        {"fragile target", Bit(ConditionAttackUp), Bit(ConditionFragile)},
        {"rampaging target", 0, Bit(ConditionRampage)},
    };
    EnemyData* attacker = EnemyTestWorld::Make(0, 5, 5);
    EnemyData* target = EnemyTestWorld::Make(0, 6, 5);
    attacker->attack = 45;
    target->defence = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attacker->conditions = c.attacker;
        target->conditions = c.target;
        // RollDamage draws from the global generator, so the expected roll is made on a copy while
        // the pointer is swapped. The real generator stays where it was, and CalcDamage then draws
        // the same numbers. Without restoring the pointer before the call, it would go on from the
        // copy's later state.
        CRandom copy = *g_pRandom;
        CRandom* game = g_pRandom;
        g_pRandom = &copy;
        const int defence = (c.target & Bit(ConditionRampage)) != 0 ? 0 : 30;
        int expected = CCharacter::RollDamage(45, defence, true, true);
        g_pRandom = game;
        // Each factor is truncated separately, so this cannot be merged into one x9/4: a roll of
        // 25 gives 37 and then 55, where a single step would give 56.
        for (DWORD bit : {Bit(ConditionAttackUp), Bit(ConditionRampage)}) {
            if ((c.attacker & bit) != 0) {
                expected = expected * 3 / 2;
            }
        }
        if ((c.target & Bit(ConditionFragile)) != 0) {
            // Applied last, to the already truncated number.
            expected *= 4;
        }
        EXPECT_EQ(g_pEnemy->CalcDamage(target, EnemyDamageMonsterBlow, nullptr, attacker, nullptr, false), expected);
    }
}

TEST_F(EnemyDamageTest, DefenceIsClampedAndGoneInRampage)
{
    EnemyData* enemy = EnemyTestWorld::Make(0, 5, 5);
    // The field may hold values outside 0 to 100; the limits are applied when the defence is read.
    enemy->defence = 130;
    EXPECT_EQ(g_pEnemy->GetDefence(enemy), 100);
    enemy->defence = -4;
    EXPECT_EQ(g_pEnemy->GetDefence(enemy), 0);
    enemy->defence = 40;
    enemy->conditions = Bit(ConditionRampage);
    EXPECT_EQ(g_pEnemy->GetDefence(enemy), 0);
}

TEST_F(EnemyDamageTest, MaximumHitPointsStayWithinOneTo9999)
{
    EnemyData* enemy = EnemyTestWorld::Make(0, 5, 5, 50);
    // Lowering the maximum pulls the hit points down with it, but raising it in the next step does
    // not heal: they stay at 1.
    g_pEnemy->AddMaxHp(enemy, -100, false);
    EXPECT_EQ(enemy->maxHp, 1);
    EXPECT_EQ(enemy->hp, 1);
    g_pEnemy->AddMaxHp(enemy, 20000, true);
    EXPECT_EQ(enemy->maxHp, 9999);
    EXPECT_EQ(enemy->hp, 1);
    g_pEnemy->AddHp(enemy, 50000, false);
    EXPECT_EQ(enemy->hp, 9999);
    // With true as the last argument, -1 takes 9999 to 0 and not to 9998, so the amount is not
    // simply added. Hit points may reach 0, while the maximum stops at 1.
    g_pEnemy->AddHp(enemy, -1, true);
    EXPECT_EQ(enemy->hp, 0);
}

// Healing fills the hit points; at full hit points, or with nothing to heal, the maximum rises
// instead, never past 9999.
TEST_F(EnemyDamageTest, HealOrRaise)
{
    struct Case {
        const char* name;
        int hp, maxHp, heal, raise;
        int hpAfter, maxAfter;
    };
    const Case cases[] = {
        {"heals below the maximum", 10, 50, 30, 5, 40, 50},
        {"heals no further than the maximum", 40, 50, 30, 5, 50, 50},
        {"raises at full hit points", 50, 50, 30, 5, 55, 55},
        {"raises when there is nothing to heal", 10, 50, 0, 5, 15, 55},
        {"the raise is cut at 9999", 9990, 9990, 30, 20, 9999, 9999},
        {"a raise cut to nothing does nothing", 9999, 9999, 30, 20, 9999, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A record on the stack that was never in the pool or on the grid, so HealOrRaise has to
        // manage with the record's own fields.
        EnemyData enemy{};
        enemy.hp = c.hp;
        enemy.maxHp = c.maxHp;
        // A raise lifts both numbers by the same amount, 10 of 50 to 15 of 55. A raise of 20 at
        // 9990 is cut to 9 for both.
        g_pEnemy->HealOrRaise(&enemy, c.heal, c.raise);
        EXPECT_EQ(enemy.hp, c.hpAfter);
        EXPECT_EQ(enemy.maxHp, c.maxAfter);
    }
}

// The credit reads the kind's parameters at the time of the kill; the reducing bracelet takes 15%
// in single precision, truncated.
TEST_F(EnemyDamageTest, ExperienceOfTheKindWithAndWithoutTheReducingBracelet)
{
    struct Case {
        int experience;
        int ability;
        int credit;
    };
    // Ability 24 is the reducing one; 0 and 3 leave the credit whole. 7 gives 5.95 and so 5, and 1
    // gives 0.85 and so nothing.
    const Case cases[] = {{100, 24, 85}, {1, 24, 0}, {0, 24, 0}, {7, 24, 5}, {100, 0, 100}, {333, 3, 333}};
    EnemyData* enemy = EnemyTestWorld::Make(7, 5, 5);
    // A value that must never turn up: it shows that the credit does not come from the record's
    // own copy.
    enemy->experience = 999;
    for (const Case& c : cases) {
        g_pEnemy->kindParams[7].experience = c.experience;
        g_pCharacter->braceletAbility = c.ability;
        EXPECT_EQ(g_pEnemy->GetExperience(enemy, false), c.credit) << c.experience << " with ability " << c.ability;
    }
}

TEST_F(EnemyDamageTest, HalvingHitPoints)
{
    struct Case {
        const char* name;
        int hp;
        DWORD traits, conditions;
        int hpAfter;
        int sound;
    };
    // The loss is rounded up here, 7 losing 4, unlike decline, which rounds it down. A single hit
    // point would then be lost, so 1 is left alone and counts as no effect.
    const Case cases[] = {
        {"7 loses 4", 7, 0, 0, 3, 29},
        {"2 loses 1", 2, 0, 0, 1, 29},
        {"1 stays", 1, 0, 0, 1, 26},
        {"invulnerable", 8, 0, Bit(ConditionInvulnerable), 8, 26},
        {"frozen", 8, 0, Bit(ConditionFrozen), 8, 26},
        {"immune", 8, Bit(TraitImmune), 0, 8, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        EnemyData* enemy = EnemyTestWorld::Make(0, 5, 5, 10);
        // Set apart from the maximum of 10, so the result shows that the current hit points are
        // halved.
        enemy->hp = c.hp;
        enemy->traits = c.traits;
        enemy->conditions = c.conditions;
        world.BeginSounds();
        g_pEnemy->HalveHp(enemy);
        EXPECT_EQ(enemy->hp, c.hpAfter);
        EXPECT_EQ(world.PlayedSounds(), std::vector<int>{c.sound});
    }
}

TEST_F(EnemyDamageTest, HealingAndFixedDamagePlayTheirSounds)
{
    EnemyData* enemy = EnemyTestWorld::Make(0, 5, 5, 30);
    enemy->hp = 10;
    world.BeginSounds();
    // 10 + 50 is cut at the maximum of 30.
    g_pEnemy->Heal(enemy, 50);
    EXPECT_EQ(enemy->hp, 30);
    EXPECT_EQ(world.PlayedSounds(), std::vector<int>{27});

    world.BeginSounds();
    // False takes five, 30 to 25, and true takes one.
    g_pEnemy->ApplyFixedDamage(enemy, false);
    EXPECT_EQ(enemy->hp, 25);
    EXPECT_EQ(world.PlayedSounds(), std::vector<int>{24});
    g_pEnemy->ApplyFixedDamage(enemy, true);
    EXPECT_EQ(enemy->hp, 24);

    enemy->conditions = Bit(ConditionFrozen);
    world.BeginSounds();
    g_pEnemy->ApplyFixedDamage(enemy, false);
    EXPECT_EQ(enemy->hp, 24);
    // A blow without effect has its own sound here, 25, not the 26 that failed halving plays.
    EXPECT_EQ(world.PlayedSounds(), std::vector<int>{25});
}

TEST_F(EnemyDamageTest, AttackChanges)
{
    EnemyData* enemy = EnemyTestWorld::Make(0, 5, 5);
    struct Boost {
        int attack, boosted;
    };
    // Half as much again, truncated and cut at 999: 700 would be 1050, 665 gives 997.5 and so 997,
    // and 3 gives 4. Zero stays zero.
    for (const Boost& b : {Boost{700, 999}, Boost{665, 997}, Boost{3, 4}, Boost{0, 0}}) {
        enemy->attack = b.attack;
        g_pEnemy->BoostAttack(enemy);
        EXPECT_EQ(enemy->attack, b.boosted) << b.attack;
    }

    enemy->attack = 9;
    // Halves and rounds down, 9 to 4; with the last argument true the next call takes the rest to
    // 0.
    g_pEnemy->WeakenAttack(enemy, false, false);
    EXPECT_EQ(enemy->attack, 4);
    g_pEnemy->WeakenAttack(enemy, false, true);
    EXPECT_EQ(enemy->attack, 0);
    world.BeginSounds();
    // The attack is already 0, so there is nothing left to weaken and the no-effect sound is
    // heard.
    g_pEnemy->WeakenAttack(enemy, true, false);
    EXPECT_EQ(world.PlayedSounds(), std::vector<int>{26});

    enemy->attack = 9;
    enemy->conditions = Bit(ConditionFrozen);
    g_pEnemy->ZeroAttack(enemy, false);
    EXPECT_EQ(enemy->attack, 9) << "a frozen enemy keeps its attack";
    enemy->conditions = 0;
    g_pEnemy->ZeroAttack(enemy, false);
    EXPECT_EQ(enemy->attack, 0);
}

// A coin flip picks defence (a draw below 32768) or attack; immune and frozen enemies draw nothing.
TEST_F(EnemyDamageTest, ZeroingAttackOrDefence)
{
    EnemyData* enemy = EnemyTestWorld::Make(0, 5, 5);
    for (int i = 0; i < 4; ++i) {
        enemy->attack = 12;
        enemy->defence = 8;
        // Drawing from the copy foretells the flip without advancing the game's generator. It must
        // be taken anew in each round, since the call uses up a number.
        CRandom copy = *g_pRandom;
        const bool defence = copy.Next16() < 32768;
        g_pEnemy->ZeroAttackOrDefence(enemy, false);
        EXPECT_EQ(enemy->defence, defence ? 0 : 8);
        EXPECT_EQ(enemy->attack, defence ? 12 : 0);
    }
    enemy->traits = Bit(TraitImmune);
    enemy->attack = 12;
    enemy->defence = 8;
    CRandom copy = *g_pRandom;
    g_pEnemy->ZeroAttackOrDefence(enemy, false);
    // 12 + 8 is unchanged, so neither value was zeroed.
    EXPECT_EQ(enemy->attack + enemy->defence, 20);
    // Equal next numbers show that the refused call drew nothing; an unneeded draw would shift
    // later random results.
    EXPECT_EQ(g_pRandom->Next16(), copy.Next16());
}
