/*
 * Exercises the floor map through the global object g_pMap, mostly by writing tile kinds straight
 * into its grid, calling one operation and comparing result codes, tile kinds and public fields.
 * The fixture builds the same small floor before each test and clears the enemy grid and item
 * count afterwards, because those live in globals shared with the map. Raw writes to the grid
 * leave the edge masks as they were, so a test that reads masks has to run an operation that
 * autotiles first. Within a test, steps often build on the tiles left by earlier ones, so their
 * order matters.
 */
#include "frame/Map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>
#include <utility>

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "scenes/Score.h"
#include "support/FloorTestWorld.h"

namespace {

// A floor of wall with one room (10, 10)-(20, 16) of plain floor, known as an initial room, and
// the heroine far away in a corner of it.
class MapTest : public ::testing::Test {
protected:
    // The order counts: the reset comes first so that it cannot undo the layout, the wall fill
    // precedes the carving, and Autotile runs last because the masks derive from the finished tile
    // kinds. The sizeof works only while tileKinds is a true array member; with a pointer it would
    // fill just a few bytes.
    void SetUp() override
    {
        map = g_pMap;
        map->ResetFloorState(true, false);
        std::memset(map->tileKinds, TileWall, sizeof(map->tileKinds));
        map->ClearRooms();
        Carve(10, 10, 20, 16, TileFloor);
        map->AddRoom(10, 10, 20, 16);
        map->initialRooms[0] = {10, 10, 20, 16};
        map->initialRoomCount = 1;
        map->Autotile(0, 0, kMapWidth, kMapHeight);
        // (19, 15) is the last cell inside the room, as its far edges 20 and 16 are exclusive.
        // Tests that use other room cells thus do not meet her by accident.
        g_pCharacter->cellX = 19;
        g_pCharacter->cellY = 15;
        g_pCharacter->conditions = 0;
    }

    // The enemy grid may hold pointers to a member of this fixture, which is destroyed after the
    // test, so they must be gone before the next one runs.
    void TearDown() override
    {
        std::memset(g_pEnemy->grid, 0, sizeof(g_pEnemy->grid));
        g_pItem->floorItemCount = 0;
    }

    // The upper bounds are exclusive, so Carve(21, 10, 22, 11, kind) changes the single cell (21,
    // 10). It writes the kind and nothing else: masks and temporary tile records stay as they are,
    // and the caller must keep the coordinates on the grid.
    void Carve(int x0, int y0, int x1, int y1, BYTE kind)
    {
        for (int x = x0; x < x1; ++x) {
            for (int y = y0; y < y1; ++y) {
                map->tileKinds[CellIndex(x, y)] = kind;
            }
        }
    }

    // The pointer only marks the cell as occupied. It points at a plain int, so a test may use it
    // only with calls that check for an occupant without reading its fields.
    void PutEnemy(int x, int y) { g_pEnemy->grid[x][y] = reinterpret_cast<EnemyData*>(&m_enemyStandIn); }

