// The abilities of the heroine's equipment: values and texts of the equipment summary, the bracelet
// guard, healing on a hit, bonus drops, weapon, shield and digging wear, the throw-turning bracelet,
// the three-way swing and peaceful enemies, and what steps, swings and equipping show about an
// unidentified bracelet.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "common/ItemKindLayout.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ItemData.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

// Seals are bit masks, so n is a bit number from 0 to 31. The same bit means different things by
// item category: bit 11 is a defence seal on a weapon but a wear seal on a shield.
constexpr DWORD Bit(int n)
{
    return 1u << n;
}

class EquipmentAbilityTest : public TempFolderTest {
protected:
    // The flag for unidentified names is set before Start, so that both the floor and the item run
    // begin with it.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.Floor().Basic().namesUnidentified = 1;
        Start(W::kSmallRoom);
    }

    // A floor of the rows with every item kind unknown, an empty inventory and nothing equipped.
    void Start(const std::vector<std::string>& rows)
    {
        world.StartOnMap(rows);
        // A failed ASSERT leaves only this helper. A test body that calls Start itself would run
        // on with the inventory not emptied.
        ASSERT_TRUE(g_pItem->StartRun(true, 3));
        // Setting the count to zero empties the inventory but leaves the cached attack, defence
        // and ability values as they were; UpdateEquipment recalculates them from what is now
        // worn.
        heroine.itemCount = 0;
        heroine.UpdateEquipment();
    }

    // Adds an item to the inventory and returns its slot.
    int Give(int category, int kind, bool equip, DWORD seals = 0, DWORD doubled = 0, int plus = 0, int count = 1)
    {
        ItemData item{};
        item.category = category;
        item.kind = kind;
        // A doubled seal is present in both masks, so callers may pass it in doubled alone:
        // Bit(20) there gives seals and doubledSeals with bit 20 set.
        item.seals = seals | doubled;
        item.doubledSeals = doubled;
        item.plus = plus;
        item.count = count;
        heroine.AddItem(&item);
        int slot = -1;
        // The slot is searched for because a new item need not land at the end of the inventory.
        // With two items of the same category and kind the later slot is returned.
        for (int i = 0; i < heroine.itemCount; ++i) {
            if (heroine.items[i].category == category && heroine.items[i].kind == kind) {
                slot = i;
            }
        }
        if (equip) {
            // Wearing the item directly skips what Equip does besides: the turn it costs and the
            // bracelet kinds it identifies or rules out. The summary must then be refreshed by
            // hand.
            heroine.items[slot].equipped = 1;
            heroine.UpdateEquipment();
        }
        return slot;
    }

    // Shows the next 16-bit draw without taking it, since only the copy advances. Tests use it to
    // predict the outcome of the roll that follows.
    static int PeekDraw()
    {
        CRandom copy = *g_pRandom;
        return copy.Next16();
    }

    // Whether the game generator now stands n draws after the copy.
    static bool UsedDraws(CRandom before, int n)
    {
        // The earlier copy is moved on by n draws and must then produce the same next four values
        // as the game generator. Four are compared because a single 16-bit value could match by
        // chance. With n = 0 this proves that nothing was drawn.
        for (int i = 0; i < n; ++i) {
            before.Next16();
        }
        // Drawing from a copy keeps the check itself from disturbing the generator that the next
        // step of the test depends on.
        CRandom now = *g_pRandom;
        for (int i = 0; i < 4; ++i) {
            if (before.Next16() != now.Next16()) {
                return false;
            }
        }
        return true;
    }

    static bool Known(int kind) { return g_pItem->known[IdentRowBracelet][kind] != 0; }
    // The bracelet of the kind is known not to be of the excluded kind.
    static bool Excluded(int kind, int excluded) { return g_pItem->deduction[IdentRowBracelet][kind][excluded] != 0; }
    // Counts every kind ruled out for this one, so that a test can also catch an exclusion it did
    // not expect beside the one it looked for.
    static int ExclusionCount(int kind)
    {
        int n = 0;
        for (int j = 0; j < CItem::kMaxIdentKinds; ++j) {
            n += Excluded(kind, j);
        }
        return n;
    }

    // The world is declared before the reference, so it is constructed before g_pCharacter is
    // dereferenced.
    HeroineTestWorld world;
    CCharacter& heroine = *g_pCharacter;
};

// Copies the text so that EXPECT_EQ compares characters and not pointers. The constructor needs
// WCHAR to be the same type as char16_t.
std::u16string Text(const WCHAR* text)
{
    return std::u16string(text);
}

// Pads with spaces on the left to four characters: 37 becomes two spaces and 37, and -2 becomes
// two spaces and -2. Longer numbers stay whole; the size test keeps the unsigned subtraction from
// wrapping for them.
std::u16string FourDigits(int value)
{
    std::u16string digits;
    for (char c : std::to_string(value)) {
        digits += static_cast<char16_t>(c);
    }
    return std::u16string(digits.size() < 4 ? 4 - digits.size() : 0, u' ') + digits;
}

// ---------------------------------------------------------------------------------------------
// The equipment summary

