/*
 * Answers questions about the cells of the current floor and keeps its rooms, wall and water
 * masks, floor flags and play clocks. A query reads the tile kind first and then, where it
 * matters, asks the heroine, enemy, item and trap globals what stands or lies on the cell, so
 * those objects must exist before it is called. Most of the predicates refuse cells off the grid
 * before they index an array. Rooms are held twice, as rectangles and as an id per cell, and
 * AddRoom and ClearRooms change both together. Autotile derives the masks from the tile kinds, so
 * it has to run again after kinds change.
 */
#include "frame/Map.h"

#include <cstdint>

#include "common/BgmTrackList.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/ScreenConstants.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "scenes/Score.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr int kShortTraceSteps = 10;

// The 25 cells of the 5 x 5 block, nearest first.
constexpr int kNearOffsets[25][2] = {
    {0, 0},   {0, -1},  {-1, 0}, {0, 1},   {1, 0},  {-1, -1}, {-1, 1}, {1, 1},  {1, -1},
    {0, -2},  {-2, 0},  {0, 2},  {2, 0},   {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}, {1, 2},
    {2, 1},   {2, -1},  {1, -2}, {-2, -2}, {-2, 2},  {2, 2},   {2, -2}};

// The three kinds that stop walking, items and flight alike. Water is not among them, so callers
// that care about water test it separately.
bool IsWallOrObstacleOrBlocking(BYTE kind)
{
    return kind == TileWall || kind == TileObstacle || kind == TileBlocking;
}

}  // namespace

CMap::CMap()
{
    // Zeroes every member at once, which works only while the members are plain data. The values
    // that must not be zero are set after it.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    waterOriginX = 64.0f;
    waterOriginY = 128.0f;
    roomMargin = 1;
    litRectCount = 1;
    floorNumber = 1;
    // Zero is the id of the first room, so a cell without a room needs kNoRoom. The byte-wise fill
    // works because each id is one byte.
    std::memset(roomIds, kNoRoom, sizeof(roomIds));
    SetUpDrawing();
}

CMap::~CMap()
{
    // The temporary tiles and the sheet belong to the map; parts that borrow tileSheet must not
    // use it after this.
    FreeTempTiles();
    delete tileSheet;
}

// ---------------------------------------------------------------------------------------------
// Queries

bool CMap::IsOccupied(int x, int y) const
{
    // Indexes the enemy grid without a range check, so callers test the cell first.
    return (x == g_pCharacter->cellX && y == g_pCharacter->cellY) || g_pEnemy->grid[x][y] != nullptr;
}

bool CMap::HasItem(int x, int y) const
{
    return g_pItem->GetFloorItem(x, y) != nullptr;
}

bool CMap::HasTrap(int x, int y) const
{
    return g_pTrap->GetKind(x, y) != 0;
}

bool CMap::HasMimic(int x, int y) const
{
    return g_pItem->IsMimicCell(x, y);
}

bool CMap::IsFloorItemCapReached() const
{
    return g_pItem->floorItemCount >= kFloorItemCap;
}

bool CMap::IsHeroineBlind() const
{
    return (g_pCharacter->conditions & ConditionBit(ConditionBlind)) != 0;
}

bool CMap::IsInInitialRoom(int x, int y) const
{
    // Uses the list copied when the floor was built, not the current rooms; x1 and y1 are
    // exclusive.
    for (int i = 0; i < initialRoomCount; ++i) {
        const InitialRoom& room = initialRooms[i];
        if (x >= room.x0 && x < room.x1 && y >= room.y0 && y < room.y1) {
            return true;
        }
    }
    return false;
}

// Tests occupancy before the tile, so an occupied cell is refused whatever its kind unless
// occupiedOk is set. wallOk opens walls and obstacles, but a blocking tile refuses entry under all
// flags.
bool CMap::CanEnter(int x, int y, CellEntryFlags flags) const
{
    if (!IsInInterior(x, y)) {
        return false;
    }
    if (!flags.occupiedOk && IsOccupied(x, y)) {
        return false;
    }
    switch (TileAt(x, y)) {
    case TileWall:
    case TileObstacle:
        return flags.wallOk;
    case TileBlocking:
        return false;
    case TileWater:
        return flags.waterOk;
    default:
        return true;
    }
}

