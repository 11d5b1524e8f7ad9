// Thefts of items and money: what the thief takes, what guards against it, its flight afterwards,
// its lunge, and the warp when the theft leaves the heroine where she cannot stand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MonsterActionTestWorld.h"
#include "common/MonsterActions.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"

namespace {

constexpr int kThief = 142;  // the first of the item thieves; the tests set its action
constexpr int SoundNoEffect = 26;
constexpr int kSoundStolen = 9;
constexpr int kTheftGuardAmulet = 18;
constexpr int kGearGuardAmulet = 15;
constexpr int kTheftBracelet = 8;      // the kind whose ability 9 guards against theft
constexpr int kGearBracelet = 7;       // ability 8 guards equipment
constexpr int kWaterBracelet = 17;     // ability 18 lets her stand on water
// A bit mask, bit 5 of the item's seals.
constexpr DWORD kTheftShieldSeal = 1u << 5;

using TheftTest = SpecialActionTest;

void SetTileKind(int x, int y, BYTE kind)
{
    // Tiles are stored column by column, so a step in x moves kMapHeight entries and a step in y
    // moves one.
    g_pMap->tileKinds[x * kMapHeight + y] = kind;
}

// How a theft ends for the heroine and the thief.
constexpr int kNothing = -1;
// With the equipment amulet beside loose grass, the amulet is a loose item as well and either may
// go. The value is negative, so the category check is skipped, yet it differs from kNothing, so a
// theft is still demanded.
constexpr int kAnyItem = -2;

struct Outcome {
    int stolenCategory;  // or kNothing, or kAnyItem when a random pick decides
    int goldLeft;
    // Counts the guarding item too: the theft amulet case ends with 1, the amulet itself.
    int itemsLeft;
    // When false, the test also asks for SoundNoEffect, so a theft that fails silently does not
    // pass.
    bool soundStolen;
    const char16_t* line;  // a part of the last line, or null
};

struct TheftCase {
    const char* name;
    int action;
    int param;
    // Runs after Reset and before the thief is placed.
    std::function<void()> prepare;
    Outcome outcome;
};

// Each row gives the heroine some belongings, lets the thief take once through TakeItem without
// the lunge, and compares both sides afterwards: what the thief carries and what she has left,
// heard and read.
TEST_F(TheftTest, WhatTheThiefTakesAndWhatStopsIt)
{
    if (!HasGameData()) {
        GTEST_SKIP() << "the item tables have not been built";
    }
    // These helpers return functions instead of acting at once. The whole table is built before
    // the loop starts, and the Reset at the head of each round would wipe anything done earlier.
    auto gold = [](int n) { return [n] { H().AddGold(n, true, false); }; };
    auto give = [](int category, int kind, bool equipped, bool cursed = false) {
        return [=] { Give(Item(category, kind, 1, equipped, cursed)); };
    };
    // The amulet is given unworn; the cases expect it to guard from the inventory. The item tables
    // must hold a kind for the guard, or the lookup yields -1.
    auto amulet = [](int guard) { return [guard] { Give(Item(ItemAmulet, GuardAmuletKind(guard), 3)); }; };
    // Runs a first and then b, so the inventory slots follow the order in which the row names the
    // items.
    auto both = [](std::function<void()> a, std::function<void()> b) { return [=] { a(); b(); }; };
    // For SpecialStealItem the rows use parameter 0 for loose items, 1 for worn gear, and 3 for
    // worn gear first with loose items as the second choice.
    const TheftCase cases[] = {
        {"gold below the smallest amount is all taken", SpecialStealMoney, 0, gold(100),
         {ItemMoneyOrTrap, 0, 0, true, u"100G盗まれた"}},
        {"without gold nothing is stolen", SpecialStealMoney, 3, gold(0), {kNothing, 0, 0, false, u"何も盗めなかった"}},
        {"a thief of gear refuses a cursed sword", SpecialStealItem, 1, give(ItemWeapon, 0, true, true),
         {kNothing, 0, 1, false, u"盗まれなかった"}},
        {"gear first takes even a cursed sword", SpecialStealItem, 3, give(ItemWeapon, 0, true, true),
         {ItemWeapon, 0, 0, true, u"盗まれた！"}},
        {"a thief of loose items leaves worn gear", SpecialStealItem, 0, give(ItemWeapon, 0, true),
         {kNothing, 0, 1, false, u"何も盗めなかった"}},
        {"a thief of loose items takes the grass beside the worn sword", SpecialStealItem, 0,
         both(give(ItemWeapon, 0, true), give(ItemGrass, 2, false)), {ItemGrass, 0, 1, true, nullptr}},
        {"gear first takes loose items once she wears nothing", SpecialStealItem, 3, give(ItemGrass, 2, false),
         {ItemGrass, 0, 0, true, nullptr}},
        {"shop goods are never taken",
         SpecialStealItem, 2,
         [] {
             // Item has no argument for unpaid, so the mark is set on the copy before it enters
             // the inventory.
             ItemData goods = Item(ItemGrass, 2);
             goods.unpaid = 1;
             Give(goods);
         },
         {kNothing, 0, 1, false, u"何も盗めなかった"}},
        {"the theft amulet keeps her gold", SpecialStealMoney, 0, both(gold(300), amulet(kTheftGuardAmulet)),
         {kNothing, 300, 1, false, nullptr}},
        {"the equipment amulet keeps worn gear", SpecialStealItem, 1,
         both(give(ItemShield, 0, true), amulet(kGearGuardAmulet)), {kNothing, 0, 2, false, nullptr}},
        {"the equipment amulet does not keep loose items", SpecialStealItem, 0,
         both(give(ItemGrass, 2, false), amulet(kGearGuardAmulet)), {kAnyItem, 0, 1, true, nullptr}},
        {"the shield's theft seal", SpecialStealMoney, 0,
         both(gold(300),
              [] {
                  // The shield is worn, and the assignment replaces all its seals, which leaves
                  // the theft seal as the one thing that can stop the thief.
                  ItemData shield = Item(ItemShield, 0, 1, true);
                  shield.seals = kTheftShieldSeal;
                  Give(shield);
              }),
         {kNothing, 300, 1, false, nullptr}},
        {"the theft bracelet", SpecialStealMoney, 0, both(gold(300), give(ItemBracelet, kTheftBracelet, true)),
         {kNothing, 300, 1, false, nullptr}},
        {"the gear bracelet keeps worn gear", SpecialStealItem, 1,
         both(give(ItemWeapon, 0, true), give(ItemBracelet, kGearBracelet, true)), {kNothing, 0, 2, false, nullptr}},
        {"a frozen heroine loses nothing", SpecialStealMoney, 0,
         both(gold(300), [] { H().AddCondition(ConditionFrozen, 5, false, false); }),
         {kNothing, 300, 0, false, u"効果がなかった"}},
    };
    for (const TheftCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.prepare();
        EnemyData* thief = Place(kThief, 1, 0, c.action, c.param);
        // Giving gold, items or a condition may play sounds of its own; these must not count as
        // the theft's.
        ClearSounds();
        g_pEnemySec->TakeItem(thief);
        const Outcome& o = c.outcome;
        // Expected in every row, also where nothing was taken: the mark records the attempt, not
        // its success.
        EXPECT_EQ(thief->stoleThisPhase, 1);
        EXPECT_EQ(thief->carriesItem != 0, o.stolenCategory != kNothing);
        // Skips both negative markers, as neither names a category to compare with.
        if (o.stolenCategory >= 0) {
            EXPECT_EQ(thief->carriedItem.category, o.stolenCategory);
            // A worn sword has to come off when it is stolen, so the thief's copy is not equipped.
            EXPECT_EQ(thief->carriedItem.equipped, 0);
        }
        EXPECT_EQ(H().gold, o.goldLeft);
        EXPECT_EQ(H().itemCount, o.itemsLeft);
        EXPECT_EQ(Played(kSoundStolen), o.soundStolen);
        if (!o.soundStolen) {
            EXPECT_TRUE(Played(SoundNoEffect));
        }
        if (o.line != nullptr) {
            EXPECT_NE(LastLine().find(o.line), std::u16string::npos);
        }
        EXPECT_EQ(thief->escaping, 0);  // these thieves do not flee
        g_pEnemy->Remove(thief);
    }
}

// Gold has no item of its own in the inventory, so the theft has to make one for the thief to
// carry. This checks that the made item holds the exact amount and has a name.
TEST_F(TheftTest, StolenGoldTravelsWithTheThiefAsMoney)
{
    H().AddGold(5000, true, false);
    EnemyData* thief = Place(kThief, 1, 0, SpecialStealMoneyAndFlee, 2);
    g_pEnemySec->TakeItem(thief);
    // The amount varies, so it is worked out from what is left: with 4100 gold remaining, 900 were
    // taken, which lies in the accepted range.
    const int taken = 5000 - H().gold;
    EXPECT_GE(taken, 768);
    EXPECT_LE(taken, 1023);
    ASSERT_EQ(thief->carriesItem, 1);
    // A money item keeps its amount in the seals field.
    EXPECT_EQ(static_cast<int>(thief->carriedItem.seals), taken);
    EXPECT_GT(thief->carriedItem.nameLength, 0);
}

TEST_F(TheftTest, AThiefThatFleesRunsFromItsNextMoveAndOnlyAfterATheft)
{
    struct Case {
        int action;
        bool hasSomething;
        bool flees;
    };
    const Case cases[] = {
        {SpecialStealItemAndFlee, true, true},   {SpecialStealMoneyAndFlee, true, true},
        {SpecialStealItem, true, false},         {SpecialStealMoney, true, false},
        {SpecialStealItemAndFlee, false, false}, {SpecialStealMoneyAndFlee, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "action " << c.action << (c.hasSomething ? "" : ", nothing to take"));
        Reset();
        // Gold and grass are both given, so one preparation serves the thieves of money and those
        // of items.
        H().AddGold(c.hasSomething ? 400 : 0, true, false);
        if (c.hasSomething) {
            Give(Item(ItemGrass, 1));
        }
        EnemyData* thief = Place(kThief, 1, 0, c.action, 0);
        // These three fields start with values the flight must change. Left at their defaults,
        // they could pass the checks below without having been touched.
        thief->chosenAction = EnemyChoiceSpecial;
        thief->chaseBudget = 5;
        thief->escapeTargetSet = 1;
        g_pEnemySec->TakeItem(thief);
        EXPECT_EQ(g_pEnemy->IsEscaping(thief), c.flees);
        if (c.flees) {
            EXPECT_EQ(thief->escapeTargetSet, 0);
            EXPECT_EQ(thief->chaseBudget, 0);
            EXPECT_EQ(thief->chosenAction, EnemyChoiceNothing);
        }
        g_pEnemy->Remove(thief);
    }
}

TEST_F(TheftTest, AThiefThatStoleCannotUseItsActionAgainInThePhase)
{
    Give(Item(ItemGrass, 1));
    EnemyData* thief = Place(kThief, 1, 0, SpecialStealItem, 0);
    // Shows that the action was usable before the theft, so the refusal afterwards comes from the
    // theft and not from the placing.
    ASSERT_TRUE(g_pEnemy->CanUseSpecial(thief, false, false));
    g_pEnemySec->TakeItem(thief);
    EXPECT_FALSE(g_pEnemy->CanUseSpecial(thief, false, false));
}

// Runs the lunge frame by frame and notes when the item changes hands, whether the thief left its
// place, and where it stands at the end.
TEST_F(TheftTest, TheLungeStealsOnItsEighthFrameAndEndsBackInPlace)
{
    Give(Item(ItemGrass, 1));
    EnemyData* thief = Place(kThief, 1, 0, SpecialStealItem, 0);
    CEnemySec& sec = *g_pEnemySec;
    // The lunge is started by hand, so both the phase and its frame counter have to be set.
    sec.miscPhase = MiscPhase::TheftLunge;
    sec.miscFrame = 0;
    int takenAt = 0;
    bool moved = false;
    int frames = 0;
    while (!sec.UpdateTheftLunge(thief) && frames < 100) {
        ++frames;
        moved = moved || thief->pixelX != thief->stepStartX;
        // Keeps the first frame on which the thief carries something; later frames leave it alone.
        if (takenAt == 0 && thief->carriesItem != 0) {
            takenAt = sec.miscFrame;
        }
    }
    EXPECT_EQ(takenAt, 8);
    // The call that ends the lunge returns true and skips the loop body, so 25 counted frames and
    // that call make 26.
    EXPECT_EQ(frames + 1, 26);
    EXPECT_TRUE(moved);
    EXPECT_EQ(thief->pixelX, thief->stepStartX);
    EXPECT_EQ(thief->pixelY, thief->stepStartY);
}

TEST_F(TheftTest, TakingTheBraceletSheStandsOnWaterWithWarpsHerAway)
{
    CCharacter& h = H();
    SetTileKind(h.cellX, h.cellY, TileWater);
    Give(Item(ItemBracelet, kWaterBracelet, 1, true));
    // Makes sure the bracelet does hold her up on the water. Otherwise the warp later on would not
    // prove that its loss was the cause.
    ASSERT_FALSE(h.IsOnHazardTile());
    EnemyData* thief = Place(kThief, 1, 0, SpecialStealItem, 1);
    CEnemySec& sec = *g_pEnemySec;
    sec.miscPhase = MiscPhase::TheftLunge;
    sec.miscFrame = 0;
    int frames = 0;
    // Ends as soon as the phase leaves the lunge, since the warp is driven by another update
    // function below.
    while (!sec.UpdateTheftLunge(thief) && sec.miscPhase == MiscPhase::TheftLunge && ++frames < 100) {
    }
    ASSERT_EQ(sec.miscPhase, MiscPhase::TheftWarp);
    EXPECT_EQ(thief->carriedItem.category, ItemBracelet);
    EXPECT_FALSE(sec.IsHeroineHurtAfterTheft());
    frames = 0;
    // The limit turns a warp that does not finish into a failed check instead of an endless loop.
    while (!sec.UpdateAfterEffectWarp() && ++frames < 600) {
    }
    ASSERT_LT(frames, 600);
    EXPECT_NE(g_pMap->TileAt(h.cellX, h.cellY), TileWater);
    EXPECT_FALSE(h.IsOnHazardTile());
}

TEST_F(TheftTest, AWarpIntoASleepingMonsterHouseWakesIt)
{
    for (const bool sleepingHouse : {false, true}) {
        SCOPED_TRACE(sleepingHouse ? "a sleeping house" : "no house");
        // The map is rebuilt for each round, because the round before put water on it and moved
        // the heroine.
        world.StartOnEmptyMap(HeroineTestWorld::kSmallRoom);
        Reset();
        CCharacter& h = H();
        CMap& map = *g_pMap;
        // Reset took her items, so nothing holds her up on the water and the warp has its reason.
        SetTileKind(h.cellX, h.cellY, TileWater);
        map.hasMonsterHouse = sleepingHouse;
        map.monsterHouseWoken = false;
        map.isBigRoom = sleepingHouse;
        CEnemySec& sec = *g_pEnemySec;
        ASSERT_TRUE(sec.AfterEffectWarp());
        int frames = 0;
        while (!sec.UpdateAfterEffectWarp() && ++frames < 600) {
        }
        ASSERT_LT(frames, 600);
        EXPECT_FALSE(h.IsOnHazardTile());
        EXPECT_EQ(map.monsterHouseWoken, sleepingHouse);
        // The wait of 60 frames or more is expected with the house and must be absent without it.
        EXPECT_EQ(sec.afterWarpFrame >= 60, sleepingHouse);  // the house's cue ran its course
        map.hasMonsterHouse = map.isBigRoom = false;
    }
}

// The counterpart to the theft on water: the same bracelet is stolen by the same thief, but the
// floor under her is solid.
TEST_F(TheftTest, NoWarpFollowsATheftThatLeavesHerOnSolidGround)
{
    Give(Item(ItemBracelet, kWaterBracelet, 1, true));
    EnemyData* thief = Place(kThief, 1, 0, SpecialStealItem, 1);
    CEnemySec& sec = *g_pEnemySec;
    sec.miscPhase = MiscPhase::TheftLunge;
    sec.miscFrame = 0;
    const int x = H().cellX;
    int frames = 0;
    while (!sec.UpdateTheftLunge(thief) && ++frames < 100) {
    }
    EXPECT_EQ(frames + 1, 26);
    // The phase is still the lunge, so no warp was begun after the bracelet was lost.
    EXPECT_EQ(sec.miscPhase, MiscPhase::TheftLunge);
    EXPECT_EQ(H().cellX, x);
}

}  // namespace
