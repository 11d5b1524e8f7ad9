// Warps: the rectangles a landing cell is chosen from, the landing cell with its draws, the guards
// that stop a warp, a warp trap from start to end, a warped item and a warp grass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "frame/CellRect.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "headless/FakeEngine.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

// She stands in the left room; the other room is one column of three cells far to the right.
const std::vector<std::string> kTwoRooms = {
    "##############################",
    "#rrrrr######################r#",
    "#rr@rr######################r#",
    "#rrrrr######################r#",
    "##############################",
};

class WarpTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(kTwoRooms);
        // Only traps that a test sets itself may be on the floor, since a stray one could go off
        // and use up draws.
        g_pTrap->Clear();
    }

    CCharacter& H() { return *g_pCharacter; }

    // The cast relies on the tests running with the fake sound object, which logs the number of
    // each sound played. A reference is returned so that a test can empty the log.
    static std::vector<int>& Sounds() { return static_cast<FakeSoundStatic*>(g_pSoundStatic)->played; }

    // Copies only the first warpRectCount entries, the ones the last choice of a landing cell
    // filled in.
    std::vector<CellRect> Rects() const
    {
        return {g_pCharacter->warpRects, g_pCharacter->warpRects + g_pCharacter->warpRectCount};
    }

    // Replaces the room list and always writes the big room flag, so neither carries over from the
    // case before.
    static void SetRooms(const std::vector<CellRect>& rooms, bool bigRoom)
    {
        g_pMap->ClearRooms();
        for (const CellRect& r : rooms) {
            g_pMap->AddRoom(r.x0, r.y0, r.x1, r.y1);
        }
        g_pMap->isBigRoom = bigRoom;
    }

    HeroineTestWorld world;
};

TEST_F(WarpTest, RoomsGiveOnlyTheirPartsOutsideTheBoxAroundHer)
{
    // The box reaches seven cells to each side of her: 20 - 7 is 13 and 20 + 7 is 27, and the end
    // is written as 28 because it is left out.
    H().cellX = 20;
    H().cellY = 18;  // the box is [13, 28) by [11, 26)
    struct Case {
        const char* what;
        std::vector<CellRect> rooms;
        bool bigRoom;
        std::vector<CellRect> expected;
    };
    // The parts come in the order above, below, left, right, and the comparison depends on it.
    // Those above and below take the room's full width, while those beside the box keep to the
    // rows in between, so no cell is counted twice. The room {22, 5, 35, 20} gives rows 5 to 10 in
    // full, then columns 28 to 34 for rows 11 to 19, ending at its own lower edge and not at the
    // box's.
    const Case cases[] = {
        {"one big room: above, below, left and right of the box",
         {{1, 1, 57, 37}},
         true,
         {{1, 1, 57, 11}, {1, 26, 57, 37}, {1, 11, 13, 26}, {28, 11, 57, 26}}},
        {"her own room gives nothing, a room clear of the box is taken whole",
         {{17, 15, 24, 21}, {40, 2, 50, 8}},
         false,
         {{40, 2, 50, 8}}},
        {"a room inside the box gives nothing",
         {{17, 15, 24, 21}, {14, 12, 18, 16}},
         false,
         {}},
        {"a room cut by the box: the part above, then the part right of it over its own rows",
         {{17, 15, 24, 21}, {22, 5, 35, 20}},
         false,
         {{22, 5, 35, 11}, {28, 11, 35, 20}}},
        {"a room reaching past the box on the left and below",
         {{17, 15, 24, 21}, {5, 20, 16, 30}},
         false,
         {{5, 26, 16, 30}, {5, 20, 13, 26}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRooms(c.rooms, c.bigRoom);
        int x = 0;
        int y = 0;
        // The landing cell is not looked at here. The call is made for the rectangles it leaves in
        // her warpRects.
        H().ChooseWarpCell(&x, &y, WarpCellFor::Heroine, false, false);
        EXPECT_EQ(Rects(), c.expected);
    }
}

TEST_F(WarpTest, WithoutARoomToGoToSheLandsOnTheFirstCellOfRoomZeroAfterOneDraw)
{
    // Her own room is the only one, so no rectangle is left to choose from.
    SetRooms({{1, 1, 6, 4}}, false);
    CRandom probe = *g_pRandom;
    int x = -1;
    int y = -1;
    H().ChooseWarpCell(&x, &y, WarpCellFor::Heroine, false, false);
    EXPECT_TRUE(Rects().empty());
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    // The probe skips one number, so the next ones agree only if the failed choice still made
    // exactly one draw.
    probe.Next16();
    EXPECT_EQ(g_pRandom->Next16(), probe.Next16());
}

TEST_F(WarpTest, AWarpTrapTroddenOnPurposeMovesHerToTheOtherRoom)
{
    const int turns = H().floorTurns;
    g_pTrap->SetCell(H().cellX, H().cellY, TrapWarp, true, false);
    CRandom probe = *g_pRandom;
    const int r = probe.Range(0, 3);  // the three cells of the far room, in row order
    probe.Next16();                   // the probe's rotation: the chosen cell itself is free
    // These draws must be taken from the probe in the order the game makes them: landing cell,
    // rotation, break roll. The limit is 3276 of 65536, about 5 percent.
    const bool breaks = probe.Next16() < 5 * 65536 / 100;
    H().TreadTrapUnderfoot();
    EXPECT_EQ(H().actionState, StateTrap);
    // The screen fades out and in around the move, with the fade drawn only while it runs.
    std::vector<int> alphas;
    // The frame limit keeps a warp that never ends from hanging the test; the state check after
    // the loop then fails.
    for (int frame = 0; frame < 300 && H().actionState != StateCommand; ++frame) {
        world.Run(1);
        if (H().fadeAlpha != 0) {
            EXPECT_EQ(H().fadeActive, 1);
            alphas.push_back(H().fadeAlpha);
        }
    }
    EXPECT_EQ(H().actionState, StateCommand);
    // The count is 15 frames of rising alpha from 16 to 240, one at 255, and 15 falling back to
    // 16. That fits steps of 16, with the sixteenth held at 255 because 256 would be too much.
    ASSERT_EQ(alphas.size(), 31u);
    EXPECT_EQ(alphas[0], 16);
    EXPECT_EQ(alphas[14], 240);
    EXPECT_EQ(alphas[15], 255);
    EXPECT_EQ(alphas[30], 16);
    EXPECT_EQ(H().fadeActive, 0);
    EXPECT_EQ(H().cellX, 28);
    // The far room is a single column with y 1 to 3, so a draw of r puts her on row 1 + r.
    EXPECT_EQ(H().cellY, 1 + r);
    EXPECT_EQ(H().floorTurns, turns + 1);
    EXPECT_EQ(H().spriteShown, 1);
    EXPECT_EQ(H().fadeAlpha, 0);
    EXPECT_EQ(g_pMap->TileAt(28, 1 + r), TileClearedRoomFloor);
    // The break roll concerns the trap on the cell she left, (3, 2).
    EXPECT_EQ(g_pTrap->GetKind(3, 2), breaks ? TrapNone : TrapWarp);
    // Landing cell and rotation, then the break roll: nothing else drew.
    EXPECT_EQ(g_pRandom->Next16(), probe.Next16());
}

TEST_F(WarpTest, TheUnmovableShieldStopsOnlyAWarpTrapSheDidNotKnow)
{
    ItemData shield{};
    shield.category = ItemShield;
    shield.equipped = 1;
    H().items[0] = shield;
    H().itemCount = 1;
    H().shieldSeals = 1u << 8;
    g_pTrap->SetCell(H().cellX, H().cellY, TrapWarp, false, false);
    // The log is emptied so that sound 26 can only come from this tread.
    Sounds().clear();
    H().TreadTrap(H().cellX, H().cellY, {.newAction = true, .steppedMessage = true, .forced = true, .reveal = true});
    world.RunUntilCommand(300);
    EXPECT_EQ(H().cellX, 3);
    EXPECT_EQ(H().heroineWarped, 0);
    EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), 26), Sounds().end());

    // The trap is set again, this time as a known one, with the shield still equipped. The same
    // guard must now let the warp through.
    g_pTrap->SetCell(H().cellX, H().cellY, TrapWarp, true, false);
    H().TreadTrapUnderfoot();
    world.RunUntilCommand(300);
    EXPECT_EQ(H().cellX, 28);
}