// Looks at the tile alone: occupied cells, water and obstacles all pass, and wallAnswer decides
// for walls only.
bool CMap::CanEnterSimple(int x, int y, bool wallAnswer) const
{
    if (!IsInInterior(x, y)) {
        return false;
    }
    switch (TileAt(x, y)) {
    case TileWall:
        return wallAnswer;
    case TileBlocking:
        return false;
    default:
        return true;
    }
}

bool CMap::IsPassable(int x, int y, bool allowWater) const
{
    if (!IsInGrid(x, y)) {
        return false;
    }
    const BYTE kind = TileAt(x, y);
    if (IsWallOrObstacleOrBlocking(kind) || (kind == TileWater && !allowWater)) {
        return false;
    }
    return !IsOccupied(x, y);
}

// Ignores who stands on the cell and lets water through; IsPassable is the stricter test.
bool CMap::IsWalkable(int x, int y) const
{
    return IsInGrid(x, y) && !IsWallOrObstacleOrBlocking(TileAt(x, y));
}

bool CMap::IsWalkableForDrop(int x, int y, bool capped) const
{
    return IsWalkable(x, y) && !(capped && IsFloorItemCapReached());
}

// A cell off the grid is not blocking here, whereas IsWallLike calls it a wall, so the two differ
// at the border.
bool CMap::IsBlocking(int x, int y) const
{
    return IsInGrid(x, y) && IsWallOrObstacleOrBlocking(TileAt(x, y));
}

// Callers pass interior cells; a cell off the grid answers as a wall.
bool CMap::IsOpenTile(int x, int y) const
{
    return IsInGrid(x, y) && !IsWallOrObstacleOrBlocking(TileAt(x, y));
}

bool CMap::IsWallLike(int x, int y) const
{
    return !IsOpenTile(x, y);
}

bool CMap::IsOpenForFlight(int x, int y, bool waterAnswer) const
{
    if (!IsOpenTile(x, y)) {
        return false;
    }
    return TileAt(x, y) == TileWater ? waterAnswer : true;
}

// Heated floor answers as water here, while HasWater and IsOpenForFlight look for TileWater alone.
bool CMap::IsWater(int x, int y) const
{
    if (!IsInGrid(x, y)) {
        return false;
    }
    const BYTE kind = TileAt(x, y);
    return kind == TileHeatedFloor || kind == TileWater;
}

bool CMap::HasWater() const
{
    return std::find(tileKinds, tileKinds + kMapCells, TileWater) != tileKinds + kMapCells;
}

// Water may hold an item, but stairs may not, nor a cell that already has an item, trap or mimic
// or belongs to a shopkeeper's post. With capped set, a full floor refuses every cell before
// anything else is looked at.
bool CMap::CanHoldItem(int x, int y, bool capped) const
{
    if ((capped && IsFloorItemCapReached()) || !IsInGrid(x, y)) {
        return false;
    }
    const BYTE kind = TileAt(x, y);
    if (IsWallOrObstacleOrBlocking(kind) || kind == TileStairs) {
        return false;
    }
    return !HasItem(x, y) && !HasTrap(x, y) && !IsGuardPostCell(x, y) && !HasMimic(x, y);
}

bool CMap::IsFreeFloor(int x, int y) const
{
    if (!IsInGrid(x, y)) {
        return false;
    }
    const BYTE kind = TileAt(x, y);
    // Accepts a range of kinds, so the result depends on the numeric order of the tile kinds: one
    // inserted between these two would count as free floor.
    if (kind < TileFloor || kind > TileBrokenWall) {
        return false;
    }
    return !HasItem(x, y) && !HasTrap(x, y) && !IsGuardPostCell(x, y) && !HasMimic(x, y);
}

