// Doors, corridor routing along the split lines, connectivity, loops, corridor carving and meanders
// of the floor layout generator.
#include "frame/Dungeon.h"

#include "frame/Globals.h"
#include "frame/PercentChance.h"
#include "frame/Random.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Three floors in four make no first connections and leave the joining step to connect them.
constexpr int kModeTable[32] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
                                7, 7, 7, 7, 7, 7, 7, 7, 0, 0, 0, 1, 1, 1, 2, 5};
// The first three chances are the percentage with which MakeDoor keeps the side facing the other
// area; on a miss it draws again among that side and the sides at right angles to it.
constexpr int kFirstConnectionChance = 85;
constexpr int kJoinChance = 95;
constexpr int kLoopChance = 99;
constexpr int kHalfChance = 32768;
constexpr int kLeaningDoorThreshold = 55705;  // 85 percent
// Indexed by the distance from an existing door on the same side, 0 to 7. MakeDoor merges at
// distances up to 2 without drawing, so the first three entries are not consulted.
constexpr int kNearDoorChance[8] = {0, 0, 0, 70, 60, 50, 40, 30};
constexpr int kLoopChanceByLength[10] = {0, 0, 0, 0, 0, 25, 50, 70, 80, 85};
constexpr int kLongLoopChance = 92;
constexpr int kMaxRouteTurns = 3;
constexpr int kMaxJoinDepth = 32;
constexpr int kNoPath = INT_MAX;
// A segment is considered for a meander when its draw lies below this.
constexpr int kMeanderThreshold = 49152;
constexpr int kMeanderStep[16] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 16};
// Left, up, right, down. Route takes the first direction that leads to the goal, so this order
// decides between equally possible turns.
constexpr int kRouteDirections[4] = {2, 0, 6, 4};

// How many connections an area tries to make by itself. Modes 0, 1, 3 and 4 depend on whether its
// index is odd: mode 3 gives 1 to even areas and 2 to odd ones.
int ConnectionsWanted(int mode, int area)
{
    const int parity = area % 2;
    switch (mode) {
    case 0: return parity;
    case 1: return 1 - parity;
    case 2: return 1;
    case 3: return parity + 1;
    case 4: return 2 - parity;
    case 5: return 2;
    case 6: return 3;
    case 7: return 0;
    default: return 1;
    }
}

// One bit per area in a 32-bit mask, so area indices must stay below 32.
constexpr std::uint32_t Bit(int area) { return 1u << area; }

int MeanderStep()
{
    return kMeanderStep[g_pRandom->Range(0, 16)];
}

}  // namespace

void CDungeon::ConnectAreas()
{
    const int mode = kModeTable[g_pRandom->Range(0, 32)];
    for (int i = 0; i < areaCount; ++i) {
        const DungeonArea& area = areas[i];
        // Such an area could never be joined to the rest, and there would be no neighbour to draw
        // below.
        if (area.neighbourCount == 0) {
            throw DeadEnd{};
        }
        // The count is an upper limit: the same neighbour may be drawn twice, and Connect ignores
        // a pair that is already linked.
        for (int n = ConnectionsWanted(mode, i); n > 0; --n) {
            const int c = g_pRandom->Range(0, area.neighbourCount);
            const int b = area.neighbour[c];
            // Two areas with rooms connect without a draw. If either has none, half of the
            // attempts are dropped.
            if ((area.hasRoom && areas[b].hasRoom) || g_pRandom->Next16() < kHalfChance) {
                Connect(i, b, area.neighbourSide[c], kFirstConnectionChance);
            }
        }
    }
    // Joining comes before loops because AddLoops measures the way round over connections that
    // already exist.
    ConnectAll();
    AddLoops();
}

bool CDungeon::IsConnected(int a, int b) const
{
    const DungeonArea& area = areas[a];
    return std::find(area.connected, area.connected + area.connectedCount, b) != area.connected + area.connectedCount;
}