TEST_F(EquipmentAbilityTest, TheSummaryHoldsAttackAndDefenceWithEveryBonusAndTheirTexts)
{
    struct Case {
        const char* what;
        int weaponPlus;
        DWORD weaponSeals, weaponDoubled;
        int shieldPlus;
        DWORD shieldSeals, shieldDoubled;
        int braceletKind;  // -1 none
        int powerBonus, defenceBonus;
    };
    const Case cases[] = {
        {"plain", 0, 0, 0, 0, 0, 0, -1, 0, 0},
        {"plus values", 3, 0, 0, -2, 0, 0, -1, 0, 0},
        {"power bracelet", 0, 0, 0, 0, 0, 0, 11, 3, 0},
        {"defence bracelet", 0, 0, 0, 0, 0, 0, 12, 0, 3},
        {"weapon defence seal", 0, Bit(11), 0, 0, 0, 0, -1, 0, 2},
        {"strong weapon defence seal", 0, 0, Bit(11), 0, 0, 0, -1, 0, 4},
        {"shield power seal", 0, 0, 0, 0, Bit(15), 0, -1, 2, 0},
        {"strong shield power seal", 0, 0, 0, 0, 0, Bit(15), -1, 4, 0},
        {"back seal leaves the shown defence alone", 0, 0, 0, 0, Bit(9), 0, -1, 0, 0},
    };
    // Plus values are added to these base strengths, which are read from the game, so the
    // expectations hold whatever the tables give for kind 1.
    const int weaponBase = CItem::BaseStrength(ItemWeapon, 1);
    const int shieldBase = CItem::BaseStrength(ItemShield, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No UpdateEquipment is needed here, because equipping the weapon through Give refreshes
        // the summary for the new inventory.
        heroine.itemCount = 0;
        Give(ItemWeapon, 1, true, c.weaponSeals, c.weaponDoubled, c.weaponPlus);
        Give(ItemShield, 1, true, c.shieldSeals, c.shieldDoubled, c.shieldPlus);
        if (c.braceletKind >= 0) {
            Give(ItemBracelet, c.braceletKind, true);
        }
        const int weaponValue = weaponBase + c.weaponPlus;
        const int shieldValue = shieldBase + c.shieldPlus;
        // Attack is the level's power times (s / 18 + 1), truncated: with s = 9 the power counts
        // one and a half times, with s = 18 twice. Bonuses from bracelets and seals enter here.
        const int s = heroine.strength + weaponValue + c.powerBonus;
        const int attack = static_cast<int>(CCharacter::LevelPower(heroine.level) * (s / 18.0 + 1.0));
        EXPECT_EQ(heroine.attackValue, attack);
        EXPECT_EQ(heroine.defenseValue, shieldValue + c.defenceBonus);
        EXPECT_EQ(Text(heroine.attackText), FourDigits(attack));
        EXPECT_EQ(Text(heroine.defenseText), FourDigits(shieldValue + c.defenceBonus));
        // The weapon and shield texts show only base plus plus value. A power bracelet therefore
        // raises the attack text by way of s but leaves the weapon text unchanged, and defence
        // bonuses leave the shield text unchanged.
        EXPECT_EQ(Text(heroine.weaponValueText), FourDigits(weaponValue));
        EXPECT_EQ(Text(heroine.shieldValueText), FourDigits(shieldValue));
    }
}

// Kind 16 sets both sight flags, kind 17 allows water, and kind 18 allows water and walls alike.
// Sure kill comes from weapon seal 18 and not from the bracelet worn in that case.
TEST_F(EquipmentAbilityTest, TheSummaryFlagsFollowTheBraceletAndTheWeapon)
{
    struct Case {
        int braceletKind;  // -1 none
        DWORD weaponSeals;
        bool seesFloor, water, walls, sureKill;
    };
    const Case cases[] = {
        {-1, 0, false, false, false, false}, {16, 0, true, false, false, false}, {17, 0, false, true, false, false},
        {18, 0, false, true, true, false},   {3, Bit(18), false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.braceletKind);
        heroine.itemCount = 0;
        Give(ItemWeapon, 1, true, c.weaponSeals);
        if (c.braceletKind >= 0) {
            Give(ItemBracelet, c.braceletKind, true);
        }
        // An ability number is the bracelet kind plus one, so that 0 can mean no bracelet: kind 18
        // gives 19, and -1 for none gives 0.
        EXPECT_EQ(heroine.braceletAbility, c.braceletKind + 1);
        EXPECT_EQ(heroine.floorVisible != 0, c.seesFloor);
        EXPECT_EQ(heroine.trueSight != 0, c.seesFloor);
        EXPECT_EQ(heroine.mayStandOnWater != 0, c.water);
        EXPECT_EQ(heroine.mayPassWalls != 0, c.walls);
        EXPECT_EQ(heroine.sureKill != 0, c.sureKill);
    }
}

TEST_F(EquipmentAbilityTest, AValueWiderThanFourDigitsIsShownWhole)
{
    // The plus cancels the base strength, so the weapon's value is exactly -99999, whose six
    // characters do not fit the four-character field.
    Give(ItemWeapon, 1, true, 0, 0, -99999 - CItem::BaseStrength(ItemWeapon, 1));
    EXPECT_EQ(Text(heroine.weaponValueText), u"-99999");
    heroine.itemCount = 0;
    // Nothing is equipped after the inventory is emptied, so the summary has to be refreshed
    // explicitly before the texts can fall back to a padded zero.
    heroine.UpdateEquipment();
    EXPECT_EQ(Text(heroine.weaponValueText), u"   0");
    EXPECT_EQ(Text(heroine.shieldValueText), u"   0");
}

// ---------------------------------------------------------------------------------------------
// Seals and bracelets on her blows and her defence

TEST_F(EquipmentAbilityTest, EachSlayerSealMultipliesTheBlowOnlyAgainstItsOwnEnemies)
{
    struct Case {
        int seal;
        // The lambdas capture nothing and so convert to plain function pointers. Each gives a
        // blank enemy just the one property that its seal looks for; seal 7 has two such
        // properties and thus two rows.
        void (*makeTarget)(EnemyData&);
    };
    const Case cases[] = {
        {1, [](EnemyData& e) { e.traits = Bit(TraitDragon); }},
        {2, [](EnemyData& e) { e.traits = Bit(TraitDemon); }},
        {3, [](EnemyData& e) { e.traits = Bit(TraitGhost); }},
        {4, [](EnemyData& e) { e.traits = Bit(TraitBird); }},
        {5, [](EnemyData& e) { e.traits = Bit(TraitBeast); }},
        {6, [](EnemyData& e) { e.traits = Bit(TraitInorganic); }},
        {7, [](EnemyData& e) { e.conditions = Bit(ConditionFast); }},
        {7, [](EnemyData& e) { e.conditions = Bit(ConditionInvisible); }},
        {8, [](EnemyData& e) { e.kind = 4; }},  // a demi-human
    };
    heroine.maxHp = 50;
    heroine.hp = 20;
    for (const Case& c : cases) {
        for (int level = 1; level <= 2; ++level) {
            SCOPED_TRACE(testing::Message() << "seal " << c.seal << " level " << level);
            EnemyData target{};
            target.hp = target.maxHp = 500;
            c.makeTarget(target);
            EnemyData other{};
            other.hp = other.maxHp = 500;
            for (int i = 0; i < 20; ++i) {
                bool sureKill = false;
                bool critical = false;
                // All three blows start from the same generator state, so they roll the same
                // damage and differ only by seal and target. The state is not put back after the
                // third blow, which gives the next of the 20 rounds fresh rolls.
                const CRandom saved = *g_pRandom;
                heroine.weaponSeals = heroine.weaponSeals2 = 0;
                const int plain = heroine.CalcBlowDamage(&target, &sureKill, &critical);
                heroine.weaponSeals = Bit(c.seal);
                // A strong seal is set in both masks, as Give would do it; the first mask alone is
                // level 1.
                heroine.weaponSeals2 = level == 2 ? Bit(c.seal) : 0;
                *g_pRandom = saved;
                const int slain = heroine.CalcBlowDamage(&target, &sureKill, &critical);
                *g_pRandom = saved;
                const int unaffected = heroine.CalcBlowDamage(&other, &sureKill, &critical);
                // The factor is applied to the finished plain damage and the result truncated: 15
                // becomes 22 at level 1 (from 22.5) and 30 at level 2.
                EXPECT_EQ(slain, static_cast<int>(static_cast<float>(plain) * (level == 2 ? 2.0f : 1.5f)));
                EXPECT_EQ(unaffected, plain);
            }
        }
    }
}