bool CMap::IsFreeRoomFloor(int x, int y) const
{
    if (!IsInGrid(x, y) || TileAt(x, y) != TileFloor || !IsInInitialRoom(x, y)) {
        return false;
    }
    return !HasItem(x, y) && !HasTrap(x, y) && !IsGuardPostCell(x, y) && !HasMimic(x, y);
}

// Both cells of a post count, the keeper's and the entrance, so that neither gets an item or trap.
bool CMap::IsGuardPostCell(int x, int y) const
{
    for (int i = 0; i < guardPostCount; ++i) {
        const ShopGuardPost& post = guardPosts[i];
        if ((post.keeperX == x && post.keeperY == y) || (post.entranceX == x && post.entranceY == y)) {
            return true;
        }
    }
    return false;
}

bool CMap::IsInRoom(int x, int y) const
{
    for (int i = 0; i < roomCount; ++i) {
        if (rooms[i].Contains(x, y)) {
            return true;
        }
    }
    return false;
}

// Goes by the id grid, not the rectangles. On failure currentRoom keeps its old value, and with
// queryOnly it is never changed.
bool CMap::SelectRoomAt(int x, int y, bool queryOnly)
{
    if (!IsInGrid(x, y) || RoomIdAt(x, y) == kNoRoom) {
        return false;
    }
    if (!queryOnly) {
        currentRoom = RoomIdAt(x, y);
    }
    return true;
}

CellRect CMap::GetCurrentRoomRect() const
{
    return GetRoomRect(currentRoom);
}

CellRect CMap::GetRoomRect(int room) const
{
    // Also catches kNoRoom (255), which gives an empty rectangle instead of a read past the array.
    // The limit is the array size, not roomCount.
    if (room < 0 || room >= kMaxRooms) {
        return {};
    }
    return rooms[room].Widened(roomMargin);
}

bool CMap::IsInShop(int x, int y) const
{
    return hasShop && shopRect.Contains(x, y);
}

bool CMap::IsInMonsterHouse(int x, int y) const
{
    return houseRect.Contains(x, y);
}

bool CMap::IsMonsterHouseAsleep() const
{
    return hasMonsterHouse && !monsterHouseWoken;
}

int CMap::MonsterHouseTrack() const
{
    return isThemedMonsterHouse ? BGM_THEMED_MONSTER_HOUSE : BGM_MONSTER_HOUSE;
}

bool CMap::IsInView(int x, int y) const
{
    return visibleCells.Contains(x, y);
}

bool CMap::IsLit(int x, int y) const
{
    return litCells.Contains(x, y);
}

bool CMap::IsNearLitArea(int x, int y) const
{
    if (IsHeroineBlind()) {
        return false;
    }
    // Adds a ring of one cell to the lit rectangle, whose x1 and y1 are exclusive: with x0 = 10
    // and x1 = 15, x from 9 to 15 passes.
    return x + 1 >= litCells.x0 && x - 1 < litCells.x1 && y + 1 >= litCells.y0 && y - 1 < litCells.y1;
}

int CMap::ClassifyCell(int x, int y, bool wallsCount) const
{
    // The interior test must come first, as it keeps TileAt from reading outside the grid.
    if (!IsInInterior(x, y) || TileAt(x, y) == TileBlocking) {
        return 1;
    }
    const BYTE kind = TileAt(x, y);
    if ((kind == TileWall || kind == TileObstacle) && !wallsCount) {
        return 0;
    }
    return IsOccupied(x, y) ? 2 : 3;
}

int CMap::FifthRoundedUp(int n, bool keep)
{
    // Adding 4 before the division rounds up: 10 gives 2, 11 gives 3, and 0 stays 0.
    return keep ? n : (n + 4) / 5;
}

