/*
 * Generates a floor by recursive splitting: Split cuts the interior into areas and records each
 * cut as a partition line whose ends become junctions. Later steps read those records to find
 * neighbours and bordering lines, place rooms and lay corridors, so the calls in CreateLayout
 * depend on their order. Rectangles include their first corner and exclude the second. Sides and
 * directions use 0 up, 2 left, 4 down and 6 right, so adding 4 modulo 8 gives the opposite. A
 * DeadEnd thrown at any step abandons the work for the fixed layout.
 */
#include "frame/Dungeon.h"

#include "frame/Globals.h"
#include "frame/PercentChance.h"
#include "frame/Random.h"

#include <algorithm>
#include <cstring>

namespace {

// The interior covers cells 1 to 56 across and 1 to 36 down, as the second corner is exclusive.
constexpr int kInteriorX0 = 1;
constexpr int kInteriorY0 = 1;
constexpr int kInteriorX1 = 57;
constexpr int kInteriorY1 = 37;
constexpr int kDeepSplitThreshold = 9830;  // below it the first two levels split for sure
constexpr int kShortestSplitLength = 13;
// Kept free at both ends of a split, which leaves each half at least 5 cells long.
constexpr int kHalfMargin = 6;

// Split chance in percent by the length to split (0..57).
int SplitChance(int length)
{
    // Pairs of inclusive upper bound and percentage, in ascending order, since the first band that
    // fits wins: length 22 passes the band ending at 20 and gets 80 from the one ending at 27.
    static constexpr int kBands[][2] = {{12, 0},  {13, 20}, {14, 25}, {15, 35}, {16, 40}, {17, 45},
                                        {18, 55}, {19, 65}, {20, 75}, {27, 80}, {35, 85}, {40, 90},
                                        {44, 95}, {57, 98}};
    for (const auto& band : kBands) {
        if (length <= band[0]) {
            return band[1];
        }
    }
    return 98;
}

// Chance in percent that the split line falls in the middle third, by its freedom (0..44).
int CentreChance(int freedom)
{
    // Read like the split bands: a freedom of 10 falls in the band ending at 11 and gives 70.
    static constexpr int kBands[][2] = {{2, 0},   {5, 30},  {8, 50},  {11, 70}, {14, 85}, {17, 90},
                                        {20, 92}, {26, 95}, {29, 96}, {32, 97}, {44, 98}};
    for (const auto& band : kBands) {
        if (freedom <= band[0]) {
            return band[1];
        }
    }
    return 98;
}

// The least and greatest number of areas left without a room, indexed by the area count. Ten areas
// give 1 to 3.
constexpr int kNoRoomMin[16] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2};
constexpr int kNoRoomMax[16] = {0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5};
// The least and greatest room side, indexed by the area's side. No maximum exceeds its index, so a
// room fits inside its area.
constexpr int kRoomMin[32] = {0, 1, 2, 3, 4, 5, 5, 5, 6, 6, 7, 7, 7, 7, 8, 8,
                              8, 9, 10, 10, 11, 11, 12, 13, 13, 14, 14, 15, 15, 15, 15, 15};
constexpr int kRoomMax[32] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 10, 11, 11, 12,
                              13, 14, 15, 15, 16, 16, 17, 17, 18, 19, 20, 21, 22, 23, 24, 25};
constexpr int kCentredOffsetThreshold = 52428;  // 80 percent

struct FixedRoom {
    int x0, y0, x1, y1;
};
// Four rooms of 16 by 12 cells. The one-cell-wide corridors below fill the gaps between them
// exactly: the first runs from x 24 to 31, between a room ending at 23 and one starting at 32, and
// the four together form a ring.
constexpr FixedRoom kFixedRooms[4] = {{8, 5, 24, 17}, {32, 5, 48, 17}, {8, 21, 24, 33}, {32, 21, 48, 33}};
constexpr FixedRoom kFixedCorridors[4] = {{24, 11, 32, 12}, {24, 27, 32, 28}, {16, 17, 17, 21}, {40, 17, 41, 21}};

}  // namespace

CDungeon::CDungeon()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    // Has to follow the memset, which would reset it to zero.
    minSplitDepth = 2;
}

void CDungeon::ClearLayout()
{
    std::memset(partitions, 0, sizeof(partitions));
    std::memset(junctions, 0, sizeof(junctions));
    std::memset(areas, 0, sizeof(areas));
    std::memset(segments, 0, sizeof(segments));
    std::memset(order, 0, sizeof(order));
    std::memset(scratch, 0, sizeof(scratch));
    std::memset(floorGrid, 0, sizeof(floorGrid));
    partitionCount = 0;
    junctionCount = 0;
    areaCount = 0;
    roomCount = 0;
    segmentCount = 0;
}

