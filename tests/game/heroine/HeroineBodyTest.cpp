/*
 * Exercises the heroine's body rules: regeneration, hunger, the HP and belly setters, what a new
 * floor clears, revival, and what eating does. A test writes fields straight into the global
 * character, then either calls one method or lets the simulated world run, and reads the same
 * fields back. For meals, an item is appended to her inventory, the eating starts on slot 0, and
 * the world runs until she can take a command again. The character is reached through a global, so
 * a world has to be started before her fields are set, and what was set under one world has to be
 * set again under the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "common/ItemKindLayout.h"
#include "enemy/Condition.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "heroine/Character.h"
#include "heroine/GrassKind.h"
#include "heroine/Item.h"
#include "heroine/ItemData.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

// The limit for the run that follows a meal. EatFirst checks the state after that run, so a meal
// that has not brought her back to the command state by then fails the test.
constexpr int kEatTurnLimit = 400;

// Starts one world in the small room for the tests that need a single game. Tests with a table of
// independent runs drop that world first and start a local one for each case.
class HeroineBodyTest : public TempFolderTest {
protected:
    // The world is a member, so it is already built when this runs; only the map is started here,
    // after the base class's setup. Tests then count items and set seals from an empty, unequipped
    // heroine.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(W::kSmallRoom);
        CCharacter& h = Heroine();
        h.itemCount = 0;
        h.UpdateEquipment();
        // Well above the largest maximum HP these tests set (200), so that a raise of the maximum
        // shows in full instead of being cut at the cap.
        h.hpCap = 999;
        // Parts of a hit point and of a belly point carry over from turn to turn. Both start at
        // zero so that the totals over a number of turns can be worked out exactly.
        h.regenAccumulator = 0.0f;
        h.hungerCounter = 0;
    }

    CCharacter& Heroine() { return *g_pCharacter; }

    // Appends one known item without calling UpdateEquipment, so a test that marks the item as
    // equipped calls that itself. There must be a free slot.
    void Give(int category, int kind, bool cursed = false)
    {
        // The braces zero every field not named below, so the item starts unequipped and without
        // seals.
        ItemData item{};
        item.category = category;
        item.kind = kind;
        item.count = 1;
        item.cursed = cursed;
        item.kindKnown = 1;
        Heroine().items[Heroine().itemCount++] = item;
    }

    // Eats the first item and runs until she is back in the command state.
    void EatFirst()
    {
        // Slot 0 is where Give puts an item when the inventory is empty. A test therefore clears
        // itemCount, or has the last item eaten up, before it gives the next.
        Heroine().Eat(0, false);
        world.RunUntilCommand(kEatTurnLimit);
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // checks.
        ASSERT_EQ(Heroine().actionState, StateCommand);
    }

    // Reads the number from the game's own rice ball table, so the expected values follow the data
    // instead of repeating it.
    static int RiceBall(int kind, int offset) { return ItemKindInt(g_riceBallKinds[kind], offset); }
    // The same for grass: for kinds that give a condition, this field of the record holds its
    // length in turns.
    static int GrassTurns(int kind) { return ItemKindInt(g_grassKinds[kind], ItemKindLayout::Plant::kHeroineValue); }

    // A test that plays several runs makes its own world for each, one game at a time.
    void UseOwnWorlds() { m_world.reset(); }

    // A run of its own in the small room, her inventory empty.
    CCharacter& StartWithEmptyHands(HeroineTestWorld& local)
    {
        // SetUp's changes went to the heroine of the fixture's world, so the emptying and the high
        // HP cap are repeated here. The hunger counter and the regeneration fraction are not
        // reset; a test that counts on them does that itself.
        local.StartOnMap(W::kSmallRoom);
        CCharacter& h = Heroine();
        h.itemCount = 0;
        h.UpdateEquipment();
        h.hpCap = 999;
        return h;
    }

    // Held by pointer so that UseOwnWorlds can end this world in the middle of a test, before a
    // local one is built.
    std::unique_ptr<HeroineTestWorld> m_world = std::make_unique<HeroineTestWorld>();
    // Must stay declared after m_world: members are initialised in declaration order, and this one
    // binds to the object that m_world owns.
    HeroineTestWorld& world = *m_world;
};

// Regeneration with its seals and bracelets, and the hunger rate, over many upkeeps.
TEST_F(HeroineBodyTest, RegenerationAndHungerOverManyTurns)
{
    // The seal words and the bracelet are put on her directly, without any items. A seal whose bit
    // is set both in a word and in its second word counts as doubled.
    struct Case {
        const char* name;
        DWORD shield, shield2, weapon, weapon2;
        int bracelet;
        int maxHp, turns;
        int hpGain, bellyLoss;
    };
    // Slow hunger and the two regeneration seals are bits of the shield's word, fast hunger is a
    // bit of the weapon's. A bit has its meaning only together with its word.
    constexpr DWORD kSlow = 1u << 1, kRegenUp = 1u << 7, kRegenDown = 1u << 10, kFast = 1u << 19;
    // In the base case 100 / 128 = 0.78125 a turn makes 31.25 over 40 turns, so she gains 31 and
    // keeps a fraction; 40 x 8 = 320 hunger at 80 a point costs 4 belly. With slow hunger doubled,
    // 40 x 5 = 200 would be 2.5 points and only 2 are lost, because the half stays in the counter.
    const Case cases[] = {
        {"base", 0, 0, 0, 0, 0, 100, 40, 31, 4},                   // 0.78125 a turn, 8 of 80 a turn
        {"small maximum", 0, 0, 0, 0, 0, 20, 100, 15, 10},         // 0.15625 a turn
        {"regeneration up", kRegenUp, 0, 0, 0, 0, 100, 30, 28, 3},  // x 1.2
        {"regeneration up doubled", kRegenUp, kRegenUp, 0, 0, 0, 100, 30, 30, 3},  // x 1.3
        {"regeneration down doubled", kRegenDown, kRegenDown, 0, 0, 0, 100, 40, 7, 4},  // / 4
        {"both regeneration seals cancel", kRegenUp | kRegenDown, 0, 0, 0, 0, 100, 40, 31, 4},
        {"slow hunger", kSlow, 0, 0, 0, 0, 100, 40, 31, 3},           // 6 a turn
        {"slow hunger doubled", kSlow, kSlow, 0, 0, 0, 100, 40, 31, 2},  // 5 a turn
        {"fast hunger", 0, 0, kFast, 0, 0, 100, 40, 31, 8},             // 16 a turn
        {"fast hunger doubled", 0, 0, kFast, kFast, 0, 100, 40, 31, 12},  // 24 a turn
        {"slow and fast hunger cancel", kSlow, 0, kFast, 0, 0, 100, 40, 31, 4},
        {"hungry bracelet", 0, 0, 0, 0, 23, 100, 40, 31, 8},
        {"regeneration bracelet", 0, 0, 0, 0, 21, 200, 10, 40, 2},  // max(3.90625, 4), 16 a turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCharacter& h = Heroine();
        h.shieldSeals = c.shield;
        h.shieldSeals2 = c.shield2;
        h.weaponSeals = c.weapon;
        h.weaponSeals2 = c.weapon2;
        h.braceletAbility = c.bracelet;
        h.maxHp = c.maxHp;
        // From 1 HP no case reaches its maximum (the small one ends at 16 of 20), so the cap
        // cannot hide a wrong rate.
        h.hp = 1;
        h.maxBelly = 100;
        h.belly = 100;
        // All cases share one heroine, and a fraction left by the case before would shift the
        // totals of this one.
        h.hungerCounter = 0;
        h.regenAccumulator = 0.0f;
        for (int i = 0; i < c.turns; ++i) {
            h.ApplyHunger();
        }
        EXPECT_EQ(h.hp - 1, c.hpGain);
        EXPECT_EQ(100 - h.belly, c.bellyLoss);
    }
}

TEST_F(HeroineBodyTest, DeclineAndFreezingStopRegenerationForTheirTurns)
{
    CCharacter& h = Heroine();
    h.maxHp = 128;  // one point a turn
    h.hp = 10;
    h.AddCondition(ConditionDecline, 5, false, false);
    // TickConditions counts down only conditions that were present at the command's start, so the
    // new one is copied in to make this an ordinary turn. It was given 5 turns and is still active
    // when the upkeep follows.
    h.conditionsAtStart = h.conditions;
    h.TickConditions();
    h.ApplyHunger();
    EXPECT_EQ(h.hp, 10);
    // Decline stops the healing alone; the usual 8 of hunger are added.
    EXPECT_EQ(h.hungerCounter, 8);
    h.ClearConditions(false, false);
    h.AddCondition(ConditionFrozen, 5, false, false);
    h.conditionsAtStart = h.conditions;
    h.TickConditions();
    h.ApplyHunger();
    EXPECT_EQ(h.hp, 10);
    EXPECT_EQ(h.hungerCounter, 8);  // no hunger either
    h.ClearConditions(false, false);
    h.ApplyHunger();
    // With 128 / 128 = 1 a turn the first free upkeep heals at once. Had the two blocked turns
    // been saved up, she would stand at 13.
    EXPECT_EQ(h.hp, 11);
}

TEST_F(HeroineBodyTest, AnEmptyBellyCostsOneHitPointAndNoRegenerationUnlessProtected)
{
    CCharacter& h = Heroine();
    h.belly = 0;
    h.hp = 3;
    // This is the protection in the test's name: the upkeep on an empty belly then takes nothing.
    h.AddCondition(ConditionInvulnerable, 10, false, false);
    EXPECT_EQ(h.ApplyHunger(), 0);
    EXPECT_EQ(h.hp, 3);
    h.ClearConditions(false, false);
    // Unprotected, each upkeep takes one point, 3 to 2 to 1, and returns 0 as long as she has HP
    // left.
    EXPECT_EQ(h.ApplyHunger(), 0);
    EXPECT_EQ(h.ApplyHunger(), 0);
    EXPECT_EQ(h.hp, 1);
    // The upkeep that takes her last point returns 2 instead and records the cause of death.
    EXPECT_EQ(h.ApplyHunger(), 2);
    EXPECT_EQ(h.hp, 0);
    EXPECT_EQ(h.lastDamageCause, DamageStarvation);
}

TEST_F(HeroineBodyTest, SettersClampTheirValues)
{
    CCharacter& h = Heroine();
    h.maxBelly = 100;
    h.hungerCounter = 50;
    // With true the value replaces the belly, with false it is added. 150 is over the maximum, so
    // the belly stops at 100 and the extra 30 of hunger is dropped along with the 50 already
    // counted.
    h.SetBelly(150, 30, true);
    EXPECT_EQ(h.belly, 100);
    EXPECT_EQ(h.hungerCounter, 0);
    // Filling exactly to the maximum keeps the hunger toward the next point.
    h.belly = 95;
    h.hungerCounter = 40;
    // 95 + 5 lands on 100 without passing it, which is why the 40 survives here and not in the set
    // above.
    h.SetBelly(5, 0, false);
    EXPECT_EQ(h.belly, 100);
    EXPECT_EQ(h.hungerCounter, 40);
    h.maxHp = 30;
    h.hp = 30;
    // Maximum HP has a lower bound of 20, and the current HP is pulled down from 30 to the new
    // maximum.
    h.SetMaxHP(5, true);
    EXPECT_EQ(h.maxHp, 20);
    EXPECT_EQ(h.hp, 20);
    // The belly's maximum is bounded at 200.
    h.SetMaxBelly(250, true);
    EXPECT_EQ(h.maxBelly, 200);
    h.belly = 150;
    // Lowering the maximum below what she has in her belly takes the belly down with it, from 150
    // to 120.
    h.SetMaxBelly(120, true);
    EXPECT_EQ(h.belly, 120);
}

// Setting her HP leaves the status text and the shown HP alone; adding refreshes both, then the
// refresh catches the text up with a set.
TEST_F(HeroineBodyTest, OnlyAddingHpRefreshesTheHpText)
{
    CCharacter& h = Heroine();
    h.SetMaxHP(50, true);
    // True makes even the adding method set the value: she has 40 HP afterwards, whatever she had
    // before.
    h.AddHP(40, true);
    // The length is given because only the first three characters are compared; the number is
    // padded on the left with a space.
    ASSERT_EQ(std::u16string(h.hpText, 3), u" 40");
    ASSERT_EQ(h.shownHp, 40);
    // Takes 15 from 40. The real HP is 25 from here on, while the text and the shown HP still say
    // 40.
    h.SetHP(-15, false);
    EXPECT_EQ(h.hp, 25);
    EXPECT_EQ(std::u16string(h.hpText, 3), u" 40");
    EXPECT_EQ(h.shownHp, 40);
    h.RefreshHP(false);
    EXPECT_EQ(std::u16string(h.hpText, 3), u" 25");
    EXPECT_EQ(h.shownHp, 25);
    // 12 of 50 is few enough to raise the low HP mark, which this path sets together with the
    // text.
    h.AddHP(-13, false);
    EXPECT_EQ(std::u16string(h.hpText, 3), u" 12");
    EXPECT_EQ(h.shownHp, 12);
    EXPECT_TRUE(h.lowHp);
}

// A new run leaves nothing of the last run's inventory behind the items it gives her.
TEST_F(HeroineBodyTest, ANewRunClearsEveryItemRecord)
{
    CCharacter& h = Heroine();
    for (int i = 0; i < CCharacter::kMaxItems; ++i) {
        // Fills every slot, so that whatever the new run does not clear is found by the loop
        // below.
        h.items[i] = W::MakeKnownItem(ItemGrass, 1);
    }
    h.itemCount = CCharacter::kMaxItems;
    // The first flag asks for a new run, the second for playback of a replay.
    h.StartFloor(true, false);
    // Starts behind the items the new run has given her, as those slots are rightly filled.
    for (int i = h.itemCount; i < CCharacter::kMaxItems; ++i) {
        // Looks at the raw bytes, so that a field added to ItemData later is covered without a
        // change here.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&h.items[i]);
        EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(ItemData), [](unsigned char b) { return b == 0; }))
            << "slot " << i;
    }
}

// The fraction of a hit point is not kept in a replay's floor record: each floor starts it empty.
TEST_F(HeroineBodyTest, TheRegenerationFractionStartsEmptyOnEveryFloorInPlayAndPlayback)
{
    for (bool playback : {false, true}) {
        SCOPED_TRACE(playback);
        // Nearly a whole point: if it were carried over, the first upkeep on the new floor would
        // heal too early.
        Heroine().regenAccumulator = 0.9f;
        Heroine().StartFloor(false, playback);
        EXPECT_EQ(Heroine().regenAccumulator, 0.0f);
    }
}

// Items she carries down to the next floor no longer count as found on a floor or in a shop.
TEST_F(HeroineBodyTest, CarriedItemsLoseTheirOriginOnTheNextFloor)
{
    Give(ItemGrass, 1);
    // Any origin but none would do, as long as it differs from what the floor start has to leave
    // behind.
    Heroine().items[0].origin = ItemOriginShopSet;
    Heroine().StartFloor(false, false);
    ASSERT_EQ(Heroine().itemCount, 1);
    EXPECT_EQ(Heroine().items[0].origin, ItemOriginNone);
}

TEST_F(HeroineBodyTest, RevivalGrassOrBraceletSavesHerBeforeTheTurnLimit)
{
    // Each case ends in a revival or a result screen, and the next has to begin from a fresh game.
    UseOwnWorlds();
    struct Case {
        const char* name;
        int category, kind;
        bool equipped, cursed, atTurnLimit, revives;
    };
    // Revival needs an uncursed item that can revive and turns left on the floor. Each failing
    // case breaks just one of these conditions.
    const Case cases[] = {
        {"revival grass", ItemGrass, 12, false, false, false, true},
        {"cursed revival grass", ItemGrass, 12, false, true, false, false},
        {"revival bracelet", ItemBracelet, 19, true, false, false, true},
        {"revival grass at the turn limit", ItemGrass, 12, false, false, true, false},
        {"another grass", ItemGrass, 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroineTestWorld local;
        local.StartOnMap(W::kSmallRoom);
        CCharacter& h = Heroine();
        h.itemCount = 0;
        Give(c.category, c.kind, c.cursed);
        // Marked before UpdateEquipment runs, so that the bracelet is counted as worn when she
        // dies.
        h.items[0].equipped = c.equipped;
        h.UpdateEquipment();
        // Belly, its maximum and strength all start below what revival restores, so each refill
        // shows as a change.
        h.maxBelly = 60;
        h.belly = 0;
        h.strength = 3;
        h.hp = 0;
        h.turnLimit = 1000;
        // 1000 of 1000 turns is already at the limit; 10 leaves plenty.
        h.floorTurns = c.atTurnLimit ? 1000 : 10;
        h.StartDying();
        // Nothing is held for 60 frames, which gives the dying sequence time to reach either
        // outcome.
        local.Hold(0, 0, 60);
        if (c.revives) {
            EXPECT_EQ(h.actionState, StateRevival);
            // The revival refills everything: HP, strength, and the belly with its maximum brought
            // from 60 back to 100.
            EXPECT_EQ(h.hp, h.maxHp);
            EXPECT_EQ(h.maxBelly, 100);
            EXPECT_EQ(h.belly, 100);
            EXPECT_EQ(h.strength, h.maxStrength);
            // The item that saved her is used up, the bracelet as well as the grass.
            EXPECT_EQ(h.itemCount, 0);
            local.RunUntilCommand(100);
            EXPECT_EQ(h.actionState, StateCommand);
        } else {
            EXPECT_EQ(h.actionState, StateResult);
            EXPECT_FALSE(h.resultStanding);
            // An item that could not save her is left in the inventory.
            EXPECT_EQ(h.itemCount, 1);
        }
    }
}

TEST_F(HeroineBodyTest, EachFoodKindDoesWhatItShould)
{
    struct Case {
        const char* name;
        int category, kind;
        int hp, maxHp, belly, maxBelly;
        // expected after eating and the turn's upkeep (maximum HP 128 regenerates one point a turn)
        int wantHp, wantMaxHp, wantBelly, wantMaxBelly;
    };
    // Rice balls have two amounts: one fills the belly, the other raises its maximum when there is
    // no room left.
    const int fill0 = RiceBall(0, ItemKindLayout::RiceBall::kFill);
    const int raise0 = RiceBall(0, ItemKindLayout::RiceBall::kRaise);
    const int raise4 = RiceBall(4, ItemKindLayout::RiceBall::kRaise);
    UseOwnWorlds();
    // Healing grass gives 10 + 80 and one regenerated point, so 91; at full HP it raises the
    // maximum by one instead. Life grass adds 4 to both, so 10 + 4 + 1 = 15. Each grass also feeds
    // her 5, but the shrinking kind ends at its new maximum of 90. The big rice ball fills her
    // from 10 to 100 and still raises the maximum.
    const Case cases[] = {
        {"rice ball", ItemRiceBall, 0, 50, 128, 10, 150, 51, 128, std::min(10 + fill0, 150), 150},
        {"rice ball on a full belly", ItemRiceBall, 0, 50, 128, 100, 100, 51, 128, std::min(100 + raise0, 200),
         std::min(100 + raise0, 200)},
        {"big rice ball", ItemRiceBall, 4, 50, 128, 10, 100, 51, 128, std::min(100 + raise4, 200),
         std::min(100 + raise4, 200)},
        {"healing grass", ItemGrass, 1, 10, 128, 50, 100, 91, 128, 55, 100},
        {"strong healing grass", ItemGrass, 2, 10, 128, 50, 100, 128, 128, 55, 100},
        {"healing grass at full HP", ItemGrass, 1, 128, 128, 50, 100, 129, 129, 55, 100},
        {"life grass", ItemGrass, 4, 10, 128, 50, 100, 15, 132, 55, 100},
        {"belly grass", ItemGrass, 8, 50, 128, 50, 100, 51, 128, 55, 110},
        {"belly-shrinking grass", ItemGrass, 21, 50, 128, 95, 100, 51, 128, 90, 90},
        {"plain grass", ItemGrass, 0, 50, 128, 50, 100, 51, 128, 55, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroineTestWorld local;
        CCharacter& h = StartWithEmptyHands(local);
        Give(c.category, c.kind);
        h.hp = c.hp;
        h.maxHp = c.maxHp;
        h.maxBelly = c.maxBelly;
        h.belly = c.belly;
        // From zero, a single upkeep adds 8 of the 80 that cost a belly point, so the expected
        // belly needs no correction for hunger.
        h.hungerCounter = 0;
        h.regenAccumulator = 0.0f;
        EatFirst();
        EXPECT_EQ(h.itemCount, 0);
        EXPECT_EQ(h.hp, c.wantHp);
        EXPECT_EQ(h.maxHp, c.wantMaxHp);
        EXPECT_EQ(h.belly, c.wantBelly);
        EXPECT_EQ(h.maxBelly, c.wantMaxBelly);
    }
}

TEST_F(HeroineBodyTest, GrassesThatChangeStrengthLevelAndConditions)
{
    // One heroine eats four grasses in turn. Each is used up, so the next Give lands in slot 0
    // again, while conditions and strength carry over.
    CCharacter& h = Heroine();
    Give(ItemGrass, 7);
    const int strength = h.strength;
    const int maxStrength = h.maxStrength;
    EatFirst();
    EXPECT_EQ(h.strength, strength + 1);
    EXPECT_EQ(h.maxStrength, maxStrength + 1);

    Give(ItemGrass, 6);
    h.level = 1;
    // Sets her experience to 0, so that the 10 found after the meal come from the grass alone.
    // They are just what level 2 needs.
    h.AddExp(0, true);
    EatFirst();
    EXPECT_EQ(h.exp, 10);
    EXPECT_EQ(h.level, 2);

    Give(ItemGrass, 9);
    EatFirst();
    EXPECT_TRUE(h.HasCondition(ConditionFast));
    EXPECT_EQ(h.conditionTurns[ConditionFast], GrassTurns(9));  // given during the command: not counted yet

    Give(ItemGrass, 5);
    // 50 turns is far longer than the meal, so it can only be the grass that ends the confusion.
    h.AddCondition(ConditionConfused, 50, false, false);
    h.attackWeakening = 3;
    // The cure restores strength all the way to its maximum, not by a single point.
    h.strength = 1;
    EatFirst();
    EXPECT_FALSE(h.HasCondition(ConditionConfused));
    EXPECT_TRUE(h.HasCondition(ConditionFast));  // not one of the cured conditions
    EXPECT_EQ(h.attackWeakening, 0);
    EXPECT_EQ(h.strength, h.maxStrength);
}

// Every grass kind eaten through the eating sequence: the lines it logs after "リロは …を食べた" and
// what it changes, including the kinds that find nothing to do.
TEST_F(HeroineBodyTest, EachGrassKindEatenTellsWhatItDid)
{
    using Setup = void (*)(CCharacter&);
    using Check = void (*)(const CCharacter&);
    // Setup and check are plain function pointers, so the lambdas in the table cannot capture;
    // they work only on the heroine they are given.
    struct Case {
        const char* name;
        GrassKind kind;
        Setup setup;
        std::vector<std::u16string> lines;
        Check check;
    };
    // Two wordings are kept apart: plain grass has no effect at all and says 特に, while a kind that
    // could act but finds nothing to do names her. Conditions put on in a setup get 50 turns, so
    // that they do not run out on their own during the meal.
    const Case cases[] = {
        {"plain", GrassKind::Plain, [](CCharacter&) {}, {u"特に 効果はなかった"}, [](const CCharacter&) {}},
        {"major healing", GrassKind::MajorHealing, [](CCharacter& h) { h.hp = 10; }, {u"リロのHPが 全回復した"},
         [](const CCharacter& h) { EXPECT_EQ(h.hp, h.maxHp); }},
        {"cure", GrassKind::Cure, [](CCharacter& h) { h.AddCondition(ConditionBlind, 50, false, false); },
         {u"リロの状態異常が治った"}, [](const CCharacter& h) { EXPECT_FALSE(h.HasCondition(ConditionBlind)); }},
        {"cure with nothing to cure", GrassKind::Cure, [](CCharacter&) {}, {u"リロには効果がなかった"},
         [](const CCharacter&) {}},
        {"experience at the level cap", GrassKind::Experience, [](CCharacter& h) { h.levelCap = h.level; },
         {u"リロには効果がなかった"}, [](const CCharacter& h) { EXPECT_EQ(h.exp, 0); }},
        {"strength at its limit", GrassKind::StrengthUp,
         [](CCharacter& h) {
             // The maximum goes up first, since strength is held at or below it; at the limit
             // neither can rise.
             h.SetMaxStrength(CCharacter::kMaxStrengthLimit, true);
             h.AddStrength(CCharacter::kMaxStrengthLimit, true, true);
         },
         {u"リロには効果がなかった"},
         [](const CCharacter& h) { EXPECT_EQ(h.maxStrength, CCharacter::kMaxStrengthLimit); }},
        {"appetite at its limit", GrassKind::AppetiteUp,
         [](CCharacter& h) {
             h.SetMaxBelly(CCharacter::kMaxBellyLimit, true);
             h.SetBelly(50, 0, true);
         },
         {u"リロには効果がなかった"},
         [](const CCharacter& h) {
             EXPECT_EQ(h.maxBelly, CCharacter::kMaxBellyLimit);
             // The 5 points that any grass feeds her still arrive when its own effect does
             // nothing.
             EXPECT_EQ(h.belly, 55);
         }},
        {"speed", GrassKind::Speed, [](CCharacter&) {}, {u"リロの速度が上がった"},
         [](const CCharacter& h) { EXPECT_TRUE(h.HasCondition(ConditionFast)); }},
        {"invulnerability", GrassKind::Invulnerability, [](CCharacter&) {}, {u"リロは ダメージを受けなくなった"},
         [](const CCharacter& h) {
             EXPECT_EQ(h.conditionTurns[ConditionInvulnerable], GrassTurns(KindNumber(GrassKind::Invulnerability)));
         }},
        {"courage", GrassKind::Courage, [](CCharacter&) {}, {u"リロの攻撃力と防御力が 上がった"},
         [](const CCharacter& h) {
             const int turns = GrassTurns(KindNumber(GrassKind::Courage));
             EXPECT_EQ(h.conditionTurns[ConditionAttackUp], turns);
             EXPECT_EQ(h.conditionTurns[ConditionDefenceUp], turns);
         }},
        {"clear sight", GrassKind::ClearSight, [](CCharacter& h) { h.AddCondition(ConditionBlind, 50, false, false); },
         {u"目がよく見えるようになった"},
         [](const CCharacter& h) {
             EXPECT_TRUE(h.floorRevealed);
             EXPECT_FALSE(h.HasCondition(ConditionBlind));
         }},
        {"clear sight again on the floor", GrassKind::ClearSight, [](CCharacter& h) { h.floorRevealed = 1; },
         {u"リロには効果がなかった"}, [](const CCharacter&) {}},
        {"strength down", GrassKind::StrengthDown, [](CCharacter& h) { h.AddStrength(8, true, true); },
         {u"リロの力が 1下がった"}, [](const CCharacter& h) { EXPECT_EQ(h.strength, 7); }},
        {"confusion", GrassKind::Confusion, [](CCharacter&) {}, {u"リロは 混乱した"},
         [](const CCharacter& h) { EXPECT_TRUE(h.HasCondition(ConditionConfused)); }},
        {"blindness", GrassKind::Blindness, [](CCharacter&) {}, {u"リロは 目が見えなくなった"},
         [](const CCharacter& h) { EXPECT_TRUE(h.HasCondition(ConditionBlind)); }},
        {"sleep", GrassKind::Sleep, [](CCharacter&) {}, {u"リロは 眠ってしまった"},
         [](const CCharacter& h) { EXPECT_TRUE(h.HasCondition(ConditionAsleep)); }},
        {"rampage", GrassKind::Rampage, [](CCharacter&) {}, {u"リロは 暴走状態になった"},
         [](const CCharacter& h) { EXPECT_TRUE(h.HasCondition(ConditionRampage)); }},
        {"paralysis", GrassKind::Paralysis, [](CCharacter&) {}, {u"リロは 動けなくなった"},
         [](const CCharacter& h) { EXPECT_TRUE(h.HasCondition(ConditionParalysed)); }},
        {"appetite loss at its floor", GrassKind::AppetiteDown,
         [](CCharacter& h) {
             // 50 is the lowest maximum this grass leaves her, so it reports no effect and takes
             // nothing.
             h.SetMaxBelly(50, true);
             h.SetBelly(20, 0, true);
         },
         {u"リロには効果がなかった"}, [](const CCharacter& h) { EXPECT_EQ(h.maxBelly, 50); }},
        {"unrecognisable enemies", GrassKind::Unrecognisable, [](CCharacter&) {}, {u"リロは 敵を見分けられなくなった"},
         [](const CCharacter& h) { EXPECT_TRUE(h.HasCondition(ConditionUnrecognisable)); }},
    };
    UseOwnWorlds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroineTestWorld local;
        CCharacter& h = StartWithEmptyHands(local);
        Give(ItemGrass, KindNumber(c.kind));
        g_pItem->SetKindKnown(IdentRowGrass, KindNumber(c.kind), false);  // no "これは …のようだ" line
        c.setup(h);
        // Taken after the setup, so that lines logged by the setup are not counted as the meal's.
        const std::vector<std::u16string> before = W::LoggedLines();
        h.Eat(0, false);
        local.RunUntilCommand(kEatTurnLimit);
        const std::vector<std::u16string> after = W::LoggedLines();
        // This must be fatal: with no new line, the start of the range below would lie past the
        // end of the vector.
        ASSERT_GT(after.size(), before.size());
        // The first new line tells what she ate.
        const std::vector<std::u16string> told(after.begin() + static_cast<std::ptrdiff_t>(before.size()) + 1,
                                               after.end());
        EXPECT_EQ(told, c.lines);
        c.check(h);
    }
}

TEST_F(HeroineBodyTest, RefusedMealsCostATurnAndKeepTheItem)
{
    CCharacter& h = Heroine();
    struct Case {
        const char* name;
        int category;
        bool cursed, sealed;
    };
    // The type is written out for each element because the loop takes them from a braced list,
    // whose element type cannot be deduced from bare braces.
    for (const Case& c : {Case{"cursed", ItemGrass, true, false}, Case{"sealed", ItemGrass, false, true},
                          Case{"not food", ItemScroll, false, false}}) {
        SCOPED_TRACE(c.name);
        // The refused item of the case before is still in slot 0, and the seal would last into the
        // next case, so both are cleared.
        h.itemCount = 0;
        h.ClearConditions(false, false);
        Give(c.category, 1, c.cursed);
        if (c.sealed) {
            h.AddCondition(ConditionSealed, 50, false, false);
        }
        const int turns = h.floorTurns;
        const int hp = h.hp;
        EatFirst();
        // The refusal goes through the whole sequence and ends the turn just as a meal does.
        EXPECT_EQ(h.floorTurns, turns + 1);
        EXPECT_EQ(h.itemCount, 1);
        EXPECT_LE(h.hp - hp, 1);  // only the turn's regeneration
    }
}

TEST_F(HeroineBodyTest, AnEdibleShieldWithOneUseLeftBreaksAndStillHeals)
{
    CCharacter& h = Heroine();
    Give(ItemShield, 0);
    // This seal makes the shield edible. Give leaves the fields it does not set at zero, so one
    // bite is enough to break it.
    h.items[0].seals = 1u << 12;
    h.maxHp = 200;
    h.hp = 20;
    h.belly = 50;
    EatFirst();
    EXPECT_EQ(h.itemCount, 0);
    // At least 100 points are healed; the turn's regeneration comes on top, hence the lower bound
    // instead of an exact value.
    EXPECT_GE(h.hp, 120);
    // A bite of the shield feeds her 25, more than the 5 of a grass.
    EXPECT_EQ(h.belly, 75);
}

}  // namespace
