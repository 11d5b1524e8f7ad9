#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Condition.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "scenes/Replay.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

// A room 1..20 by 1..5 inside walls.
const std::vector<std::string> kOpenRoom = {
    "######################",
    "#rrrrrrrrrrrrrrrrrrrr#",
    "#rrrrrrrrrrrrrrrrrrrr#",
    "#rr@rrrrrrrrrrrrrrrrr#",
    "#rrrrrrrrrrrrrrrrrrrr#",
    "#rrrrrrrrrrrrrrrrrrrr#",
    "######################",
};

// A room on the left, a corridor to the right with a side passage going down at x 9.
const std::vector<std::string> kCorridor = {
    "##############",
    "#rrrr#########",
    "#rrrr..@.....#",
    "#rrrr####.####",
    "#rrrr####.####",
    "##############",
};

class HeroineMovementTest : public TempFolderTest {
protected:
    CCharacter& Heroine() { return *g_pCharacter; }

    // The frames (counted from 1) at which her cell changed while the keys were held.
    std::vector<int> CellChangeFrames(int keys, int directions, int frames)
    {
        std::vector<int> changes;
        for (int frame = 1; frame <= frames; ++frame) {
            const int x = Heroine().cellX;
            const int y = Heroine().cellY;
            world.Hold(keys, directions, 1);
            if (Heroine().cellX != x || Heroine().cellY != y) {
                changes.push_back(frame);
            }
        }
        return changes;
    }

    // A test that plays several runs makes its own world for each, one game at a time.
    void UseOwnWorlds() { m_world.reset(); }

    std::unique_ptr<HeroineTestWorld> m_world = std::make_unique<HeroineTestWorld>();
    HeroineTestWorld& world = *m_world;
};

TEST_F(HeroineMovementTest, AStepTakesTwentyFramesAndFourWhileDashing)
{
    world.StartOnMap(kOpenRoom);
    EXPECT_EQ(CellChangeFrames(0, W::kRight, 60), (std::vector<int>{1, 21, 41}));
    EXPECT_EQ(Heroine().cellX, 6);
    EXPECT_EQ(Heroine().floorTurns, 3);
    // Half way through a step the sprite has covered half the cell.
    world.Hold(0, W::kRight, 11);
    EXPECT_EQ(Heroine().cellX, 7);
    EXPECT_FLOAT_EQ(Heroine().pixelX, 6 * 64 + 32);
    world.Hold(0, 0, 20);

    const std::vector<int> dash = CellChangeFrames(W::kDash, W::kLeft, 16);
    EXPECT_EQ(dash, (std::vector<int>{1, 5, 9, 13}));
}

TEST_F(HeroineMovementTest, ADiagonalStepNeedsBothOrthogonalNeighboursPassable)
{
    UseOwnWorlds();
    struct Case {
        char corner;
        bool steps;
    };
    for (const Case& c : {Case{'#', false}, Case{'o', true}, Case{'~', true}, Case{'.', true}}) {
        SCOPED_TRACE(std::string(1, c.corner));
        HeroineTestWorld local;
        std::vector<std::string> rows = {"######", "#....#", "#.@..#", "#....#", "######"};
        rows[2][3] = c.corner;  // right of her, a corner of the step down-right
        local.StartOnMap(rows);
        local.Hold(0, W::kDown | W::kRight, 30);
        EXPECT_EQ(g_pCharacter->cellX, c.steps ? 3 : 2);
        EXPECT_EQ(g_pCharacter->cellY, c.steps ? 3 : 2);
        EXPECT_EQ(g_pCharacter->facing, 5);
        EXPECT_EQ(g_pCharacter->floorTurns, c.steps ? 1 : 0);
    }
}

TEST_F(HeroineMovementTest, BlockedMovesOnlyTurnHerAndUseNoTurn)
{
    world.StartOnMap({"######", "#~...#", "#.@..#", "#....#", "######"});
    world.Hold(0, W::kUp | W::kLeft, 25);  // into water diagonally: the corner cells are open, the target is not
    EXPECT_EQ(Heroine().cellX, 2);
    EXPECT_EQ(Heroine().facing, 1);
    world.Hold(0, 0, 1);
    world.Hold(0, W::kUp, 21);
    world.Hold(0, W::kUp, 25);  // the wall above
    EXPECT_EQ(Heroine().cellY, 1);
    EXPECT_EQ(Heroine().floorTurns, 1);
    world.Hold(0, W::kLeft, 25);  // water
    EXPECT_EQ(Heroine().cellX, 2);
    EXPECT_EQ(Heroine().facing, 2);
    EXPECT_EQ(Heroine().floorTurns, 1);
}