void CDungeon::CreateLayout()
{
    ClearLayout();
    // With 3 the depths 0, 1 and 2 split without a chance roll, with 2 just the first two. The
    // threshold gives 3 in about 15 percent of cases.
    minSplitDepth = g_pRandom->Next16() < kDeepSplitThreshold ? 3 : 2;
    // The top two bits are zero in a quarter of the draws, so the first cut is vertical three
    // times in four.
    const bool vertical = (g_pRandom->Next16() >> 14) != 0;
    try {
        Split(kInteriorX0, kInteriorY0, kInteriorX1, kInteriorY1, 0, vertical);
        // Needs the finished partition list, because a line bordering an area may be added after
        // that area.
        FindSidePartitions();
        ListJunctions();
        PlaceRooms();
        ConnectAreas();
        DrawRooms();
        DrawCorridors();
        AddMeanders();
    } catch (const DeadEnd&) {
        // Whatever the failed attempt left behind is cleared at the start of the fallback.
        CreateFixedLayout();
    }
}

// Cuts along one axis and recurses on the halves along the other; a rectangle that is not cut
// becomes an area. The first half is finished, with all its draws, before the second begins, so
// swapping the calls changes the floor a seed gives.
void CDungeon::Split(int x0, int y0, int x1, int y1, int depth, bool vertical)
{
    const int length = vertical ? x1 - x0 : y1 - y0;
    if (!DecideSplit(length, depth)) {
        AddArea(x0, y0, x1, y1);
        return;
    }
    const int lo = (vertical ? x0 : y0) + kHalfMargin;
    const int hi = (vertical ? x1 : y1) - kHalfMargin;
    // Equals length minus 12, so the shortest length that may split, 13, leaves a single position.
    // The whole width of 56 gives lo 7, hi 51 and a freedom of 44.
    const int freedom = hi - lo;
    if (freedom < 1) {
        AddArea(x0, y0, x1, y1);
        return;
    }
    const int pos = lo + DrawSplitOffset(freedom);
    // Reaching two cells past the rectangle makes the new line end on the lines that bound it:
    // after a cut at 29 the right half starts at 31, and 31 - 2 is that line again. At the outer
    // edge AddPartition clips the excess.
    AddPartition(x0 - 2, y0 - 2, x1 + 2, y1 + 2, pos, vertical);
    // The cells pos - 1, pos and pos + 1 separate the halves; the line is the middle one.
    if (vertical) {
        Split(x0, y0, pos - 1, y1, depth + 1, false);
        Split(pos + 2, y0, x1, y1, depth + 1, false);
    } else {
        Split(x0, y0, x1, pos - 1, depth + 1, true);
        Split(x0, pos + 2, x1, y1, depth + 1, true);
    }
}

bool CDungeon::DecideSplit(int length, int depth)
{
    // Tested before the depth, so even a forced level leaves a short rectangle whole.
    if (length < kShortestSplitLength) {
        return false;
    }
    if (depth < minSplitDepth) {
        return true;
    }
    return PercentChance(SplitChance(length));
}

int CDungeon::DrawSplitOffset(int freedom)
{
    // A middle third of so few positions would be empty or a single value, so the draw covers the
    // full range.
    if (freedom < 3) {
        return g_pRandom->Range(0, freedom);
    }
    if (PercentChance(CentreChance(freedom))) {
        // For a freedom of 44 the bounds are 14 and 29.
        return g_pRandom->Range(freedom / 3, (2 * freedom) / 3);
    }
    return g_pRandom->Range(0, freedom);
}

void CDungeon::AddPartition(int x0, int y0, int x1, int y1, int pos, bool vertical)
{
    if (partitionCount >= kLayoutMaxPartitions) {
        return;
    }
    x0 = std::max(x0, kInteriorX0);
    y0 = std::max(y0, kInteriorY0);
    x1 = std::min(x1, kInteriorX1);
    y1 = std::min(y1, kInteriorY1);
    const int index = partitionCount;
    DungeonPartition& line = partitions[index];
    line.vertical = vertical;
    if (vertical) {
        line.x0 = pos;
        line.y0 = y0;
        line.x1 = pos + 1;
        line.y1 = y1;
        // The direction is the one in which the line leaves its end: down from the top end, up
        // from the bottom end. The horizontal case likewise uses right for the left end and left
        // for the right end.
        AddJunction(pos, y0, index, 4);
        AddJunction(pos, y1 - 1, index, 0);
    } else {
        line.x0 = x0;
        line.y0 = pos;
        line.x1 = x1;
        line.y1 = pos + 1;
        AddJunction(x0, pos, index, 6);
        AddJunction(x1 - 1, pos, index, 2);
    }
    ++partitionCount;
}