// Links two areas: records the link in both, gives each a door, then routes a corridor from the
// door of a to the door of b. Side is the side of a that faces b. A full link list or a failed
// route throws DeadEnd, and what was recorded up to then stays.
void CDungeon::Connect(int a, int b, int side, int keepSideChance)
{
    if (IsConnected(a, b)) {
        return;
    }
    DungeonArea& first = areas[a];
    DungeonArea& second = areas[b];
    if (first.connectedCount >= kLayoutMaxLinks || second.connectedCount >= kLayoutMaxLinks) {
        throw DeadEnd{};
    }
    first.connected[first.connectedCount++] = b;
    second.connected[second.connectedCount++] = a;
    const Door doorA = MakeDoor(a, side, keepSideChance);
    // The facing side of the other area is the opposite one: 2 (left) becomes 6 (right), 0 (up)
    // becomes 4 (down).
    const Door doorB = MakeDoor(b, (side + 4) % 8, keepSideChance);
    // The split line is looked up by the side the door really got, which may differ from the
    // wanted one.
    const int lineA = first.sidePartition[doorA.side];
    const int lineB = second.sidePartition[doorB.side];
    const Point meetA = ProjectToPartition(doorA, lineA);
    const Point meetB = ProjectToPartition(doorB, lineB);
    // The rectangle spans both meeting points, with exclusive upper bounds: (10, 5) and (20, 12)
    // give x 10 to 20 and y 5 to 12. Route turns only at junctions inside it, which keeps
    // corridors from wandering off.
    const RouteGoal goal{doorB, lineB, meetB,
                         std::min(meetA.x, meetB.x), std::min(meetA.y, meetB.y),
                         std::max(meetA.x, meetB.x) + 1, std::max(meetA.y, meetB.y) + 1};
    if (!Route({doorA.x, doorA.y}, doorA.side, lineA, true, goal, 0)) {
        throw DeadEnd{};
    }
}

// Picks a side, then a cell on it, then either reuses a nearby door of that side or registers a
// new one. The returned side is the one used, not necessarily the one wanted.
CDungeon::Door CDungeon::MakeDoor(int areaIndex, int wantedSide, int keepSideChance)
{
    DungeonArea& area = areas[areaIndex];
    int side = wantedSide;
    if (!PercentChance(keepSideChance)) {
        int candidates[3] = {};
        int count = 0;
        const int turnedBack = wantedSide - 2;  // no wrap: a door wanted up never turns right
        const int turnedOn = (wantedSide + 2) % 8;
        for (int s : {wantedSide, turnedBack, turnedOn}) {
            if (s >= 0 && area.hasSide[s]) {
                candidates[count++] = s;
            }
        }
        side = candidates[g_pRandom->Range(0, count)];  // with none, Range(0, 0) picks side 0
    }
    // The redraw can end on side 0 without the area having it, so the wanted side is restored
    // here.
    if (!area.hasSide[side]) {
        side = wantedSide;
    }
    int q0 = 0;
    int q1 = 4;
    if (g_pRandom->Next16() < kLeaningDoorThreshold) {
        // The door leans toward the wanted side.
        const bool horizontalSide = side == 0 || side == 4;
        const int leanSide = horizontalSide ? 2 : 0;
        // A door on the wanted side keeps to the middle half. On another side it takes the half
        // nearer the wanted side: for a door on top with left wanted, quarters 0 to 2 of a room
        // starting at x 10 and 8 wide draw from 10 to 13.
        if (side == wantedSide) {
            q0 = 1;
            q1 = 3;
        } else if (wantedSide == leanSide) {
            q0 = 0;
            q1 = 2;
        } else {
            q0 = 2;
            q1 = 4;
        }
    }
    Point cell = PlaceDoor(areaIndex, side, q0, q1);
    // Checked before merging, so an area with a full door list throws even if the new door would
    // have fallen on an old one.
    if (area.doorCount >= kLayoutMaxLinks) {
        throw DeadEnd{};
    }
    for (int k = 0; k < area.doorCount; ++k) {
        if (area.doorSide[k] != side) {
            continue;
        }
        // Distance is counted in columns plus rows. The test for less than 8 also keeps the table
        // index in range; at distance 3 the doors merge 70 times in 100.
        const int distance = std::abs(cell.x - area.doorX[k]) + std::abs(cell.y - area.doorY[k]);
        const bool near = distance <= 2 || (distance < 8 && PercentChance(kNearDoorChance[distance]));
        if (near) {
            // The first door accepted in list order wins, even if a later one is nearer.
            cell = {area.doorX[k], area.doorY[k]};
            break;
        }
    }
    // A merged door is already in the list, so the door count grows only for new cells.
    if (!HasDoor(areaIndex, cell.x, cell.y, side)) {
        area.doorX[area.doorCount] = cell.x;
        area.doorY[area.doorCount] = cell.y;
        area.doorSide[area.doorCount] = side;
        ++area.doorCount;
    }
    return {cell.x, cell.y, side};
}

