// What enemies see and notice, the targets they chase and how sleeping enemies wake.
#include <gtest/gtest.h>

#include "support/EnemyTestWorld.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

namespace {

// Checks what an enemy can see, which conditions keep it from noticing the heroine, and how
// turning, chasing and waking follow from that. Conditions and traits are bit masks, built here
// from their bit numbers. The fixture lays a small room over the floor-wide one, so sight and
// waking by room can be told apart from the rest of the floor. The scapegoat pointer, the
// heroine's conditions and the map's house flags are global, so the table tests set them anew for
// each case.
constexpr DWORD Bit(int bit)
{
    return 1u << bit;
}

class EnemyPursuitTest : public ::testing::Test {
protected:
    // The world member is constructed before this body runs, so the small room is laid over the
    // floor it set up.
    EnemyPursuitTest()
    {
        // A small room 1 at 10..19 x 10..14 inside the floor-wide room 0.
        g_pMap->rooms[1] = {10, 10, 20, 15};
        g_pMap->roomCount = 2;
        for (int x = 10; x < 20; ++x) {
            for (int y = 10; y < 15; ++y) {
                // The room's record and the room id of each cell have to agree. The record's far
                // edges, 20 and 15, lie one past its last cells.
                g_pMap->roomIds[CellIndex(x, y)] = 1;
            }
        }
        // A single cell that belongs to no room serves as a corridor.
        g_pMap->roomIds[CellIndex(30, 30)] = CMap::kNoRoom;
    }

    EnemyTestWorld world;
};

}  // namespace