TEST_F(HeroineMovementTest, TheTurnKeyAndTheDiagonalKeyOnlyTurn)
{
    world.StartOnMap(kOpenRoom);
    world.Hold(W::kTurn, W::kUp | W::kLeft, 3);
    EXPECT_EQ(Heroine().facing, 1);
    world.Hold(W::kTurn, W::kUp | W::kLeft | W::kRight, 1);
    EXPECT_EQ(Heroine().facing, 6);  // the diagonal's keys are ignored while the new key joins them
    world.Hold(W::kTurn, 0, 1);
    world.Hold(W::kTurn, W::kDown, 1);
    EXPECT_EQ(Heroine().facing, 4);
    // Diagonal mode: an orthogonal key does nothing, two keys step diagonally.
    world.Hold(W::kDiagonal, W::kRight, 25);
    EXPECT_EQ(Heroine().cellX, 3);
    world.Hold(W::kDiagonal, W::kDown | W::kRight, 1);
    EXPECT_EQ(Heroine().cellX, 4);
    EXPECT_EQ(Heroine().cellY, 4);
    EXPECT_EQ(Heroine().floorTurns, 1);
}

TEST_F(HeroineMovementTest, ADashStopsAtASideOpeningAndWaitsForTheKeysToBeReleased)
{
    world.StartOnMap(kCorridor);
    world.Hold(W::kDash, W::kRight, 40);
    EXPECT_EQ(Heroine().cellX, 9);  // the passage down opens here
    world.Hold(W::kDash, W::kRight, 40);
    EXPECT_EQ(Heroine().cellX, 9);
    world.Hold(0, 0, 2);
    world.Hold(W::kDash, W::kRight, 40);
    EXPECT_EQ(Heroine().cellX, 12);  // the corridor's end
    world.Hold(0, 0, 2);
    world.Hold(W::kDash, W::kLeft, 60);
    EXPECT_EQ(Heroine().cellX, 9);  // the junction again, from the other side
    world.Hold(0, 0, 2);
    world.Hold(W::kDash, W::kLeft, 60);
    EXPECT_EQ(Heroine().cellX, 5);  // the room lies ahead
}

TEST_F(HeroineMovementTest, WithAnEmptyBellySheNeitherDashesNorRepeatsWaiting)
{
    world.StartOnMap(kOpenRoom);
    g_pCharacter->belly = 0;
    g_pCharacter->hp = 20;
    const std::vector<int> changes = CellChangeFrames(W::kDash, W::kRight, 40);
    EXPECT_EQ(changes, (std::vector<int>{1, 21}));
    world.Hold(0, 0, 2);
    const int turns = Heroine().floorTurns;
    world.Hold(W::kStep, 0, 30);
    EXPECT_EQ(Heroine().floorTurns, turns + 1);  // only the fresh press waits
}

TEST_F(HeroineMovementTest, TurnsAndBellyAdvanceOncePerTurn)
{
    world.StartOnMap(kOpenRoom);
    world.Hold(W::kStep, 0, 30);  // a wait takes 3 frames
    EXPECT_EQ(Heroine().floorTurns, 10);
    EXPECT_EQ(Heroine().totalTurns, 10);
    EXPECT_EQ(Heroine().belly, 99);
    EXPECT_EQ(Heroine().hungerCounter, 0);
    world.Hold(0, W::kRight, 40);
    world.Hold(0, 0, 1);
    EXPECT_EQ(Heroine().floorTurns, 12);
    EXPECT_EQ(Heroine().hungerCounter, 16);
    EXPECT_EQ(std::u16string(Heroine().bellyText), u" 99");
}