// The cell just outside the room on the side, between the given quarters of that side.
CDungeon::Point CDungeon::PlaceDoor(int areaIndex, int side, int q0, int q1)
{
    const DungeonArea& area = areas[areaIndex];
    if (side == 0 || side == 4) {
        // The room's upper bounds are exclusive: roomY1 is already the first row below it, while
        // the row above needs the minus one.
        const int y = side == 0 ? area.roomY0 - 1 : area.roomY1;
        const int w = area.roomWidth;
        // A width of 1 needs its own case, because quarters 0 to 2 would give an empty range (1 *
        // 2 / 4 is 0).
        const int x = w == 1 ? area.roomX0 : g_pRandom->Range(area.roomX0 + (w * q0) / 4, area.roomX0 + (w * q1) / 4);
        return {x, y};
    }
    const int x = side == 2 ? area.roomX0 - 1 : area.roomX1;
    const int h = area.roomHeight;
    const int y = h == 1 ? area.roomY0 : g_pRandom->Range(area.roomY0 + (h * q0) / 4, area.roomY0 + (h * q1) / 4);
    return {x, y};
}

bool CDungeon::HasDoor(int areaIndex, int x, int y, int side) const
{
    const DungeonArea& area = areas[areaIndex];
    for (int k = 0; k < area.doorCount; ++k) {
        if (area.doorX[k] == x && area.doorY[k] == y && area.doorSide[k] == side) {
            return true;
        }
    }
    return false;
}

// A door in the top or bottom side faces a horizontal line, so it keeps its column and takes the
// line's row; a door in the left or right side keeps its row and takes the line's column.
CDungeon::Point CDungeon::ProjectToPartition(const Door& door, int line) const
{
    const DungeonPartition& partition = partitions[line];
    if (door.side == 0 || door.side == 4) {
        return {door.x, partition.y0};
    }
    return {partition.x0, door.y};
}