    // As a fixture member it is constructed before SetUp reads the globals and destroyed after
    // TearDown has cleared them.
    FloorTestWorld world;
    CMap* map = nullptr;

private:
    int m_enemyStandIn = 0;
};

TEST_F(MapTest, TemporaryTilesGoOnlyWhereTheyMayAndDrainWaterWhenAllowed)
{
    Carve(21, 10, 22, 11, TileWater);
    map->tileKinds[CellIndex(12, 12)] = TileStairs;
    map->tileKinds[CellIndex(13, 12)] = TileObstacle;
    PutEnemy(14, 12);
    struct Case {
        int x, y;
        bool blocking;
        bool drainWater;
        TempTileResult expected;
        BYTE kindAfter;
    };
    // The rows share one floor and run in order. Heated floor is laid at (14, 12) only after the
    // blocking attempt there, (21, 10) is refused before it is drained, and the last row needs the
    // blocking tile that the row before it put at (11, 11).
    const Case cases[] = {
        {0, 0, false, false, TempTileRefused, TileWall},          // wall
        {-1, 3, false, false, TempTileRefused, TileWall},         // off the grid (kind unchecked)
        {13, 12, false, false, TempTileRefused, TileObstacle},
        {12, 12, false, false, TempTileBlocked, TileStairs},
        {14, 12, true, false, TempTileBlocked, TileFloor},        // blocking where an enemy stands
        {14, 12, false, false, TempTilePlaced, TileHeatedFloor}, // heated floor goes under the enemy
        {21, 10, false, false, TempTileRefused, TileWater},
        {21, 10, false, true, TempTileWaterDrained, TileDrainedWater},
        {11, 11, true, false, TempTilePlaced, TileBlocking},
        {11, 11, false, false, TempTileBlocked, TileBlocking},    // heated floor never replaces a blocking tile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " blocking " << c.blocking);
        // The test call comes first and must give the same answer as the real one. Had it drained
        // (21, 10), for example, the real call would no longer find water there.
        EXPECT_EQ(map->PlaceTempTile(c.x, c.y, c.blocking, 3, TempTileTest, c.drainWater), c.expected) << "a test only";
        EXPECT_EQ(map->PlaceTempTile(c.x, c.y, c.blocking, 3, TempTilePlaceNow, c.drainWater), c.expected);
        if (IsInGrid(c.x, c.y)) {
            EXPECT_EQ(map->TileAt(c.x, c.y), c.kindAfter);
        }
    }
    // The two records are the heated floor at (14, 12) and the blocking tile at (11, 11). The
    // drained water cell adds none.
    EXPECT_EQ(map->tempTileCount, 2);
}

TEST_F(MapTest, ATestPlacementChangesNothing)
{
    EXPECT_EQ(map->PlaceTempTile(11, 11, false, 5, TempTileTest, false), TempTilePlaced);
    EXPECT_EQ(map->TileAt(11, 11), TileFloor);
    EXPECT_EQ(map->tempTileCount, 0);
    Carve(21, 10, 22, 11, TileWater);
    EXPECT_EQ(map->PlaceTempTile(21, 10, false, 5, TempTileTest, true), TempTileWaterDrained);
    EXPECT_EQ(map->TileAt(21, 10), TileWater);
}

// Three placements on (11, 11) share one record, whose time is overwritten by the latest: 2 turns,
// then 5, then 1. With the corridor cell that makes two records, both last placed for one turn, so
// each timer is 1 * 2 = 2 and the second tick ends them together.
TEST_F(MapTest, ReplacingATemporaryTileKeepsTheOriginalKindAndExpiryRestoresItAsClearedRoomFloor)
{
    map->tileKinds[CellIndex(21, 12)] = TileFloor;  // a corridor cell beside the room
    ASSERT_EQ(map->PlaceTempTile(11, 11, false, 2, TempTilePlaceNow, false), TempTilePlaced);
    ASSERT_EQ(map->PlaceTempTile(11, 11, true, 5, TempTilePlaceNow, false), TempTilePlaced);  // blocking over heated
    ASSERT_EQ(map->PlaceTempTile(11, 11, true, 1, TempTilePlaceNow, false), TempTilePlaced);  // blocking over blocking
    ASSERT_EQ(map->PlaceTempTile(21, 12, false, 1, TempTilePlaceNow, false), TempTilePlaced);
    ASSERT_EQ(map->tempTileCount, 2);
    ASSERT_NE(map->tempTileHead, nullptr);
    EXPECT_EQ(map->tempTileHead->savedKind, TileFloor) << "never a temporary kind";
    EXPECT_EQ(map->tempTileHead->timer, 2);

    map->TickTempTiles(1);
    map->RestoreExpiredTempTiles();
    EXPECT_EQ(map->tempTileCount, 2) << "timers are twice the turns";
    map->TickTempTiles(1);
    map->RestoreExpiredTempTiles();
    EXPECT_EQ(map->tempTileCount, 0);
    EXPECT_EQ(map->TileAt(11, 11), TileClearedRoomFloor) << "room floor is marked when the tile ends";
    EXPECT_EQ(map->TileAt(21, 12), TileFloor) << "corridors are never marked";
}

TEST_F(MapTest, The129thTemporaryTileRestoresTheOldestAtOnce)
{
    Carve(1, 1, 57, 37, TileFloor);
    int placed = 0;
    // Both loops check the count: the inner one can stop within a column, the outer one then stops
    // the next column. Filling goes down each column first, so (1, 20) is the oldest tile and (1,
    // 21) the second oldest, which becomes the head once the extra placement pushes the first one
    // out.
    for (int x = 1; x < 57 && placed < CMap::kMaxTempTiles + 1; ++x) {
        for (int y = 20; y < 23 && placed < CMap::kMaxTempTiles + 1; ++y, ++placed) {
            ASSERT_EQ(map->PlaceTempTile(x, y, true, 10, TempTilePlaceQueued, false), TempTilePlaced);
        }
    }
    EXPECT_EQ(map->tempTileCount, CMap::kMaxTempTiles);
    EXPECT_EQ(map->TileAt(1, 20), TileFloor) << "the oldest is back";
    EXPECT_EQ(map->TileAt(1, 21), TileBlocking);
    EXPECT_EQ(map->tempTileHead->x, 1);
    EXPECT_EQ(map->tempTileHead->y, 21);
}

TEST_F(MapTest, SetTileChangesOnlyFloorObstaclesAndBlockingTiles)
{
    ASSERT_EQ(map->PlaceTempTile(12, 12, true, 9, TempTilePlaceNow, false), TempTilePlaced);
    map->SetTile(12, 12, TileObstacle);
    EXPECT_EQ(map->TileAt(12, 12), TileObstacle);
    // If the record outlived the change, its expiry would later put the saved floor back over the
    // obstacle.
    EXPECT_EQ(map->tempTileCount, 0) << "the blocking tile was dropped";
    map->SetTile(12, 12, TileFloor);
    EXPECT_EQ(map->TileAt(12, 12), TileFloor);
    map->SetTile(0, 0, TileFloor);
    EXPECT_EQ(map->TileAt(0, 0), TileWall);
    map->SetTile(70, 0, TileFloor);  // off the grid: nothing
}

TEST_F(MapTest, MarkRoomFloorMarksOnlyPlainFloorOfTheInitialRooms)
{
    // x = 20 is the room's exclusive edge, so this plain floor lies just outside it. The cell at
    // (12, 12) is the opposite case: inside the room, but not plain floor.
    map->tileKinds[CellIndex(20, 12)] = TileFloor;
    map->tileKinds[CellIndex(12, 12)] = TileBrokenWall;
    map->MarkRoomFloor(11, 11);
    map->MarkRoomFloor(20, 12);
    map->MarkRoomFloor(12, 12);
    EXPECT_EQ(map->TileAt(11, 11), TileClearedRoomFloor);
    EXPECT_EQ(map->TileAt(20, 12), TileFloor);
    EXPECT_EQ(map->TileAt(12, 12), TileBrokenWall);
}

TEST_F(MapTest, ScatterTrapsClearsTheMarksInsideItsRectangleOnly)
{
    map->tileKinds[CellIndex(11, 11)] = TileClearedRoomFloor;
    // Row 14 is within the rectangle, but column 18 is past its limit of 15, so this mark must
    // survive.
    map->tileKinds[CellIndex(18, 14)] = TileClearedRoomFloor;
    map->ScatterTraps(0, 0, 15, 15, 2, 5);
    EXPECT_EQ(map->TileAt(11, 11), TileFloor);
    EXPECT_EQ(map->TileAt(18, 14), TileClearedRoomFloor);
}

TEST_F(MapTest, CappedItemQueriesFailWithTheFloorFull)
{
    // The expected answers are computed from kFloorItemCap, so the pair has to straddle the cap
    // for both outcomes to be exercised. With the last argument false, CanHoldItem ignores the
    // count.
    for (int count : {243, 244}) {
        g_pItem->floorItemCount = count;
        const bool full = count >= CMap::kFloorItemCap;
        EXPECT_EQ(map->CanHoldItem(12, 12, true), !full) << count;
        EXPECT_TRUE(map->CanHoldItem(12, 12, false)) << count;
        EXPECT_EQ(map->IsWalkableForDrop(12, 12, true), !full) << count;
    }
}

TEST_F(MapTest, QueriesAnswerByTileKindAndOccupant)
{
    Carve(21, 10, 22, 11, TileWater);
    map->tileKinds[CellIndex(12, 12)] = TileObstacle;
    map->tileKinds[CellIndex(13, 12)] = TileBlocking;
    map->tileKinds[CellIndex(14, 12)] = TileHeatedFloor;
    PutEnemy(15, 12);
    // Permissions left out of the braces count as not given, which is why the same water cell is
    // refused with empty braces.
    EXPECT_TRUE(map->CanEnter(21, 10, {.waterOk = true}));
    EXPECT_FALSE(map->CanEnter(21, 10, {}));
    EXPECT_TRUE(map->CanEnter(12, 12, {.wallOk = true})) << "obstacles answer as walls";
    EXPECT_FALSE(map->CanEnter(13, 12, {.waterOk = true, .wallOk = true}));
    EXPECT_FALSE(map->CanEnter(15, 12, {}));
    EXPECT_TRUE(map->CanEnter(15, 12, {.occupiedOk = true}));
    EXPECT_TRUE(map->CanEnterSimple(12, 12, false)) << "only walls answer as walls";
    EXPECT_FALSE(map->CanEnterSimple(0, 5, true)) << "outside the interior";
    EXPECT_FALSE(map->IsPassable(15, 12, true));
    EXPECT_FALSE(map->IsPassable(19, 15, true)) << "the heroine's cell";
    EXPECT_TRUE(map->IsPassable(21, 10, true));
    // Heated floor counts as water for this query, although the cell was floor of the room.
    EXPECT_TRUE(map->IsWater(14, 12));
    EXPECT_TRUE(map->IsWater(21, 10));
    EXPECT_FALSE(map->IsWater(-1, 10));
    EXPECT_TRUE(map->HasWater());
    // The codes seen here are 1 for a blocking tile and 2 for an occupied cell. An obstacle gives
    // 3 or 0 depending on the last argument.
    EXPECT_EQ(map->ClassifyCell(13, 12, true), 1);
    EXPECT_EQ(map->ClassifyCell(12, 12, false), 0);
    EXPECT_EQ(map->ClassifyCell(12, 12, true), 3);
    EXPECT_EQ(map->ClassifyCell(15, 12, false), 2);
    EXPECT_FALSE(map->IsOpenForFlight(12, 12, true));
    EXPECT_FALSE(map->IsOpenForFlight(21, 10, false));
    EXPECT_TRUE(map->IsOpenForFlight(14, 12, false));
    EXPECT_TRUE(map->SelectRoomAt(11, 11, false));
    EXPECT_EQ(map->currentRoom, 0);
    EXPECT_FALSE(map->SelectRoomAt(5, 5, false));
    // The rectangle is room 0 grown by one cell on each side: 10 - 1 = 9 and 20 + 1 = 21 across, 9
    // and 17 down. It is still that room's after the failed lookup at (5, 5).
    EXPECT_EQ(map->GetCurrentRoomRect(), (CellRect{9, 9, 21, 17}));
}

// The 25 indices span a 5 by 5 block: 0 is the centre, 1 to 8 the ring around it, 9 to 24 the
// outer ring. Distance is the larger of the two axis offsets, so diagonals count as one step. The
// set of offsets proves that no cell comes up twice in a facing.
TEST_F(MapTest, NearCellsCoverTheBlockNearestFirstInEveryFacing)
{
    for (int facing = 0; facing < 4; ++facing) {
        std::set<std::pair<int, int>> seen;
        for (int n = 0; n < 25; ++n) {
            int x = 0;
            int y = 0;
            CMap::GetNearCell(x, y, 30, 20, n, facing);
            seen.insert({x - 30, y - 20});
            const int distance = std::max(std::abs(x - 30), std::abs(y - 20));
            EXPECT_EQ(distance, n == 0 ? 0 : (n < 9 ? 1 : 2)) << "facing " << facing << " n " << n;
        }
        EXPECT_EQ(seen.size(), 25u) << "facing " << facing;
    }
    int x = 0;
    int y = 0;
    CMap::GetNearCell(x, y, 30, 20, 1, 1);  // the cell above, turned once: the cell to the left
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(29, 20));
}

