// Building a new floor into the floor map: layout or big room, water, rooms, shop, start cell and
// stairs, obstacles, monster house, masks, then the enemies, items and traps. Every draw comes from
// the game generator in this fixed order (the layout generator's and the enemy, item and trap
// layers' own draws included); a step that does not run draws nothing.
#include "frame/Map.h"

#include "common/DungeonRecords.h"
#include "common/FloorData.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/Direction.h"
#include "frame/Dungeon.h"
#include "frame/Globals.h"
#include "frame/PercentChance.h"
#include "frame/PlayDungeon.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Chances in percent by the floor's level fields.
constexpr int kBigRoomChance[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 15, 20, 50, 100};
constexpr int kWaterChance[] = {0, 5, 10, 15, 20, 30, 50, 100};
constexpr int kWallsToWaterChance[] = {0, 10, 30, 100};
constexpr int kShopChance[] = {0, 5, 10, 15, 20, 30, 50, 100};
constexpr int kSingleKindShopChance[] = {0, 10, 20, 30, 50, 100};
constexpr int kMonsterHouseChance[] = {0, 5, 10, 15, 20, 30, 50, 100};
constexpr int kThemedHouseChance[] = {0, 10, 20, 30, 50, 100};

// Counts by level, drawn as Range(min, max + 1).
constexpr int kEnemyCountMin[] = {0, 4, 6, 8, 8, 12, 12, 16, 16, 20};
// Level 0 has minimum and maximum 0, so its draw can only give zero enemies. The item and trap
// tables below start the same way.
constexpr int kEnemyCountMax[] = {0, 8, 10, 12, 16, 16, 20, 20, 24, 24};
constexpr int kItemCountMin[] = {0, 1, 2, 3, 4, 5, 7, 10};
constexpr int kItemCountMax[] = {0, 3, 4, 5, 6, 7, 9, 12};
constexpr int kTrapCountMin[] = {0, 3, 5, 7, 10, 15, 20, 40};
constexpr int kTrapCountMax[] = {0, 6, 10, 15, 20, 25, 35, 60};

// Monster-house counts by the house room's size class 5..16.
struct HouseCounts {
    int enemiesMin, enemiesMax, itemsMin, itemsMax, trapsMin, trapsMax;
};
constexpr int kSmallestHouseClass = 5;
constexpr int kLargestHouseClass = 16;
// Indexed by size class minus 5, so the twelve rows must stay in step with the class range 5 to
// 16. A room of class 7 reads the third row: 11 to 14 enemies, 6 to 9 items, 10 to 15 traps.
constexpr HouseCounts kHouseCounts[] = {
    {10, 10, 6, 6, 6, 6},       {10, 13, 6, 9, 7, 12},      {11, 14, 6, 9, 10, 15},  {12, 15, 6, 10, 12, 19},
    {13, 16, 7, 10, 15, 23},    {14, 17, 8, 11, 18, 27},    {15, 18, 9, 13, 22, 33}, {15, 18, 10, 13, 27, 37},
    {16, 19, 11, 14, 30, 43},   {16, 20, 12, 15, 35, 49},   {17, 21, 12, 16, 39, 55}, {18, 22, 13, 16, 44, 62}};
constexpr HouseCounts kBigRoomHouseCounts = {23, 27, 16, 20, 70, 90};

// Compared with a draw of 0 to 127; the number of thresholds reached is the number of obstacles. A
// draw of 100 gives one, 125 gives two and 127 gives three.
constexpr int kObstacleThresholds[] = {90, 121, 127, 128};
constexpr int kObstacleMargin = 2;
// Lies outside the valid kinds so that PlaceEnemy can tell a fixed kind from a request to draw
// one.
constexpr int kKindFromSpawnList = -1;

// A level read from the dungeon definition selects an entry of a fixed table; a level outside the
// table takes its nearest end, so a bad definition can never read beyond it.
template <std::size_t N>
int TableEntry(const int (&table)[N], int level)
{
    // The cast is needed because std::clamp wants its arguments in one type and N is a size_t.
    // Level 9 on an eight-entry table reads entry 7, and level -1 reads entry 0.
    return table[std::clamp(level, 0, static_cast<int>(N) - 1)];
}