// Follows line after line through at most three junction turns until the line of door B is
// reached; segments are recorded innermost first, on the way back out of a successful search.
bool CDungeon::Route(Point from, int legSide, int line, bool startIsDoor, const RouteGoal& goal, int depth)
{
    // Tested before the turn limit, so a third turn may still end on the goal line. The segment is
    // recorded starting at door B, so that its start is a door even when the search arrives from a
    // junction.
    if (line == goal.line) {
        AddCorridor({goal.door.x, goal.door.y}, from, goal.door.side, line, true, startIsDoor, legSide, goal.target);
        return true;
    }
    if (depth >= kMaxRouteTurns) {
        return false;
    }
    const DungeonPartition& partition = partitions[line];
    // A greedy choice: only the usable junction nearest the target is tried. If every direction
    // from it fails, the search fails without going on to the second nearest.
    int best = -1;
    int bestDistance = 0;
    for (int k = 0; k < partition.junctionCount; ++k) {
        const DungeonJunction& junction = junctions[partition.junctions[k]];
        // The junction just turned at is skipped, as turning there again would make no progress
        // along this line.
        if (junction.x == from.x && junction.y == from.y) {
            continue;
        }
        if (junction.x < goal.rectX0 || junction.x >= goal.rectX1 || junction.y < goal.rectY0 ||
            junction.y >= goal.rectY1) {
            continue;
        }
        if (!CanTurn(junction, line, goal)) {
            continue;
        }
        const int distance = std::abs(junction.x - goal.target.x) + std::abs(junction.y - goal.target.y);
        if (best < 0 || distance < bestDistance) {
            best = partition.junctions[k];
            bestDistance = distance;
        }
    }
    if (best < 0) {
        return false;
    }
    const DungeonJunction& turn = junctions[best];
    // Each direction continues on the line that the junction has on that side. The segment up to
    // the turn is added only after the rest has succeeded, so a failed branch leaves nothing
    // behind.
    for (int direction : kRouteDirections) {
        if (CanGo(turn, direction, line, goal) &&
            Route({turn.x, turn.y}, direction, turn.partition[direction], false, goal, depth + 1)) {
            AddCorridor(from, {turn.x, turn.y}, legSide, line, startIsDoor, false, direction, {turn.x, turn.y});
            return true;
        }
    }
    return false;
}

bool CDungeon::CanGo(const DungeonJunction& junction, int direction, int line, const RouteGoal& goal) const
{
    if (!junction.open[direction]) {
        return false;
    }
    // Reaching the goal line is accepted in any open direction. Otherwise the turn must change
    // lines and head toward the target: with the target at x 12 and the junction at x 20, left is
    // allowed and right is not.
    const int next = junction.partition[direction];
    if (next == goal.line) {
        return true;
    }
    if (next == line) {
        return false;
    }
    switch (direction) {
    case 2: return goal.target.x < junction.x;
    case 0: return goal.target.y < junction.y;
    case 6: return junction.x < goal.target.x;
    default: return junction.y < goal.target.y;
    }
}

// Lets Route pass over junctions with no usable exit before it compares distances, so that a near
// but useless one does not hide a farther good one.
bool CDungeon::CanTurn(const DungeonJunction& junction, int line, const RouteGoal& goal) const
{
    for (int direction : kRouteDirections) {
        if (CanGo(junction, direction, line, goal)) {
            return true;
        }
    }
    return false;
}

// Two doors on the same side of one line meet at the meeting point in two segments; anything else
// is one segment from u to v.
void CDungeon::AddCorridor(Point u, Point v, int uSide, int line, bool uIsDoor, bool vIsDoor, int vSide, Point meeting)
{
    // Both doors lie on the same side of the line here, so one segment cannot have its ends on
    // opposite sides as DrawCorridor expects. Each half starts at its own door and ends on the
    // line, which also lets each be meandered separately.
    if (uIsDoor && vIsDoor && uSide == vSide) {
        AddSegment(u, meeting, uSide, line, true, false);
        AddSegment(v, meeting, vSide, line, true, false);
        return;
    }
    AddSegment(u, v, uSide, line, uIsDoor, vIsDoor);
}

void CDungeon::AddSegment(Point from, Point to, int side, int line, bool startIsDoor, bool endIsDoor)
{
    if (segmentCount >= kLayoutMaxSegments) {
        throw DeadEnd{};
    }
    segments[segmentCount++] = {from.x, from.y, to.x, to.y, side, line, startIsDoor, endIsDoor};
}