// Turns the offset by quarter turns. For n = 1 the offset is (0, -1), which gives the cell at y -
// 1 for facing 0, x - 1 for facing 1, y + 1 for facing 2 and x + 1 for facing 3. n is not checked
// and must be 0 to 24.
void CMap::GetNearCell(int& outX, int& outY, int x, int y, int n, int facing)
{
    const int dx = kNearOffsets[n][0];
    const int dy = kNearOffsets[n][1];
    switch (facing) {
    case 1:
        outX = x + dy;
        outY = y - dx;
        break;
    case 2:
        outX = x - dx;
        outY = y - dy;
        break;
    case 3:
        outX = x - dy;
        outY = y + dx;
        break;
    default:
        outX = x + dx;
        outY = y + dy;
        break;
    }
}

// The nearest cell of the 5 x 5 block that can hold an item, not looking behind a blocking
// neighbour.
bool CMap::FindItemCellNear(int& outX, int& outY, int x, int y, bool capped) const
{
    if (!IsInGrid(x, y)) {
        outX = 0;
        outY = 0;
        return false;
    }
    // From here on a failed search leaves the starting cell in the outputs; only a start off the
    // grid gives (0, 0).
    outX = x;
    outY = y;
    if (IsWallOrObstacleOrBlocking(TileAt(x, y))) {
        return false;
    }
    // Marks the cells of the outer ring hidden behind a blocking neighbour. A straight neighbour
    // hides the whole row or column of five beyond it, a diagonal one the three cells around its
    // corner: a wall at (x, y - 1) rules out all of row y - 2. The neighbours themselves need no
    // mark, since CanHoldItem refuses them.
    bool shadowed[5][5] = {};  // [dx + 2][dy + 2]
    auto shadow = [&shadowed](int dx, int dy) { shadowed[dx + 2][dy + 2] = true; };
    if (IsBlocking(x - 1, y - 1)) {
        shadow(-1, -2);
        shadow(-2, -1);
        shadow(-2, -2);
    }
    if (IsBlocking(x, y - 1)) {
        for (int dx = -2; dx <= 2; ++dx) {
            shadow(dx, -2);
        }
    }
    if (IsBlocking(x + 1, y - 1)) {
        shadow(2, -1);
        shadow(1, -2);
        shadow(2, -2);
    }
    if (IsBlocking(x - 1, y)) {
        for (int dy = -2; dy <= 2; ++dy) {
            shadow(-2, dy);
        }
    }
    if (IsBlocking(x + 1, y)) {
        for (int dy = -2; dy <= 2; ++dy) {
            shadow(2, dy);
        }
    }
    if (IsBlocking(x - 1, y + 1)) {
        shadow(-2, 1);
        shadow(-1, 2);
        shadow(-2, 2);
    }
    if (IsBlocking(x, y + 1)) {
        for (int dx = -2; dx <= 2; ++dx) {
            shadow(dx, 2);
        }
    }
    if (IsBlocking(x + 1, y + 1)) {
        shadow(1, 2);
        shadow(2, 1);
        shadow(2, 2);
    }
    // The offsets run from near to far, so the first cell that passes is the nearest, with ties
    // settled by table order.
    for (const auto& offset : kNearOffsets) {
        if (shadowed[offset[0] + 2][offset[1] + 2]) {
            continue;
        }
        if (CanHoldItem(x + offset[0], y + offset[1], capped)) {
            outX = x + offset[0];
            outY = y + offset[1];
            return true;
        }
    }
    return false;
}