template <std::size_t N>
int DrawCount(const int (&mins)[N], const int (&maxes)[N], int level)
{
    // The end of Range is excluded, hence the added one: enemy level 3 draws Range(8, 13), which
    // gives 8 to 12. Sharing N makes the compiler reject minimum and maximum tables of different
    // length.
    return g_pRandom->Range(TableEntry(mins, level), TableEntry(maxes, level) + 1);
}

const FloorSettings& CurrentFloorSettings()
{
    // With no settings selected, the build goes on with default values instead of following a null
    // pointer.
    static const FloorSettings kNoSettings{};
    return g_curFloorSettings != nullptr ? *g_curFloorSettings : kNoSettings;
}

int CurrentTrapCountLevel()
{
    return g_curTrapSet != nullptr ? g_curTrapSet->countLevel : 0;
}

// Finds the smallest k whose square is greater than the area, held to 5..16. An area of 48 gives 7
// because 48 is below 49, while 49 gives 8; from 225 upwards the class is 16.
int HouseSizeClass(int area)
{
    if (area < kSmallestHouseClass * kSmallestHouseClass) {
        return kSmallestHouseClass;
    }
    for (int k = kSmallestHouseClass + 1; k < kLargestHouseClass; ++k) {
        if (area < k * k) {
            return k;
        }
    }
    return kLargestHouseClass;
}

}  // namespace

// The steps lean on each other's results. Rooms must be listed before anything is placed in them,
// the start cell must be known before obstacles avoid it and the monster house tests it, and the
// house must be settled before Populate leaves its room out.
void CMap::CreateFloor()
{
    const FloorSettings& settings = CurrentFloorSettings();
    ClearFloor();
    if (PercentChance(TableEntry(kBigRoomChance, settings.bigRoomLevel))) {
        MakeWholeFloorOneRoom();
    } else {
        // The shop is tried only on this branch because it is chosen by door count from the
        // layout's areas, which a big room has cleared.
        BuildLayout();
        if (PercentChance(TableEntry(kShopChance, settings.shopLevel))) {
            PlaceShop();
        }
    }
    CopyInitialRooms();
    UpdateRoomPixelRects();
    PlaceStartAndStairs();
    if (!isBigRoom) {
        PlaceObstacles();
    }
    // A big room goes to the monster house without drawing the chance. If the house is then made,
    // it covers the only room, and Populate finds no cells left and adds nothing.
    if (isBigRoom || PercentChance(TableEntry(kMonsterHouseChance, settings.monsterHouseLevel))) {
        PlaceMonsterHouse();
    }
    // Comes after the stairs and obstacles have changed tile kinds, so the whole map is handled
    // once with its final kinds.
    Autotile(0, 0, kMapWidth, kMapHeight);
    Populate();
    g_pCharacter->PlaceAtFloorStart();
    g_pCharacter->RefreshSight();
    // Runs last because it addresses all enemies at once; those of the shop, the monster house and
    // Populate have been created by now.
    g_pEnemy->StartWanderingAll();
}

void CMap::ClearFloor()
{
    std::memset(tileKinds, 0, sizeof(tileKinds));
    std::memset(edgeMasks, 0, sizeof(edgeMasks));
    std::memset(landMasks, 0, sizeof(landMasks));
    ClearRooms();
    std::memset(entranceX, 0, sizeof(entranceX));
    std::memset(entranceY, 0, sizeof(entranceY));
    houseRect = {};
    // The build steps raise flags such as hasWater, hasShop, isBigRoom and hasMonsterHouse but do
    // not lower them when a chance fails, so they rely on starting cleared.
    ClearFloorFlags();
}