// Compares each blow with the ability on against the same roll with it off. The expected critical
// is predicted from a copy of the generator, so every round is checked exactly and not just by its
// frequency.
TEST_F(EquipmentAbilityTest, TheCriticalBraceletOnHerBlows)
{
    heroine.maxHp = 50;
    heroine.hp = 20;
    EnemyData target{};
    target.hp = target.maxHp = 500;
    Give(ItemBracelet, 13, true);
    int criticals = 0;
    for (int i = 0; i < 300; ++i) {
        CRandom copy = *g_pRandom;
        // The first draw belongs to the damage roll, so it is skipped on the copy; the second one
        // decides the critical hit.
        copy.Next16();
        const int criticalDraw = copy.Next16();
        const CRandom saved = *g_pRandom;
        bool sureKill = false;
        bool critical = false;
        heroine.braceletAbility = 0;
        const int plain = heroine.CalcBlowDamage(&target, &sureKill, &critical);
        // Bracelet kind 13 has ability 14. The field is switched by hand so that the bracelet can
        // stay equipped while the plain blow is measured.
        heroine.braceletAbility = 14;
        *g_pRandom = saved;
        const int damage = heroine.CalcBlowDamage(&target, &sureKill, &critical);
        EXPECT_TRUE(UsedDraws(saved, 2));
        // The threshold is 6553 in integer arithmetic, ten percent of the 16-bit range: a draw of
        // 6552 is critical and 6553 is not.
        EXPECT_EQ(critical, criticalDraw < 10 * 65536 / 100);
        EXPECT_EQ(damage, critical ? plain * 2 : plain);
        criticals += critical;
    }
    // About 30 of 300 blows should be critical. The wide bounds only make sure that both outcomes
    // really occurred in the loop.
    EXPECT_GT(criticals, 10);
    EXPECT_LT(criticals, 60);
}

// The plain seal kills when her HP is strictly below a tenth of the maximum, the strong one below
// a fifth, and never at 0 HP. The row 4 of 41 must kill although 41 / 10 truncates to 4, so the
// limit is not a truncated tenth.
TEST_F(EquipmentAbilityTest, TheSureKillSealGoesByHerHpAndTakesNoDraw)
{
    struct Case {
        DWORD seals, doubled;
        int hp, maxHp;
        bool kills;
    };
    const Case cases[] = {
        {Bit(18), 0, 9, 100, true},          {Bit(18), 0, 10, 100, false},     {Bit(18), 0, 4, 41, true},
        {Bit(18), 0, 5, 50, false},          {Bit(18), Bit(18), 19, 100, true}, {Bit(18), Bit(18), 20, 100, false},
        {Bit(18), Bit(18), 1, 5, false},     {Bit(18), 0, 0, 100, false},      {0, 0, 1, 100, false},
        {Bit(17), Bit(17), 1, 100, false},
    };
    for (const Case& c : cases) {
        for (const int enemyHp : {1, 30, 500}) {
            SCOPED_TRACE(testing::Message() << "her HP " << c.hp << "/" << c.maxHp << " seals " << c.seals << "/"
                                            << c.doubled << " enemy HP " << enemyHp);
            heroine.weaponSeals = c.seals;
            heroine.weaponSeals2 = c.doubled;
            heroine.hp = c.hp;
            heroine.maxHp = c.maxHp;
            EnemyData target{};
            // The maximum stays at 500 while the current HP varies, which shows that the killing
            // damage is the enemy's remaining HP.
            target.maxHp = 500;
            target.hp = enemyHp;
            bool sureKill = false;
            bool critical = false;
            const CRandom before = *g_pRandom;
            const int damage = heroine.CalcBlowDamage(&target, &sureKill, &critical);
            EXPECT_EQ(sureKill, c.kills);
            if (c.kills) {
                EXPECT_EQ(damage, enemyHp);
                EXPECT_TRUE(UsedDraws(before, 0));
                // The hit roll has to agree with the damage calculation: a sure kill also hits for
                // certain, and neither call may draw, or the random sequence would shift.
                EXPECT_TRUE(heroine.RollHitOnEnemy(&target));
                EXPECT_TRUE(UsedDraws(before, 0));
            }
        }
    }
}