void CDungeon::AddJunction(int x, int y, int partition, int direction)
{
    // Drops line ends on the outermost interior cells. A vertical line clipped to y 1 to 36 gets
    // no junction there, since no other line can be met at the edge.
    if (x < 2 || x >= 56 || y < 2 || y >= 36) {
        return;
    }
    if (junctionCount >= kLayoutMaxJunctions) {
        throw DeadEnd{};
    }
    for (int j = 0; j < junctionCount; ++j) {
        DungeonJunction& existing = junctions[j];
        // A second line ending on the same cell opens one more direction instead of adding a
        // duplicate.
        if (existing.x == x && existing.y == y) {
            existing.open[direction] = true;
            existing.partition[direction] = partition;
            return;
        }
    }
    DungeonJunction& junction = junctions[junctionCount];
    junction.x = x;
    junction.y = y;
    junction.open[direction] = true;
    junction.partition[direction] = partition;
    // The point may lie on an earlier line, which then leaves it in one or both directions.
    for (int q = 0; q < partition; ++q) {
        const DungeonPartition& line = partitions[q];
        if (x < line.x0 || x >= line.x1 || y < line.y0 || y >= line.y1) {
            continue;
        }
        const int before = line.vertical ? 0 : 2;
        const int after = line.vertical ? 4 : 6;
        // At the very end of the earlier line there is nothing to follow on that side, so that
        // direction stays closed.
        const bool hasBefore = line.vertical ? line.y0 < y : line.x0 < x;
        const bool hasAfter = line.vertical ? y < line.y1 - 1 : x < line.x1 - 1;
        if (hasBefore) {
            junction.open[before] = true;
            junction.partition[before] = q;
        }
        if (hasAfter) {
            junction.open[after] = true;
            junction.partition[after] = q;
        }
    }
    ++junctionCount;
}

void CDungeon::AddArea(int x0, int y0, int x1, int y1)
{
    if (areaCount >= kLayoutMaxAreas) {
        throw DeadEnd{};
    }
    const int index = areaCount;
    DungeonArea& area = areas[index];
    area.x0 = x0;
    area.y0 = y0;
    area.x1 = x1;
    area.y1 = y1;
    area.width = x1 - x0;
    area.height = y1 - y0;
    area.size = area.width * area.height;
    area.neighbourCount = 0;
    // Neighbours lie across one separating band of three cells.
    for (int j = 0; j < index; ++j) {
        const DungeonArea& other = areas[j];
        // A strict overlap of the row ranges is required, so areas touching just at a corner are
        // not neighbours.
        if (other.y0 < y1 && y0 < other.y1) {
            // Both sides of the test name the separating line. If the other area ends at 28 and
            // this one starts at 31, both give 29.
            if (x0 - 2 == other.x1 + 1) {
                LinkAreas(index, j, 2);
            }
            if (other.x0 - 2 == x1 + 1) {
                LinkAreas(index, j, 6);
            }
        }
        if (other.x0 < x1 && x0 < other.x1) {
            if (y0 - 2 == other.y1 + 1) {
                LinkAreas(index, j, 0);
            }
            if (other.y0 - 2 == y1 + 1) {
                LinkAreas(index, j, 4);
            }
        }
    }
    ++areaCount;
}

void CDungeon::LinkAreas(int a, int b, int side)
{
    DungeonArea& first = areas[a];
    // Each area has its own limit, so a full list on one side does not stop the link from being
    // stored on the other.
    if (first.neighbourCount < kLayoutMaxLinks) {
        first.neighbour[first.neighbourCount] = b;
        first.neighbourSide[first.neighbourCount] = side;
        ++first.neighbourCount;
    }
    DungeonArea& second = areas[b];
    if (second.neighbourCount < kLayoutMaxLinks) {
        second.neighbour[second.neighbourCount] = a;
        // Seen from the second area the first lies opposite: left (2) becomes right (6).
        second.neighbourSide[second.neighbourCount] = (side + 4) % 8;
        ++second.neighbourCount;
    }
}

