/*
 * Tests the floor generator over thousands of seeds by rules that each layout must satisfy, rather
 * than against stored maps. Generate seeds the fixture's random source and builds a layout; the
 * tests then read the areas, links and floor grid directly. Connection is judged twice, by walking
 * over the floor cells and by following the links between areas. The fixed fallback layout has no
 * split lines or links, so the tests about links and room counts skip it.
 */
#include "frame/Dungeon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/Globals.h"
#include "frame/Random.h"

namespace {

constexpr int kSeedCount = 4000;

// The generator draws from the global random source, so the fixture puts its own there and
// restores the old one afterwards. Without that, the seeds would not govern the layout and later
// tests would be left with a pointer to a destroyed object.
class DungeonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousRandom = g_pRandom;
        g_pRandom = &m_random;
    }
    void TearDown() override { g_pRandom = m_previousRandom; }

    // The same dungeon object is used again for each seed, so anything that CreateLayout failed to
    // clear would leak into the next layout.
    void Generate(DWORD seed0, DWORD seed1)
    {
        m_random.Seed(seed0, seed1);
        m_dungeon->CreateLayout();
    }

    BYTE Floor(int x, int y) const { return m_dungeon->floorGrid[CellIndex(x, y)]; }

    // The fallback is the only layout without split lines.
    bool IsFixedLayout() const { return m_dungeon->partitionCount == 0; }

    CRandom m_random;
    CRandom* m_previousRandom = nullptr;
    std::unique_ptr<CDungeon> m_dungeon = std::make_unique<CDungeon>();
};