// The enemies' speed points of a turn show in the temporary tiles, which age by the same amount.
TEST_F(HeroineMovementTest, SlowedAndFastHeroineGiveTheEnemiesTheirPhases)
{
    UseOwnWorlds();
    struct Case {
        SpeedClass speedClass;
        int condition;
        int ticks;
    };
    for (const Case& c : {Case{speed_class::Normal, -1, 2}, Case{speed_class::Fast, ConditionFast, 1},
                          Case{speed_class::Slowed, ConditionSlowed, 4}}) {
        SCOPED_TRACE(c.speedClass);
        HeroineTestWorld local;
        local.StartOnMap(kOpenRoom);
        ASSERT_EQ(g_pMap->PlaceTempTile(15, 4, false, 50, TempTilePlaceQueued, false), TempTilePlaced);
        g_pCharacter->speedClass = c.speedClass;
        if (c.condition >= 0) {
            g_pCharacter->conditions |= 1u << c.condition;
            g_pCharacter->conditionTurns[c.condition] = 100;
        }
        const int before = g_pMap->tempTileHead->timer;
        local.Hold(W::kStep, 0, 1);
        local.RunUntilCommand(10);
        EXPECT_EQ(before - g_pMap->tempTileHead->timer, c.ticks);
        EXPECT_EQ(g_pCharacter->floorTurns, 1);
        EXPECT_EQ(g_pCharacter->hungerCounter, 8);  // one upkeep a turn
        // A step gives the same.
        local.Hold(0, W::kRight, 20);
        local.RunUntilCommand(30);
        EXPECT_EQ(before - g_pMap->tempTileHead->timer, 2 * c.ticks);
        EXPECT_EQ(g_pCharacter->floorTurns, 2);
        EXPECT_EQ(g_pCharacter->hungerCounter, 16);
    }
}

TEST_F(HeroineMovementTest, AConfusedStepTakesItsDirectionFromTheCosmeticGenerator)
{
    world.StartOnMap(kOpenRoom);
    Heroine().AddCondition(ConditionConfused, 100, false, false);
    for (int i = 0; i < 6; ++i) {
        CRandom expected = *g_pRandom;
        const int direction = expected.NextCosmetic() * 8 / 32768;  // all eight cells are open
        const int x = Heroine().cellX;
        const int y = Heroine().cellY;
        world.Hold(0, W::kUp, 1);
        EXPECT_EQ(Heroine().cellX - x, kDirectionDx[direction]);
        EXPECT_EQ(Heroine().cellY - y, kDirectionDy[direction]);
        const ReplayCommand& recorded = g_pReplay->CurrentRecord().commands[g_pReplay->CurrentRecord().commandCount - 1];
        EXPECT_EQ(recorded.kind, CommandMove);
        EXPECT_EQ(recorded.direction, direction);
        EXPECT_EQ(g_pRandom->Next16(), expected.Next16());  // the game generator was not used
        world.Hold(0, 0, 19);
        if (Heroine().cellY <= 2 || Heroine().cellY >= 4 || Heroine().cellX <= 2 || Heroine().cellX >= 19) {
            Heroine().MoveTo(10, 3, {.trailMark = true, .keepEnemy = true, .quiet = true});
        }
    }
}

TEST_F(HeroineMovementTest, AConfusedAttackRecordsItsFacingAndDrawsTheNewOneFromTheGameGenerator)
{
    world.StartOnMap(kOpenRoom);
    Heroine().AddCondition(ConditionConfused, 100, false, false);
    Heroine().facing = 6;
    CRandom expected = *g_pRandom;
    const int direction = expected.Range(0, 8);
    world.Hold(W::kAttack, 0, 1);
    const ReplayCommand& recorded = g_pReplay->CurrentRecord().commands[g_pReplay->CurrentRecord().commandCount - 1];
    EXPECT_EQ(recorded.kind, CommandAttack);
    EXPECT_EQ(recorded.direction, 6);
    EXPECT_EQ(Heroine().facing, direction);
    EXPECT_EQ(Heroine().floorTurns, 1);
}