// Directions count from 0 for up to 4 for down, and an attack is given by the way it travels. She
// faces down, so an attack travelling up meets her face, and one travelling down comes from
// behind.
TEST_F(EquipmentAbilityTest, ShieldSealsOnDefenceByDirectionAndOnSleep)
{
    const int value = CItem::BaseStrength(ItemShield, 1) + 4;
    heroine.facing = 4;
    const int front = 0;  // an attack coming up at her face
    struct Case {
        DWORD seals, doubled;
        int frontDefence, backDefence;
    };
    const Case cases[] = {
        {0, 0, value, value},
        {Bit(9), 0, value, 0},
        {Bit(9), Bit(9), static_cast<int>(value * 1.5), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doubled);
        heroine.itemCount = 0;
        Give(ItemShield, 1, true, c.seals, c.doubled, 4);
        EXPECT_EQ(heroine.CalcDefense(front, {.directional = true}), c.frontDefence);
        // An attack from the side, two steps round from the front, already counts as coming from
        // the back.
        EXPECT_EQ(heroine.CalcDefense(front + 2, {.directional = true}), c.backDefence);
        EXPECT_EQ(heroine.CalcDefense(4, {.directional = true}), c.backDefence);
        // The value in the summary ignores direction, so it stays the same with either seal.
        EXPECT_EQ(heroine.defenseValue, value);
    }

    struct SleepCase {
        DWORD seals, doubled;
        int turns, expected;
    };
    // The seal shortens sleep but does not cancel it: 5 turns become 4, or 3 with the strong seal,
    // and the strong seal still leaves 1 of 2.
    const SleepCase sleeps[] = {
        {0, 0, 5, 5}, {Bit(16), 0, 5, 4}, {Bit(16), Bit(16), 5, 3}, {Bit(16), Bit(16), 2, 1},
    };
    for (const SleepCase& c : sleeps) {
        SCOPED_TRACE(testing::Message() << c.doubled << " " << c.turns);
        heroine.itemCount = 0;
        Give(ItemShield, 1, true, c.seals, c.doubled);
        // The sleep of the previous case is removed first, so that the turns counted below come
        // from this call alone.
        heroine.ClearConditions(false, false);
        heroine.AddCondition(ConditionAsleep, c.turns, false, false);
        EXPECT_EQ(heroine.conditionTurns[ConditionAsleep], c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// The bracelet guard

TEST_F(EquipmentAbilityTest, OnlyTheBraceletOfTheAbilityGuardsAndAnyOtherLearnsItIsNotThatOne)
{
    struct Case {
        int worn;  // bracelet kind, -1 none
        BraceletAbility ability;
        bool guards;
    };
    const Case cases[] = {
        // kind k guards with ability k + 1
        {0, BraceletGuardsConfusion, true},
        {3, BraceletGuardsSleep, true},
        {10, BraceletGuardsStrengthLoss, true},
        {7, BraceletGuardsStripping, true},
        {3, BraceletGuardsConfusion, false},
        {0, BraceletGuardsStrengthLoss, false},
        {-1, BraceletGuardsFragility, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.worn << " ability " << c.ability);
        // A new run forgets what earlier cases identified or ruled out; otherwise the count of
        // exclusions below would include theirs.
        ASSERT_TRUE(g_pItem->StartRun(true, 3));
        heroine.itemCount = 0;
        // Needed for the case without a bracelet, where no Give follows to clear the ability
        // cached from the case before.
        heroine.UpdateEquipment();
        if (c.worn >= 0) {
            Give(ItemBracelet, c.worn, true);
        }
        const CRandom before = *g_pRandom;
        EXPECT_EQ(heroine.GuardByBracelet(c.ability, true), c.guards);
        EXPECT_TRUE(UsedDraws(before, 0));
        // With no bracelet worn there is no row to look up, and -1 must not be used as an index
        // into the tables.
        if (c.worn < 0) {
            continue;
        }
        EXPECT_EQ(Known(c.worn), c.guards);
        // The ability asked for belongs to the kind one below it. Wearing kind 3 while confusion,
        // ability 1, is to be guarded rules out kind 0 for kind 3, and nothing else.
        EXPECT_EQ(Excluded(c.worn, c.ability - 1), !c.guards);
        EXPECT_EQ(ExclusionCount(c.worn), c.guards ? 0 : 1);
    }
}

// ---------------------------------------------------------------------------------------------
// The guard amulets

// The amulet kind whose guard value is the type in the built tables, or -1.
int AmuletKindOfGuard(int guardType)
{
    // Goes by the values in the built tables, so the tests need not assume that amulet kinds are
    // in the order of the guard types.
    for (int kind = 0; kind < g_itemKindCounts[ItemAmulet]; ++kind) {
        if (ItemKindInt(g_amuletKinds[kind], ItemKindLayout::Accessory::kValue) == guardType) {
            return kind;
        }
    }
    return -1;
}

TEST_F(EquipmentAbilityTest, EachGuardAmuletCancelsItsOwnEffectWhileItHasUsesLeft)
{
    // The loop relies on the guard types being consecutive from the first constant to the last.
    for (int value = AmuletGuardsDecline; value <= AmuletGuardsMoving; ++value) {
        const auto guard = static_cast<AmuletGuard>(value);
        SCOPED_TRACE(guard);
        const int kind = AmuletKindOfGuard(guard);
        ASSERT_GE(kind, 0);
        // The comparison amulet guards type 1, except when type 1 itself is under test; then it
        // guards type 2.
        const int otherKind = AmuletKindOfGuard(guard == 1 ? 2 : 1);
        ASSERT_TRUE(g_pItem->StartRun(true, 3));
        heroine.itemCount = 0;
        const int other = Give(ItemAmulet, otherKind, false, 0, 0, 0, 3);

        // Without it the other amulet is known not to be the kind that guards.
        EXPECT_FALSE(heroine.UseGuardAmulet(guard, true));
        EXPECT_TRUE(g_pItem->deduction[IdentRowAmulet][otherKind][kind]);
        // A request that finds no matching amulet spends no use of the amulets carried.
        EXPECT_EQ(heroine.items[other].count, 3);

        const int slot = Give(ItemAmulet, kind, false, 0, 0, 0, 1);
        // If the new amulet was put in front of the other one, the other has moved up one slot;
        // with both indices at 0, it is now in slot 1.
        const int otherSlot = slot <= other ? other + 1 : other;
        EXPECT_TRUE(heroine.UseGuardAmulet(guard, true));
        // Spending the last use leaves the amulet in its slot with a count of 0. That is why the
        // next request has to fail by its count and not by its absence.
        EXPECT_EQ(heroine.items[slot].count, 0);
        EXPECT_EQ(heroine.items[otherSlot].count, 3);
        EXPECT_TRUE(g_pItem->known[IdentRowAmulet][kind]);
        EXPECT_FALSE(heroine.UseGuardAmulet(guard, true));  // used up
    }
}

// ---------------------------------------------------------------------------------------------
// Healing on a hit and bonus drops

TEST_F(EquipmentAbilityTest, TheHealingSealGivesATenthOrThreeTwentiethsOfTheDamageTruncated)
{
    struct Case {
        DWORD seals, doubled;
        int damage, hpBefore, hpAfter;
    };
    // Of 47 damage the plain seal returns 4 (4.7 truncated) and the strong one 7 (7.05 truncated);
    // 9 damage gives nothing. From 1000 the strong seal would return 150, but her HP stops at 40.
    const Case cases[] = {
        {0, 0, 47, 10, 10},             {Bit(12), 0, 47, 10, 14},  {0, Bit(12), 47, 10, 17},
        {Bit(12), 0, 9, 10, 10},        {0, Bit(12), 20, 10, 13},  {0, Bit(12), 1000, 10, 40},  // up to the maximum
        {Bit(11), Bit(13), 47, 10, 10},  // other seals do not heal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seals << "/" << c.doubled << " damage " << c.damage);
        heroine.itemCount = 0;
        Give(ItemWeapon, 1, true, c.seals, c.doubled);
        heroine.maxHp = 40;
        // With true the call sets her HP and does not add to it: the case that fills her to 40 is
        // followed by one that starts at 10 again.
        heroine.AddHP(c.hpBefore, true);
        heroine.HealOnHit(c.damage);
        EXPECT_EQ(heroine.hp, c.hpAfter);
    }
}

// The thresholds are truncated shares of the 16-bit range: 3276 is five percent and 6553 ten. The
// rolls read the item passed in, which is never equipped here, and must refuse one that is not a
// weapon even if the same bits are set.
TEST_F(EquipmentAbilityTest, BonusDropsFollowTheKillingWeaponsSealsWithOneDraw)
{
    struct Case {
        const char* what;
        int category;
        DWORD seals, doubled;
        bool money;       // which roll is asked
        int threshold;    // 0: no draw, never a drop
    };
    const Case cases[] = {
        {"rice ball seal", ItemWeapon, Bit(14), 0, false, 3276},
        {"strong rice ball seal", ItemWeapon, 0, Bit(14), false, 6553},
        {"money seal", ItemWeapon, Bit(23), 0, true, 3276},
        {"strong money seal", ItemWeapon, 0, Bit(23), true, 6553},
        {"rice ball seal asked for money", ItemWeapon, Bit(14), 0, true, 0},
        {"no seal", ItemWeapon, 0, 0, false, 0},
        {"a shield with the same bits", ItemShield, Bit(14) | Bit(23), Bit(14) | Bit(23), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemData item{};
        item.category = c.category;
        item.seals = c.seals | c.doubled;
        item.doubledSeals = c.doubled;
        int drops = 0;
        for (int i = 0; i < 400; ++i) {
            const CRandom before = *g_pRandom;
            const int draw = PeekDraw();
            const bool dropped = c.money ? heroine.RollMoneyDrop(&item) : heroine.RollRiceBallDrop(&item);
            EXPECT_EQ(dropped, draw < c.threshold);
            // A weapon without the fitting seal must not draw at all; a wasted draw would shift
            // all later random results.
            EXPECT_TRUE(UsedDraws(before, c.threshold != 0 ? 1 : 0));
            drops += dropped;
            if (c.threshold == 0) {
                g_pRandom->Next16();  // move on so that the loop sees other values
            }
        }
        if (c.threshold != 0) {
            EXPECT_GT(drops, 0);
        }
    }
    // A kill without a weapon is passed as null and simply drops nothing.
    EXPECT_FALSE(heroine.RollRiceBallDrop(nullptr));
    EXPECT_FALSE(heroine.RollMoneyDrop(nullptr));
}

// ---------------------------------------------------------------------------------------------
// Wear

TEST_F(EquipmentAbilityTest, AWearSealCostsAPlusAfterEachBlowUntilTheValueIsSpent)
{
    // The value that wears down is base strength plus plus value. Starting the plus at 2 - base
    // makes exactly two wears possible, whatever the base is.
    const int base = CItem::BaseStrength(ItemWeapon, 1);
    struct Case {
        DWORD seals, doubled;
        int level;
    };
    const Case cases[] = {{0, 0, 0}, {Bit(20), 0, 1}, {0, Bit(20), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        heroine.itemCount = 0;
        const int slot = Give(ItemWeapon, 1, true, c.seals, c.doubled, 2 - base);  // value 2
        // On an unpaid item a loss of value also sets charged, which is checked below.
        heroine.items[slot].unpaid = 1;
        int wears = 0;
        for (int blow = 0; blow < 40; ++blow) {
            const CRandom before = *g_pRandom;
            const int draw = PeekDraw();
            const int value = base + heroine.items[slot].plus;
            const int attackBefore = heroine.attackValue;
            heroine.WearWeapon();
            // The plain seal wears at each blow without drawing. The strong one draws and wears
            // below 0xC000, three times in four, and it still draws once the value has reached 0.
            const bool wore = c.level == 1 || (c.level == 2 && draw < 0xC000);
            EXPECT_TRUE(UsedDraws(before, c.level == 2 ? 1 : 0));
            const int expected = wore && value > 0 ? value - 1 : value;
            EXPECT_EQ(base + heroine.items[slot].plus, expected);
            if (expected < value) {
                ++wears;
                // The attack may stay equal after a wear, since a lower weapon value can truncate
                // to the same attack.
                EXPECT_LE(heroine.attackValue, attackBefore);
                EXPECT_TRUE(heroine.items[slot].charged);
            }
        }
        EXPECT_EQ(wears, c.level == 0 ? 0 : 2);
        EXPECT_EQ(heroine.items[slot].charged != 0, c.level != 0);
        EXPECT_EQ(Text(heroine.weaponValueText), FourDigits(c.level == 0 ? 2 : 0));
    }
}

// Enemies put on the enemy grid for one test, taken off again whatever happens.
class EnemiesOnGrid {
public:
    ~EnemiesOnGrid()
    {
        for (const auto& [x, y] : m_cells) {
            g_pEnemy->grid[x][y] = nullptr;
        }
    }
    // The cell is set to null later and not restored, so it should be empty before. The grid does
    // not own the enemy; the caller keeps it alive as long as this object.
    void Put(EnemyData* enemy, int x, int y)
    {
        g_pEnemy->grid[x][y] = enemy;
        m_cells.emplace_back(x, y);
    }

private:
    std::vector<std::pair<int, int>> m_cells;
};

// Predicts the plus lost in a real swing by replaying its draws on a copy: one hit roll for each
// enemy struck, then a wear roll only if the blow lands and the wear seal is strong. With the
// plain seal, three landing blows take 10 to 7.
TEST_F(EquipmentAbilityTest, AThreeWaySwingWearsAfterEachLandingBlowAndSparesAPeacefulEnemyBeside)
{
    struct Case {
        int peacefulDirection;  // -1 none
        bool strongWear;
    };
    // (A peaceful enemy straight ahead is talked to instead of struck.)
    const Case cases[] = {{-1, false}, {3, false}, {-1, true}, {5, true}};
    // Integer arithmetic gives 62259, so draws from 0 to 62258 hit.
    constexpr int kHitThreshold = 95 * 65536 / 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "peaceful " << c.peacefulDirection << (c.strongWear ? " strong" : ""));
        heroine.itemCount = 0;
        const int slot = Give(ItemWeapon, 1, true, Bit(9) | Bit(20), c.strongWear ? Bit(20) : 0, 10);
        heroine.facing = 4;
        EnemyData enemies[3] = {};
        // Declared after the enemies and so destroyed before them, which takes their pointers off
        // the grid while they still exist.
        EnemiesOnGrid grid;
        for (int i = 0; i < 3; ++i) {
            const int direction = 3 + i;  // down-left, down, down-right: the swing's order
            enemies[i].hp = enemies[i].maxHp = 10;
            enemies[i].traits = direction == c.peacefulDirection ? Bit(TraitPeaceful) : 0;
            enemies[i].conditions = Bit(ConditionInvulnerable);  // no damage, so no damage draws
            grid.Put(&enemies[i], heroine.cellX - 1 + i, heroine.cellY + 1);
        }
        // Each struck enemy draws its hit roll, and a landing blow then its wear roll.
        CRandom copy = *g_pRandom;
        int lost = 0;
        for (int direction = 3; direction <= 5; ++direction) {
            // A spared enemy takes no hit roll, so it is skipped without a draw; drawing for it
            // would put the rest of the prediction out of step.
            if (direction == c.peacefulDirection) {
                continue;
            }
            if (copy.Next16() < kHitThreshold) {
                lost += c.strongWear ? copy.Next16() < 0xC000 : 1;
            }
        }
        // Attack is held for one frame to start the swing, and the game then runs up to 600 frames
        // until she can take a command again. The copy above was taken before this, since the
        // swing advances the generator.
        world.Hold(W::kAttack, 0, 1);
        world.RunUntilCommand(600);
        EXPECT_EQ(heroine.actionState, StateCommand);
        EXPECT_EQ(heroine.items[slot].plus, 10 - lost);
        world.Hold(0, 0, 1);
    }
}

// Covers the wear caused by seals and the direct loss of a plus. A shield worn down to value 0
// loses no more, though the strong seal goes on drawing at each hit.
TEST_F(EquipmentAbilityTest, ShieldWearStopsAtValueZeroAndChargesOnlyWhenAsked)
{
    const int base = CItem::BaseStrength(ItemShield, 1);
    struct Case {
        DWORD seals, doubled;
        int level;
    };
    const Case cases[] = {{0, 0, 0}, {Bit(11), 0, 1}, {0, Bit(11), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        heroine.itemCount = 0;
        const int slot = Give(ItemShield, 1, true, c.seals, c.doubled, 2 - base);
        heroine.items[slot].unpaid = 1;
        int wears = 0;
        int strongWears = 0;
        for (int hit = 0; hit < 40; ++hit) {
            const CRandom before = *g_pRandom;
            const int draw = PeekDraw();
            const int value = base + heroine.items[slot].plus;
            heroine.ApplyShieldWear();
            EXPECT_TRUE(UsedDraws(before, c.level == 2 ? 1 : 0));
            const bool wore = c.level == 1 || (c.level == 2 && draw < 0xC000);
            // Counts successful rolls even after the value is spent, so all 40 hits contribute and
            // about 30 are expected, while the actual wears end at 2.
            strongWears += c.level == 2 && wore;
            const int now = base + heroine.items[slot].plus;
            EXPECT_EQ(now, wore && value >= 1 ? value - 1 : value);
            wears += now < value;
        }
        EXPECT_EQ(wears, c.level == 0 ? 0 : 2);
        EXPECT_EQ(heroine.defenseValue, c.level == 0 ? 2 : 0);
        EXPECT_EQ(heroine.items[slot].charged != 0, c.level != 0);
        if (c.level == 2) {
            EXPECT_GT(strongWears, 20);  // about three in four
            EXPECT_LT(strongWears, 40);
        }
    }
    // The eaten shield's loss charges nothing.
    heroine.itemCount = 0;
    const int slot = Give(ItemShield, 1, true, 0, 0, 5);
    heroine.items[slot].unpaid = 1;
    // The second argument decides whether an unpaid shield is charged for: with false the plus
    // drops from 5 to 4 and nothing is owed.
    heroine.LoseShieldPlus(&heroine.items[slot], false);
    EXPECT_EQ(heroine.items[slot].plus, 4);
    EXPECT_EQ(heroine.items[slot].charged, 0);
    // A missing shield is accepted; the call only has to return.
    heroine.LoseShieldPlus(nullptr, true);
}

// A digging weapon keeps its uses in count, so 3 becomes 2, and both 1 and 0 end with the weapon
// gone. Seal 21 digs without spending a use and without charging for an unpaid weapon.
TEST_F(EquipmentAbilityTest, DiggingSpendsAUseAndTheLastUseBreaksTheWeapon)
{
    struct Case {
        const char* what;
        bool weapon;
        DWORD seals;
        int uses;
        bool broke;
        int usesAfter;
    };
    const Case cases[] = {
        {"digging seal", true, Bit(10), 3, false, 2},
        {"last use", true, Bit(10), 1, true, 0},
        {"no uses recorded", true, Bit(10), 0, true, 0},
        {"digging without wear", true, Bit(21), 1, false, 1},
        {"no weapon", false, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heroine.itemCount = 0;
        heroine.UpdateEquipment();
        // The grass stays behind when the weapon breaks, so the inventory shrinks from 2 to 1 and
        // it is clear that only the weapon was removed.
        Give(ItemGrass, 1, false);
        if (c.weapon) {
            const int slot = Give(ItemWeapon, 1, true, c.seals, 0, 0, c.uses);
            heroine.items[slot].unpaid = 1;
        }
        EXPECT_EQ(heroine.WearDiggingWeapon(), c.broke);
        const ItemData* weapon = heroine.FindEquipped(ItemWeapon);
        EXPECT_EQ(weapon != nullptr, c.weapon && !c.broke);
        EXPECT_EQ(heroine.weaponOn != 0, weapon != nullptr);
        EXPECT_EQ(heroine.itemCount, weapon != nullptr ? 2 : 1);
        if (weapon != nullptr) {
            EXPECT_EQ(weapon->count, c.usesAfter);
            EXPECT_EQ(weapon->charged != 0, (c.seals & Bit(21)) == 0);
        }
    }
}

// Plays the whole dig through the controls: the swing at the wall above opens the tile and costs
// one turn whether or not the weapon survives it.
TEST_F(EquipmentAbilityTest, ASwingAtAWallDigsItAndTheLastUseBreaksTheWeapon)
{
    for (const int uses : {2, 1}) {
        SCOPED_TRACE(uses);
        // Each pass needs a fresh map, because the first one has already dug away the wall above
        // her.
        Start({"#####", "#####", "#.@.#", "#####"});
        Give(ItemWeapon, 1, true, Bit(10), 0, 0, uses);
        heroine.facing = 0;
        const int turns = heroine.floorTurns;
        world.Hold(W::kAttack, 0, 1);
        EXPECT_EQ(heroine.actionState, StateDig);
        world.RunUntilCommand(600);
        EXPECT_EQ(heroine.actionState, StateCommand);
        EXPECT_NE(g_pMap->TileAt(heroine.cellX, heroine.cellY - 1), TileWall);
        EXPECT_EQ(heroine.floorTurns, turns + 1);
        const ItemData* weapon = heroine.FindEquipped(ItemWeapon);
        // The ASSERT ties the weapon's survival to the uses given and stops the test before later
        // checks if it fails.
        ASSERT_EQ(weapon != nullptr, uses > 1);
        if (weapon != nullptr) {
            EXPECT_EQ(weapon->count, uses - 1);
        }
        EXPECT_EQ(heroine.weaponOn != 0, uses > 1);
        world.Hold(0, 0, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// The throw-turning bracelet and peaceful enemies

TEST_F(EquipmentAbilityTest, TheThrowTurningBraceletFacesARandomDirectionAndShowsItselfWhenItTurns)
{
    heroine.RandomizeThrowFacing();  // without it nothing is drawn
    const int start = heroine.facing;
    // Bracelet kind 3 does not turn throws, so it must change neither her facing nor the
    // generator.
    Give(ItemBracelet, 3, true);
    CRandom before = *g_pRandom;
    heroine.RandomizeThrowFacing();
    EXPECT_EQ(heroine.facing, start);
    EXPECT_TRUE(UsedDraws(before, 0));

    heroine.itemCount = 0;
    Give(ItemBracelet, 24, true);
    bool identified = false;
    // The turn has to be drawn anew until it differs from her facing. With eight directions, 64
    // tries without a change are practically impossible.
    for (int i = 0; i < 64 && !identified; ++i) {
        before = *g_pRandom;
        CRandom copy = *g_pRandom;
        const int expected = copy.Range(0, 8);
        const int facingBefore = heroine.facing;
        heroine.RandomizeThrowFacing();
        EXPECT_TRUE(UsedDraws(before, 1));
        EXPECT_EQ(heroine.facing, expected);
        identified = Known(24);
        // A draw that equals her present facing shows the player nothing, so the bracelet stays
        // unidentified until a throw visibly turns her.
        EXPECT_EQ(identified, expected != facingBefore);
    }
    EXPECT_TRUE(identified);
}

TEST_F(EquipmentAbilityTest, AThrowTurnsTheBraceletWearerAfterRecordingTheCommand)
{
    Give(ItemBracelet, 24, true);
    const int slot = Give(ItemGrass, 1, false);
    // The copy is taken before the throw and only its first draw is used, so the test also
    // requires that Throw draws nothing before the direction.
    CRandom copy = *g_pRandom;
    const int expected = copy.Range(0, 8);
    heroine.Throw(slot, false);
    EXPECT_EQ(heroine.facing, expected);
}

// Only the direction she faces, 2 here, allows a blow at a peaceful enemy; a hostile one may be
// struck in all eight. A three-way swing depends on this to spare peaceful enemies at its sides.
TEST_F(EquipmentAbilityTest, APeacefulEnemyIsStruckOnlyStraightAhead)
{
    EnemyData peaceful{};
    peaceful.traits = Bit(TraitPeaceful);
    EnemyData hostile{};
    heroine.facing = 2;
    for (int d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(heroine.CanStrikePeaceful(&peaceful, d), d == 2);
        EXPECT_TRUE(heroine.CanStrikePeaceful(&hostile, d));
    }
}

// ---------------------------------------------------------------------------------------------
// What steps and swings show about an unidentified bracelet

struct ObservationCase {
    const char* what;
    std::vector<std::string> rows;
    int braceletKind;
    bool kindKnown;
    int keys, directions;
    // Expected: kinds excluded for the worn kind, the pass-walls kind identified, the note byte.
    std::vector<int> excluded;
    bool passWallsKnown;
    // Read one frame after the input. In the cases below a refused step leaves 2 when only kind 18
    // is ruled out and 3 when kind 17 is too; swings and completed steps leave 0.
    int noteByte;
};

// GoogleTest finds this through the parameter's namespace and prints the case's name in its output
// in place of the raw contents of the struct.
void PrintTo(const ObservationCase& c, std::ostream* os)
{
    *os << c.what;
}

class BraceletObservationTest : public EquipmentAbilityTest,
                                public testing::WithParamInterface<ObservationCase> {
protected:
    // Skips the parent's SetUp, which would start the small room; each case starts its own map in
    // the test body.
    void SetUp() override { TempFolderTest::SetUp(); }
};

TEST_P(BraceletObservationTest, ShowsWhatTheBraceletIsNot)
{
    const ObservationCase& c = GetParam();
    world.Floor().Basic().namesUnidentified = 1;
    Start(c.rows);
    if (c.kindKnown) {
        // Has to come after Start, because the new run makes all kinds unknown again.
        g_pItem->known[IdentRowBracelet][c.braceletKind] = 1;
    }
    Give(ItemBracelet, c.braceletKind, true);
    for (int y = 0; y < static_cast<int>(c.rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(c.rows[y].size()); ++x) {
            // The blocking tile is written into the map after the floor has been started, so that
            // starting it cannot overwrite the tile.
            if (c.rows[y][x] == 'X') {
                g_pMap->tileKinds[CellIndex(x, y)] = TileBlocking;
            }
        }
    }
    world.Hold(c.keys, c.directions, 1);
    // Taken right after the first frame, before the following frames can change the byte.
    const BYTE note = heroine.noteByte;
    world.RunUntilCommand(200);
    world.Hold(0, 0, 1);

    EXPECT_EQ(note, c.noteByte);
    EXPECT_EQ(Known(18), c.passWallsKnown);
    // Every kind is compared, so a wrongly excluded one fails the case just as a missing one does.
    for (int j = 0; j < CItem::kMaxIdentKinds; ++j) {
        const bool expected = std::find(c.excluded.begin(), c.excluded.end(), j) != c.excluded.end();
        EXPECT_EQ(Excluded(c.braceletKind, j), expected) << "kind " << j;
    }
}

// Lists the kinds from 0 to 26 without the two given. Stepping on water with kind 17 uses it: 17
// is the worn kind and 18 also allows water, so all the others are ruled out.
std::vector<int> AllBut(int a, int b)
{
    std::vector<int> kinds;
    for (int k = 0; k < 27; ++k) {
        if (k != a && k != b) {
            kinds.push_back(k);
        }
    }
    return kinds;
}

// The heroine faces down after the floor start.
const std::vector<std::string> kWallAbove = {
    "#####",
    "#####",
    "#.@.#",
    "#####",
};
// The cell up and to the left is floor, but the cell directly left of her is wall, so only the
// corner stands in the way of the diagonal step.
const std::vector<std::string> kCornerUpLeft = {
    "#####",
    "#..##",
    "##@.#",
    "#####",
};
const std::vector<std::string> kWaterAbove = {
    "#######",
    "#..~..#",
    "#..@..#",
    "#######",
};
const std::vector<std::string> kBlockedAbove = {
    "#######",
    "#..X..#",
    "#..@..#",
    "#######",
};
// She starts facing down, so the blocking tile lies below her for a swing; for the step cases it
// lies above.
const std::vector<std::string> kBlockedBelow = {
    "#######",
    "#.....#",
    "#..@..#",
    "#..X..#",
    "#######",
};
const std::vector<std::string> kOpenBelow = {
    "#######",
    "#.....#",
    "#..@..#",
    "#.....#",
    "#######",
};

// A refused step rules out the kinds that would have allowed it: 18 at a wall, 17 and 18 at water.
// A blocking tile rules out nothing, and a bracelet whose kind is known gains no exclusions.
INSTANTIATE_TEST_SUITE_P(
    RefusedSteps, BraceletObservationTest,
    testing::Values(
        ObservationCase{"wall ahead", kWallAbove, 3, false, 0, W::kUp, {18}, false, 2},
        ObservationCase{"water ahead", kWaterAbove, 3, false, 0, W::kUp, {17, 18}, false, 3},
        ObservationCase{"diagonal past a wall corner", kCornerUpLeft, 5, false, 0, W::kUp | W::kLeft, {18}, false, 2},
        ObservationCase{"blocking tile ahead", kBlockedAbove, 3, false, 0, W::kUp, {}, false, 0},
        ObservationCase{"known bracelet", kWallAbove, 3, true, 0, W::kUp, {}, false, 0}));

// Here the action itself tells something. Kind 18 is identified by passing or striking through a
// wall, but a swing over open floor shows nothing, and a swing that a wall stops rules 18 out
// without setting the note byte.
INSTANTIATE_TEST_SUITE_P(
    StepsAndSwings, BraceletObservationTest,
    testing::Values(
        ObservationCase{"walking into a wall", kWallAbove, 18, false, 0, W::kUp, {}, true, 0},
        ObservationCase{"cutting a wall corner", kCornerUpLeft, 18, false, 0, W::kUp | W::kLeft, {}, true, 0},
        ObservationCase{"stepping on water", kWaterAbove, 17, false, 0, W::kUp, AllBut(17, 18), false, 0},
        ObservationCase{"swing stopped by a wall", kWallAbove, 3, false, W::kAttack, 0, {18}, false, 0},
        ObservationCase{"swing stopped by a blocking tile", kBlockedBelow, 3, false, W::kAttack, 0, {}, false, 0},
        ObservationCase{"swing through a wall", kWallAbove, 18, false, W::kAttack, 0, {}, true, 0},
        ObservationCase{"swing at open floor", kOpenBelow, 18, false, W::kAttack, 0, {}, false, 0}));

TEST_F(EquipmentAbilityTest, PlaybackHandsBackARefusedStepsObservationWithoutNotingItAgain)
{
    const int slot = Give(ItemBracelet, 3, true);
    heroine.noteByte = 0;
    // Abilities 18 and 19 stand for kinds 17 and 18. With true the exclusions are made but the
    // note byte stays 0; with false and no bracelet, further down, there is nothing to note
    // either.
    heroine.RecordBraceletEffect(&heroine.items[slot], 18, true);
    heroine.RecordBraceletEffect(&heroine.items[slot], 19, true);
    EXPECT_EQ(heroine.noteByte, 0);
    EXPECT_TRUE(Excluded(3, 17));
    EXPECT_TRUE(Excluded(3, 18));
    heroine.RecordBraceletEffect(nullptr, 19, false);
    EXPECT_EQ(heroine.noteByte, 0);
}

// ---------------------------------------------------------------------------------------------
// Equipping

TEST_F(EquipmentAbilityTest, EquippingABraceletTellsWhichSelfIdentifyingKindsItIsNot)
{
    const int slot = Give(ItemBracelet, 3, false);
    const int turns = heroine.floorTurns;
    heroine.Equip(slot);
    EXPECT_EQ(heroine.actionState, StateTimedWait);
    EXPECT_EQ(heroine.floorTurns, turns + 1);
    for (int j = 0; j < CItem::kMaxIdentKinds; ++j) {
        // Kinds 11, 12, 16, 20 and 22 show themselves when put on. Since nothing showed, the worn
        // kind 3 cannot be one of them, but its own kind stays unknown.
        const bool expected = j == 11 || j == 12 || j == 16 || j == 20 || j == 22;
        EXPECT_EQ(Excluded(3, j), expected) << j;
    }
    EXPECT_FALSE(Known(3));
    world.RunUntilCommand(200);
}

// Equipping an unknown bracelet of these kinds first enters a waiting state. The bracelet is
// already worn in it, but its kind and the turn's cost come only on the eighteenth frame.
TEST_F(EquipmentAbilityTest, ASelfIdentifyingBraceletShowsItsKindEighteenFramesAfterItIsPutOn)
{
    for (const int kind : {11, 12, 16, 20, 22}) {
        SCOPED_TRACE(kind);
        heroine.itemCount = 0;
        heroine.UpdateEquipment();
        const int slot = Give(ItemBracelet, kind, false);
        const int turns = heroine.floorTurns;
        heroine.Equip(slot);
        EXPECT_EQ(heroine.actionState, StateEquipIdentify);
        EXPECT_TRUE(heroine.braceletOn);
        // Stops one frame short, so that the checks before and after the next frame pin the change
        // to frame 18 exactly.
        world.Run(17);
        EXPECT_EQ(heroine.actionState, StateEquipIdentify);
        EXPECT_FALSE(Known(kind));
        EXPECT_EQ(heroine.floorTurns, turns);
        world.Run(1);
        EXPECT_TRUE(Known(kind));
        EXPECT_EQ(heroine.actionState, StateTimedWait);
        EXPECT_EQ(heroine.floorTurns, turns + 1);
        // The kind is identified outright, so no exclusions are recorded for it on the way.
        EXPECT_EQ(ExclusionCount(kind), 0);
        world.RunUntilCommand(200);
        EXPECT_EQ(heroine.actionState, StateCommand);
    }
    // Once its kind is known it is equipped like any other.
    heroine.itemCount = 0;
    // Kind 11 was identified in the first pass of the loop and no new run has started since, so
    // Equip goes straight to the normal wait.
    const int slot = Give(ItemBracelet, 11, false);
    heroine.Equip(slot);
    EXPECT_EQ(heroine.actionState, StateTimedWait);
}

// ---------------------------------------------------------------------------------------------
// Underfoot

TEST_F(EquipmentAbilityTest, AtTheEndOfAnActionTheItemUnderfootIsLookedAt)
{
    // The item lies on her own cell and is never picked up: ending an action there is enough to
    // use its known curse, which rules out kind 6 and no other.
    ItemData bracelet{};
    bracelet.category = ItemBracelet;
    bracelet.kind = 3;
    bracelet.cursed = 1;
    bracelet.curseKnown = 1;
    ASSERT_TRUE(g_pItem->DropAt(heroine.cellX, heroine.cellY, &bracelet, false, false));
    heroine.FinishAction(false);
    EXPECT_TRUE(Excluded(3, 6));  // a cursed bracelet is not the curse-proof kind
    EXPECT_EQ(ExclusionCount(3), 1);
}

}  // namespace