TEST_F(WarpTest, AnItemThatFellOnAWarpTrapLandsInAnotherRoom)
{
    g_pTrap->SetCell(2, 2, TrapWarp, true, false);
    // The fallen item is handed over in her projectile field, and itemFell makes the trap act on
    // it in place of her.
    H().projectile = ItemData{};
    H().projectile.category = ItemRiceBall;
    H().projectile.kind = 1;
    H().projectile.count = 1;
    H().TreadTrap(2, 2, {.forced = true, .itemFell = true});
    world.RunUntilCommand(300);
    EXPECT_EQ(H().cellX, 3);
    int found = 0;
    // The column at x 28 holds all the cells outside her room, so the item must be on one of these
    // three.
    for (int y = 1; y <= 3; ++y) {
        if (g_pItem->grid[CellIndex(28, y)] != nullptr) {
            ++found;
            EXPECT_EQ(g_pItem->grid[CellIndex(28, y)]->category, ItemRiceBall);
        }
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(g_pItem->grid[CellIndex(2, 2)], nullptr);
}

TEST_F(WarpTest, EatingAWarpGrassWarpsHerAndEndsTheMeal)
{
    ItemData grass{};
    grass.category = ItemGrass;
    grass.kind = 13;
    // A single piece is eaten up, so the list of items must be empty afterwards.
    grass.count = 1;
    H().items[0] = grass;
    H().itemCount = 1;
    H().Eat(0, false);
    // A result below the limit means she was back in the command state before the frames ran out.
    EXPECT_LT(world.RunUntilCommand(400), 400);
    EXPECT_EQ(H().cellX, 28);
    EXPECT_EQ(H().itemCount, 0);
}

TEST_F(WarpTest, RevivedInWaterSheIsWarpedWithoutATurn)
{
    // The tile under her becomes water and she may not stand on it, which is the condition for
    // this warp.
    g_pMap->tileKinds[CellIndex(H().cellX, H().cellY)] = TileWater;
    H().mayStandOnWater = 0;
    const int turns = H().floorTurns;
    H().actionState = StateRevival;
    // The revival is put at its last stretch, so a single frame ends it and the warp state
    // follows.
    H().revivalFrame = 59;
    world.Run(1);
    EXPECT_EQ(H().actionState, StateWarpNoTurn);
    EXPECT_LT(world.RunUntilCommand(300), 300);
    EXPECT_EQ(H().cellX, 28);
    // This warp leaves the turn count alone, whereas the warp trap adds one turn.
    EXPECT_EQ(H().floorTurns, turns);
}

}  // namespace