TEST_F(HeroineMovementTest, ASwingAtTheAirTakesEighteenFramesAndABlockedOneLungesEightPixels)
{
    world.StartOnMap({"######", "#....#", "#.@#.#", "#....#", "######"});
    auto swing = [&](int facing) {
        Heroine().facing = facing;
        world.Hold(W::kAttack, 0, 1);
        float furthest = 0.0f;
        int frames = 1;
        while (Heroine().actionState != StateCommand && frames < 40) {
            world.Hold(0, 0, 1);
            ++frames;
            furthest = std::max(furthest, std::abs(Heroine().pixelX - Heroine().cellX * 64.0f));
        }
        return std::make_pair(frames, furthest);
    };
    const auto open = swing(2);
    EXPECT_EQ(open.first, 1 + 18);  // the command's frame and the swing
    EXPECT_FLOAT_EQ(open.second, 48.0f);
    const auto blocked = swing(5);  // down-right past the wall corner
    EXPECT_FLOAT_EQ(blocked.second, 8.0f);
    EXPECT_EQ(Heroine().floorTurns, 2);
}

// Everything a run does follows from the seeds and the keys: two runs give the same positions and
// the same recorded commands, frame for frame.
TEST_F(HeroineMovementTest, TheSameSeedsAndKeysGiveTheSamePlay)
{
    UseOwnWorlds();
    struct Frame {
        int x, y, facing, state;
        float px, py;
        bool operator==(const Frame&) const = default;
    };
    auto play = [](bool confused) {
        HeroineTestWorld local;
        local.StartOnGeneratedFloor(1234, 5678);
        if (confused) {
            g_pCharacter->conditions |= 1u << ConditionConfused;
        }
        const int script[][3] = {{0, W::kRight, 45}, {W::kDash, W::kDown, 30}, {0, 0, 3},  {W::kAttack, 0, 30},
                                 {0, W::kLeft | W::kUp, 50}, {W::kStep, 0, 12}, {W::kDash, W::kLeft, 40},
                                 {0, W::kUp, 60}, {W::kTurn, W::kRight, 5}, {W::kAttack, 0, 20}};
        std::vector<Frame> frames;
        for (const auto& part : script) {
            for (int i = 0; i < part[2]; ++i) {
                local.Hold(part[0], part[1], 1);
                const CCharacter& h = *g_pCharacter;
                frames.push_back({h.cellX, h.cellY, h.facing, h.actionState, h.pixelX, h.pixelY});
            }
        }
        const ReplayFloorRecord& record = g_pReplay->CurrentRecord();
        std::vector<ReplayCommand> commands(record.commands, record.commands + record.commandCount);
        return std::make_pair(frames, commands);
    };
    for (const bool confused : {false, true}) {
        SCOPED_TRACE(confused);
        const auto first = play(confused);
        const auto second = play(confused);
        EXPECT_TRUE(first.first == second.first);
        ASSERT_EQ(first.second.size(), second.second.size());
        EXPECT_GT(first.second.size(), 5u);
        for (size_t i = 0; i < first.second.size(); ++i) {
            EXPECT_EQ(first.second[i].kind, second.second[i].kind);
            EXPECT_EQ(first.second[i].direction, second.second[i].direction);
            EXPECT_EQ(first.second[i].argument, second.second[i].argument);
        }
    }
}

}  // namespace

// A step onto an item takes it, or with the cancel key held only tells of it; either way the step
// ends after a short wait and she is back at her command.
TEST_F(HeroineMovementTest, SteppingOntoAnItemEndsTheStepAfterAWait)
{
    for (bool take : {true, false}) {
        SCOPED_TRACE(take);
        world.StartOnMap(kOpenRoom);
        Heroine().itemCount = 0;
        ItemData item{};
        item.category = ItemRiceBall;
        item.count = 1;
        ASSERT_TRUE(g_pItem->DropAt(4, 3, &item, false, false));
        Heroine().Move(6, {.fromReplay = true, .arrival = {.pickUp = take}});
        EXPECT_LT(world.RunUntilCommand(100), 100);
        EXPECT_EQ(Heroine().actionState, StateCommand);
        EXPECT_EQ(Heroine().cellX, 4);
        EXPECT_EQ(Heroine().itemCount, take ? 1 : 0);
        EXPECT_EQ(g_pItem->GetFloorItem(4, 3) == nullptr, take);
    }
}