TEST_F(MapTest, ItemCellsAreNotSoughtBehindABlockingNeighbour)
{
    // Around (14, 12) only the cell two to the left, behind a wall, and the cell two below hold.
    for (int x = 12; x <= 16; ++x) {
        // Stairs fill the block because they cannot hold an item yet do not shadow the cells
        // behind them, unlike the wall set at (13, 12) below.
        for (int y = 10; y <= 14; ++y) {
            map->tileKinds[CellIndex(x, y)] = TileStairs;
        }
    }
    map->tileKinds[CellIndex(13, 12)] = TileWall;
    map->tileKinds[CellIndex(12, 12)] = TileFloor;
    map->tileKinds[CellIndex(14, 14)] = TileFloor;
    int x = 0;
    int y = 0;
    EXPECT_TRUE(map->FindItemCellNear(x, y, 14, 12, true));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(14, 14));
    map->tileKinds[CellIndex(13, 12)] = TileStairs;
    EXPECT_TRUE(map->FindItemCellNear(x, y, 14, 12, true));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(12, 12)) << "unshadowed, (-2, 0) comes before (0, 2)";
    // Every cell near the corner is wall, so the search fails. The outputs then carry the cell
    // that was asked for, replacing the (12, 12) of the previous search.
    EXPECT_FALSE(map->FindItemCellNear(x, y, 0, 0, true));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
}