// Moves before it tests, so the starting cell never stops the trace. The outputs name the cell
// that stopped it, not the one before, and after a step off the grid they lie outside it; check
// outCode before using them as an index.
void CMap::TraceLine(int& outX, int& outY, int& outCode, int x, int y, int direction, int kind, bool passWalls,
                     bool passHeroine) const
{
    const int steps = kind == 0 ? kShortTraceSteps : kMapWidth;
    outCode = TraceLastStep;
    for (int step = 0; step < steps; ++step) {
        StepCell(x, y, direction);
        outX = x;
        outY = y;
        if (!IsInGrid(x, y)) {
            outCode = TraceLastStep;
            return;
        }
        const BYTE tile = TileAt(x, y);
        // The tile is tested before anyone on it, so a wall hides an enemy standing inside it
        // unless passWalls is set.
        if (IsWallOrObstacleOrBlocking(tile) && !passWalls) {
            outCode = tile == TileObstacle ? TraceObstacle : TraceWall;
            return;
        }
        if (!passHeroine && x == g_pCharacter->cellX && y == g_pCharacter->cellY) {
            outCode = TraceHeroine;
            return;
        }
        EnemyData* enemy = g_pEnemy->grid[x][y];
        if (enemy == nullptr) {
            continue;
        }
        // Thrown items and traces of kinds 0 and 1 pass enemies of trait 19, kinds 2 and 3 those of
        // trait 20; kind 4 always stops, larger kinds never.
        bool stops = false;
        if (kind == 0 || kind == 1) {
            stops = !g_pEnemy->HasTrait(enemy, 19);
        } else if (kind == 2 || kind == 3) {
            stops = !g_pEnemy->HasTrait(enemy, 20);
        } else if (kind == 4) {
            stops = true;
        }
        if (stops) {
            outCode = TraceEnemy;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Masks, rooms and floor state

// Bit d tells that the neighbour in direction d is open: for a wall not wall, for water not water,
// for the land mask neither. A diagonal bit only where both sides beside it are closed.
BYTE CMap::ComputeMask(int x, int y, bool landOnly) const
{
    const BYTE kind = TileAt(x, y);
    auto qualifies = [&](int d) {
        const int nx = x + kDirectionDx[d];
        const int ny = y + kDirectionDy[d];
        // Cells off the grid count as closed, so no edge opens toward the border of the map.
        if (!IsInGrid(nx, ny)) {
            return false;
        }
        const BYTE neighbour = TileAt(nx, ny);
        if (landOnly) {
            return neighbour != TileWall && neighbour != TileWater;
        }
        return neighbour != kind;
    };
    BYTE mask = 0;
    for (int d = 0; d < kDirectionCount; d += 2) {
        if (qualifies(d)) {
            mask |= static_cast<BYTE>(1u << d);
        }
    }
    // Needs the straight bits from the loop above. The modulo lets direction 7 look at 6 and 0.
    // With only bit 0 set, diagonals 1 and 7 are skipped while 3 and 5 are still tested.
    for (int d = 1; d < kDirectionCount; d += 2) {
        const int before = d - 1;
        const int after = (d + 1) % kDirectionCount;
        const bool sidesClosed = (mask & (1u << before)) == 0 && (mask & (1u << after)) == 0;
        if (sidesClosed && qualifies(d)) {
            mask |= static_cast<BYTE>(1u << d);
        }
    }
    return mask;
}

// A mask depends on all eight neighbours, so after a tile change the rectangle has to reach one
// cell beyond it on each side. Kinds other than wall and water get zero masks, which clears what
// an earlier kind left there.
void CMap::Autotile(int x0, int y0, int x1, int y1)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, kMapWidth);
    y1 = std::min(y1, kMapHeight);
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            const BYTE kind = TileAt(x, y);
            const bool masked = kind == TileWall || kind == TileWater;
            edgeMasks[CellIndex(x, y)] = masked ? ComputeMask(x, y, false) : 0;
            landMasks[CellIndex(x, y)] = masked ? ComputeMask(x, y, true) : 0;
        }
    }
}

void CMap::AddRoom(int x0, int y0, int x1, int y1)
{
    // A full list drops the room silently, leaving its cells with their old ids.
    if (roomCount >= kMaxRooms) {
        return;
    }
    const CellRect rect{std::max(x0, 0), std::max(y0, 0), std::min(x1, kMapWidth), std::min(y1, kMapHeight)};
    for (int x = rect.x0; x < rect.x1; ++x) {
        // The cells of one column lie next to each other in the grid, so each column is filled in
        // one go. The id is the room's index in rooms, and where rooms overlap the later one wins.
        std::memset(roomIds + CellIndex(x, rect.y0), roomCount, std::max(rect.Height(), 0));
    }
    rooms[roomCount] = {x0, y0, x1, y1};
    ++roomCount;
}