// Cells reachable from (x, y) over 4-neighbour floor cells.
std::vector<bool> ReachableFloor(const BYTE* grid, int x, int y)
{
    std::vector<bool> seen(kMapCells, false);
    std::vector<int> stack{CellIndex(x, y)};
    seen[CellIndex(x, y)] = true;
    while (!stack.empty()) {
        const int cell = stack.back();
        stack.pop_back();
        // Reverses CellIndex: cells are numbered column by column, so the division gives x and the
        // remainder y.
        const int cx = cell / kMapHeight;
        const int cy = cell % kMapHeight;
        const int steps[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
        for (const auto& step : steps) {
            const int nx = cx + step[0];
            const int ny = cy + step[1];
            // The bounds are tested before the grid is read. A cell is marked when it is pushed,
            // so it enters the stack once and the walk ends.
            if (IsInGrid(nx, ny) && grid[CellIndex(nx, ny)] != 0 && !seen[CellIndex(nx, ny)]) {
                seen[CellIndex(nx, ny)] = true;
                stack.push_back(CellIndex(nx, ny));
            }
        }
    }
    return seen;
}

// Sides are numbered 0 for above, 2 for left, 4 for below and 6 for right. The room's upper bounds
// are exclusive: for a room with x from 8 to 24, a left door has x 7 and a right door x 24, the
// first column outside.
bool DoorIsJustOutsideItsRoom(const DungeonArea& area, int k)
{
    const int x = area.doorX[k];
    const int y = area.doorY[k];
    switch (area.doorSide[k]) {
    case 0: return y == area.roomY0 - 1 && x >= area.roomX0 && x < area.roomX1;
    case 4: return y == area.roomY1 && x >= area.roomX0 && x < area.roomX1;
    case 2: return x == area.roomX0 - 1 && y >= area.roomY0 && y < area.roomY1;
    case 6: return x == area.roomX1 && y >= area.roomY0 && y < area.roomY1;
    default: return false;
    }
}

TEST_F(DungeonTest, EveryLayoutKeepsItsAreasRoomsAndCorridorsInsideTheInteriorAndConnectedAsOne)
{
    int fixedLayouts = 0;
    for (DWORD seed = 0; seed < kSeedCount; ++seed) {
        SCOPED_TRACE(seed);
        Generate(seed, 1000 + seed);
        const CDungeon& d = *m_dungeon;
        fixedLayouts += IsFixedLayout() ? 1 : 0;
        ASSERT_GE(d.areaCount, 1);
        ASSERT_LE(d.areaCount, kLayoutMaxAreas);
        ASSERT_LE(d.segmentCount, kLayoutMaxSegments);
        int rooms = 0;
        for (int a = 0; a < d.areaCount; ++a) {
            const DungeonArea& area = d.areas[a];
            rooms += area.hasRoom ? 1 : 0;
            // The upper bounds are exclusive, so the last column an area can use is 56 and the
            // last row 36.
            ASSERT_TRUE(area.x0 >= 1 && area.y0 >= 1 && area.x1 <= 57 && area.y1 <= 37) << "area " << a;
            ASSERT_TRUE(area.roomX0 >= area.x0 && area.roomY0 >= area.y0 && area.roomX1 <= area.x1 &&
                        area.roomY1 <= area.y1)
                << "room of area " << a;
            ASSERT_GE(area.roomWidth, 1);
            ASSERT_GE(area.roomHeight, 1);
            if (!area.hasRoom) {
                // Both sides were found to be at least 1 above, so a product of 1 means one cell.
                EXPECT_EQ(area.roomWidth * area.roomHeight, 1) << "a point is one cell";
            }
            if (!IsFixedLayout()) {
                EXPECT_GE(area.width, 5) << "area " << a;
                EXPECT_GE(area.height, 5) << "area " << a;
            }
            for (int p = 0; p < d.partitionCount; ++p) {
                const DungeonPartition& line = d.partitions[p];
                // With exclusive upper bounds, touching is not overlapping: a line starting at x
                // 12 may lie right beside an area whose x1 is 12.
                const bool overlaps =
                    line.x0 < area.x1 && area.x0 < line.x1 && line.y0 < area.y1 && area.y0 < line.y1;
                EXPECT_FALSE(overlaps) << "area " << a << " lies on split line " << p;
            }
            for (int k = 0; k < area.doorCount; ++k) {
                EXPECT_TRUE(DoorIsJustOutsideItsRoom(area, k)) << "door " << k << " of area " << a;
                // A door has to be open floor as well as in the right place, or the room would be
                // closed off there.
                EXPECT_EQ(Floor(area.doorX[k], area.doorY[k]), 1) << "door " << k << " of area " << a;
            }
            for (int x = area.roomX0; x < area.roomX1; ++x) {
                for (int y = area.roomY0; y < area.roomY1; ++y) {
                    ASSERT_EQ(Floor(x, y), 1) << "room cell " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(rooms, d.roomCount);
        EXPECT_LE(rooms, kLayoutMaxRooms);
        for (int x = 0; x < kMapWidth; ++x) {
            for (int y = 0; y < kMapHeight; ++y) {
                if (!IsInInterior(x, y)) {
                    ASSERT_EQ(Floor(x, y), 0) << "outer ring cell " << x << "," << y;
                }
            }
        }
        // One starting cell is enough. An area without a room still has a one-cell rectangle that
        // is floor, so area 0 serves in either case.
        const std::vector<bool> reached = ReachableFloor(d.floorGrid, d.areas[0].roomX0, d.areas[0].roomY0);
        for (int cell = 0; cell < kMapCells; ++cell) {
            if (d.floorGrid[cell] != 0) {
                // A floor cell the walk did not reach belongs to a separate piece of the map,
                // where the player could be shut off from the rest.
                ASSERT_TRUE(reached[cell]) << "floor cell " << cell / kMapHeight << "," << cell % kMapHeight
                                           << " is cut off";
            }
        }
    }
    // The fallback is rare; most floors are generated.
    EXPECT_LT(fixedLayouts, kSeedCount / 20);
}

// Looks at the links between areas instead of the floor. Following connected from area 0 has to
// reach each area, and a neighbour has to name the area in return, on the opposite side.
TEST_F(DungeonTest, TheConnectionsJoinEveryAreaAndTheNeighbourLinksAreMutual)
{
    for (DWORD seed = 0; seed < kSeedCount; ++seed) {
        SCOPED_TRACE(seed);
        Generate(seed * 7919u, seed);
        const CDungeon& d = *m_dungeon;
        // The fallback has no links, so the walk would stop at area 0 although its rooms are
        // joined on the floor.
        if (IsFixedLayout()) {
            continue;
        }
        std::vector<bool> joined(d.areaCount, false);
        std::vector<int> stack{0};
        joined[0] = true;
        while (!stack.empty()) {
            const DungeonArea& area = d.areas[stack.back()];
            stack.pop_back();
            for (int k = 0; k < area.connectedCount; ++k) {
                // Areas are marked when they are pushed, so links that form a loop do not keep the
                // walk going.
                if (!joined[area.connected[k]]) {
                    joined[area.connected[k]] = true;
                    stack.push_back(area.connected[k]);
                }
            }
        }
        EXPECT_EQ(std::count(joined.begin(), joined.end(), true), d.areaCount);
        for (int a = 0; a < d.areaCount; ++a) {
            const DungeonArea& area = d.areas[a];
            for (int k = 0; k < area.neighbourCount; ++k) {
                const DungeonArea& other = d.areas[area.neighbour[k]];
                bool mutual = false;
                for (int j = 0; j < other.neighbourCount; ++j) {
                    // Opposite sides are four apart, modulo 8: a neighbour on side 6 must have
                    // this area on side 2.
                    mutual |= other.neighbour[j] == a && other.neighbourSide[j] == (area.neighbourSide[k] + 4) % 8;
                }
                EXPECT_TRUE(mutual) << "areas " << a << " and " << area.neighbour[k];
            }
        }
    }
}

TEST_F(DungeonTest, FewAreasAllGetRoomsAndManyAreasLeaveThreeToSixWithoutOne)
{
    bool sawFew = false;
    bool sawMany = false;
    for (DWORD seed = 0; seed < kSeedCount; ++seed) {
        Generate(seed, 77);
        const CDungeon& d = *m_dungeon;
        if (IsFixedLayout()) {
            continue;
        }
        const int withoutRoom = d.areaCount - d.roomCount;
        // Layouts of 5 to 15 areas fall between the two branches; for them only the comparison of
        // sizes below is made.
        if (d.areaCount < 5) {
            sawFew = true;
            EXPECT_EQ(withoutRoom, 0) << "seed " << seed;
        } else if (d.areaCount >= 16) {
            sawMany = true;
            // With 18 areas, 3 to 6 have no room. From 20 areas on the lower bound rises, as 20 -
            // 16 = 4, and from 22 on both bounds are the same, so the number is fixed and exactly
            // 16 rooms remain.
            EXPECT_GE(withoutRoom, std::max(3, d.areaCount - 16)) << "seed " << seed;
            EXPECT_LE(withoutRoom, std::max(6, d.areaCount - 16)) << "seed " << seed;
        }
        // The points without a room are the smallest areas.
        int largestWithout = 0;
        // Starts above any area's size, so the first area with a room replaces it.
        int smallestWith = 1 << 30;
        for (int a = 0; a < d.areaCount; ++a) {
            if (d.areas[a].hasRoom) {
                smallestWith = std::min(smallestWith, d.areas[a].size);
            } else {
                largestWithout = std::max(largestWithout, d.areas[a].size);
            }
        }
        // Equal sizes are allowed, since a tie may be settled either way.
        EXPECT_LE(largestWithout, smallestWith) << "seed " << seed;
    }
    // Both kinds of layout must have come up among the seeds, or the checks in their branches
    // would have passed without running.
    EXPECT_TRUE(sawFew);
    EXPECT_TRUE(sawMany);
}

TEST_F(DungeonTest, TheSameSeedsGiveTheSameLayoutDrawForDraw)
{
    for (DWORD seed = 0; seed < 50; ++seed) {
        Generate(seed, 5);
        std::vector<BYTE> first(m_dungeon->floorGrid, m_dungeon->floorGrid + kMapCells);
        const int firstAreas = m_dungeon->areaCount;
        // The next number shows how far the random source has advanced. It is compared after the
        // second build, because an equal floor alone would not reveal an extra draw.
        const DWORD next = m_random.Next16();
        // A different layout is built in between, so the repeat cannot succeed merely because the
        // old data is still there.
        Generate(seed + 1, 5);
        Generate(seed, 5);
        EXPECT_EQ(std::vector<BYTE>(m_dungeon->floorGrid, m_dungeon->floorGrid + kMapCells), first);
        EXPECT_EQ(m_dungeon->areaCount, firstAreas);
        EXPECT_EQ(static_cast<DWORD>(m_random.Next16()), next) << "the same number of draws";
    }
}

// No seed of millions tried makes the generation fail, so the fallback is built directly here.
TEST_F(DungeonTest, TheFixedLayoutReplacesWhateverWasGeneratedWithFourJoinedRoomsWithoutADraw)
{
    // A generated layout comes first, so the zero counts and the exact floor below also prove that
    // its remains were cleared.
    Generate(21, 3);
    // The number is drawn from a copy, which tells what comes next without advancing the real
    // source.
    const int next = CRandom(m_random).Next16();
    m_dungeon->CreateFixedLayout();
    EXPECT_EQ(m_random.Next16(), next) << "the fallback draws nothing";
    const CDungeon& d = *m_dungeon;
    EXPECT_EQ(d.areaCount, 4);
    EXPECT_EQ(d.roomCount, 4);
    EXPECT_EQ(d.partitionCount, 0);
    EXPECT_EQ(d.junctionCount, 0);
    EXPECT_EQ(d.segmentCount, 0);
    // Each row is x0, y0, x1, y1 with exclusive upper bounds: 24 - 8 = 16 cells wide and 17 - 5 =
    // 12 high.
    const int rooms[4][4] = {{8, 5, 24, 17}, {32, 5, 48, 17}, {8, 21, 24, 33}, {32, 21, 48, 33}};
    for (int a = 0; a < 4; ++a) {
        const DungeonArea& area = d.areas[a];
        EXPECT_TRUE(area.hasRoom);
        EXPECT_EQ(area.doorCount, 0);
        EXPECT_EQ(area.neighbourCount, 0);
        EXPECT_EQ(area.connectedCount, 0);
        EXPECT_EQ((std::vector<int>{area.x0, area.y0, area.x1, area.y1}),
                  (std::vector<int>{rooms[a][0], rooms[a][1], rooms[a][2], rooms[a][3]}));
        EXPECT_EQ((std::vector<int>{area.roomX0, area.roomY0, area.roomX1, area.roomY1}),
                  (std::vector<int>{rooms[a][0], rooms[a][1], rooms[a][2], rooms[a][3]}));
        EXPECT_EQ(area.size, 16 * 12);
        // Half the width and half the height from the corner: the first room has its centre at 16,
        // 11.
        EXPECT_EQ(area.centreX, rooms[a][0] + 8);
        EXPECT_EQ(area.centreY, rooms[a][1] + 6);
    }
    // Only the four rooms of 16 x 12 and the four corridors of 8 and 4 cells are floor, all joined.
    EXPECT_EQ(std::count(d.floorGrid, d.floorGrid + kMapCells, 1), 4 * 16 * 12 + 2 * 8 + 2 * 4);
    // The corridors run through the room centres and fill just the gaps: rows 11 and 27 between x
    // 24 and 31, and columns 16 and 40 between y 17 and 20. With the rooms that makes 768 + 16 + 8
    // = 792 floor cells, so the count above leaves no room for a stray one.
    for (int x = 24; x < 32; ++x) {
        EXPECT_EQ(Floor(x, 11), 1);
        EXPECT_EQ(Floor(x, 27), 1);
    }
    for (int y = 17; y < 21; ++y) {
        EXPECT_EQ(Floor(16, y), 1);
        EXPECT_EQ(Floor(40, y), 1);
    }
    const std::vector<bool> reached = ReachableFloor(d.floorGrid, 8, 5);
    // One corner per room is enough, since the rooms are solid rectangles.
    for (int a = 0; a < 4; ++a) {
        EXPECT_TRUE(reached[CellIndex(rooms[a][0], rooms[a][1])]) << "room " << a;
    }
}

TEST_F(DungeonTest, ClearingTheLayoutKeepsTheWaterLayoutAndTheSplitDepth)
{
    Generate(12, 34);
    m_dungeon->CreateWaterway();
    // The water grid, the split depth and the lake count are copied before the clearing, so the
    // comparison does not read the cleared object twice.
    const std::vector<BYTE> water(m_dungeon->waterGrid, m_dungeon->waterGrid + kMapCells);
    const int depth = m_dungeon->minSplitDepth;
    const int lakes = m_dungeon->lakeCount;
    // Areas, corridor segments and floor go, while the results of CreateWaterway stay. Code that
    // wants a dungeon without water cannot rely on this call for it.
    m_dungeon->ClearLayout();
    EXPECT_EQ(m_dungeon->areaCount, 0);
    EXPECT_EQ(m_dungeon->segmentCount, 0);
    EXPECT_EQ(std::count(m_dungeon->floorGrid, m_dungeon->floorGrid + kMapCells, 1), 0);
    EXPECT_EQ(std::vector<BYTE>(m_dungeon->waterGrid, m_dungeon->waterGrid + kMapCells), water);
    EXPECT_EQ(m_dungeon->minSplitDepth, depth);
    EXPECT_EQ(m_dungeon->lakeCount, lakes);
}

}  // namespace