TEST_F(MapTest, TracesStopAtWallsTheHeroineAndEnemiesAndShortTracesAtTenCells)
{
    Carve(1, 12, 57, 13, TileFloor);  // a long corridor through the room's row 12
    int x = 0;
    int y = 0;
    int code = -1;
    // Direction 6 runs toward larger x. Kind 0 ends after ten steps, 2 + 10 = 12, while kind 1
    // goes on until something stops it, here the outer wall at x = 57.
    map->TraceLine(x, y, code, 2, 12, 6, 0, false, true);
    EXPECT_EQ(std::make_tuple(x, y, code), std::make_tuple(12, 12, int{TraceLastStep}));
    map->TraceLine(x, y, code, 2, 12, 6, 1, false, true);
    EXPECT_EQ(std::make_tuple(x, y, code), std::make_tuple(57, 12, int{TraceWall}));
    map->tileKinds[CellIndex(40, 12)] = TileObstacle;
    map->TraceLine(x, y, code, 2, 12, 6, 1, false, true);
    EXPECT_EQ(std::make_tuple(x, y, code), std::make_tuple(40, 12, int{TraceObstacle}));
    // With the flag set, neither the obstacle at 40 nor the outer wall stops the trace. It ends at
    // 58, one past the last column.
    map->TraceLine(x, y, code, 2, 12, 6, 1, true, true);
    EXPECT_EQ(std::make_tuple(x, y, code), std::make_tuple(58, 12, int{TraceLastStep})) << "off the grid";
    g_pCharacter->cellX = 20;
    g_pCharacter->cellY = 12;
    map->TraceLine(x, y, code, 2, 12, 6, 2, false, false);
    EXPECT_EQ(std::make_tuple(x, y, code), std::make_tuple(20, 12, int{TraceHeroine}));
    PutEnemy(8, 12);
    map->TraceLine(x, y, code, 2, 12, 6, 4, false, true);
    EXPECT_EQ(std::make_tuple(x, y, code), std::make_tuple(8, 12, int{TraceEnemy}));
    // The enemy at 8 and the heroine at 20 both stand in the row, and kind 5 goes past both to the
    // obstacle at 40.
    map->TraceLine(x, y, code, 2, 12, 6, 5, false, true);
    EXPECT_EQ(std::make_tuple(x, y, code), std::make_tuple(40, 12, int{TraceObstacle})) << "larger kinds pass";
}