// The whole interior as one room of plain floor; no layout records remain.
void CMap::MakeWholeFloorOneRoom()
{
    g_pDungeon->ClearLayout();
    for (int x = 1; x < kMapWidth - 1; ++x) {
        // Cells with the same x lie next to each other in y order, so one memset fills a column.
        // The outermost rows and columns keep the zero written by ClearFloor.
        std::memset(tileKinds + CellIndex(x, 1), TileFloor, kMapHeight - 2);
    }
    isBigRoom = true;
    // The upper corner is excluded, as in the loop above: x runs from 1 to kMapWidth - 2.
    AddRoom(1, 1, kMapWidth - 1, kMapHeight - 1);
}

void CMap::BuildLayout()
{
    g_pDungeon->CreateLayout();
    // Copies the grid byte for byte, so both grids must keep the same size and cell order. The
    // water steps then work on the map's copy.
    std::memcpy(tileKinds, g_pDungeon->floorGrid, sizeof(tileKinds));
    AddWater();
    for (int a = 0; a < g_pDungeon->areaCount; ++a) {
        const DungeonArea& area = g_pDungeon->areas[a];
        // Areas without a room are skipped, so an area's index and its room's index can differ.
        // PlaceShop goes through FindRoomIndex for that reason.
        if (area.hasRoom) {
            AddRoom(area.roomX0, area.roomY0, area.roomX1, area.roomY1);
        }
    }
    ListRoomEntrances();
}

void CMap::AddWater()
{
    const FloorSettings& settings = CurrentFloorSettings();
    if (!PercentChance(TableEntry(kWaterChance, settings.waterLevel))) {
        return;
    }
    hasWater = true;
    // The second chance is drawn only once the floor has water. It decides between turning the
    // walls to water and laying a waterway; a floor never gets both here.
    if (PercentChance(TableEntry(kWallsToWaterChance, settings.allWaterLevel))) {
        wallsBecameWater = true;
        WallsToWater();
        return;
    }
    g_pDungeon->CreateWaterway();
    g_pDungeon->SetWaterway(tileKinds);
}

// The first room cell inside every door, area by area.
void CMap::ListRoomEntrances()
{
    for (int a = 0; a < g_pDungeon->areaCount; ++a) {
        const DungeonArea& area = g_pDungeon->areas[a];
        if (!area.hasRoom) {
            continue;
        }
        // Doors beyond kMaxEntrances are left out of the list. Two doors may give the same cell
        // twice, which does not disturb IsRoomEntrance.
        for (int k = 0; k < area.doorCount && entranceCount < kMaxEntrances; ++k) {
            int x = area.doorX[k];
            int y = area.doorY[k];
            // The side points from the room out to the door, so its reverse leads in. A door at
            // (5, 3) on side 0, the upper one, gives the entrance (5, 4).
            StepCell(x, y, ReverseDirection(area.doorSide[k]));
            entranceX[entranceCount] = x;
            entranceY[entranceCount] = y;
            ++entranceCount;
        }
    }
}

bool CMap::IsRoomEntrance(int x, int y) const
{
    for (int i = 0; i < entranceCount; ++i) {
        if (entranceX[i] == x && entranceY[i] == y) {
            return true;
        }
    }
    return false;
}

