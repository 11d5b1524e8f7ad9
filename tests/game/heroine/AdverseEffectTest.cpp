/*
 * Drives the heroine's harmful effects, trips and traps in a headless game world and checks her
 * state, the sounds played and the random draws used. Most cases follow one path: `Reset` empties
 * her, `Give` or `FillInventory` sets up items, `NextSounds` drops the noise of the setup, the
 * generator is copied, and then the effect runs. `DrawsSince` compares that copy with the live
 * generator, while expected picks are computed beforehand on another copy. The tests share the
 * game's global objects, so each case has to restore what the previous one changed. The trip and
 * trap fixtures add helpers that step a sequence frame by frame to its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ItemData.h"
#include "heroine/Trap.h"
#include "headless/FakeEngine.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

// Played when an effect was refused or had nothing to act on. Unknown effect types are different:
// they stay silent.
constexpr int kNoEffectSound = 26;
constexpr int kDrainSound = 29;
constexpr int kCurseSound = 13;
constexpr int kStripSound = 12;
constexpr int kTripSound = 42;

// Builds masks for both the condition word and the seal words, for example `Bit(14)` is 0x4000 and
// `Bit(22)` is 0x400000. The argument must lie in 0 to 31, since a wider shift of a 32-bit value
// is undefined.
constexpr DWORD Bit(int n)
{
    return 1u << n;
}

// Base fixture of all tests here. googletest builds a new fixture for each test, so `world` is
// fresh per test, but loops inside a test must call `Reset` themselves.
class AdverseEffectTest : public TempFolderTest {
protected:
    // The map is started before the floor and the heroine are cleared, so that the clearing
    // applies to the state the test will see. A test that starts another map later repeats both
    // calls for the same reason.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(W::kSmallRoom);
        ClearFloor();
        Reset();
    }

    // Looks the global up on each call, so tests need not hold a reference to her across a new
    // `StartOnMap`.
    CCharacter& H() { return *g_pCharacter; }

    static void ClearFloor() { HeroineTestWorld::ClearFloorItemsAndTraps(); }

    // A heroine without items, conditions, weakening or the eyes-opened flag, and a fresh sound log.
    void Reset()
    {
        // The item count drops to 0 before `UpdateEquipment`, so that what she wears is worked out
        // from an empty list. Old entries stay in `items` but lie beyond the count. The maximum
        // strength is set before the strength itself, and `NextSounds` comes last so that no sound
        // of these calls reaches the log of the case.
        CCharacter& h = H();
        h.itemCount = 0;
        h.UpdateEquipment();
        h.ClearConditions(false, false);
        h.floorRevealed = 0;
        h.SetMaxStrength(8, true);
        h.AddStrength(8, true, false);
        NextSounds();
    }

    // Sounds play once a frame each: every case starts a new sound frame.
    static void NextSounds()
    {
        // Without the new sound frame, a sound already played in the previous case would not play
        // again, and a case expecting the same number would find an empty log.
        g_pPlaySE->NextFrame();
        Sounds().clear();
    }

    // Returns the live log, not a copy, which is what lets `NextSounds` clear it. The cast is not
    // checked at run time, so `g_pSoundStatic` must point to a `FakeSoundStatic`.
    static std::vector<int>& Sounds() { return static_cast<FakeSoundStatic*>(g_pSoundStatic)->played; }

    // Appends one item and returns its slot, so a caller can adjust it in place, as in
    // `Give(ItemRiceBall, 1).cursed = 1`. Such changes come after `UpdateEquipment` has run. The
    // order of the calls fixes the slot numbers the tests check later, and nothing here checks for
    // a full list.
    ItemData& Give(int category, int kind, bool equipped = false, DWORD seals = 0, DWORD doubled = 0)
    {
        ItemData item{};
        item.category = category;
        item.kind = kind;
        item.count = 1;
        // Items start out identified; a test that wants to see the curse become known clears
        // `curseKnown` again.
        item.kindKnown = item.curseKnown = 1;
        item.equipped = equipped;
        item.seals = seals;
        item.doubledSeals = doubled;
        CCharacter& h = H();
        h.items[h.itemCount] = item;
        ItemData& added = h.items[h.itemCount++];
        // Must follow the raised count, or the new item would not yet be part of the list from
        // which her equipment is worked out.
        h.UpdateEquipment();
        return added;
    }

    // The kinds cycle through 0 to 9, so 20 items are two of each kind. All are unequipped grass,
    // which a trip can scatter.
    void FillInventory(int n)
    {
        for (int i = 0; i < n; ++i) {
            Give(ItemGrass, i % 10);
        }
    }

    // How many 16-bit draws the game generator advanced since the copy.
    static int DrawsSince(const CRandom& before)
    {
        // Tries each n from 0 to 31: a copy of the old generator is advanced n steps and its next
        // four values are compared with those of the current one. After one draw, n = 0 differs
        // and n = 1 matches, so the result is 1. Four values are compared because a single one
        // could agree by chance. If no n fits, the result is -1, which no expected count equals.
        for (int n = 0; n < 32; ++n) {
            CRandom probe = before;
            for (int i = 0; i < n; ++i) {
                probe.Next16();
            }
            // Copied anew for every n because the comparison advances it; the game's own generator
            // is never touched.
            CRandom now = *g_pRandom;
            bool same = true;
            for (int i = 0; i < 4 && same; ++i) {
                same = probe.Next16() == now.Next16();
            }
            if (same) {
                return n;
            }
        }
        return -1;
    }

    // Draws from a copy, so it shows the value the next real draw will give without using it up.
    // Anything that draws between this call and the tested one makes the forecast wrong.
    static int PeekDraw()
    {
        CRandom copy = *g_pRandom;
        return copy.Next16();
    }

    HeroineTestWorld world;
};

// Every effect that gives a condition: the condition with the turns asked for and the effect's
// sound; a frozen heroine gets nothing from any effect, the freeze included.
TEST_F(AdverseEffectTest, ConditionEffectsAndTheFrozenHeroine)
{
    struct Case {
        int type;
        int condition;
        int sound;
    };
    // The numbers missing from this table, 1, 8, 9, 10 and 12, are strength loss, weakening, rot,
    // curse and equipment strip. They act on her strength, levels or items and have their own
    // tests below.
    const Case cases[] = {
        {0, ConditionFeetBound, 29},  {2, ConditionDecline, 29},        {3, ConditionMiss, 29},
        {4, ConditionConfused, 45},   {5, ConditionBlind, 46},          {6, ConditionSealed, 50},
        {7, ConditionAsleep, 49},     {11, ConditionSlowed, 29},        {13, ConditionUnrecognisable, 51},
        {14, ConditionRampage, 47},   {15, ConditionParalysed, 48},     {16, ConditionFrozen, 30},
        {17, ConditionFragile, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        Reset();
        const CRandom before = *g_pRandom;
        EXPECT_EQ(H().Inflict(c.type, 7), 1);
        // Comparing the whole word, not one bit, also proves that no second condition came along.
        EXPECT_EQ(H().conditions, Bit(c.condition));
        EXPECT_EQ(H().conditionTurns[c.condition], 7);
        EXPECT_EQ(Sounds(), std::vector<int>{c.sound});
        EXPECT_EQ(DrawsSince(before), 0);
    }
    // Covers all eighteen types, 0 to 17. The rice ball and the worn weapon are there so that rot,
    // curse and strip have a target; without them those effects would change nothing even if the
    // freeze did not stop them.
    for (int type = 0; type < 18; ++type) {
        SCOPED_TRACE(testing::Message() << "frozen, type " << type);
        Reset();
        Give(ItemRiceBall, 0);
        Give(ItemWeapon, 0, true);
        // Five turns here against three in the `Inflict` call, so a freeze that was renewed or
        // replaced would show in `conditionTurns`.
        H().AddCondition(ConditionFrozen, 5, false, false);
        NextSounds();
        const CRandom before = *g_pRandom;
        H().Inflict(type, 3);
        EXPECT_EQ(H().conditions, Bit(ConditionFrozen));
        EXPECT_EQ(H().conditionTurns[ConditionFrozen], 5);
        EXPECT_EQ(H().strength, 8);
        EXPECT_EQ(H().attackWeakening + H().defenseWeakening, 0);
        // Kind 0 means the rice ball is as given; a rotten one would have kind 5.
        EXPECT_EQ(H().items[0].kind, 0);
        EXPECT_FALSE(H().items[1].cursed);
        EXPECT_TRUE(H().items[1].equipped);
        EXPECT_EQ(Sounds(), std::vector<int>{kNoEffectSound});
        EXPECT_EQ(DrawsSince(before), 0);
    }
}

TEST_F(AdverseEffectTest, BlindnessDoesNothingOnceHerEyesWereOpenedAndUnknownTypesDoNothing)
{
    H().floorRevealed = 1;
    H().Inflict(5, 20);
    EXPECT_FALSE(H().HasCondition(ConditionBlind));
    EXPECT_EQ(Sounds(), std::vector<int>{kNoEffectSound});

    // -1 and 18 lie just outside the valid range 0 to 17. The call still returns 1, so the return
    // value does not tell whether anything happened.
    for (const int type : {-1, 18, 1000}) {
        Reset();
        EXPECT_EQ(H().Inflict(type, 5), 1);
        EXPECT_EQ(H().conditions, 0u);
        EXPECT_TRUE(Sounds().empty());
    }
}

// Conditions of the enemies' special actions become the effect that gives them; one she already
// has is not given again.
TEST_F(AdverseEffectTest, ConditionsFromEnemiesMapToTheirEffects)
{
    struct Case {
        int condition;
        int given;  // the condition the mapped effect gives
    };
    // Most entries map to themselves. `ConditionAttackUp` and `ConditionFast` have no harmful
    // effect of their own here and turn into confusion.
    const Case cases[] = {
        {ConditionDecline, ConditionDecline},   {ConditionConfused, ConditionConfused},
        {ConditionSealed, ConditionSealed},     {ConditionAsleep, ConditionAsleep},
        {ConditionFeetBound, ConditionFeetBound}, {ConditionFragile, ConditionFragile},
        {ConditionAttackUp, ConditionConfused}, {ConditionFast, ConditionConfused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "condition " << c.condition);
        Reset();
        H().InflictByEnemy(c.condition, 9);
        EXPECT_EQ(H().conditions, Bit(c.given));
        EXPECT_EQ(H().conditionTurns[c.given], 9);
    }
    // She starts with three turns of confusion and an enemy asks for nine. The count stays at 3,
    // so a repeat neither extends nor restarts the condition.
    Reset();
    H().AddCondition(ConditionConfused, 3, false, false);
    NextSounds();
    H().InflictByEnemy(ConditionConfused, 9);
    EXPECT_EQ(H().conditionTurns[ConditionConfused], 3);
    EXPECT_EQ(Sounds(), std::vector<int>{kNoEffectSound});
    // Numbers outside the list of conditions leave the word as it was, with only the earlier
    // confusion set.
    H().InflictByEnemy(-1, 9);
    H().InflictByEnemy(ConditionCount, 9);
    EXPECT_EQ(H().conditions, Bit(ConditionConfused));
}

TEST_F(AdverseEffectTest, StrengthLossWithItsShieldGuard)
{
    struct Case {
        const char* name;
        int strength, amount;
        DWORD shield, shield2;
        int expected;
        int sound;
    };
    // Bit 2 of the worn shield's seals blocks the loss, doubled or not, while bit 3 does not. The
    // loss stops at zero: 1 - 3 gives 0, not -2. At strength 0 there is nothing to take, so the
    // refusal sound plays instead of the drain.
    const Case cases[] = {
        {"some", 5, 3, 0, 0, 2, kDrainSound},
        {"more than she has", 1, 3, 0, 0, 0, kDrainSound},
        {"none left", 0, 3, 0, 0, 0, kNoEffectSound},
        {"shield seal", 5, 3, Bit(2), 0, 5, kNoEffectSound},
        {"doubled shield seal", 5, 3, Bit(2), Bit(2), 5, kNoEffectSound},
        {"another seal", 5, 3, Bit(3), 0, 2, kDrainSound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Give(ItemShield, 0, true, c.shield, c.shield2);
        // With `true` as second argument the amount replaces the strength. `Reset` left it at 8,
        // and this makes it 5, so losing 3 gives 2.
        H().AddStrength(c.strength, true, false);
        NextSounds();
        // Returns 1 even when the shield stops the loss; only the strength and the sound tell the
        // two outcomes apart. The maximum stays at 8 in both.
        EXPECT_EQ(H().Inflict(1, c.amount), 1);
        EXPECT_EQ(H().strength, c.expected);
        EXPECT_EQ(H().maxStrength, 8);
        EXPECT_EQ(Sounds(), std::vector<int>{c.sound});
    }
}

// One draw picks the side (below 0x8000 the defence); the side's seal or a full level stops it.
TEST_F(AdverseEffectTest, WeakeningPicksASideByOneDrawAndStopsAtSixteen)
{
    struct Case {
        const char* name;
        int level;  // both sides start here
        int levels;
        DWORD weapon, shield;
        int expectedLevel;  // of the side the draw picked
        int sound;
    };
    // Levels are capped at 16, so 14 + 4 gives 16 rather than 18. A negative amount leaves level 3
    // unchanged yet still plays the drain sound. Bit 22 guards the weapon's side and bit 14 the
    // shield's, and the sealed case sets both because the draw may pick either.
    const Case cases[] = {
        {"plain", 0, 4, 0, 0, 4, kDrainSound},
        {"up to the top", 14, 4, 0, 0, 16, kDrainSound},
        {"already at the top", 16, 4, 0, 0, 16, kNoEffectSound},
        {"a negative amount adds nothing", 3, -5, 0, 0, 3, kDrainSound},
        {"both sides sealed", 2, 4, Bit(22), Bit(14), 2, kNoEffectSound},
    };
    for (const Case& c : cases) {
        // Each round uses up a draw, so repeating gives the generator a chance to pick each side.
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(testing::Message() << c.name << " round " << round);
            Reset();
            Give(ItemWeapon, 0, true, c.weapon);
            Give(ItemShield, 0, true, c.shield);
            H().attackWeakening = H().defenseWeakening = c.level;
            NextSounds();
            // The forecast has to be taken after the setup and right before the effect, so that it
            // looks at the very draw `Inflict` will use.
            const bool defence = PeekDraw() < 0x8000;
            const CRandom before = *g_pRandom;
            H().Inflict(8, c.levels);
            // The draw is spent even if the picked side is sealed or already full, so the random
            // sequence does not depend on her equipment.
            EXPECT_EQ(DrawsSince(before), 1);
            EXPECT_EQ(defence ? H().defenseWeakening : H().attackWeakening, c.expectedLevel);
            EXPECT_EQ(defence ? H().attackWeakening : H().defenseWeakening, c.level);
            EXPECT_EQ(Sounds(), std::vector<int>{c.sound});
        }
    }
    // A seal guards only its own side.
    int guarded = 0;
    // Only the shield is sealed. When the draw picks the defence, both levels stay 0: the
    // weakening is lost, not moved to the attack side. `guarded` counts those rounds, and the two
    // checks after the loop make sure that both outcomes really came up among the 40.
    for (int round = 0; round < 40; ++round) {
        Reset();
        Give(ItemShield, 0, true, Bit(14));
        const bool defence = PeekDraw() < 0x8000;
        H().Weaken(2);
        EXPECT_EQ(H().defenseWeakening, 0);
        EXPECT_EQ(H().attackWeakening, defence ? 0 : 2);
        guarded += defence;
    }
    EXPECT_GT(guarded, 0);
    EXPECT_LT(guarded, 40);
}

TEST_F(AdverseEffectTest, RotTurnsOneRiceBallRottenKeepingItsCurse)
{
    // Without a rice ball: false, nothing drawn.
    Give(ItemGrass, 0);
    CRandom before = *g_pRandom;
    EXPECT_EQ(H().Inflict(9, 0), 0);
    EXPECT_EQ(DrawsSince(before), 0);
    EXPECT_TRUE(Sounds().empty());

    // A single rice ball is taken without a draw; the rotten one keeps the curse and sorts in.
    Reset();
    // The rice ball sits between a weapon and a scroll, so finding the rotten one at index 1 shows
    // that it went back to its sorted place and was not put at the end.
    Give(ItemWeapon, 0);
    Give(ItemRiceBall, 1).cursed = 1;
    Give(ItemScroll, 0);
    before = *g_pRandom;
    EXPECT_EQ(H().Inflict(9, 0), 1);
    EXPECT_EQ(DrawsSince(before), 0);
    ASSERT_EQ(H().itemCount, 3);
    EXPECT_EQ(H().items[1].category, ItemRiceBall);
    EXPECT_EQ(H().items[1].kind, 5);
    EXPECT_TRUE(H().items[1].cursed);
    EXPECT_EQ(H().items[2].category, ItemScroll);
    EXPECT_EQ(Sounds(), std::vector<int>{kDrainSound});

    // Of several, one draw picks which; a rot-proof kind does not rot.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        Reset();
        Give(ItemRiceBall, 0);
        Give(ItemRiceBall, 2);
        Give(ItemRiceBall, 3);
        // The upper bound of `Range` is excluded, so this gives 0, 1 or 2. It is read from a copy
        // and names the slot the real call will choose.
        const int pick = CRandom(*g_pRandom).Range(0, 3);
        before = *g_pRandom;
        // Returns true even if the chosen rice ball cannot rot. Only having no rice ball at all
        // gives false.
        EXPECT_TRUE(H().RotRiceBall());
        EXPECT_EQ(DrawsSince(before), 1);
        // Counts rotten rice balls over the whole list instead of checking the picked slot, since
        // the rotten one is sorted in again and may end up elsewhere. Pick 1 is the rot-proof kind
        // 2, which leaves the count at 0.
        int rotten = 0;
        for (int i = 0; i < H().itemCount; ++i) {
            rotten += H().items[i].kind == 5;
        }
        EXPECT_EQ(rotten, pick == 1 ? 0 : 1);
        EXPECT_EQ(Sounds(), std::vector<int>{pick == 1 ? kNoEffectSound : kDrainSound});
    }
}

// What can be cursed, with and without the guard of her equipped weapon and shield.
TEST_F(AdverseEffectTest, WhatCanBeCursed)
{
    struct Case {
        const char* name;
        int category, kind;
        DWORD seals;
        bool alreadyCursed;
        DWORD wornWeapon2, wornShield2;  // doubled seal words of the equipped pieces
        bool useGuard;
        bool expected;
    };
    // An item's own seal protects it with or without the guard. A worn piece protects other items
    // only through its doubled seal word, only those of its own category, and only if the guard is
    // asked for. That is why the doubled shield seal does not help a weapon.
    const Case cases[] = {
        {"weapon", ItemWeapon, 1, 0, false, 0, 0, true, true},
        {"already cursed", ItemWeapon, 1, 0, true, 0, 0, true, false},
        {"weapon with its own seal", ItemWeapon, 1, Bit(22), false, 0, 0, false, false},
        {"weapon under a strong seal", ItemWeapon, 1, 0, false, Bit(22), 0, true, false},
        {"strong seal without the guard", ItemWeapon, 1, 0, false, Bit(22), 0, false, true},
        {"shield with its own seal", ItemShield, 1, Bit(14), false, 0, 0, true, false},
        {"shield under a strong seal", ItemShield, 1, 0, false, 0, Bit(14), true, false},
        {"weapon under the shield's seal", ItemWeapon, 1, 0, false, 0, Bit(14), true, true},
        {"amulet", ItemAmulet, 0, 0, false, 0, 0, true, false},
        {"money", ItemMoneyOrTrap, 0, 0, false, 0, 0, true, false},
        {"trap item", ItemMoneyOrTrap, 3, 0, false, 0, 0, true, true},
        {"curse-proof bracelet", ItemBracelet, 6, 0, false, 0, 0, true, false},
        {"other bracelet", ItemBracelet, 5, 0, false, 0, 0, true, true},
        {"curse-proof scroll", ItemScroll, 17, 0, false, 0, 0, true, false},
        {"grass", ItemGrass, 3, 0, false, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Both worn pieces carry the single seal in every case. The plain "weapon" row thus also
        // proves that a single seal does not reach other items.
        Give(ItemWeapon, 0, true, Bit(22), c.wornWeapon2);
        Give(ItemShield, 0, true, Bit(14), c.wornShield2);
        ItemData item{};
        item.category = c.category;
        item.kind = c.kind;
        item.seals = c.seals;
        item.cursed = c.alreadyCursed;
        EXPECT_EQ(H().CanBeCursed(&item, c.useGuard, 1, 1), c.expected);
        // The check itself plays the refusal sound; an item that can be cursed passes in silence,
        // leaving the sound to the caller.
        EXPECT_EQ(Sounds(), c.expected ? std::vector<int>{} : std::vector<int>{kNoEffectSound});
        // The refusal of an already cursed item has a side effect: its curse becomes known to the
        // player.
        if (c.alreadyCursed) {
            EXPECT_TRUE(item.curseKnown);
        }
    }
    // Without the guard a curse-proof kind becomes known on the item itself too.
    for (const int category : {ItemBracelet, ItemScroll}) {
        // The item starts zeroed, so both its `kindKnown` and its `seen` flag must have been set
        // by the call.
        ItemData item{};
        item.category = category;
        item.kind = category == ItemBracelet ? 6 : 17;
        EXPECT_FALSE(H().CanBeCursed(&item, 0, 0, 1));
        EXPECT_TRUE(item.kindKnown);
        EXPECT_TRUE(item.seen);
        EXPECT_FALSE(g_pItem->IsKindUnknown(category, item.kind));
    }
}

TEST_F(AdverseEffectTest, CursingOneOrAllItems)
{
    // Without items nothing happens; neither does a mode that does not exist.
    EXPECT_EQ(H().Inflict(10, 0), 0);
    EXPECT_EQ(H().Inflict(10, 1), 0);
    Give(ItemGrass, 0);
    EXPECT_EQ(H().Inflict(10, 3), 0);
    EXPECT_EQ(H().Inflict(10, -1), 0);
    EXPECT_FALSE(H().items[0].cursed);
    Reset();

    // Only amulets and money: no effect; a carried curse-proof bracelet becomes known.
    ASSERT_TRUE(g_pItem->IsKindUnknown(ItemBracelet, 6));
    Give(ItemAmulet, 0);
    Give(ItemMoneyOrTrap, 0);
    Give(ItemBracelet, 6);
    EXPECT_EQ(H().Inflict(10, 1), 1);
    for (int i = 0; i < H().itemCount; ++i) {
        EXPECT_FALSE(H().items[i].cursed);
    }
    EXPECT_FALSE(g_pItem->IsKindUnknown(ItemBracelet, 6));
    EXPECT_EQ(Sounds(), std::vector<int>{kNoEffectSound});

    // All: every item that can be cursed, its curse known.
    Reset();
    Give(ItemWeapon, 1);
    Give(ItemShield, 1);
    Give(ItemAmulet, 0);
    // The curse is hidden on purpose, since `Give` marks it known and the check below could not
    // otherwise show that `Curse` reveals it.
    Give(ItemGrass, 2).curseKnown = 0;
    EXPECT_EQ(H().Curse(CurseMode::AllItems, nullptr), 1);
    const bool expected[] = {true, true, false, true};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(H().items[i].cursed, expected[i]) << i;
        EXPECT_EQ(H().items[i].curseKnown, 1) << i;
    }
    EXPECT_EQ(Sounds(), std::vector<int>{kCurseSound});

    // One: a single draw picks the slot; the strong seal of the equipped weapon protects other weapons.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        Reset();
        // Slot 0 resists through its own seal and slot 1 through the doubled seal of slot 0, so
        // only the grass in slot 2 can be cursed. The draw still runs over all three slots and is
        // not repeated after a refusal; a pick of 0 or 1 therefore curses nothing.
        Give(ItemWeapon, 0, true, Bit(22), Bit(22));
        Give(ItemWeapon, 1);
        Give(ItemGrass, 0);
        const int pick = CRandom(*g_pRandom).Range(0, 3);
        const CRandom before = *g_pRandom;
        EXPECT_EQ(H().Inflict(10, 0), 1);
        EXPECT_EQ(DrawsSince(before), 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(H().items[i].cursed, i == pick && pick == 2) << i;
        }
    }
    // The single seal protects only its own weapon.
    Reset();
    Give(ItemWeapon, 0, true, Bit(22));
    Give(ItemWeapon, 1);
    H().Curse(CurseMode::AllItems, nullptr);
    EXPECT_FALSE(H().items[0].cursed);
    EXPECT_TRUE(H().items[1].cursed);

    // A fallen item, without the guard of her equipment.
    ItemData fallen{};
    fallen.category = ItemWeapon;
    EXPECT_TRUE(H().Curse(CurseMode::GivenItem, &fallen));
    EXPECT_TRUE(fallen.cursed);
    EXPECT_FALSE(H().Curse(CurseMode::GivenItem, nullptr));
}

TEST_F(AdverseEffectTest, StrippingEquipment)
{
    struct Case {
        const char* name;
        int mode;
        bool weapon, shield, bracelet;
        int draws;
        int sound;
    };
    // The amount selects what comes off: 0 the weapon, 1 the shield, 2 one worn piece by a draw, 3
    // everything. In mode 2 a draw is spent even with a single candidate, unlike the rot effect
    // with a single rice ball, but none is spent when nothing is worn.
    const Case cases[] = {
        {"weapon", 0, true, true, true, 0, kStripSound},
        {"no weapon", 0, false, true, true, 0, kNoEffectSound},
        {"shield", 1, true, true, false, 0, kStripSound},
        {"no shield", 1, true, false, true, 0, kNoEffectSound},
        {"one of three", 2, true, true, true, 1, kStripSound},
        {"the only one", 2, false, false, true, 1, kStripSound},
        {"none to pick", 2, false, false, false, 0, kNoEffectSound},
        {"all", 3, true, false, true, 0, kStripSound},
        {"nothing worn", 3, false, false, false, 0, kNoEffectSound},
        {"unknown mode", 7, true, true, true, 0, kNoEffectSound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // The weapon is cursed in each case, so the rows that strip it also show that a curse does
        // not hold it in place.
        Give(ItemWeapon, 0, c.weapon).cursed = 1;
        Give(ItemShield, 0, c.shield);
        Give(ItemBracelet, 3, c.bracelet);
        NextSounds();
        const bool worn[3] = {c.weapon, c.shield, c.bracelet};
        // Lists the slots that are worn, in slot order, to mirror what the draw chooses from. With
        // only the bracelet worn it holds 2 and the count is 1, so `Range(0, 1)` gives 0 and the
        // picked slot is 2.
        int present[3];
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            if (worn[i]) {
                present[count++] = i;
            }
        }
        // Forecast on a copy, before the strip changes anything. -1 equals no slot, so in the
        // other modes the last part of the `off` test never applies.
        const int picked = c.mode == 2 && count > 0 ? present[CRandom(*g_pRandom).Range(0, count)] : -1;
        const CRandom before = *g_pRandom;
        H().Inflict(12, c.mode);
        EXPECT_EQ(DrawsSince(before), c.draws);
        const bool stripped = c.sound == kStripSound;
        for (int i = 0; i < 3; ++i) {
            const bool off = stripped && (c.mode == 3 || (c.mode < 2 && c.mode == i) || i == picked);
            EXPECT_EQ(H().items[i].equipped != 0, worn[i] && !off) << i;
        }
        // The summary flag on the heroine must agree with the item's own flag, otherwise she would
        // fight with a weapon she no longer wears.
        EXPECT_EQ(H().weaponOn != 0, H().items[0].equipped != 0);
        EXPECT_EQ(Sounds(), std::vector<int>{c.sound});
    }
}

// Adds stepping and counting for the trip. It drives `StartTrip` and `UpdateTrip` directly,
// without running the rest of the world.
class TripTest : public AdverseEffectTest {
protected:
    // Trips her toward the direction and runs the trip to its end; the frames it took.
    int TripAndRun(int direction)
    {
        H().StartTrip(direction);
        // Starts at 1 because the last `UpdateTrip`, the one that returns true, ends the loop
        // without being counted in its body. The result is the number of updates made.
        int frames = 1;
        while (!H().UpdateTrip()) {
            ++frames;
        }
        return frames;
    }

    // Counts occupied cells over the whole map, not just near her, so the floor must be empty
    // before the trip.
    int FloorItemsAround() const
    {
        int n = 0;
        for (int y = 0; y < kMapHeight; ++y) {
            for (int x = 0; x < kMapWidth; ++x) {
                n += g_pItem->GetFloorItem(x, y) != nullptr;
            }
        }
        return n;
    }
};

// Facing left in the small room, all seven landing cells are open; facing up, only the cell in
// front (a wall lies beyond it); facing up-left, three cells along the wall.
TEST_F(TripTest, ItemsScatterOnlyOntoReachableLandingCells)
{
    struct Case {
        int direction;
        int landings;
    };
    // Direction 0 is up, 1 up-left and 2 left. The numbers of landing cells follow from the shape
    // of the small room, so changing that map changes this table.
    const Case cases[] = {{2, 7}, {0, 1}, {4, 1}, {1, 3}, {3, 3}, {6, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        ClearFloor();
        Reset();
        // Twenty items are more than the seven cells a trip can reach, so the cells set the limit,
        // not the items. Facing left, 7 draws move 7 items to the floor and 13 remain.
        FillInventory(20);
        const CRandom before = *g_pRandom;
        EXPECT_EQ(TripAndRun(c.direction), 28);
        EXPECT_EQ(DrawsSince(before), c.landings);
        EXPECT_EQ(H().itemCount, 20 - c.landings);
        EXPECT_EQ(FloorItemsAround(), c.landings);
        EXPECT_EQ(H().facing, c.direction);
        EXPECT_EQ(Sounds(), std::vector<int>{kTripSound});
    }
}

// Candidates are drawn one by one from the shrinking list, in the order of the landing cells.
TEST_F(TripTest, TheDrawsPickTheItemsInLandingOrder)
{
    FillInventory(5);
    for (int i = 0; i < 5; ++i) {
        // Distinct kinds serve as labels, so each item can be recognised on the floor.
        H().items[i].kind = 10 + i;
    }
    // Replays the scatter on a copy. If the first pick is 2, kind 12 lands first and 10, 11, 13,
    // 14 remain; another 2 then picks 13, because the list closes up after each removal.
    CRandom copy = *g_pRandom;
    std::vector<int> candidates = {10, 11, 12, 13, 14};
    std::vector<int> expected;
    while (!candidates.empty()) {
        const int pick = copy.Range(0, static_cast<int>(candidates.size()));
        expected.push_back(candidates[static_cast<size_t>(pick)]);
        candidates.erase(candidates.begin() + pick);
    }
    const int x = H().cellX;
    const int y = H().cellY;
    TripAndRun(2);  // landing cells (-1, 0), (-2, 0), (-2, 1), (-2, -1), (-3, 0)
    // The order matters as much as the cells: entry i receives the i-th drawn item. Five items
    // fill the first five of the seven cells.
    const int cells[5][2] = {{-1, 0}, {-2, 0}, {-2, 1}, {-2, -1}, {-3, 0}};
    for (int i = 0; i < 5; ++i) {
        const ItemData* item = g_pItem->GetFloorItem(x + cells[i][0], y + cells[i][1]);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->kind, expected[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(H().itemCount, 0);
}

// Worn gear and the scroll that stays with her never scatter; equipped arrows fall unequipped.
TEST_F(TripTest, WornGearAndTheKeptScrollStay)
{
    Give(ItemWeapon, 0, true);
    Give(ItemShield, 0, true);
    Give(ItemBracelet, 1, true);
    // Arrows are the exception among equipped things: they count as loose and are the only
    // candidate here, so they must land on the first cell, directly in front of her.
    Give(ItemArrows, 0, true);
    Give(ItemScroll, 19);
    ASSERT_TRUE(g_pItem->IsKindUnknown(ItemScroll, 19));
    TripAndRun(2);
    // Weapon, shield, bracelet and scroll remain, with the scroll moved up to index 3 after the
    // arrows left.
    ASSERT_EQ(H().itemCount, 4);
    EXPECT_EQ(H().items[3].category, ItemScroll);
    EXPECT_EQ(FloorItemsAround(), 1);
    const ItemData* arrows = g_pItem->GetFloorItem(H().cellX - 1, H().cellY);
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->category, ItemArrows);
    EXPECT_FALSE(arrows->equipped);
    // Fewer candidates than landing cells: the kept scroll showed what it is.
    EXPECT_FALSE(g_pItem->IsKindUnknown(ItemScroll, 19));
}

TEST_F(TripTest, GuardsStopTheFallButTheSequenceStillRuns)
{
    struct Case {
        const char* name;
        bool frozen;
        DWORD weaponSeals;
        int sound;
    };
    const Case cases[] = {
        {"frozen", true, 0, kNoEffectSound},
        {"sure-footed weapon", false, Bit(24), kNoEffectSound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFloor();
        Reset();
        Give(ItemWeapon, 0, true, c.weaponSeals);
        FillInventory(3);
        if (c.frozen) {
            H().AddCondition(ConditionFrozen, 5, false, false);
        }
        // Differs from the trip direction 2, so a turn of the heroine would show up in the check
        // below.
        H().facing = 4;
        NextSounds();
        const CRandom before = *g_pRandom;
        H().StartTrip(2);
        EXPECT_FALSE(H().IsTripping());
        int frames = 1;
        while (!H().UpdateTrip()) {
            ++frames;
        }
        // A guarded trip has no fall but still takes 18 updates against the 28 of a real one, so
        // callers must keep updating until the end in both cases.
        EXPECT_EQ(frames, 18);
        EXPECT_EQ(H().itemCount, 4);
        EXPECT_EQ(H().facing, 4);
        EXPECT_EQ(DrawsSince(before), 0);
        EXPECT_EQ(Sounds(), std::vector<int>{c.sound});
    }
    // Unguarded she is falling for the first 18 frames.
    ClearFloor();
    Reset();
    H().StartTrip(2);
    // The check comes before the update, so frame 0 is the state right after `StartTrip`. She
    // falls during frames 0 to 17, and the remaining ten belong to the sequence but not to the
    // fall.
    for (int frame = 0; frame < 28; ++frame) {
        EXPECT_EQ(H().IsTripping(), frame < 18) << frame;
        H().UpdateTrip();
    }
}

// A blocking cell cuts off every landing cell whose path crosses it.
TEST_F(TripTest, ObstaclesCutOffTheCellsBehindThem)
{
    struct Case {
        int dx, dy;  // the obstacle, from her cell
        int direction;
        int landings;
    };
    const Case cases[] = {
        {-1, 0, 2, 0},   // right in front: nothing lands
        {-1, -1, 0, 5},  // beside the front cell: two cells behind it are cut off
        {-1, 0, 1, 4},   // facing up-left, on the left side
        {-2, 0, 1, 5},   // facing up-left, beyond the left side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " obstacle " << c.dx << "," << c.dy);
        // This room leaves three open cells to her left and above her, so the walls do not reduce
        // the counts and the obstacle alone does. Starting the map again for each case removes the
        // obstacle of the last one.
        world.StartOnMap({
            "#########",
            "#rrrrrrr#",
            "#rrrrrrr#",
            "#rrrrrrr#",
            "#rrr@rrr#",
            "#rrrrrrr#",
            "#########",
        });
        ClearFloor();
        Reset();
        g_pMap->tileKinds[CellIndex(H().cellX + c.dx, H().cellY + c.dy)] = TileObstacle;
        // Ten items exceed the seven possible landings, so a lower count can only come from
        // blocked cells.
        FillInventory(10);
        const CRandom before = *g_pRandom;
        TripAndRun(c.direction);
        EXPECT_EQ(H().itemCount, 10 - c.landings);
        EXPECT_EQ(DrawsSince(before), c.landings);
        EXPECT_EQ(FloorItemsAround(), c.landings);
    }
}

// Adds running whole trap sequences. Frames go through the world here, so the heroine's own state
// machine carries the trap from start to end.
class TrapEffectTest : public AdverseEffectTest {
protected:
    // Treads a trap of the kind under her and runs the sequence to its end.
    void TreadAndRun(int kind)
    {
        g_pTrap->SetCell(H().cellX, H().cellY, kind, true, false);
        H().TreadTrapUnderfoot();
        // The limit of 400 frames turns a sequence that never ends into a failed check instead of
        // a hanging test.
        for (int frame = 0; frame < 400 && H().actionState == StateTrap; ++frame) {
            world.Run(1);
        }
        EXPECT_NE(H().actionState, StateTrap);
    }

    bool Played(int sound) const
    {
        // Searches the whole log because it gathers the sounds of many frames, and a trap may play
        // others besides the expected one.
        const std::vector<int>& played = Sounds();
        return std::find(played.begin(), played.end(), sound) != played.end();
    }
};

// Each condition trap gives her its adverse effect for the heroine's turns of the trap.
TEST_F(TrapEffectTest, ConditionTrapsGiveTheirEffectForTheHeroinesTurns)
{
    struct Case {
        int kind;
        int condition;
        int turns;
    };
    const Case cases[] = {
        {TrapBindFeet, ConditionFeetBound, 8}, {TrapDecline, ConditionDecline, 50},
        {TrapMiss, ConditionMiss, 10},         {TrapConfusion, ConditionConfused, 10},
        {TrapDarkness, ConditionBlind, 20},    {TrapSeal, ConditionSealed, 80},
        {TrapSleep, ConditionAsleep, 3},       {TrapSlow, ConditionSlowed, 10},
        {TrapIllusion, ConditionUnrecognisable, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trap " << c.kind);
        // Each case starts from a fresh map, so neither the sprung trap nor a leftover state of
        // the last sequence affects the next.
        world.StartOnMap(W::kSmallRoom);
        ClearFloor();
        Reset();
        const int facing = H().facing;
        TreadAndRun(c.kind);
        EXPECT_EQ(H().conditions, Bit(c.condition));
        // Read after the sequence has ended, so these are the turns she still has when it lets go
        // of her.
        EXPECT_EQ(H().conditionTurns[c.condition], c.turns);
        EXPECT_EQ(H().spriteModifier, 0);
        EXPECT_EQ(H().facing, facing);  // the confusion gas turns her back after the spin
    }
}

TEST_F(TrapEffectTest, TrapsThatActOnHerThings)
{
    // Weakening by four levels.
    TreadAndRun(TrapWeaken);
    // The side is drawn, so the test checks the sum: both levels start at 0 and one of them gains
    // 4.
    EXPECT_EQ(H().attackWeakening + H().defenseWeakening, 4);

    // Rot: her rice ball rots.
    world.StartOnMap(W::kSmallRoom);
    ClearFloor();
    Reset();
    Give(ItemRiceBall, 0);
    TreadAndRun(TrapRot);
    EXPECT_EQ(H().items[0].kind, 5);

    // Curse: her one item is cursed.
    world.StartOnMap(W::kSmallRoom);
    ClearFloor();
    Reset();
    Give(ItemGrass, 0);
    // With one item in the list the draw can only choose it, so the result does not depend on the
    // generator.
    TreadAndRun(TrapCurse);
    EXPECT_TRUE(H().items[0].cursed);

    // Equipment strip: everything she wears.
    world.StartOnMap(W::kSmallRoom);
    ClearFloor();
    Reset();
    Give(ItemWeapon, 0, true);
    Give(ItemShield, 0, true);
    Give(ItemBracelet, 2, true);
    TreadAndRun(TrapEquipmentStrip);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(H().items[i].equipped) << i;
    }

    // Trip: her loose items scatter toward her facing.
    world.StartOnMap(W::kSmallRoom);
    ClearFloor();
    Reset();
    H().facing = 2;
    // Five items for the seven open cells to the left: all of them scatter and the list ends up
    // empty.
    FillInventory(5);
    TreadAndRun(TrapTrip);
    EXPECT_EQ(H().itemCount, 0);
    EXPECT_TRUE(Played(kTripSound));

    // Alarm: only the sound and the line reach her.
    world.StartOnMap(W::kSmallRoom);
    ClearFloor();
    Reset();
    TreadAndRun(TrapAlarm);
    EXPECT_TRUE(Played(43));
    EXPECT_EQ(H().conditions, 0u);
}

TEST_F(TrapEffectTest, SheFallsThroughAPitfallAndSinksOnTheWay)
{
    g_pTrap->SetCell(H().cellX, H().cellY, TrapPitfall, true, false);
    H().TreadTrapUnderfoot();
    // `TreadAndRun` cannot be used here, since the sinking is visible only while the sequence
    // runs. The flag keeps the first sighting of modifier 3, which is back at 0 by the end.
    bool sank = false;
    for (int frame = 0; frame < 400 && H().actionState == StateTrap; ++frame) {
        world.Run(1);
        sank |= H().spriteModifier == 3;
    }
    EXPECT_TRUE(sank);
    EXPECT_EQ(H().spriteModifier, 0);
    EXPECT_TRUE(Played(44));
    // The trap state hands over to `StateStairs`, the state for changing floors, instead of
    // returning to normal.
    EXPECT_EQ(H().actionState, StateStairs);
}

// An item that falls on a trap: a pitfall swallows it, a rot trap rots a rice ball, a curse trap
// curses it, and after the other traps it is flung to a cell nearby.
TEST_F(TrapEffectTest, ItemsThatFallOnATrap)
{
    struct Case {
        int trap;
        int category, kind;
        int floorItems;
        int kindAfter;
        bool cursedAfter;
    };
    // Both rot rows begin with a cursed item, so `true` there means that the curse was kept. In
    // the curse row the item begins without one. The pitfall row expects no item on the floor, so
    // its last two values are not checked.
    const Case cases[] = {
        {TrapPitfall, ItemGrass, 1, 0, 0, false},        {TrapAlarm, ItemGrass, 1, 1, 1, false},
        {TrapBindFeet, ItemGrass, 1, 1, 1, false},       {TrapRot, ItemRiceBall, 0, 1, 5, true},
        {TrapRot, ItemRiceBall, 2, 1, 2, true},          {TrapCurse, ItemWeapon, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trap " << c.trap << " item " << c.category << "/" << c.kind);
        world.StartOnMap(W::kSmallRoom);
        ClearFloor();
        Reset();
        // Two cells away from her, so that the trap works on the item and not on the heroine.
        const int x = H().cellX + 2;
        const int y = H().cellY;
        g_pTrap->SetCell(x, y, c.trap, true, false);
        ItemData item{};
        item.category = c.category;
        item.kind = c.kind;
        item.count = 1;
        item.cursed = c.trap == TrapRot;
        item.kindKnown = item.curseKnown = 1;
        // `TreadTrap` gets only the cell and the flags; the item that fell is handed over through
        // `projectile`, which must be filled first.
        H().projectile = item;
        H().TreadTrap(x, y, {.newAction = true, .forced = true, .itemFell = true, .knownTrap = true});
        EXPECT_LT(world.RunUntilCommand(400), 400);
        EXPECT_EQ(H().fallenModifier, 0);
        // The item may have been flung to another cell, so the whole map is searched. The count is
        // asserted first; as it is 1 at most, `found` is then the only item there.
        const ItemData* found = nullptr;
        int count = 0;
        for (int cy = 0; cy < kMapHeight; ++cy) {
            for (int cx = 0; cx < kMapWidth; ++cx) {
                if (const ItemData* each = g_pItem->GetFloorItem(cx, cy)) {
                    found = each;
                    ++count;
                }
            }
        }
        ASSERT_EQ(count, c.floorItems);
        if (found != nullptr) {
            EXPECT_EQ(found->category, c.category);
            EXPECT_EQ(found->kind, c.kindAfter);
            EXPECT_EQ(found->cursed != 0, c.cursedAfter);
        }
    }
}

// A trap under an enemy acts on the enemy only: the heroine next to it keeps her record, and a
// pitfall opens and sinks the enemy before it is gone.
TEST_F(TrapEffectTest, TrapsUnderAnEnemyLeaveHerAlone)
{
    const int x = H().cellX + 1;
    const int y = H().cellY;
    EnemyData enemy{};
    enemy.x = x;
    enemy.y = y;
    // The grid holds a plain pointer to this local object, so the entry has to be taken out before
    // the test returns.
    g_pEnemy->grid[x][y] = &enemy;
    for (const int kind : {TrapSleep, TrapBindFeet, TrapConfusion, TrapWeaken, TrapCurse, TrapEquipmentStrip,
                           TrapTrip, TrapPitfall}) {
        SCOPED_TRACE(testing::Message() << "trap " << kind);
        Reset();
        // A worn weapon gives the curse and strip traps something to hit, so the checks would
        // notice if they acted on her.
        Give(ItemWeapon, 0, true);
        g_pTrap->SetCell(x, y, kind, true, false);
        H().TreadTrap(x, y, {.afterCheck = true, .forced = true, .enemyMode = true});
        bool sank = false;
        // Steps the trap sequence alone, without whole world frames, until it reports its end or
        // 200 frames have passed.
        for (int frame = 0; frame < 200 && !H().UpdateTrapSequence(); ++frame) {
            sank |= enemy.displayMode == 3;
        }
        EXPECT_EQ(H().conditions, 0u);
        EXPECT_EQ(H().attackWeakening + H().defenseWeakening, 0);
        EXPECT_FALSE(H().items[0].cursed);
        EXPECT_TRUE(H().items[0].equipped);
        EXPECT_EQ(H().spriteModifier, 0);
        EXPECT_EQ(enemy.displayMode, 0);
        if (kind == TrapPitfall) {
            EXPECT_TRUE(sank);
            EXPECT_EQ(g_pTrap->GetCell(x, y).sprung, 1);
        }
    }
    // Only `EXPECT` checks stand between the registration and this line. They do not leave the
    // test on failure, so the grid is cleared before `enemy` goes out of scope; an `ASSERT` in the
    // loop would break that.
    g_pEnemy->grid[x][y] = nullptr;
}

// The squash widens and lowers her sprite over 52 frames; the sink shrinks it from frame 16 on.
TEST_F(TrapEffectTest, SpriteAdjustments)
{
    struct Squash {
        int frame;
        float widen, lower;
    };
    // The squash grows to 7 wide and 12 low, holds there, as frames 10, 25 and 41 show, then eases
    // back to 0 by frame 51. Later frames stay at 0.
    const Squash squashes[] = {{0, 0, 0},  {3, 5, 8},  {10, 7, 12}, {25, 7, 12},
                               {41, 7, 12}, {45, 6, 10}, {51, 0, 0},  {60, 0, 0}};
    for (const Squash& c : squashes) {
        H().trapFrame = c.frame;
        float left = 0, top = 0, right = 64;
        // At full squash the edges 0 and 64 become -7 and 71 and the top moves down to 12. The
        // bottom is not passed, so her feet stay on the ground.
        H().GetBindSquashOffset(&left, &top, &right);
        EXPECT_EQ(left, -c.widen) << c.frame;
        EXPECT_EQ(right, 64 + c.widen) << c.frame;
        EXPECT_EQ(top, c.lower) << c.frame;
    }
    for (const int frame : {0, 16, 20, 40}) {
        H().trapFrame = frame;
        float left = 0, top = 0, right = 64, bottom = 64;
        H().GetSinkOffset(&left, &top, &right, &bottom);
        // Frame 16 itself still gives 0. At frame 20 each edge moves in by 4, which leaves 4 to
        // 60; at frame 40 it is 24, leaving a sprite 16 wide around the same centre.
        const float inward = frame > 16 ? static_cast<float>(frame - 16) : 0.0f;
        EXPECT_EQ(left, inward) << frame;
        EXPECT_EQ(top, inward) << frame;
        EXPECT_EQ(right, 64 - inward) << frame;
        EXPECT_EQ(bottom, 64 - inward) << frame;
    }
}

}  // namespace