void CDungeon::FindSidePartitions()
{
    struct Strip {
        int side;
        int x0, y0, x1, y1;
    };
    for (int a = 0; a < areaCount; ++a) {
        DungeonArea& area = areas[a];
        Strip strips[4];
        int stripCount = 0;
        // A side on the interior's edge has no line beyond it, so it gets no strip and hasSide
        // stays false.
        if (area.x0 > kInteriorX0) {
            strips[stripCount++] = {2, area.x0 - 2, area.y0, area.x0 - 1, area.y1};
        }
        if (area.y0 > kInteriorY0) {
            strips[stripCount++] = {0, area.x0, area.y0 - 2, area.x1, area.y0 - 1};
        }
        if (area.x1 < kInteriorX1) {
            strips[stripCount++] = {6, area.x1 + 1, area.y0, area.x1 + 2, area.y1};
        }
        if (area.y1 < kInteriorY1) {
            strips[stripCount++] = {4, area.x0, area.y1 + 1, area.x1, area.y1 + 2};
        }
        for (int s = 0; s < stripCount; ++s) {
            const Strip& strip = strips[s];
            for (int p = 0; p < partitionCount; ++p) {
                const DungeonPartition& line = partitions[p];
                // The line has to cover the area's whole side, not just part of it. For an area
                // starting at x 31 the strip is column 29 over the area's full height.
                if (line.x0 <= strip.x0 && strip.x1 <= line.x1 && line.y0 <= strip.y0 && strip.y1 <= line.y1) {
                    area.sidePartition[strip.side] = p;
                    area.hasSide[strip.side] = true;
                    break;
                }
            }
        }
    }
}

void CDungeon::ListJunctions()
{
    for (int j = 0; j < junctionCount; ++j) {
        const DungeonJunction& junction = junctions[j];
        for (int d = 0; d < 8; ++d) {
            if (!junction.open[d]) {
                continue;
            }
            DungeonPartition& line = partitions[junction.partition[d]];
            int* listEnd = line.junctions + line.junctionCount;
            // A line passing through a junction is open there in two directions, so without the
            // search it would list that junction twice.
            if (std::find(line.junctions, listEnd, j) == listEnd && line.junctionCount < kLayoutMaxJunctions) {
                line.junctions[line.junctionCount++] = j;
            }
        }
    }
}

void CDungeon::PlaceRooms()
{
    const int n = areaCount;
    // The + 1 makes the table's maximum reachable, as Range excludes its upper bound.
    int withoutRoom = n < 16 ? g_pRandom->Range(kNoRoomMin[n], kNoRoomMax[n] + 1) : g_pRandom->Range(3, 7);
    // Raises the number of roomless areas until the remaining rooms fit the limit.
    if (n - withoutRoom > kLayoutMaxRooms) {
        withoutRoom = n - kLayoutMaxRooms;
    }
    for (int i = 0; i < n; ++i) {
        order[i] = i;
    }
    SortAreasBySize(0, n - 1);
    roomCount = 0;
    for (int i = 0; i < n; ++i) {
        DungeonArea& area = areas[order[i]];
        if (i < withoutRoom) {
            // The smallest areas get a one-cell point in their middle half.
            area.hasRoom = false;
            // The point keeps off the area's borders: a width of 20 starting at 31 draws x between
            // bounds 36 and 46.
            const int left = area.x0 + area.width / 4;
            const int top = area.y0 + area.height / 4;
            const int x = g_pRandom->Range(left, left + (2 * area.width) / 4);
            const int y = g_pRandom->Range(top, top + (2 * area.height) / 4);
            area.roomX0 = x;
            area.roomY0 = y;
            // Stored as a 1 by 1 room, so DrawRooms and readers of the centre need no special
            // case; hasRoom and roomCount are what tell it apart.
            area.roomX1 = x + 1;
            area.roomY1 = y + 1;
            area.roomWidth = 1;
            area.roomHeight = 1;
            area.centreX = x;
            area.centreY = y;
            continue;
        }
        area.hasRoom = true;
        const int width = RoomSize(area.width);
        const int height = RoomSize(area.height);
        // The offset is drawn from the space the room leaves over, so the room cannot leave its
        // area.
        const int offsetX = RoomOffset(area.width - width);
        const int offsetY = RoomOffset(area.height - height);
        area.roomX0 = area.x0 + offsetX;
        area.roomY0 = area.y0 + offsetY;
        area.roomX1 = area.roomX0 + width;
        area.roomY1 = area.roomY0 + height;
        area.roomWidth = width;
        area.roomHeight = height;
        area.centreX = area.roomX0 + width / 2;
        area.centreY = area.roomY0 + height / 2;
        ++roomCount;
    }
}