// Joins the areas into one whole: from what area 0 reaches, one random connection at a time to an
// area not reached yet.
void CDungeon::ConnectAll()
{
    struct Candidate {
        int from;
        int to;
        int side;
    };
    // Marks and count persist over the rounds, and each round adds only the areas newly reached.
    std::uint32_t marks = 0;
    int count = 0;
    int start = 0;
    for (int depth = 0;; ++depth) {
        count += MarkReachable(start, marks);
        if (count == areaCount) {
            return;
        }
        // Every round reaches at least one more area, so this limit only bounds the loop.
        if (depth >= kMaxJoinDepth) {
            throw DeadEnd{};
        }
        Candidate candidates[kLayoutMaxLinks];
        int candidateCount = 0;
        // Collects pairs of a reached and an unreached area until the array is full,
        // lower-numbered reached areas first. An unreached area next to several reached ones
        // appears several times and is likelier to be drawn.
        for (int j = 0; j < areaCount && candidateCount < kLayoutMaxLinks; ++j) {
            if ((marks & Bit(j)) == 0) {
                continue;
            }
            const DungeonArea& area = areas[j];
            for (int k = 0; k < area.neighbourCount && candidateCount < kLayoutMaxLinks; ++k) {
                if ((marks & Bit(area.neighbour[k])) == 0) {
                    candidates[candidateCount++] = {j, area.neighbour[k], area.neighbourSide[k]};
                }
            }
        }
        if (candidateCount == 0) {
            throw DeadEnd{};
        }
        const Candidate& chosen = candidates[g_pRandom->Range(0, candidateCount)];
        Connect(chosen.from, chosen.to, chosen.side, kJoinChance);
        // Marking resumes from the new area alone; whatever it was already connected to comes
        // along with it.
        start = chosen.to;
    }
}

// Returns how many areas this call marked. An area already marked counts 0, which keeps the sum
// free of duplicates and ends the recursion on loops.
int CDungeon::MarkReachable(int area, std::uint32_t& marks) const
{
    if ((marks & Bit(area)) != 0) {
        return 0;
    }
    marks |= Bit(area);
    int count = 1;
    const DungeonArea& record = areas[area];
    for (int k = 0; k < record.connectedCount; ++k) {
        count += MarkReachable(record.connected[k], marks);
    }
    return count;
}

// Neighbours whose way round over the existing connections is long get an extra connection.
void CDungeon::AddLoops()
{
    for (int i = 0; i < areaCount; ++i) {
        const DungeonArea& area = areas[i];
        for (int k = 0; k < area.neighbourCount; ++k) {
            const int b = area.neighbour[k];
            // A pair is handled from its lower-numbered area, so it does not get two chances.
            if (b < i || IsConnected(i, b)) {
                continue;
            }
            // Measured anew for each pair, so a loop added earlier shortens the way for later
            // pairs and can lower their chance.
            const int length = PathLength(i, b);
            const int tens = length / 10;
            // A way of 57 falls in entry 5 and gives 25 percent, one below 50 gives 0, and 100 or
            // more uses the long chance.
            const int chance = tens < 10 ? kLoopChanceByLength[tens] : kLongLoopChance;
            if (PercentChance(chance)) {
                Connect(i, b, area.neighbourSide[k], kLoopChance);
            }
        }
    }
}

// The shortest way from one area to another over the connections, measured between room centres.
int CDungeon::PathLength(int from, int to) const
{
    std::uint32_t marks = 0;
    int best = kNoPath;
    // The answer comes back through best; it stays kNoPath if the target is not reached.
    SearchPath(from, to, 0, marks, best);
    return best;
}