TEST_F(EnemyPursuitTest, SightRectangleByPlace)
{
    struct Case {
        const char* name;
        int x, y;
        DWORD conditions;
        bool crossesWalls;
        CellRect rect;
    };
    // Rectangles exclude their far edges. Room 1 spans 10..20 by 10..15 and grows to 9..21 by
    // 9..16; in the corridor the enemy sees the 3 x 3 block around it, 29..31. Blindness leaves an
    // empty rectangle and outranks wall crossing, and a seal takes the wide view of the wall
    // crosser away.
    const Case cases[] = {
        {"room grown by one cell", 12, 12, 0, false, {9, 9, 21, 16}},
        {"corridor block", 30, 30, 0, false, {29, 29, 32, 32}},
        {"blind sees nothing", 12, 12, Bit(ConditionBlind), false, {12, 12, 12, 12}},
        {"wall crosser sees the floor", 12, 12, 0, true, {1, 1, 57, 37}},
        {"sealed wall crosser keeps to its room", 12, 12, Bit(ConditionSealed), true, {9, 9, 21, 16}},
        {"blind wall crosser sees nothing", 30, 30, Bit(ConditionBlind), true, {30, 30, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyData* enemy = EnemyTestWorld::Make(0, c.x, c.y);
        enemy->conditions = c.conditions;
        enemy->crossesWalls = c.crossesWalls ? 1 : 0;
        const CellRect rect = g_pEnemy->GetSightRect(enemy);
        EXPECT_EQ(rect.x0, c.rect.x0);
        EXPECT_EQ(rect.y0, c.rect.y0);
        EXPECT_EQ(rect.x1, c.rect.x1);
        EXPECT_EQ(rect.y1, c.rect.y1);
        // The near corner is in sight unless the rectangle is empty, as it is for a blind enemy.
        EXPECT_TRUE(g_pEnemy->IsInSight(enemy, c.rect.x0, c.rect.y0) == (c.rect.x0 < c.rect.x1));
        EXPECT_FALSE(g_pEnemy->IsInSight(enemy, c.rect.x1, c.rect.y0));
        // Several cases use the same cell, so it has to be freed before the next enemy is made.
        g_pEnemy->Remove(enemy);
    }
}

TEST_F(EnemyPursuitTest, NoticingByState)
{
    struct Case {
        const char* name;
        DWORD conditions;
        bool asleep, peaceful;
        bool notice, noticeIgnoringRampage, loose;
    };
    // The three results are the strict check, the check that ignores rampage and the loose check.
    // The loose one also lets a peaceful or rampaging enemy pass. A seal cancels rampage even for
    // the strict check, and slowness blocks none of them.
    const Case cases[] = {
        {"plain", 0, false, false, true, true, true},
        {"confused", Bit(ConditionConfused), false, false, false, false, false},
        {"blind", Bit(ConditionBlind), false, false, false, false, false},
        {"paralysed", Bit(ConditionParalysed), false, false, false, false, false},
        {"asleep by condition", Bit(ConditionAsleep), false, false, false, false, false},
        {"frightened", Bit(ConditionUnrecognisable), false, false, false, false, false},
        {"scapegoat", Bit(ConditionScapegoat), false, false, false, false, false},
        {"frozen", Bit(ConditionFrozen), false, false, false, false, false},
        {"not woken", 0, true, false, false, false, false},
        {"peaceful", 0, false, true, false, false, true},
        {"rampaging", Bit(ConditionRampage), false, false, false, true, true},
        {"sealed rampage", Bit(ConditionRampage) | Bit(ConditionSealed), false, false, true, true, true},
        {"slowed", Bit(ConditionSlowed), false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The enemy is never placed on the floor: the checks need just its conditions, sleep flag
        // and traits.
        EnemyData enemy{};
        enemy.conditions = c.conditions;
        enemy.asleep = c.asleep ? 1 : 0;
        enemy.traits = c.peaceful ? Bit(TraitPeaceful) : 0;
        EXPECT_EQ(g_pEnemy->CanNotice(&enemy, false), c.notice);
        EXPECT_EQ(g_pEnemy->CanNotice(&enemy, true), c.noticeIgnoringRampage);
        EXPECT_EQ(g_pEnemy->CanNoticeLoose(&enemy), c.loose);
    }
}

// Every enemy that sees the cell, perceives the heroine and can notice her faces the cell at once;
// none turns while a scapegoat exists.
TEST_F(EnemyPursuitTest, EnemiesThatSeeTheCellFaceIt)
{
    struct Case {
        const char* name;
        int cellX, cellY;
        DWORD conditions, heroineConditions;
        bool asleep, peaceful, trueSight, scapegoat, trapHoldsFacing;
        bool turns;
    };
    // The enemy at 12,12 sees x 9..20, so 18,13 is in view and 25,13 is not. Each other case
    // changes one thing from the first, or pairs her invisibility with true sight.
    const Case cases[] = {
        {"sees the cell", 18, 13, 0, 0, false, false, false, false, false, true},
        {"a trap's hold does not stop it", 18, 13, 0, 0, false, false, false, false, true, true},
        {"the cell is out of its sight", 25, 13, 0, 0, false, false, false, false, false, false},
        {"she is invisible", 18, 13, 0, Bit(ConditionInvisible), false, false, false, false, false, false},
        {"true sight sees her invisible", 18, 13, 0, Bit(ConditionInvisible), false, false, true, false, false, true},
        {"not woken", 18, 13, 0, 0, true, false, false, false, false, false},
        {"peaceful", 18, 13, 0, 0, false, true, false, false, false, false},
        {"confused", 18, 13, Bit(ConditionConfused), 0, false, false, false, false, false, false},
        {"rampaging", 18, 13, Bit(ConditionRampage), 0, false, false, false, false, false, false},
        {"a scapegoat exists", 18, 13, 0, 0, false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyData* enemy = EnemyTestWorld::Make(0, 12, 12);
        enemy->conditions = c.conditions;
        enemy->asleep = c.asleep ? 1 : 0;
        enemy->traits = c.peaceful ? Bit(TraitPeaceful) : 0;
        enemy->trueSight = c.trueSight ? 1 : 0;
        enemy->trapHoldsFacing = c.trapHoldsFacing ? 1 : 0;
        g_pCharacter->conditions = c.heroineConditions;
        EnemyData goat{};
        // That a scapegoat exists is enough; this one stands nowhere on the floor.
        g_pEnemy->scapegoat = c.scapegoat ? &goat : nullptr;
        g_pEnemy->FaceHeroineAll(c.cellX, c.cellY);
        // A new enemy faces 0, and the cell lies to its lower right, so a turn cannot be mistaken
        // for the starting direction.
        EXPECT_EQ(enemy->facing, c.turns ? g_pEnemy->DirectionTo(12, 12, c.cellX, c.cellY) : 0);
        // The goat dies with this pass of the loop, so the global pointer must not outlive it.
        g_pEnemy->scapegoat = nullptr;
        g_pEnemy->Remove(enemy);
    }
}

TEST_F(EnemyPursuitTest, BlindEnemyNextToHerNeverStartsAChase)
{
    EnemyTestWorld::PutHeroine(5, 5);
    EnemyData* enemy = EnemyTestWorld::Make(0, 6, 5);
    // Its sight is empty, so even the neighbouring cell does not show her, and neither call below
    // may give it a budget or turn it.
    enemy->conditions = Bit(ConditionBlind);
    g_pEnemy->Reaim(enemy, true);
    g_pEnemy->NoticeHeroine(4, 5, 5, 5, false, 6, nullptr);
    EXPECT_EQ(enemy->chaseBudget, 0);
    EXPECT_EQ(enemy->facing, 0);
}

TEST_F(EnemyPursuitTest, WakingAimsAtTheHeroineItSees)
{
    EnemyTestWorld::PutHeroine(5, 5);
    EnemyData* enemy = EnemyTestWorld::Make(0, 9, 5);
    enemy->asleep = 1;
    // Leftover points, to show that waking clears them and the enemy cannot act on them at once.
    enemy->speedPoints = 7;
    g_pEnemy->WakeUp(enemy, true);
    EXPECT_EQ(enemy->asleep, 0);
    EXPECT_EQ(enemy->skipOnce, 1);
    EXPECT_EQ(enemy->speedPoints, 0);
    EXPECT_EQ(enemy->chaseX, 5);
    EXPECT_EQ(enemy->chaseY, 5);
    // The budget is the distance, 9 - 5 = 4, plus 10.
    EXPECT_EQ(enemy->chaseBudget, 4 + 10);
    EXPECT_EQ(enemy->facing, g_pEnemy->DirectionTo(9, 5, 5, 5));
}

TEST_F(EnemyPursuitTest, ChaseWaitsWhileAScapegoatExistsAndResetsTheTrail)
{
    EnemyData* enemy = EnemyTestWorld::Make(0, 20, 20);
    enemy->traits = Bit(TraitFollowsTrail);
    // Budgets of the other pursuits, which a new chase has to clear so that they do not compete
    // with it.
    enemy->trailBudget = enemy->followBudget = enemy->huntBudget = 3;
    g_pCharacter->stepStamp = 40;
    EnemyData other{};
    g_pEnemy->scapegoat = &other;
    g_pEnemy->SetChaseTarget(enemy, 25, 20);
    // While a scapegoat exists the call leaves the chase budget at 0.
    EXPECT_EQ(enemy->chaseBudget, 0);
    g_pEnemy->scapegoat = nullptr;
    g_pEnemy->SetChaseTarget(enemy, 25, 20);
    // Five cells from 20 to 25, plus 10.
    EXPECT_EQ(enemy->chaseBudget, 15);
    EXPECT_EQ(enemy->trailBudget + enemy->followBudget + enemy->huntBudget, 0);
    // One less than her step stamp of 40.
    EXPECT_EQ(enemy->lastTrailStamp, 39);
}

TEST_F(EnemyPursuitTest, EnteringARoomWakesItsSleepersByChance)
{
    struct Case {
        const char* name;
        int chance;
        bool house, houseWoken;
        bool wakes;
    };
    // A chance of 0 shows the house rule by itself: a sleeping monster house wakes regardless, but
    // once woken it rolls like any other room, and that roll fails.
    const Case cases[] = {
        {"never", 0, false, false, false},
        {"always", 100, false, false, true},
        {"sleeping monster house", 0, true, false, true},
        {"woken monster house rolls", 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        g_pEnemy->kindParams[0].wakeOnRoomEntry = c.chance;
        g_pMap->hasMonsterHouse = c.house;
        g_pMap->monsterHouseWoken = c.houseWoken;
        g_pMap->houseRoom = 1;
        EnemyData* inRoom = EnemyTestWorld::Make(0, 12, 12);
        // This cell lies in room 0, so it must sleep on even at a chance of 100.
        EnemyData* outside = EnemyTestWorld::Make(0, 40, 30);
        inRoom->asleep = outside->asleep = 1;
        g_pEnemy->RollWakeInRoom(1, false);
        EXPECT_EQ(inRoom->asleep == 0, c.wakes);
        EXPECT_EQ(outside->asleep, 1);
    }
}

TEST_F(EnemyPursuitTest, StepsWakeOnlyAdjacentSleepers)
{
    // With a certain chance, distance alone decides who wakes.
    g_pEnemy->kindParams[0].wakeWhenAdjacent = 100;
    // 4,4 touches the first cell, 5,5, and 8,6 touches the second, 7,5; 9,9 touches neither.
    EnemyData* nearOld = EnemyTestWorld::Make(0, 4, 4);
    EnemyData* nearNew = EnemyTestWorld::Make(0, 8, 6);
    EnemyData* far = EnemyTestWorld::Make(0, 9, 9);
    nearOld->asleep = nearNew->asleep = far->asleep = 1;
    g_pEnemy->RollWakeNear(5, 5, 7, 5, false);
    EXPECT_EQ(nearOld->asleep, 0);
    EXPECT_EQ(nearNew->asleep, 0);
    EXPECT_EQ(far->asleep, 1);
    EXPECT_TRUE(g_pEnemy->WakeAll());
    EXPECT_EQ(far->asleep, 0);
    // The result tells whether anyone was woken, so a second call with no sleepers left gives
    // false.
    EXPECT_FALSE(g_pEnemy->WakeAll());
}
