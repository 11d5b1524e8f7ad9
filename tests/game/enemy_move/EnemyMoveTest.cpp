// Enemy movement on hand-made floors: the diagonal step out of a room, room exits and the entrance
// it came by, corridors and their turn-backs, fleeing and rampaging with their tie rules, the step
// and its animation, and the parts of the enemy phase around the moves.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EnemyFloorTest.h"
#include "support/HeroineTestWorld.h"
#include "common/FloorData.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Trap.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

// A room (x 1..5, y 1..3) whose corridor leaves its right side by a mouth two cells tall, the upper
// one a dead end; the heroine waits in a second room out of sight.
const std::vector<std::string> kMouthMap = {
    "################",
    "#rrrrr.###rrrrr#",
    "#rrrrr....rrrrr#",
    "#rrrrr####rrr@r#",
    "################",
};

// A room (x 4..8, y 2..4) with an opening three cells wide above it and a door on either side.
const std::vector<std::string> kDoorsMap = {
    "################",
    "#####...########",
    "####rrrrr#######",
    "#...rrrrr.....@#",
    "####rrrrr#######",
    "################",
};

// A long corridor in row 1 that ends in a small room holding the heroine.
const std::vector<std::string> kCorridorMap = {
    "#####################",
    "#..............#r@r##",
    "#####################",
};

// A room (x 1..5, y 1..3) and a corridor along row 1 to a second room where the heroine stands.
const std::vector<std::string> kTwoRoomsMap = {
    "####################",
    "#rrrrr.......rrr@r##",
    "#rrrrr#######rrrrr##",
    "#rrrrr#######rrrrr##",
    "####################",
};

// Each test lays out a map, places enemies and runs a phase. BeginPhase decides the actions and
// moves the enemies' cells at once; EndSteps then finishes the drawn steps. Directions count from
// 0 for up, through 2 for left and 4 for down, to 6 for right, with the diagonals in between, so 5
// is down and right.
class EnemyMoveTest : public EnemyFloorTest {
protected:
    // The base has to be set up first. The small room serves the tests that lay out no map of
    // their own.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        Start(W::kSmallRoom);
    }

    // Crossing neither water nor walls, and without true sight.
    static EnemyData* Place(int x, int y, int facing = 0)
    {
        // Hides the base's Place, so every enemy here starts without the special movement or sight
        // of its kind, and a test gives back only what it needs.
        EnemyData* enemy = EnemyFloorTest::Place(x, y, facing);
        enemy->crossesWater = enemy->crossesWalls = enemy->trueSight = 0;
        return enemy;
    }

    // A condition that lasts beyond the test.
    static void Afflict(EnemyData* enemy, int condition)
    {
        // The mask holds the condition and the counter its remaining turns; no test here runs
        // anywhere near 50 phases on one enemy.
        enemy->conditions |= 1u << condition;
        enemy->conditionTurns[condition] = 50;
    }

    // One phase of the enemy with a normal action's points, its steps finished at once.
    static void Phase(EnemyData* enemy, int points = 2)
    {
        // The points go to this enemy alone and have to be there before BeginPhase, which spends
        // them.
        enemy->speedPoints = points;
        E().BeginPhase();
        E().EndSteps();
    }
};