// The shop goes in a room of one or two doors (three when there is none), with a keeper's post at
// every door.
void CMap::PlaceShop()
{
    int candidates[kLayoutMaxAreas];
    int count = 0;
    // The second pass runs only if the first found nothing, so the candidates come from a single
    // pass and cannot outnumber the areas.
    for (int doorsLo : {1, 3}) {
        const int doorsHi = doorsLo == 1 ? 2 : 3;
        for (int a = 0; a < g_pDungeon->areaCount; ++a) {
            const DungeonArea& area = g_pDungeon->areas[a];
            if (area.hasRoom && area.doorCount >= doorsLo && area.doorCount <= doorsHi) {
                candidates[count++] = a;
            }
        }
        if (count > 0) {
            break;
        }
    }
    if (count == 0) {
        return;
    }
    const int chosen = candidates[g_pRandom->Range(0, count)];
    const DungeonArea& area = g_pDungeon->areas[chosen];
    hasShop = true;
    shopRect = {area.roomX0, area.roomY0, area.roomX1, area.roomY1};
    // CollectRoomCells recognises the shop by its index in the room list, so the area's rectangle
    // has to be looked up there. This needs the rooms to be listed already.
    shopRoom = FindRoomIndex(shopRect);
    BYTE sides[kDirectionCount] = {};
    guardPostCount = std::min(area.doorCount, kMaxGuardPosts);
    for (int k = 0; k < guardPostCount; ++k) {
        const int x = area.doorX[k];
        const int y = area.doorY[k];
        const int side = area.doorSide[k];
        sides[side] = 1;
        ShopGuardPost& post = guardPosts[k];
        post.entranceDirection = ReverseDirection(side);
        if (side == 0 || side == 4) {
            post.entranceX = x;
            post.entranceY = side == 0 ? y + 1 : y - 1;
            // The keeper stands beside the entrance, toward the longer part of the room, and faces
            // the entrance. With the room at x 4 to 12 and the door at x 6, 2 is less than 6, so
            // the keeper stands at 7 facing left (2).
            const bool leftHalf = x - area.roomX0 < area.roomX1 - x;
            post.keeperX = leftHalf ? x + 1 : x - 1;
            post.keeperY = post.entranceY;
            post.keeperFacing = leftHalf ? 2 : 6;
        } else {
            post.entranceX = side == 2 ? x + 1 : x - 1;
            post.entranceY = y;
            // The same rule turned upright: a door in the upper half puts the keeper one cell
            // below the entrance, facing up (0), otherwise one above, facing down (4).
            const bool upperHalf = y - area.roomY0 < area.roomY1 - y;
            post.keeperX = post.entranceX;
            post.keeperY = upperHalf ? y + 1 : y - 1;
            post.keeperFacing = upperHalf ? 0 : 4;
        }
    }
    // Must come before the guards are spawned, so that a shared entrance is down to one post by
    // then. The sides array is already filled and still marks both doors.
    RemoveDuplicatePost();
    g_pEnemy->SpawnPostGuards();
    // The single-kind-shop level is stored as a signed byte.
    const int singleKindLevel = static_cast<std::int8_t>(CurrentFloorSettings().singleKindShopLevel);
    isSingleKindShop = PercentChance(TableEntry(kSingleKindShopChance, singleKindLevel));
    // Takes the area index, not the room index kept in shopRoom.
    g_pItem->StockShop(sides, isSingleKindShop, chosen);
}

// Two doors at a room corner can share one entrance cell; the earlier of such posts is removed
// (one at most).
void CMap::RemoveDuplicatePost()
{
    for (int k = 0; k < guardPostCount; ++k) {
        for (int b = 0; b < k; ++b) {
            if (guardPosts[b].entranceX == guardPosts[k].entranceX &&
                guardPosts[b].entranceY == guardPosts[k].entranceY) {
                // Closes the gap by moving the later posts down one slot. If posts 0 and 2 of
                // three coincide, old posts 1 and 2 become 0 and 1, and the freed last slot is
                // cleared.
                std::copy(guardPosts + b + 1, guardPosts + guardPostCount, guardPosts + b);
                --guardPostCount;
                guardPosts[guardPostCount] = {};
                return;
            }
        }
    }
}

int CMap::FindRoomIndex(const CellRect& rect) const
{
    for (int i = 0; i < roomCount; ++i) {
        if (rooms[i] == rect) {
            return i;
        }
    }
    // A rectangle that is not listed yields room 0, so the result alone does not tell a match from
    // a miss.
    return 0;
}

// The whole list travels, so the slots above the count hold this floor's cleared entries.
void CMap::CopyInitialRooms()
{
    for (int i = 0; i < kMaxRooms; ++i) {
        const CellRect& room = rooms[i];
        // The coordinates are narrowed to bytes, so the map's sides must stay within 255.
        initialRooms[i] = {static_cast<BYTE>(room.x0), static_cast<BYTE>(room.y0), static_cast<BYTE>(room.x1),
                           static_cast<BYTE>(room.y1)};
    }
    initialRoomCount = roomCount;
}