TEST_F(MapTest, EdgeMasksOpenTowardOtherKindsAndDiagonalsOnlyBetweenClosedSides)
{
    std::memset(map->tileKinds, TileFloor, sizeof(map->tileKinds));
    map->tileKinds[CellIndex(30, 20)] = TileWall;  // alone on floor
    Carve(5, 5, 8, 8, TileWall);                   // a block whose corner (7, 7) sees open floor at (8, 8)
    map->tileKinds[CellIndex(8, 8)] = TileFloor;
    // These two strips close the right and lower sides of (7, 7). Without them those sides would
    // be open themselves, and a diagonal counts only between two closed sides.
    Carve(8, 5, 9, 8, TileWall);
    Carve(5, 8, 8, 9, TileWall);
    map->tileKinds[CellIndex(40, 20)] = TileWater;  // water beside a wall
    map->tileKinds[CellIndex(41, 20)] = TileWall;
    map->Autotile(0, 0, kMapWidth, kMapHeight);
    // 0x55 sets the four side bits, as each side of the lone wall meets floor. Among them 0x40 is
    // the right side and 0x04 the left.
    EXPECT_EQ(map->edgeMasks[CellIndex(30, 20)], 0x55);
    EXPECT_EQ(map->landMasks[CellIndex(30, 20)], 0x55);
    EXPECT_EQ(map->edgeMasks[CellIndex(7, 7)], 0x20) << "only the down-right diagonal";
    EXPECT_EQ(map->edgeMasks[CellIndex(40, 20)], 0x55) << "a wall is open ground for water";
    // The wall lies to the right of the water, so the land mask loses that side: 0x55 - 0x40 =
    // 0x15. For the wall at (41, 20) the water is on the left: 0x55 - 0x04 = 0x51.
    EXPECT_EQ(map->landMasks[CellIndex(40, 20)], 0x15) << "but not land";
    EXPECT_EQ(map->edgeMasks[CellIndex(41, 20)], 0x55);
    EXPECT_EQ(map->landMasks[CellIndex(41, 20)], 0x51);
    EXPECT_EQ(map->edgeMasks[CellIndex(12, 12)], 0) << "floor has no mask";
    EXPECT_EQ(map->edgeMasks[CellIndex(0, 0)], 0);
}