void CMap::ClearRooms()
{
    roomCount = 0;
    std::fill(std::begin(rooms), std::end(rooms), CellRect{});
    std::memset(roomIds, kNoRoom, sizeof(roomIds));
}

// Run it again whenever the rooms change. It also clears both lit rectangles, so the lit area has
// to be set anew afterwards. A room with x0 = 5 and x1 = 10 spans from 4 to 11 chip widths.
void CMap::UpdateRoomPixelRects()
{
    std::memset(roomPixelRects, 0, sizeof(roomPixelRects));
    std::memset(litRects, 0, sizeof(litRects));
    for (int i = 0; i < roomCount; ++i) {
        const CellRect& room = rooms[i];
        roomPixelRects[i] = {static_cast<float>((room.x0 - 1) * kChipWidth),
                             static_cast<float>((room.y0 - 1) * kChipHeight),
                             static_cast<float>((room.x1 + 1) * kChipWidth),
                             static_cast<float>((room.y1 + 1) * kChipHeight)};
    }
}

// A new run clears both the clock and the seeds; a playback that is not a new run clears the clock
// but keeps the seeds. The tile kinds and room ids are not touched here.
void CMap::ResetFloorState(bool newRun, bool playback)
{
    if (playback || newRun) {
        runClock = {};
    }
    if (newRun) {
        runSeeds[0] = 0;
        runSeeds[1] = 0;
    }
    std::memset(guardPosts, 0, sizeof(guardPosts));
    FreeTempTiles();
    waterCounter = 0;
    // Comes after the counter is zeroed, so that the water does not start from the last floor's
    // count.
    UpdateWaterRect(true);
    roomCount = 0;
    initialRoomCount = 0;
    stairsX = 0;
    stairsY = 0;
    ClearFloorFlags();
}

void CMap::ClearFloorFlags()
{
    guardPostCount = 0;
    shopRoom = 0;
    houseRoom = 0;
    entranceCount = 0;
    themedHouseKind = 0;
    hasWater = false;
    isBigRoom = false;
    wallsBecameWater = false;
    hasShop = false;
    isSingleKindShop = false;
    hasMonsterHouse = false;
    monsterHouseWoken = false;
    isThemedMonsterHouse = false;
    hasSpecialEnemy = false;
}

// ---------------------------------------------------------------------------------------------
// Clocks

void CMap::TickClocks()
{
    AdvanceClock(runClock, kRunClockHourCap);
    AdvanceClock(g_pScore->totalPlayClock, kTotalClockHourCap);
}

// Each unit is carried only when the one below it is full, so most calls end at the first return.
// One frame after 0:59:59 with 59 frames the clock reads 1:00:00. At the cap the hours stay put
// while the lower units go on cycling.
void CMap::AdvanceClock(PlayClock& clock, int hourCap)
{
    if (++clock.frames < 60) {
        return;
    }
    clock.frames = 0;
    if (++clock.seconds < 60) {
        return;
    }
    clock.seconds = 0;
    if (++clock.minutes < 60) {
        return;
    }
    clock.minutes = 0;
    clock.hours = std::min(clock.hours + 1, hourCap);
}

// Hours decide first; only when they are equal is the rest compared as a count of frames, at 60 a
// second and 3600 a minute. 2 minutes, 5 seconds and 10 frames make 7200 + 300 + 10 = 7510. Equal
// clocks give true.
bool CMap::CompareClock(const PlayClock& a, const PlayClock& b)
{
    if (a.hours != b.hours) {
        return a.hours > b.hours;
    }
    const auto rest = [](const PlayClock& clock) {
        return static_cast<std::uint64_t>(std::int64_t{clock.minutes} * 3600 + std::int64_t{clock.seconds} * 60 +
                                          clock.frames);
    };
    return rest(b) <= rest(a);
}