// Gathers the usable rooms with their cell counts as weights, so that one draw over the total
// gives every cell the same chance whatever its room's size. Positions in the result are not room
// indices once a room has been skipped.
CMap::RoomCells CMap::CollectRoomCells(bool skipShop, bool skipHouse, int margin) const
{
    RoomCells cells{};
    for (int i = 0; i < roomCount; ++i) {
        // The indices mean something only while their flags are set, so the flags are tested
        // first.
        if ((skipShop && hasShop && i == shopRoom) || (skipHouse && hasMonsterHouse && i == houseRoom)) {
            continue;
        }
        const CellRect rect = rooms[i].Widened(-margin);
        const int weight = rect.Width() * rect.Height();
        if (weight <= 0) {
            continue;
        }
        cells.rects[cells.count] = rect;
        cells.weights[cells.count] = weight;
        cells.total += weight;
        ++cells.count;
    }
    return cells;
}

// Expects r from 0 to total - 1 and walks the weights to find the room, then splits the rest into
// column and row. With rooms of 20 and 12 cells, r = 25 leaves 5 in the second; at width 4 that is
// one column and one row from its corner.
CMap::PickedCell CMap::PickRoomCell(const RoomCells& rooms, int r)
{
    for (int i = 0; i < rooms.count; ++i) {
        if (r < rooms.weights[i]) {
            const CellRect& rect = rooms.rects[i];
            return {rect.x0 + r % rect.Width(), rect.y0 + r / rect.Width(), i};
        }
        r -= rooms.weights[i];
    }
    return {1, 1, 0};
}

void CMap::PlaceStartAndStairs()
{
    // The shop is left out so that neither the start nor the stairs fall in it. The monster house
    // is not chosen yet, so it cannot be skipped here.
    const RoomCells cells = CollectRoomCells(true, false, 0);
    CCharacter& heroine = *g_pCharacter;
    // Without any usable cell, start and stairs both take (1, 1) and nothing is drawn.
    if (cells.total == 0) {
        heroine.cellX = heroine.startCellX = 1;
        heroine.cellY = heroine.startCellY = 1;
        stairsX = 1;
        stairsY = 1;
        SetKind(1, 1, TileStairs);
        return;
    }
    const PickedCell start = PickRoomCell(cells, g_pRandom->UniformInt(0, cells.total - 1));
    heroine.cellX = heroine.startCellX = start.x;
    heroine.cellY = heroine.startCellY = start.y;
    const PickedCell drawn = PickRoomCell(cells, g_pRandom->UniformInt(0, cells.total - 1));
    const CellRect& room = cells.rects[drawn.index];
    const int facing = g_pRandom->Next16() >> 14;
    // The drawn cell stands if none of the 25 candidates passes, so the floor always gets stairs.
    stairsX = drawn.x;
    stairsY = drawn.y;
    // The nearest cell of the room that is no entrance and holds nothing.
    for (int n = 0; n < 25; ++n) {
        int x = 0;
        int y = 0;
        GetNearCell(x, y, drawn.x, drawn.y, n, facing);
        if (room.Contains(x, y) && !IsRoomEntrance(x, y) && TileAt(x, y) == TileFloor && !HasItem(x, y) &&
            !HasTrap(x, y)) {
            stairsX = x;
            stairsY = y;
            break;
        }
    }
    SetKind(stairsX, stairsY, TileStairs);
}

void CMap::PlaceObstacles()
{
    const int v = g_pRandom->Next16() >> 9;
    const int count = static_cast<int>(std::count_if(std::begin(kObstacleThresholds), std::end(kObstacleThresholds),
                                                     [v](int threshold) { return v >= threshold; }));
    if (count == 0) {
        return;
    }
    const RoomCells cells = CollectRoomCells(false, false, kObstacleMargin);
    if (cells.total == 0) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        // One try for each obstacle: an unsuitable cell loses the obstacle instead of causing
        // another draw, so fewer may appear than were counted.
        const PickedCell cell = PickRoomCell(cells, g_pRandom->Range(0, cells.total));
        const int x = cell.x;
        const int y = cell.y;
        // The plain-floor test also keeps obstacles off the stairs and off cells that already took
        // one, since SetKind has changed those kinds.
        if (IsInInterior(x, y) && TileAt(x, y) == TileFloor && g_pEnemy->grid[x][y] == nullptr && !HasItem(x, y) &&
            !HasTrap(x, y) && !(x == g_pCharacter->cellX && y == g_pCharacter->cellY)) {
            SetKind(x, y, TileObstacle);
        }
    }
}