// A depth-first search in which every call marks itself in its caller's copy of the marks, so
// that later siblings do not pass through earlier ones. A branch that cannot beat the best length
// found so far is not entered (lengths only grow along a path), but it still leaves its mark, so
// the search visits what it always did and finds the same shortest length.
int CDungeon::SearchPath(int pos, int target, int sum, std::uint32_t& marks, int& best) const
{
    // The target is tested before the marks and is never marked itself, so several routes can end
    // there and compete.
    if (pos == target) {
        best = std::min(best, sum);
        return sum;
    }
    if ((marks & Bit(pos)) != 0) {
        return kNoPath;
    }
    marks |= Bit(pos);
    // Taken after marking this area: the caller sees only this area's mark, while marks made by
    // the children stay in this copy.
    std::uint32_t copy = marks;
    int shortest = kNoPath;
    const DungeonArea& area = areas[pos];
    for (int k = 0; k < area.connectedCount; ++k) {
        const int next = area.connected[k];
        if ((copy & Bit(next)) != 0) {
            continue;
        }
        const DungeonArea& other = areas[next];
        const int length = sum + std::abs(area.centreX - other.centreX) + std::abs(area.centreY - other.centreY);
        if (length >= best) {
            if (next != target) {
                copy |= Bit(next);
            }
            continue;
        }
        shortest = std::min(shortest, SearchPath(next, target, length, copy, best));
    }
    return shortest;
}

void CDungeon::DrawCorridors()
{
    for (int s = 0; s < segmentCount; ++s) {
        DrawCorridor(segments[s]);
    }
}

// Carves one segment into the floor grid. For segments starting at a door, the side tells which
// way that door faces, and with it on which side of the line it lies.
void CDungeon::DrawCorridor(const DungeonCorridor& segment)
{
    const DungeonPartition& partition = partitions[segment.partition];
    const bool alongRow = segment.side == 0 || segment.side == 4;
    const int line = alongRow ? partition.y0 : partition.x0;
    const int x0 = segment.x0;
    const int y0 = segment.y0;
    const int x1 = segment.x1;
    const int y1 = segment.y1;
    if (segment.startIsDoor && segment.endIsDoor) {
        // Two rooms on opposite sides of one line: a stub from each door to the line, and the line.
        switch (segment.side) {
        case 0:
            // The fills take the lower coordinate first, which is why each side has its own order.
            // With a start door at (10, 20), the line at row 15 and the end door at (16, 12),
            // column 16 is filled from 12 to 15, column 10 from 15 to 20, and row 15 from 10 to
            // 16.
            FillColumn(floorGrid, x1, y1, line, 1);
            FillColumn(floorGrid, x0, line, y0, 1);
            break;
        case 4:
            FillColumn(floorGrid, x0, y0, line, 1);
            FillColumn(floorGrid, x1, line, y1, 1);
            break;
        case 2:
            FillRow(floorGrid, y1, x1, line, 1);
            FillRow(floorGrid, y0, line, x0, 1);
            break;
        default:
            FillRow(floorGrid, y0, x0, line, 1);
            FillRow(floorGrid, y1, line, x1, 1);
            break;
        }
        if (alongRow) {
            FillRow(floorGrid, line, std::min(x0, x1), std::max(x0, x1), 1);
        } else {
            FillColumn(floorGrid, line, std::min(y0, y1), std::max(y0, y1), 1);
        }
        return;
    }
    // An L of two legs; a leg whose two ends are equal fills nothing.
    if (alongRow) {
        // The path leaves the start at right angles to the line and then follows the line, so the
        // corner is at (x0, y1). A segment between two junctions has y0 equal to y1 and needs only
        // this row.
        if (x0 != x1) {
            FillRow(floorGrid, y1, std::min(x0, x1), std::max(x0, x1), 1);
        }
        if (y0 != y1) {
            FillColumn(floorGrid, x0, std::min(y0, y1), std::max(y0, y1), 1);
        }
    } else {
        if (x0 != x1) {
            FillRow(floorGrid, y0, std::min(x0, x1), std::max(x0, x1), 1);
        }
        if (y0 != y1) {
            FillColumn(floorGrid, x1, std::min(y0, y1), std::max(y0, y1), 1);
        }
    }
}

// Reworks corridors already carved, since it erases and refills cells of the floor grid;
// DrawCorridors therefore has to run first.
void CDungeon::AddMeanders()
{
    for (int s = 0; s < segmentCount; ++s) {
        // The draw is spent on every segment, also on those without a start door, and lets three
        // in four through.
        if (g_pRandom->Next16() >= kMeanderThreshold) {
            continue;
        }
        if (segments[s].startIsDoor) {
            MeanderSegment(segments[s]);
        }
    }
}