TEST_F(MapTest, BreakingWallsStaysInsideTheInteriorAndBreaksObstaclesToo)
{
    map->tileKinds[CellIndex(12, 12)] = TileObstacle;
    // The oversized rectangle is cut down to the interior, 1 to 56 across and 1 to 36 down,
    // leaving the outer ring as wall.
    map->BreakWalls(-5, -5, 100, 100, false);
    EXPECT_EQ(map->TileAt(0, 0), TileWall);
    EXPECT_EQ(map->TileAt(57, 37), TileWall);
    EXPECT_EQ(map->TileAt(1, 1), TileBrokenWall);
    EXPECT_EQ(map->TileAt(56, 36), TileBrokenWall);
    EXPECT_EQ(map->TileAt(12, 12), TileBrokenWall);
    EXPECT_EQ(map->TileAt(11, 11), TileFloor);
    // (0, 5) did not change, but its right neighbour did, so the masks must be redone one cell
    // beyond the broken area. The side facing off the grid does not count as open.
    EXPECT_EQ(map->edgeMasks[CellIndex(0, 5)], 0x40) << "the outer ring was autotiled";
}

TEST_F(MapTest, DrainingAFloorWhoseWallsBecameWaterMakesItOneRoom)
{
    map->WallsToWater();
    // Set before DrainWater, since the drain is expected to turn the whole interior into a single
    // room on such a floor.
    map->wallsBecameWater = true;
    EXPECT_EQ(map->TileAt(1, 1), TileWater);
    EXPECT_EQ(map->TileAt(0, 1), TileWall);
    map->DrainWater();
    EXPECT_EQ(map->TileAt(1, 1), TileDrainedWater);
    EXPECT_TRUE(map->isBigRoom);
    EXPECT_EQ(map->roomCount, 1);
    EXPECT_EQ(map->rooms[0], (CellRect{1, 1, 57, 37}));
    EXPECT_EQ(map->RoomIdAt(56, 36), 0);
    EXPECT_EQ(map->RoomIdAt(0, 0), CMap::kNoRoom);
    // The pixel rectangle reaches one cell past the room's edge: (57 + 1) * 64 = 3712.
    EXPECT_FLOAT_EQ(map->roomPixelRects[0].x1, 58.0f * 64.0f);
}