void CMap::PlaceMonsterHouse()
{
    int house = 0;
    // In a big room the house is room 0 and no number is drawn for it.
    if (!isBigRoom) {
        int candidates[kMaxRooms];
        int count = 0;
        for (int i = 0; i < roomCount; ++i) {
            if (!(hasShop && i == shopRoom)) {
                candidates[count++] = i;
            }
        }
        if (count == 0) {
            return;
        }
        house = candidates[g_pRandom->Range(0, count)];
    }
    const FloorSettings& settings = CurrentFloorSettings();
    // The theme is picked only after its chance succeeds. If no theme is allowed on this floor,
    // the pick fails and an ordinary house is tried instead.
    const bool themed = PercentChance(TableEntry(kThemedHouseChance, settings.themedHouseLevel)) && PickThemedHouse();
    // An ordinary house takes its enemies from the spawn list. When that has no weight the house
    // is given up before any of its flags are set.
    if (!themed && g_pEnemySec->spawnTotalWeight == 0) {
        return;
    }
    isThemedMonsterHouse = themed;
    hasMonsterHouse = true;
    houseRoom = house;
    houseRect = rooms[house];
    // Has to be settled before FillMonsterHouse, which reads the flag to decide whether the
    // enemies are awake.
    if (houseRect.Contains(g_pCharacter->cellX, g_pCharacter->cellY)) {
        g_pCharacter->startedInMonsterHouse = 1;
    }
    FillMonsterHouse();
}

bool CMap::PickThemedHouse()
{
    int allowed[kThemedHouseCount];
    int count = 0;
    for (int t = 0; t < kThemedHouseCount; ++t) {
        if (g_pFloorData->basic.themedHouseAllowed[t] != 0) {
            allowed[count++] = t;
        }
    }
    if (count == 0) {
        return false;
    }
    themedHouseKind = allowed[g_pRandom->Range(0, count)];
    // Prepares the chosen theme's kinds before FillMonsterHouse asks PickHouseKind for them.
    g_pEnemySec->BuildHouseKinds(themedHouseKind);
    return true;
}

void CMap::FillMonsterHouse()
{
    const int width = houseRect.Width();
    const int area = width * houseRect.Height();
    const HouseCounts& counts =
        isBigRoom ? kBigRoomHouseCounts : kHouseCounts[HouseSizeClass(area) - kSmallestHouseClass];
    // All three counts are drawn before anything is placed; moving one down to its loop would
    // change the order of draws.
    const int enemies = g_pRandom->Range(counts.enemiesMin, counts.enemiesMax + 1);
    const int items = g_pRandom->Range(counts.itemsMin, counts.itemsMax + 1);
    const int traps = g_pRandom->Range(counts.trapsMin, counts.trapsMax + 1);
    auto drawCell = [&](int& x, int& y) {
        // One number gives both coordinates: at width 6, r = 20 means column 2 and row 3 of the
        // house.
        const int r = g_pRandom->Range(0, area);
        x = houseRect.x0 + r % width;
        y = houseRect.y0 + r / width;
    };
    const EnemyWakeMode wakeMode = g_pCharacter->startedInMonsterHouse != 0 ? WakeAwake : WakeAsleep;
    for (int i = 0; i < enemies; ++i) {
        int x = 0;
        int y = 0;
        drawCell(x, y);
        FindPassableNear(x, y, houseRect);
        int kind = 0;
        // FindPassableNear leaves the cell as it was when it finds nothing, so the test is
        // repeated here. A blocked cell loses its enemy, and no kind is drawn for it.
        if (IsPassable(x, y, false) && g_pEnemy->PickHouseKind(&kind, isThemedMonsterHouse)) {
            g_pEnemy->CreateOrMimic(kind, x, y, wakeMode, {.inMonsterHouse = true});
        }
    }
    for (int i = 0; i < items; ++i) {
        int x = 0;
        int y = 0;
        drawCell(x, y);
        g_pItem->PlaceOnFloor(x, y, &houseRect, false, false, 0);
    }
    for (int i = 0; i < traps; ++i) {
        int x = 0;
        int y = 0;
        drawCell(x, y);
        g_pTrap->PlaceRandomNear(x, y, houseRect);
    }
}

