// The alarm that wakes everything around its caster, the heroine too; the charge drain of her staffs;
// and the foe-near test that keeps a replay from dashing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MonsterActionTestWorld.h"
#include "common/MonsterActions.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "heroine/Character.h"

namespace {

constexpr int kBellRinger = 150;  // the tests set its action
constexpr int kSleeper = 20;
constexpr int kShopkeeper = 8;    // a peaceful kind
constexpr int kSoundWoke = 75;
constexpr int SoundNoEffect = 26;

// A room wide enough for the alarm's radius to matter, the heroine at its left end.
const std::vector<std::string> kLongRoom = {
    "######################",
    "#rrrrrrrrrrrrrrrrrrrr#",
    "#@rrrrrrrrrrrrrrrrrrr#",
    "#rrrrrrrrrrrrrrrrrrrr#",
    "######################",
};

class AlarmTest : public SpecialActionTest {
protected:
    // A sleeping enemy of the kind at the cell, not woken yet.
    static EnemyData* Sleeper(int kind, int x, int y)
    {
        // The sleep flag is set after Create, so the result does not depend on whether the enemy
        // was created awake.
        EnemyData* enemy = g_pEnemy->Create(kind, x, y, WakeRolled, {.facingGiven = true, .facing = 0});
        enemy->hp = enemy->maxHp = 20;
        enemy->asleep = 1;
        return enemy;
    }
};

TEST_F(AlarmTest, TheAlarmWakesWhatSleepsWithinItsRadius)
{
    world.StartOnEmptyMap(kLongRoom);
    struct Case {
        int param;
        int distance;  // from the caster, along the row
        bool wakes;
    };
    // For params 0 to 2 the pairs mark the last distance that wakes and the first that does not:
    // 8, 10 and 12 cells, or 8 + 2 * param. Param 3 breaks the pattern; 18 is as far from the
    // caster as this room goes.
    const Case cases[] = {
        {0, 8, true}, {0, 9, false}, {1, 10, true}, {1, 11, false}, {2, 12, true}, {2, 13, false}, {3, 18, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "param " << c.param << ", distance " << c.distance);
        // Enemies of an earlier case would otherwise be in reach of the alarm and blur which
        // sleeper was woken.
        Reset();
        EnemyData* caster = Place(kBellRinger, 1, 0, SpecialAlarm, c.param);
        EnemyData* sleeper = Sleeper(kSleeper, caster->x + c.distance, caster->y);
        g_pEnemySec->WakeAround(caster);
        EXPECT_EQ(sleeper->asleep == 0, c.wakes);
        // Sound and message must agree with the outcome: an alarm that wakes nobody still reports
        // that it had no effect.
        EXPECT_TRUE(Played(c.wakes ? kSoundWoke : SoundNoEffect));
        EXPECT_NE(LastLine().find(c.wakes ? u"目を覚ました" : u"特に 効果はなかった"), std::u16string::npos);
    }
}

TEST_F(AlarmTest, TheWidestAlarmWakesTheFloorAndTheSleepingHeroineButNoShopkeeper)
{
    EnemyData* caster = Place(kBellRinger, 1, 0, SpecialAlarm, 3);
    EnemyData* notWoken = Sleeper(kSleeper, 7, 1);
    EnemyData* dozing = Sleeper(kSleeper, 8, 3);
    // Sleep has two forms, the asleep flag and the timed condition. With the flag cleared, this
    // enemy sleeps by the condition alone, so the alarm has to end that one as well.
    dozing->asleep = 0;
    g_pEnemy->SetCondition(dozing, ConditionAsleep, 10);
    EnemyData* keeper = Sleeper(kShopkeeper, 2, 3);
    H().AddCondition(ConditionAsleep, 10, false, false);

    g_pEnemySec->WakeAround(caster);
    EXPECT_EQ(notWoken->asleep, 0);
    EXPECT_FALSE(g_pEnemy->HasCondition(dozing, ConditionAsleep));
    // The shopkeeper lies well within reach, so it is the peaceful kind that leaves it asleep.
    EXPECT_EQ(keeper->asleep, 1);
    EXPECT_FALSE(H().HasCondition(ConditionAsleep));
}

TEST_F(AlarmTest, OnlyTheHeroineAwakeningCountsAsAnEffect)
{
    // No other enemy is on the floor, so the waking sound can only be due to the heroine.
    EnemyData* caster = Place(kBellRinger, 1, 0, SpecialAlarm, 0);
    H().AddCondition(ConditionAsleep, 10, false, false);
    g_pEnemySec->WakeAround(caster);
    EXPECT_FALSE(H().HasCondition(ConditionAsleep));
    EXPECT_TRUE(Played(kSoundWoke));
}

TEST_F(AlarmTest, ACasterAtTheGridEdgeLooksOnlyInsideIt)
{
    EnemyData* caster = Place(kBellRinger, 1, 0, SpecialAlarm, 3);
    // A search centred on cell 0, 0 would run past the left and top edges unless it is cut to the
    // grid. The sleeper in the opposite corner shows that the cut does not shorten the reach on
    // the other sides.
    g_pEnemy->PlaceAt(caster, 0, 0);
    EnemyData* sleeper = Sleeper(kSleeper, kMapWidth - 1, kMapHeight - 1);
    g_pEnemySec->WakeAround(caster);
    EXPECT_EQ(sleeper->asleep, 0);
}

TEST_F(AlarmTest, ASeenCasterSpinsOnceRoundWhileTheAlarmRings)
{
    struct Case {
        bool seen;
        int frames;
    };
    // A caster in sight goes through the whole spin in 48 frames, an unseen one is done after 18,
    // and both must wake the sleeper.
    for (const Case& c : {Case{true, 48}, Case{false, 18}}) {
        SCOPED_TRACE(c.seen ? "seen" : "unseen");
        Reset();
        EnemyData* caster = Place(kBellRinger, 2, 0, SpecialAlarm, 0);
        EnemyData* sleeper = Sleeper(kSleeper, caster->x + 1, caster->y + 1);
        CEnemySec& sec = *g_pEnemySec;
        sec.casterVisibleAtStart = c.seen ? 1 : 0;
        // Stored before the first turn, because the spin has to end at this facing.
        sec.alarmSavedFacing = caster->facing;
        if (c.seen) {
            sec.TurnOneStep(caster);  // the announcement's turn
        }
        // UpdateAlarm is run directly in phase 9, without the phases before it. When it is done it
        // moves on to phase 2 with the frame counter back at 0, which ends the loop below; the
        // limit of 100 stops a phase that never ends.
        sec.miscPhase = 9;
        sec.miscFrame = 0;
        std::vector<int> facings;
        float highest = caster->stepStartY;
        int frames = 0;
        while (sec.miscPhase == 9 && frames < 100) {
            sec.UpdateAlarm(caster);
            ++frames;
            // Screen y grows downward, so the smallest pixelY is the top of the hop.
            highest = std::min(highest, caster->pixelY);
            // Records a facing only when it changes, so the list's length is the number of turns
            // seen plus one.
            if (facings.empty() || facings.back() != caster->facing) {
                facings.push_back(caster->facing);
            }
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(sec.miscPhase, 2);
        EXPECT_EQ(sec.miscFrame, 0);
        EXPECT_EQ(caster->facing, sec.alarmSavedFacing);
        // The hop must leave no offset behind, or the sprite would stay shifted from its cell.
        EXPECT_EQ(caster->pixelY, caster->stepStartY);
        EXPECT_EQ(sleeper->asleep, 0);
        if (c.seen) {
            // The list begins one step past the saved facing, and seven more turns lead back to
            // it: 1 + 7 = 8 entries.
            EXPECT_EQ(facings.size(), 8u);  // seven more turns, then its own facing again
            EXPECT_EQ(highest, caster->stepStartY - 21);
        } else {
            EXPECT_EQ(facings.size(), 1u);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The charge drain

using ChargeDrainTest = SpecialActionTest;

TEST_F(ChargeDrainTest, TheDrainTakesChargesFromAStaffUnlessSomethingGuardsIt)
{
    if (!HasGameData()) {
        GTEST_SKIP() << "the item tables have not been built";
    }
    struct Case {
        const char* name;
        int charges;
        bool valuesKnown;
        int param;
        bool amulet;
        DWORD shieldSeals;
        int chargesLeft;
        bool struck;
        bool identified;
    };
    // Two charges off 5 leave 3; eight off 5 would be -3, and the count stops at 0. In the last
    // three cases nothing is taken and drainStruck stays 0, yet the staff's values are known
    // afterwards, even where they were unknown before.
    const Case cases[] = {
        {"param 1 takes two", 5, true, 1, false, 0, 3, true, true},
        {"param 5 takes eight, down to none", 5, true, 5, false, 0, 0, true, true},
        {"an empty staff loses nothing and becomes known", 0, false, 0, false, 0, 0, false, true},
        {"the theft amulet", 5, true, 0, true, 0, 5, false, true},
        {"the shield's drain seal", 5, true, 0, false, 1u << 21, 5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        ItemData staff = Item(ItemStaff, 3, c.charges);
        staff.valuesKnown = c.valuesKnown ? 1 : 0;
        // The slot is kept because the outcome is read from her inventory, not from the local
        // staff.
        const int slot = Give(staff);
        if (c.amulet) {
            Give(Item(ItemAmulet, GuardAmuletKind(18), 2));
        }
        if (c.shieldSeals != 0) {
            ItemData shield = Item(ItemShield, 0, 1, true);
            shield.seals = c.shieldSeals;
            Give(shield);
        }
        EnemyData* drainer = Place(kBellRinger, 1, 0, SpecialDrainCharges, c.param);
        // This flag is shared state that a case before may have set; the cases that take nothing
        // would then read as struck.
        g_pEnemySec->drainStruck = 0;
        g_pEnemySec->DrainCharges(drainer);
        EXPECT_EQ(H().items[slot].count, c.chargesLeft);
        EXPECT_EQ(g_pEnemySec->drainStruck != 0, c.struck);
        EXPECT_EQ(H().items[slot].valuesKnown != 0, c.identified);
    }
}

TEST_F(ChargeDrainTest, WithoutAStaffOrWhileFrozenNothingHappens)
{
    // She carries no staff at this point, so the drain has nothing to take and must say so.
    EnemyData* drainer = Place(kBellRinger, 1, 0, SpecialDrainCharges, 0);
    g_pEnemySec->DrainCharges(drainer);
    EXPECT_NE(LastLine().find(u"効果がなかった"), std::u16string::npos);

    const int slot = Give(Item(ItemStaff, 3, 4));
    // The staff could be drained now, so its 4 charges stay because of the frozen condition.
    H().AddCondition(ConditionFrozen, 5, false, false);
    g_pEnemySec->DrainCharges(drainer);
    EXPECT_EQ(H().items[slot].count, 4);
}

TEST_F(ChargeDrainTest, TheLungeLastsLongerWhenAStaffWasStruck)
{
    struct Case {
        int charges;
        int frames;
    };
    // A staff with charges makes the lunge 12 frames longer than an empty one. The test never
    // calls DrainCharges, so the drain that decides the length happens within the lunge.
    for (const Case& c : {Case{4, 38}, Case{0, 26}}) {
        SCOPED_TRACE(c.charges);
        Reset();
        Give(Item(ItemStaff, 3, c.charges));
        EnemyData* drainer = Place(kBellRinger, 1, 0, SpecialDrainCharges, 0);
        CEnemySec& sec = *g_pEnemySec;
        sec.drainStruck = 0;
        sec.miscFrame = 0;
        // Starts at 1 because the call that returns true ends the loop uncounted: 37 unfinished
        // calls and the last one make 38.
        int frames = 1;
        while (!sec.UpdateDrainLunge(drainer) && frames < 100) {
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(drainer->pixelX, drainer->stepStartX);
    }
}

// ---------------------------------------------------------------------------------------------
// A foe near the heroine

using FoeNearTest = SpecialActionTest;

TEST_F(FoeNearTest, TheWindowIsSmallerInACorridorThanInARoom)
{
    const std::vector<std::string> floor = {
        "##################",
        "#rrrrrrrrrrrr....#",
        "#rrrrrrrrrrrr.####",
        "#rrrrrrrrrrrr.####",
        "#rrrrrrrrrrrr.####",
        "#rrrrrrrrrrrr.####",
        "#rrrrrrrrrrrr@####",
        "##################",
    };
    struct Case {
        const char* where;
        int dx, dy;
        bool near;
    };
    // She stands in the corridor just right of the room's bottom row. From there the window
    // reaches 3 cells both across and upward, diagonals included, even to cells inside the room.
    const Case corridor[] = {
        {"corridor, 3 up", 0, -3, true},    {"corridor, 4 up", 0, -4, false},
        {"corridor, 3 left", -3, 0, true},  {"corridor, 4 left", -4, 0, false},
        {"corridor, 3 diagonal", -3, -3, true},
    };
    world.StartOnEmptyMap(floor);
    for (const Case& c : corridor) {
        SCOPED_TRACE(c.where);
        Reset();
        Place(kSleeper, c.dx, c.dy, SpecialNone, 0);
        EXPECT_EQ(g_pEnemySec->IsEnemyNearHeroine(), c.near);
    }
    // In a room the window is wider than it is high: 5 cells to the side but 4 up.
    const Case room[] = {
        {"room, 5 left", -5, 0, true},   {"room, 6 left", -6, 0, false},
        {"room, 4 up", 0, -4, true},     {"room, 5 up", 0, -5, false},
    };
    for (const Case& c : room) {
        SCOPED_TRACE(c.where);
        Reset();
        // This takes her from column 13 of the drawing to column 7. Six cells left is then column
        // 1, still room floor, so the enemy there is missed for its distance and not for a wall.
        H().cellX -= 6;  // well inside the room
        Place(kSleeper, c.dx, c.dy, SpecialNone, 0);
        EXPECT_EQ(g_pEnemySec->IsEnemyNearHeroine(), c.near);
        // Undone so that the next case starts from the corridor cell again.
        H().cellX += 6;
    }
}

TEST_F(FoeNearTest, APeacefulEnemyIsNoFoe)
{
    // The enemy stands right beside her, so only its kind can keep it from counting.
    Place(kShopkeeper, 1, 0, SpecialNone, 0);
    EXPECT_FALSE(g_pEnemySec->IsEnemyNearHeroine());
}

TEST_F(FoeNearTest, AtTheGridCornersTheWindowStaysOnTheGrid)
{
    struct Corner {
        int x, y;
    };
    const int right = kMapWidth - 1;
    const int bottom = kMapHeight - 1;
    // In each corner the window hangs over two edges of the grid.
    for (const Corner& corner : {Corner{0, 0}, Corner{right, 0}, Corner{0, bottom}, Corner{right, bottom}}) {
        SCOPED_TRACE(::testing::Message() << corner.x << ", " << corner.y);
        Reset();
        H().cellX = corner.x;
        H().cellY = corner.y;
        // No enemy has been created yet, so a hit here would have to come from cells beyond the
        // grid.
        EXPECT_FALSE(g_pEnemySec->IsEnemyNearHeroine());
        // Three cells inward on both axes fits even the smaller corridor window; from the corner
        // right, 0 the enemy goes to right - 3, 3.
        const int x = corner.x == 0 ? 3 : right - 3;
        const int y = corner.y == 0 ? 3 : bottom - 3;
        g_pEnemy->Create(kSleeper, x, y, WakeAwake, {.facingGiven = true, .facing = 0});
        EXPECT_TRUE(g_pEnemySec->IsEnemyNearHeroine());
    }
}

}  // namespace