TEST_F(MapTest, DiggingBreaksOneWallInViewEveryTenFramesAndTheRestAtOnce)
{
    g_pCharacter->cellX = 19;
    g_pCharacter->cellY = 12;
    // StartDig breaks the first cell itself. After that nine steps change nothing and the tenth
    // breaks (21, 12).
    map->StartDig(20, 12, 6);
    EXPECT_EQ(map->TileAt(20, 12), TileBrokenWall);
    EXPECT_EQ(map->digState, DigState::Breaking);
    for (int frame = 0; frame < 9; ++frame) {
        EXPECT_FALSE(map->StepDig());
    }
    EXPECT_EQ(map->TileAt(21, 12), TileWall);
    EXPECT_FALSE(map->StepDig());
    EXPECT_EQ(map->TileAt(21, 12), TileBrokenWall);
    // Four more in view (x up to 24), then the rest of the row beyond the view at once.
    for (int frame = 0; frame < 50; ++frame) {
        map->StepDig();
    }
    EXPECT_EQ(map->TileAt(24, 12), TileBrokenWall);
    EXPECT_EQ(map->TileAt(56, 12), TileBrokenWall);
    EXPECT_EQ(map->TileAt(57, 12), TileWall);
    int frames = 0;
    while (!map->StepDig()) {
        ++frames;
        // Limits the wait, so a dig that never reports its end fails the test instead of hanging
        // it.
        ASSERT_LT(frames, 100);
    }

    // A straight dig breaks its first cell within StartDig, as at (20, 12), so looking right after
    // the call is enough to show the refusal.
    map->StartDig(20, 20, 7);  // diagonal: refused
    EXPECT_EQ(map->TileAt(20, 20), TileWall);
}

TEST_F(MapTest, ClocksStopAtTheirHourCapsAndEqualClocksCompareAsNotShorter)
{
    g_pScore->totalPlayClock = {99999, 59, 59, 59};
    map->runClock = {9999, 59, 59, 59};
    // One frame carries through frames, seconds and minutes, but the hour stays at its cap. A full
    // clock therefore drops back to 9999:00:00 rather than freezing at its highest value.
    map->TickClocks();
    EXPECT_EQ(map->runClock.hours, 9999);
    EXPECT_EQ(map->runClock.minutes, 0);
    EXPECT_EQ(g_pScore->totalPlayClock.hours, 99999);
    PlayClock clock{0, 0, 59, 59};
    // The second argument is the hour cap. From 59 seconds and 59 frames, one more frame makes
    // exactly one minute, at 60 frames to the second.
    CMap::AdvanceClock(clock, 9999);
    EXPECT_EQ(clock.minutes, 1);
    EXPECT_EQ(clock.seconds, 0);
    EXPECT_EQ(clock.frames, 0);

    const PlayClock a{1, 2, 3, 4};
    // True means the first clock is at least as long as the second, so equal clocks give true in
    // either order.
    EXPECT_TRUE(CMap::CompareClock(a, a));
    EXPECT_TRUE(CMap::CompareClock({2, 0, 0, 0}, {1, 59, 59, 59}));
    EXPECT_FALSE(CMap::CompareClock({1, 59, 59, 59}, {2, 0, 0, 0}));
    EXPECT_FALSE(CMap::CompareClock({1, 2, 3, 4}, {1, 2, 3, 5}));
    // Fields beyond what the clock counts do not overflow the comparison.
    EXPECT_TRUE(CMap::CompareClock({0, 0x7FFFFFFF, 0, 0}, {0, 59, 59, 59}));
    // Counted in frames, 0x7FFFFFFF minutes times 3600 is far beyond 32 bits. A wrapped total
    // could make this huge clock look shorter than one hour.
    EXPECT_FALSE(CMap::CompareClock({0, 59, 59, 59}, {0, 0x7FFFFFFF, 0, 0}));
}

}  // namespace