void CMap::FindPassableNear(int& x, int& y, const CellRect& rect) const
{
    // Drawn once per call, even when the starting cell itself will do. x and y change only on
    // success, so the search stays centred on the cell passed in.
    const int facing = g_pRandom->Next16() >> 14;
    for (int n = 0; n < 25; ++n) {
        int cx = 0;
        int cy = 0;
        GetNearCell(cx, cy, x, y, n, facing);
        if (rect.Contains(cx, cy) && IsPassable(cx, cy, false)) {
            x = cx;
            y = cy;
            return;
        }
    }
}

// Enemies, items and traps in the rooms outside the shop and the monster house.
void CMap::Populate()
{
    // Shop and monster house have been filled by their own steps, so their rooms are skipped.
    const RoomCells cells = CollectRoomCells(true, true, 0);
    if (cells.total == 0) {
        return;
    }
    const FloorSettings& settings = CurrentFloorSettings();
    int special = 0;
    // The special enemy comes on top of the ordinary count and is placed first.
    if (g_pEnemySec->PickSpecialEnemy(&special)) {
        hasSpecialEnemy = true;
        PlaceEnemy(cells, special);
    }
    const int enemies = DrawCount(kEnemyCountMin, kEnemyCountMax, settings.enemyCountLevel);
    for (int i = 0; i < enemies; ++i) {
        PlaceEnemy(cells, kKindFromSpawnList);
    }
    const int items = DrawCount(kItemCountMin, kItemCountMax, settings.itemCountLevel);
    for (int i = 0; i < items; ++i) {
        const PickedCell cell = PickRoomCell(cells, g_pRandom->Range(0, cells.total));
        g_pItem->PlaceOnFloor(cell.x, cell.y, &cells.rects[cell.index], false, false, 0);
    }
    const int traps = DrawCount(kTrapCountMin, kTrapCountMax, CurrentTrapCountLevel());
    for (int i = 0; i < traps; ++i) {
        const PickedCell cell = PickRoomCell(cells, g_pRandom->Range(0, cells.total));
        g_pTrap->PlaceRandomNear(cell.x, cell.y, cells.rects[cell.index]);
    }
    // No sleep trap waits on a room entrance.
    for (int i = 0; i < entranceCount; ++i) {
        // Checked after all traps are down. An erased trap is not replaced, so the floor can end
        // with fewer than were drawn.
        if (g_pTrap->GetKind(entranceX[i], entranceY[i]) == TrapSleep) {
            g_pTrap->Erase(entranceX[i], entranceY[i]);
        }
    }
}

// An enemy of the given kind, or of a kind from the floor's spawn list.
void CMap::PlaceEnemy(const RoomCells& rooms, int kind)
{
    const PickedCell cell = PickRoomCell(rooms, g_pRandom->Range(0, rooms.total));
    int x = cell.x;
    int y = cell.y;
    FindPassableNear(x, y, rooms.rects[cell.index]);
    if (!IsPassable(x, y, false)) {
        return;
    }
    // Overwrites the local kind with the drawn one. The spawn list is asked only after a passable
    // cell was found, so a blocked cell costs the cell and facing draws but no kind draw.
    if (kind == kKindFromSpawnList && !g_pEnemySec->PickSpawnKind(&kind)) {
        return;
    }
    g_pEnemy->CreateOrMimic(kind, x, y, WakeRolledAtPlacement, {});
}