// A top-down merge sort by ascending size; on equal sizes the right element comes first.
void CDungeon::SortAreasBySize(int lo, int hi)
{
    if (lo >= hi) {
        return;
    }
    const int mid = (lo + hi) / 2;
    SortAreasBySize(lo, mid);
    SortAreasBySize(mid + 1, hi);
    MergeAreasBySize(lo, mid, hi);
}

void CDungeon::MergeAreasBySize(int lo, int mid, int hi)
{
    int left = lo;
    int right = mid + 1;
    int out = lo;
    while (left <= mid && right <= hi) {
        // Strict, so two equal areas 0 and 1 come out as 1, 0. Changing it to <= would alter which
        // areas lose their room under the same seed.
        if (areas[order[left]].size < areas[order[right]].size) {
            scratch[out++] = order[left++];
        } else {
            scratch[out++] = order[right++];
        }
    }
    while (left <= mid) {
        scratch[out++] = order[left++];
    }
    while (right <= hi) {
        scratch[out++] = order[right++];
    }
    // hi is inclusive, hence the + 1 for the end iterator.
    std::copy(scratch + lo, scratch + hi + 1, order + lo);
}

int CDungeon::RoomSize(int length)
{
    if (length < 32) {
        // A side of 20 gives a room side of 11 to 16.
        return g_pRandom->Range(kRoomMin[length], kRoomMax[length] + 1);
    }
    // Past the tables the room stays 7 to 17 cells shorter than the area: a side of 56 gives 39 to
    // 49.
    return g_pRandom->Range(length - 17, length - 6);
}

int CDungeon::RoomOffset(int slack)
{
    // Returns without a draw, so an exact fit does not advance the generator.
    if (slack == 0) {
        return 0;
    }
    if (slack < 4) {
        return g_pRandom->Range(0, slack);
    }
    if (g_pRandom->Next16() < kCentredOffsetThreshold) {
        // Takes the middle half of the slack: 8 spare cells give an offset of 2 to 5.
        return g_pRandom->Range(slack / 4, (3 * slack) / 4);
    }
    return g_pRandom->Range(0, slack);
}

void CDungeon::DrawRooms()
{
    for (int a = 0; a < areaCount; ++a) {
        const DungeonArea& area = areas[a];
        for (int x = area.roomX0; x < area.roomX1; ++x) {
            // FillColumn includes its last cell while roomY1 lies past the room, hence the - 1.
            FillColumn(floorGrid, x, area.roomY0, area.roomY1 - 1, 1);
        }
    }
}

void CDungeon::CreateFixedLayout()
{
    ClearLayout();
    for (const FixedRoom& room : kFixedRooms) {
        DungeonArea& area = areas[areaCount++];
        // Area and room coincide here, so there is no slack around these rooms.
        area.x0 = area.roomX0 = room.x0;
        area.y0 = area.roomY0 = room.y0;
        area.x1 = area.roomX1 = room.x1;
        area.y1 = area.roomY1 = room.y1;
        area.width = area.roomWidth = room.x1 - room.x0;
        area.height = area.roomHeight = room.y1 - room.y0;
        area.size = area.width * area.height;
        // The centres line up with the corridors: the first room's is (16, 11), and its corridors
        // run along y 11 and x 16.
        area.centreX = room.x0 + area.width / 2;
        area.centreY = room.y0 + area.height / 2;
        area.hasRoom = true;
        ++roomCount;
    }
    DrawRooms();
    for (const FixedRoom& corridor : kFixedCorridors) {
        for (int x = corridor.x0; x < corridor.x1; ++x) {
            FillColumn(floorGrid, x, corridor.y0, corridor.y1 - 1, 1);
        }
    }
}

// Clips to the map, so a span partly or wholly outside it is cut rather than written out of
// bounds.
void CDungeon::FillColumn(BYTE* grid, int x, int fromY, int toY, BYTE value)
{
    if (x < 0 || x >= kMapWidth) {
        return;
    }
    for (int y = std::max(fromY, 0); y <= std::min(toY, kMapHeight - 1); ++y) {
        grid[CellIndex(x, y)] = value;
    }
}

// The row counterpart of FillColumn, with the same clipping on x and an early return for y.
void CDungeon::FillRow(BYTE* grid, int y, int fromX, int toX, BYTE value)
{
    if (y < 0 || y >= kMapHeight) {
        return;
    }
    for (int x = std::max(fromX, 0); x <= std::min(toX, kMapWidth - 1); ++x) {
        grid[CellIndex(x, y)] = value;
    }
}