// A segment between two doors is meandered from the door farther from its line; one with only a
// start door from that door to its end on the line.
void CDungeon::MeanderSegment(const DungeonCorridor& segment)
{
    const Point start{segment.x0, segment.y0};
    const Point end{segment.x1, segment.y1};
    if (!segment.endIsDoor) {
        MeanderFromDoor(start, end, segment.side);
        return;
    }
    const DungeonPartition& partition = partitions[segment.partition];
    const int line = (segment.side == 0 || segment.side == 4) ? partition.y0 : partition.x0;
    switch (segment.side) {
    case 0:
        // With the start at row 20, the line at 15 and the end at row 8, the distances are 5 and
        // 7, so the end door is used. Its goal is where the other door's stub meets the line, so
        // that stub stays intact. Equal distances use the start.
        if (start.y - line < line - end.y) {
            MeanderFromDoor(end, {start.x, line}, 4);
        } else {
            MeanderFromDoor(start, {end.x, line}, 0);
        }
        break;
    case 2:
        if (start.x - line < line - end.x) {
            MeanderFromDoor(end, {line, start.y}, 6);
        } else {
            MeanderFromDoor(start, {line, end.y}, 2);
        }
        break;
    case 4:
        if (line - start.y < end.y - line) {
            MeanderFromDoor(end, {start.x, line}, 0);
        } else {
            MeanderFromDoor(start, {end.x, line}, 4);
        }
        break;
    default:
        if (line - start.x < end.x - line) {
            MeanderFromDoor(end, {line, start.y}, 2);
        } else {
            MeanderFromDoor(start, {line, end.y}, 6);
        }
        break;
    }
}

// Replaces the straight way from a door to its point on the line by a stepped path, unless floor
// lies in the band between them. Worked in (along, across) coordinates: along the line and toward it.
void CDungeon::MeanderFromDoor(Point door, Point goal, int firstDirection)
{
    const bool lineIsRow = firstDirection == 0 || firstDirection == 4;
    // The sign of a step from the door toward the line: minus for up and left.
    const int toward = (firstDirection == 0 || firstDirection == 2) ? -1 : 1;
    const int doorAlong = lineIsRow ? door.x : door.y;
    const int doorAcross = lineIsRow ? door.y : door.x;
    const int goalAlong = lineIsRow ? goal.x : goal.y;
    const int lineAcross = lineIsRow ? goal.y : goal.x;
    auto cell = [&](int along, int across) -> BYTE {
        const int x = lineIsRow ? along : across;
        const int y = lineIsRow ? across : along;
        return IsInGrid(x, y) ? floorGrid[CellIndex(x, y)] : 0;
    };
    auto fillAlongLine = [&](int from, int to, BYTE value) {
        if (lineIsRow) {
            FillRow(floorGrid, lineAcross, std::min(from, to), std::max(from, to), value);
        } else {
            FillColumn(floorGrid, lineAcross, std::min(from, to), std::max(from, to), value);
        }
    };
    // A door directly opposite its goal has no sideways distance to spread steps over, so its
    // straight corridor stays.
    if (doorAlong == goalAlong) {
        return;
    }
    const int lo = std::min(doorAlong, goalAlong);
    const int hi = std::max(doorAlong, goalAlong);
    const int bandFrom = std::min(doorAcross, lineAcross - toward);
    const int bandTo = std::max(doorAcross, lineAcross - toward);
    // The band runs from the door up to the cell before the line and is one cell wider at both
    // ends, so the new path cannot touch other floor beside it. The door's own column or row is
    // skipped because it holds the stub about to be erased.
    for (int along = lo - 1; along <= hi + 1; ++along) {
        if (along == doorAlong) {
            continue;
        }
        for (int across = bandFrom; across <= bandTo; ++across) {
            if (cell(along, across) != 0) {
                return;
            }
        }
    }
    // Erasing starts only once the band is known to be free; the returns above leave the straight
    // corridor whole.
    fillAlongLine(lo, hi, 0);
    const int stubFrom = std::min(doorAcross, lineAcross);
    const int stubTo = std::max(doorAcross, lineAcross);
    if (lineIsRow) {
        FillColumn(floorGrid, doorAlong, stubFrom, stubTo, 0);
    } else {
        FillRow(floorGrid, doorAlong, stubFrom, stubTo, 0);
    }
    int sideways;
    switch (firstDirection) {
    case 0: sideways = goal.x < door.x ? 2 : 6; break;
    case 4: sideways = door.x < goal.x ? 6 : 2; break;
    case 6: sideways = door.y < goal.y ? 4 : 0; break;
    default: sideways = goal.y < door.y ? 0 : 4; break;
    }
    Meander(door, goal, firstDirection, sideways, sideways);
    // Branches that touched the erased run are joined to the line again.
    if (goalAlong != lo && cell(lo - 1, lineAcross) != 0) {
        fillAlongLine(lo, goalAlong, 1);
    }
    if (goalAlong != hi && cell(hi + 1, lineAcross) != 0) {
        fillAlongLine(hi, goalAlong, 1);
    }
    // Floor just beyond the line may have hung on the erased run. With the goal at 18 and such a
    // cell at 13, the line is filled again from 13 to 18.
    for (int along = lo; along <= hi; ++along) {
        if (cell(along, lineAcross + toward) != 0) {
            fillAlongLine(along, goalAlong, 1);
        }
    }
}