TEST_F(EnemyMoveTest, ADiagonalIntoACorridorStaysInTheRoomUnlessItReachesTheTarget)
{
    Start(kMouthMap);
    struct Case {
        const char* what;
        int x, y, tx, ty;
        bool adjacentIsEnough;
        bool freeRoamer;
        int direction;
    };
    // The diagonal from 5,1 to 6,2 is direction 5. It is allowed if 6,2 is the target, or if being
    // next to the target is enough, as with 7,2. For a target at 9,2 the enemy first goes down,
    // direction 4, to 5,2 and can then walk straight out. From 5,3 the diagonal would pass the
    // wall at 6,3, so it goes up, direction 0. A wall crosser ignores all this.
    const Case cases[] = {
        {"the corridor cell is the target", 5, 1, 6, 2, false, false, 5},
        {"the corridor cell is next to the chased cell", 5, 1, 7, 2, true, false, 5},
        {"the target lies deeper in the corridor", 5, 1, 9, 2, false, false, 4},
        {"the chased cell lies deeper in the corridor", 5, 1, 9, 2, true, false, 4},
        {"the diagonal cuts a wall corner", 5, 3, 6, 2, false, false, 0},
        {"a wall crosser goes straight", 5, 1, 9, 2, false, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyData* enemy = Place(c.x, c.y);
        enemy->crossesWalls = c.freeRoamer ? 1 : 0;
        EXPECT_EQ(E().StepTowardTarget(enemy, c.tx, c.ty, c.adjacentIsEnough), c.direction);
        E().Remove(enemy);
    }
}

TEST_F(EnemyMoveTest, ARoomExitAvoidsTheEntranceItCameByUnlessItIsTheOnlyWayOut)
{
    struct Case {
        const char* what;
        int x, y, fromX, fromY;
        std::vector<std::pair<int, int>> walled;
        std::set<std::pair<int, int>> exits;
    };
    // The exits are the doors 3,3 and 9,3 and the opening's cells 5,1 to 7,1. Coming in by 6,1
    // rules out the whole opening, not just that cell. With everything else walled up, the
    // entrance itself becomes the choice.
    const Case cases[] = {
        {"came through the wide opening", 6, 2, 6, 1, {}, {{3, 3}, {9, 3}}},
        {"came through the left door", 4, 3, 3, 3, {}, {{5, 1}, {6, 1}, {7, 1}, {9, 3}}},
        {"the left door is the only way", 4, 3, 3, 3, {{5, 1}, {6, 1}, {7, 1}, {9, 3}}, {{3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that walls set for one do not remain in the next.
        std::vector<std::string> rows = kDoorsMap;
        for (const auto& [x, y] : c.walled) {
            rows = W::WithCell(rows, x, y, '#');
        }
        Start(rows);
        std::set<std::pair<int, int>> chosen;
        // The choice is random, and the generator simply runs on from pass to pass. The collected
        // set has to equal the expected one, so 24 tries must show each allowed exit and no other.
        for (int seed = 0; seed < 24; ++seed) {
            EnemyData* enemy = Place(c.x, c.y);
            // The cell it came from tells the enemy which exit is its entrance.
            enemy->previousX = c.fromX;
            enemy->previousY = c.fromY;
            E().ChooseRoomExit(enemy, false);
            chosen.insert({enemy->roomExitX, enemy->roomExitY});
            EXPECT_EQ(enemy->roomExitRoom, g_pMap->RoomIdAt(enemy->x, enemy->y));
            // The budget is the distance plus 12: from 4,3 to the right door at 9,3 it is 5 + 12 =
            // 17.
            EXPECT_EQ(enemy->roomExitBudget,
                      E().Distance(enemy->x, enemy->y, enemy->roomExitX, enemy->roomExitY) + 12);
            E().Remove(enemy);
        }
        EXPECT_EQ(chosen, c.exits);
    }
}

TEST_F(EnemyMoveTest, NoNewRoomExitWhileTheEnemyCannotWanderOrIsChasing)
{
    Start(kDoorsMap);
    struct Case {
        const char* what;
        void (*prepare)(EnemyData*);
    };
    // Each entry applies one obstacle to an enemy that could otherwise choose an exit; the
    // wanderer after the loop shows that the same cell allows it.
    const Case cases[] = {
        {"asleep", [](EnemyData* e) { e->asleep = 1; }},
        {"paralysed", [](EnemyData* e) { Afflict(e, ConditionParalysed); }},
        {"stays in its room", [](EnemyData* e) { e->traits = 1u << TraitStaysInRoom; }},
        {"chasing", [](EnemyData* e) { e->chaseBudget = 5; }},
        {"on a big-room floor", [](EnemyData*) { g_pMap->isBigRoom = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyData* enemy = Place(6, 3);
        c.prepare(enemy);
        E().ChooseRoomExit(enemy, false);
        EXPECT_EQ(enemy->roomExitBudget, 0);
        // The big-room flag belongs to the map and not to the enemy, so removing the enemy would
        // not clear it.
        g_pMap->isBigRoom = false;
        E().Remove(enemy);
    }
    EnemyData* wanderer = Place(6, 3);
    // Resetting the targets chooses an exit as well and turns the enemy towards it.
    E().ResetTargets(wanderer, true, true);
    ASSERT_GT(wanderer->roomExitBudget, 0);
    EXPECT_EQ(wanderer->facing, E().DirectionTo(6, 3, wanderer->roomExitX, wanderer->roomExitY));
}

TEST_F(EnemyMoveTest, AnEnemyStuckInACorridorTurnsBackFromItsFourthTryAndCountsOnlyToSix)
{
    struct Case {
        const char* what;
        bool backBlocked;
        std::vector<int> counters;  // after each try
        int lastX;
    };
    // The counter goes up with each blocked try. On the fourth the enemy steps back from 5 to 4
    // and the counter returns to 0. If that way is blocked too, it counts on to 5, starts again at
    // 0 on the sixth try and reaches 1 on the seventh.
    const Case cases[] = {
        {"the way back is open", false, {1, 2, 3, 0}, 4},
        {"the way back is blocked", true, {1, 2, 3, 4, 5, 0, 1}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(kCorridorMap);
        EnemyData* enemy = Place(5, 1, 6);
        // Stands right in front of the enemy, which faces 6, to the right.
        Place(6, 1);
        if (c.backBlocked) {
            Place(4, 1);
        }
        std::vector<int> counters;
        for (size_t i = 0; i < c.counters.size(); ++i) {
            Phase(enemy);
            counters.push_back(enemy->corridorSteps);
        }
        EXPECT_EQ(counters, c.counters);
        EXPECT_EQ(enemy->x, c.lastX);
    }
}

TEST_F(EnemyMoveTest, ABlockedBlindEnemyTurnsAndABlockedConfusedOneKeepsItsDirection)
{
    // From 2,2 the only open way is straight up, where she stands. The diagonals to 1,1 and 3,1
    // are cut off by the walls on either side, so no enemy can leave this cell.
    Start({"#####", "#r@r#", "##.##", "#####"});
    std::set<int> blindTurns;
    for (int seed = 0; seed < 40; ++seed) {
        EnemyData* blind = Place(2, 2, 4);
        Afflict(blind, ConditionBlind);
        Phase(blind);
        EXPECT_EQ(blind->chosenAction, EnemyChoiceTurn);
        // The turn relative to the starting direction 4, with 8 added to keep it from going
        // negative: facing 1 gives (1 - 4 + 8) % 8 = 5.
        blindTurns.insert((blind->facing - 4 + 8) % 8);
        E().Remove(blind);
    }
    // Every direction but the old one has to turn up, and offset 0 must not: a blocked blind enemy
    // really does turn.
    EXPECT_EQ(blindTurns, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    for (int seed = 0; seed < 16; ++seed) {
        EnemyData* confused = Place(2, 2, 0);
        Afflict(confused, ConditionConfused);
        Phase(confused);
        EXPECT_EQ(confused->x, 2);
        // Direction 0 points at her cell, so that draw need not end as a blocked move and is left
        // unchecked.
        if (confused->fixedDirection != 0) {  // not towards her
            EXPECT_EQ(confused->chosenAction, EnemyChoiceMove);
            EXPECT_EQ(confused->facing, confused->fixedDirection);
        }
        E().Remove(confused);
    }
}

// A fast fixed-direction walker moves twice in one phase: a blind one keeps its facing for both steps
// and draws nothing; a confused one (confusion rules over blindness) draws a new direction after its
// first step.
TEST_F(EnemyMoveTest, OnlyAConfusedFastWalkerDrawsANewDirectionAfterItsFirstStep)
{
    // From 5,3 two steps in any direction stay inside this hall and do not reach her at 1,1, so
    // nothing blocks the walk.
    const std::vector<std::string> hall = {
        "###########", "#@rrrrrrrr#", "#rrrrrrrrr#", "#rrrrrrrrr#", "#rrrrrrrrr#", "#rrrrrrrrr#", "###########",
    };
    struct Case {
        const char* what;
        std::vector<int> conditions;
        bool confused;
    };
    const Case cases[] = {
        {"blind", {ConditionBlind}, false},
        {"confused", {ConditionConfused}, true},
        {"blind and confused", {ConditionBlind, ConditionConfused}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(hall);
        EnemyData* enemy = Place(5, 3, 3);
        enemy->speedClass = speed_class::Fast;
        for (const int condition : c.conditions) {
            Afflict(enemy, condition);
        }
        // Copied before the phase, to replay the draws in the order the enemy makes them: one
        // direction before the first step and one after it.
        CRandom probe = *g_pRandom;
        const int first = c.confused ? probe.Range(0, kDirectionCount) : 3;
        const int second = c.confused ? probe.Range(0, kDirectionCount) : 3;
        enemy->speedPoints = 2;
        E().BeginPhase();
        // The direction left at the end is the one drawn after the first step, or the old facing
        // for the blind enemy.
        EXPECT_EQ(enemy->fixedDirection, second);
        // Both steps add up: the blind enemy goes down and left twice, from 5,3 to 3,5.
        EXPECT_EQ(enemy->x, 5 + kDirectionDx[first] + kDirectionDx[second]);
        EXPECT_EQ(enemy->y, 3 + kDirectionDy[first] + kDirectionDy[second]);
        // The generator and the probe must stand at the same place, so a draw made for nothing
        // would show here.
        EXPECT_EQ(g_pRandom->Next16(), probe.Next16());  // no draw beyond those
    }
}

// The floor where a fast blind enemy was seen to wander off after its first step.
TEST_F(EnemyMoveTest, AFastBlindEnemyStepsTwiceAlongItsFacingOnAGeneratedFloor)
{
    world.StartOnGeneratedFloor(1002, 159);
    // The generated floor may bring enemies of its own; without them nothing can get in the
    // walker's way.
    W::ClearEnemyGrid();
    E().Reset();
    EnemyData* enemy = Place(42, 21, 3);
    Afflict(enemy, ConditionBlind);
    Afflict(enemy, ConditionFast);
    enemy->speedClass = speed_class::Fast;
    // Even with four points the phase ends after two steps: direction 3 takes one off x and adds
    // one to y each time, from 42,21 to 40,23.
    enemy->speedPoints = 4;
    E().BeginPhase();
    E().EndSteps();
    EXPECT_EQ(enemy->x, 40);
    EXPECT_EQ(enemy->y, 23);
    EXPECT_EQ(enemy->facing, 3);
}

// The direction to a cell: same column up 0 else down 4, so the cell itself gives 4.
TEST_F(EnemyMoveTest, TheDirectionToTheSameCellIsDown)
{
    struct Case {
        int tx, ty;
        int direction;
    };
    // Only the signs of the differences count: 2,9 lies three to the left and four down and still
    // gives the diagonal 3.
    const Case cases[] = {
        {5, 5, 4}, {5, 2, 0}, {5, 9, 4}, {2, 5, 2}, {9, 5, 6}, {2, 2, 1}, {2, 9, 3}, {9, 9, 5}, {9, 2, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(E().DirectionTo(5, 5, c.tx, c.ty), c.direction) << c.tx << "," << c.ty;
    }
}

// A chase budget kept after the enemy was put onto its target leads it one step down.
TEST_F(EnemyMoveTest, AChaserStandingOnItsTargetStepsDown)
{
    // The room goes on below row 2, so the step down is open.
    Start({"############", "#rrrrrrrrrr#", "#r@rrrrrrrr#", "#rrrrrrrrrr#", "#rrrrrrrrrr#", "############"});
    EnemyData* enemy = Place(8, 2, 2);
    H().conditions |= 1u << ConditionInvisible;  // so the step cannot renew the chase
    // The chase cell is the enemy's own cell, so the direction to it comes out as 4, down.
    enemy->chaseX = 8;
    enemy->chaseY = 2;
    enemy->chaseBudget = 5;
    Phase(enemy);
    EXPECT_EQ(enemy->x, 8);
    EXPECT_EQ(enemy->y, 3);
}

TEST_F(EnemyMoveTest, AFrightenedEnemyFleesToTheExitFarthestFromTheThreat)
{
    const std::vector<std::string> rows = {
        "################",
        "################",
        "####rrrrr#######",
        "#...rrrrr.....@#",
        "####rrrrr#######",
        "################",
    };
    struct Case {
        const char* what;
        int x, threatX, threatY;
        int exitX;
    };
    // The exits are at 3,3 and 9,3. With the threat at 5,3 they lie 2 and 4 cells from it, so the
    // enemy runs right. In the middle all distances are 3, and the left exit, found first, stays.
    // In the last case enemy and threat are equally far from each exit, 4 on the left and 2 on the
    // right; that counts as a tie, and the nearer exit wins.
    const Case cases[] = {
        {"the monster stands to its left", 6, 5, 3, 9},
        {"a full tie keeps the first exit found", 6, 6, 2, 3},
        {"a tie goes to the nearer exit", 7, 7, 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(rows);
        EnemyData* enemy = Place(c.x, 3);
        Afflict(enemy, ConditionUnrecognisable);
        // The threat is another monster in the room; the heroine stands outside it in the
        // right-hand corridor.
        Place(c.threatX, c.threatY);
        Phase(enemy);
        EXPECT_EQ(enemy->flightTargetSet, 1);
        EXPECT_EQ(enemy->flightX, c.exitX);
        EXPECT_EQ(enemy->flightY, 3);
        // It sets off in the same phase in which it chose the exit.
        EXPECT_EQ(enemy->x, c.x + (c.exitX > c.x ? 1 : -1));
    }
}

TEST_F(EnemyMoveTest, ARampagingEnemyHeadsForTheNearestTargetAndBreaksTiesByChance)
{
    // Walls close off the heroine's cell below the room, so the other monsters are the targets the
    // enemy can choose from.
    Start({"###########", "#rrrrrrrrr#", "#rrrrrrrrr#", "#rrrrrrrrr#", "##.#####..#", "######@####"});
    int leftChosen = 0;
    const int runs = 200;
    for (int run = 0; run < runs; ++run) {
        EnemyData* rager = Place(5, 2);
        Afflict(rager, ConditionRampage);
        // The left and right monsters are each 3 cells away and the far one is 4, so the tie is
        // between the first two.
        EnemyData* left = Place(2, 2);
        EnemyData* right = Place(8, 2);
        EnemyData* far = Place(9, 1);
        Phase(rager);
        ASSERT_GT(rager->rampageBudget, 0);
        ASSERT_EQ(rager->rampageY, 2);
        ASSERT_NE(rager->rampageX, far->x);
        leftChosen += rager->rampageX == left->x ? 1 : 0;
        // Every run uses the same four cells, so all of them have to be freed.
        for (EnemyData* enemy : {rager, left, right, far}) {
            E().Remove(enemy);
        }
    }
    // An even chance gives about 100 of the 200 runs; 71 to 129 pass, which leaves room for luck
    // but not for a fixed order.
    EXPECT_GT(leftChosen, runs * 35 / 100);
    EXPECT_LT(leftChosen, runs * 65 / 100);
}

TEST_F(EnemyMoveTest, StepsFollowTheWalkFramesAndADoubleStepSwitchesOnFrameTen)
{
    Start(kCorridorMap);
    EnemyData* walker = Place(2, 1, 6);
    EnemyData* runner = Place(8, 1, 6);
    runner->speedClass = speed_class::Fast;
    // Both get their points before the one BeginPhase, so their steps run side by side on the same
    // frames.
    walker->speedPoints = 2;
    runner->speedPoints = 2;
    E().BeginPhase();
    ASSERT_TRUE(E().stepping);
    ASSERT_EQ(walker->stepsThisMove, 1);
    ASSERT_EQ(runner->stepsThisMove, 2);
    EXPECT_EQ(E().GetEnemyAt(9, 1), runner);  // the cell it passes through stays taken
    EXPECT_EQ(E().GetEnemyAt(10, 1), runner);
    EXPECT_EQ(E().GetEnemyAt(8, 1), nullptr);
    // A cell is 64 pixels wide. The walker crosses it in 20 frames, 3.2 pixels each, with the
    // fraction dropped: 128 + 3.2 gives 131 and 128 + 19 * 3.2 = 188.8 gives 188. The runner takes
    // 10 frames a cell, 6.4 pixels each: 512 + 9 * 6.4 = 569.6 gives 569, and frame 10 begins its
    // second cell at 576.
    const std::vector<std::pair<int, float>> walkerFrames = {{1, 131}, {5, 144}, {10, 160}, {19, 188}};
    const std::vector<std::pair<int, float>> runnerFrames = {{1, 518}, {9, 569}, {10, 576}, {15, 608}};
    for (size_t i = 0; i < walkerFrames.size(); ++i) {
        E().AnimateSteps(walkerFrames[i].first);
        EXPECT_EQ(walker->pixelX, walkerFrames[i].second) << "frame " << walkerFrames[i].first;
        E().AnimateSteps(runnerFrames[i].first);
        EXPECT_EQ(runner->pixelX, runnerFrames[i].second) << "frame " << runnerFrames[i].first;
        EXPECT_EQ(walker->pixelY, 64.0f);
    }
    // Frees the cell the runner passed through and puts both on their final pixels, 10 * 64 = 640
    // and 3 * 64 = 192.
    E().EndSteps();
    EXPECT_EQ(E().GetEnemyAt(9, 1), nullptr);
    EXPECT_EQ(E().GetEnemyAt(10, 1), runner);
    EXPECT_EQ(runner->pixelX, 640.0f);
    EXPECT_EQ(walker->pixelX, 192.0f);
    EXPECT_EQ(walker->actionState, EnemyIdle);
}

TEST_F(EnemyMoveTest, AStepOntoATrapStopsTheEnemyWhenTrapsAreItems)
{
    Start(kCorridorMap);
    struct Case {
        bool trapsAreItems;
        bool floats;
        bool queued;
    };
    // The trap is queued only if traps count as items on this floor and the enemy touches the
    // ground.
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "items " << c.trapsAreItems << ", floats " << c.floats);
        g_pFloorData->basic.trapsUsableAsItems = c.trapsAreItems ? 1 : 0;
        g_pTrap->SetCell(4, 1, 1, false, false);
        EnemyData* enemy = Place(3, 1, 6);
        enemy->traits = c.floats ? 1u << TraitFloats : 0;
        enemy->speedPoints = 2;
        // The phase is split here because the mark and the queue are checked before EndSteps runs.
        E().BeginPhase();
        EXPECT_EQ(enemy->x, 4);
        EXPECT_EQ(enemy->steppedOnTrap, c.queued ? 1 : 0);
        EXPECT_EQ(g_pTrap->GetEnemyTrapQueueCount(), c.queued ? 1 : 0);
        E().EndSteps();
        E().Remove(enemy);
    }
    // The floor data is global, so the setting must not reach later tests.
    g_pFloorData->basic.trapsUsableAsItems = 0;
}

TEST_F(EnemyMoveTest, AChaserThatSeesHerKeepsHerCellAndDropsItOnArrival)
{
    Start({"############", "#rrrrrrrrrr#", "#r@rrrrrrrr#", "#rrrrrrrrrr#", "############"});
    EnemyData* enemy = Place(8, 2, 2);
    Phase(enemy);
    EXPECT_EQ(enemy->x, 7);
    EXPECT_EQ(enemy->chaseX, H().cellX);  // refreshed by its step
    EXPECT_GT(enemy->chaseBudget, 0);
    // Puts the chase cell one step ahead of the enemy, which now stands at 7, so the next step
    // arrives on it.
    enemy->chaseX = 6;
    enemy->chaseY = 2;
    H().conditions |= 1u << ConditionInvisible;  // so the step cannot renew the chase
    Phase(enemy);
    EXPECT_EQ(enemy->x, 6);
    // Arriving ends the chase, since no sight of her renews it.
    EXPECT_EQ(enemy->chaseBudget, 0);
}

TEST_F(EnemyMoveTest, AStepInHerViewIsSeenAndAStepInHerLightStopsHerHeldKeys)
{
    const std::vector<std::string> rows = {
        "###################",
        "#rrrrrr##.........#",
        "#rr@rrr##.........#",
        "###################",
    };
    struct Case {
        const char* what;
        int x, y;
        bool seen;
    };
    // Both enemies take a step of the same kind; only whether she can see it differs. The result
    // of BeginPhase and her stop mark both have to follow that.
    const Case cases[] = {{"in her room", 6, 1, true}, {"in the far corridor", 14, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(rows);
        // The mark is set to 0 so that a 1 can come only from this phase.
        H().stopMark = 0;
        EnemyData* enemy = Place(c.x, c.y, 2);
        enemy->speedPoints = 2;
        EXPECT_EQ(E().BeginPhase(), c.seen);
        EXPECT_EQ(enemy->stepsThisMove, 1);
        EXPECT_EQ(H().stopMark, c.seen ? 1 : 0);
        E().EndSteps();
    }
}

TEST_F(EnemyMoveTest, StairsTrailsPacksAndPostsLeadTheWalkOfTheKindsThatHaveThem)
{
    struct Case {
        const char* what;
        std::function<EnemyData*()> arrange;
        int moves;
        int x, y;
        int facing;  // -1: any
    };
    // Each entry sets up its scene after the floor has been laid out and returns the enemy whose
    // walk is checked.
    const Case cases[] = {
        {"a stairs walker makes for the stairs, not the room's exit",
         [] {
             // The stairs are down and to the left in the same room: two moves from 4,1 reach 2,3,
             // one short of them.
             g_pMap->stairsX = 1;
             g_pMap->stairsY = 3;
             EnemyData* walker = Place(4, 1);
             walker->traits = 1u << TraitHeadsForStairs;
             return walker;
         },
         2, 2, 3, -1},
        {"a tracker follows her trail back along the corridor",
         [] {
             H().stepStamp = 200;
             H().trailMark = -1;
             for (int x = 10; x > 7; --x) {
                 // Each cell points to its left neighbour, and the stamps rise that way: 150 at
                 // 10, 151 at 9 and 152 at 8. Three moves therefore take the tracker from 10 to 7,
                 // against the direction it faces.
                 H().trail[CellIndex(x, 1)] = {static_cast<WORD>(160 - x), static_cast<BYTE>(x - 1), 1};
             }
             EnemyData* tracker = Place(10, 1, 6);
             tracker->traits = 1u << TraitFollowsTrail;
             // No part of the trail can be too old to follow.
             tracker->trailAgeLimit = INT_MAX;
             return tracker;
         },
         3, 7, 1, -1},
        {"a follower walks after its leader",
         [] {
             EnemyData* leader = Place(1, 2);
             EnemyData* follower = Place(4, 2);
             leader->traits = follower->traits = 1u << TraitFormsPacks;
             E().AddFollower(leader, follower);
             // The leader must stay where it is, so that the follower's two moves end beside it,
             // at 2,2.
             Afflict(leader, ConditionFeetBound);
             return follower;
         },
         2, 2, 2, -1},
        {"a shopkeeper one cell from its post steps back onto it",
         [] {
             g_pMap->guardPostCount = 1;
             // The post is the cell 3,2 and its facing is 4, which the keeper has to take once it
             // is back.
             g_pMap->guardPosts[0] = {3, 2, 4, 3, 1, 0};
             H().debt = 0;
             EnemyData* keeper = Place(4, 2);
             keeper->traits = 1u << TraitPeaceful;
             keeper->guardPost = 0;
             return keeper;
         },
         1, 3, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(kTwoRoomsMap);
        EnemyData* enemy = c.arrange();
        for (int i = 0; i < c.moves; ++i) {
            Phase(enemy);
        }
        EXPECT_EQ(std::make_pair(enemy->x, enemy->y), std::make_pair(c.x, c.y));
        if (c.facing >= 0) {
            EXPECT_EQ(enemy->facing, c.facing);
        }
    }
    // The last case leaves a post on the map, which later tests must not find.
    g_pMap->guardPostCount = 0;
}

TEST_F(EnemyMoveTest, AKeeperOnItsPostTakesThePostsFacingUnlessSheIsTalkingToIt)
{
    struct Case {
        const char* what;
        int talkPost;  // -1: she talks to nobody
        int facing;
    };
    // The keeper starts out facing 2 while its post asks for 4, so 2 afterwards means that it was
    // left alone for the talk.
    const Case cases[] = {
        {"she talks to nobody", -1, 4},
        {"she talks to the keeper of another post", 1, 4},
        {"she talks to this keeper", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(kTwoRoomsMap);
        g_pMap->guardPostCount = 2;
        g_pMap->guardPosts[0] = {3, 2, 4, 3, 1, 0};
        // A second post, so that talking to post 1 names a real keeper's place that is not this
        // one.
        g_pMap->guardPosts[1] = {15, 2, 4, 15, 1, 0};
        H().debt = 0;
        H().talking = c.talkPost >= 0 ? 1 : 0;
        H().talkPost = static_cast<signed char>(c.talkPost);
        EnemyData* keeper = Place(3, 2, 2);
        keeper->traits = 1u << TraitPeaceful;
        keeper->guardPost = 0;
        Phase(keeper);
        EXPECT_EQ(keeper->facing, c.facing);
    }
    H().talking = 0;
    g_pMap->guardPostCount = 0;
}

TEST_F(EnemyMoveTest, APackLeaderStuckInACorridorIsRecordedAndItsFollowerLeadsItBack)
{
    Start(kTwoRoomsMap);
    // The two stand in file in the corridor, facing right, with the leader in front and another
    // monster blocking the way at 9,1.
    EnemyData* leader = Place(8, 1, 6);
    EnemyData* follower = Place(7, 1, 6);
    leader->traits = follower->traits = 1u << TraitFormsPacks;
    E().AddFollower(leader, follower);
    // Held in place, so the follower cannot clear the way back before the pack is rebuilt.
    Afflict(follower, ConditionFeetBound);
    Afflict(Place(9, 1), ConditionFeetBound);
    Phase(leader);
    EXPECT_EQ(leader->x, 8);
    ASSERT_EQ(E().packRecordCount, 1);
    // The phase only records the stuck pack; the roles change here. The follower has the free way
    // behind it, so it becomes the leader and is marked to turn round.
    E().RebuildPacks();
    EXPECT_EQ(follower->firstFollower, leader);
    EXPECT_EQ(leader->packLeader, follower);
    EXPECT_EQ(follower->turnAfterRegroup, 1);
}

}  // namespace