// Alternates legs in the two directions, each a drawn number of cells, until the goal is reached.
void CDungeon::Meander(Point from, Point goal, int direction, int nextDirection, int kind)
{
    Point p = from;
    for (;;) {
        switch (direction) {
        case 0: {
            // Once the column matches the goal's, the leg runs straight to the goal and ends the
            // walk; otherwise it is a drawn step. Steps are at least 1 and are cut off at the
            // goal, so the walk ends.
            int c = p.x == goal.x ? goal.y : p.y - MeanderStep();
            // Besides cutting an overshoot, this closes a gap of one cell unless the leg runs in
            // the sideways direction given by kind. From row 12 toward row 8, a step of 3 gives 9
            // and is drawn to 8, so no sideways leg runs right beside the line.
            if (c < goal.y || (c == goal.y + 1 && kind != 0)) {
                c = goal.y;
            }
            FillColumn(floorGrid, p.x, c, p.y, 1);
            if (p.x == goal.x) {
                return;
            }
            p.y = c;
            break;
        }
        case 4: {
            int c = p.x == goal.x ? goal.y : p.y + MeanderStep();
            if (c > goal.y || (goal.y == c + 1 && kind != 4)) {
                c = goal.y;
            }
            FillColumn(floorGrid, p.x, p.y, c, 1);
            if (p.x == goal.x) {
                return;
            }
            p.y = c;
            break;
        }
        case 2: {
            int b = p.y == goal.y ? goal.x : p.x - MeanderStep();
            if (b < goal.x || (b == goal.x + 1 && kind != 2)) {
                b = goal.x;
            }
            FillRow(floorGrid, p.y, b, p.x, 1);
            if (p.y == goal.y) {
                return;
            }
            p.x = b;
            break;
        }
        default: {
            int b = p.y == goal.y ? goal.x : p.x + MeanderStep();
            if (b > goal.x || (goal.x == b + 1 && kind != 6)) {
                b = goal.x;
            }
            FillRow(floorGrid, p.y, p.x, b, 1);
            if (p.y == goal.y) {
                return;
            }
            p.x = b;
            break;
        }
        }
        // The other axis moves next, and the direction just used waits for the turn after.
        std::swap(direction, nextDirection);
    }
}
