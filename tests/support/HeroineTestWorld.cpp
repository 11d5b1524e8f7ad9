/*
 * Puts the heroine on a floor and advances the game in whole frames under scripted keys. Every
 * start passes through StartOnGeneratedFloor, which builds a floor and runs its entry; StartOnMap
 * then draws its own tiles and rooms over that floor, and StartOnEmptyMap also strips items, traps
 * and inventory. After a start, tests drive the game with Hold, Run and RunUntilCommand and read
 * the outcome from the game's globals.
 */
#include "support/HeroineTestWorld.h"

#include <cstring>
#include <stdexcept>

#include "frame/FrameLoop.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "enemy/Enemy.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "heroine/Character.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "headless/FakeEngine.h"

namespace {

// A fixed count, not a wait: all 64 frames run even if the entry ends sooner, and FinishFloorStart
// throws if it has not ended by then.
constexpr int kFloorEntryFrames = 64;

}  // namespace

HeroineTestWorld::HeroineTestWorld()
{
    BasicSettings& basic = m_floor.Basic();
    // The definition starts zero-filled, so without these lines the three limits would be 0.
    basic.turnLimit = 1000;
    basic.levelCap = 99;
    basic.maxHpCap = 999;
    g_gameMode = GAMEMODE_DUNGEON;
}

FakeKeyInput& HeroineTestWorld::Keys()
{
    // The cast is unchecked and relies on the fake key input being the one installed.
    return *static_cast<FakeKeyInput*>(g_pKeyInput);
}

void HeroineTestWorld::StartOnGeneratedFloor(DWORD seed0, DWORD seed1)
{
    g_pMap->floorNumber = 1;
    g_pCharacter->StartFloor(true, false);
    g_pMiniMap->ResetFloor();
    g_pReplay->RecordFloorStart();
    m_floor.BuildFloor(seed0, seed1);
    FinishFloorStart();
}

void HeroineTestWorld::StartOnMap(const std::vector<std::string>& rows)
{
    // The fixed seeds make whatever survives of the generated floor the same each time. Its items
    // and traps do survive here; only StartOnEmptyMap removes them.
    StartOnGeneratedFloor(1, 1);
    CMap& map = *g_pMap;
    std::memset(map.tileKinds, TileWall, sizeof(map.tileKinds));
    map.ClearRooms();
    map.initialRoomCount = 0;
    map.hasMonsterHouse = false;
    map.hasShop = false;
    map.houseRect = {};
    map.stairsX = map.stairsY = 0;
    int heroX = 1;
    int heroY = 1;
    std::vector<std::string> grid = rows;
    for (int y = 0; y < static_cast<int>(grid.size()); ++y) {
        for (int x = 0; x < static_cast<int>(grid[y].size()); ++x) {
            char& c = grid[y][x];
            if (c == '@') {
                heroX = x;
                heroY = y;
                // '@' hides what the cell is, so its neighbours in the same row decide. Writing
                // the answer back into the grid closes the gap for the room search below:
                // "rrr@rrrr" becomes eight 'r' cells.
                const bool roomAround = (x > 0 && grid[y][x - 1] == 'r') || (x + 1 < static_cast<int>(grid[y].size()) &&
                                                                             grid[y][x + 1] == 'r');
                c = roomAround ? 'r' : '.';
            }
            // Room and corridor cells get the same tile; only the room rectangles added below tell
            // them apart.
            const BYTE kind = c == '#' ? TileWall : c == '~' ? TileWater : c == 'o' ? TileObstacle : TileFloor;
            map.tileKinds[CellIndex(x, y)] = kind;
        }
    }
    // Each maximal rectangle of 'r' cells, found from its top-left corner, is one room.
    for (int y = 0; y < static_cast<int>(grid.size()); ++y) {
        for (int x = 0; x < static_cast<int>(grid[y].size()); ++x) {
            // Checks its own bounds, so rows may differ in length and the callers may ask for x -
            // 1 or y - 1 at the edge.
            auto isRoom = [&](int cx, int cy) {
                return cy >= 0 && cy < static_cast<int>(grid.size()) && cx >= 0 &&
                       cx < static_cast<int>(grid[cy].size()) && grid[cy][cx] == 'r';
            };
            if (!isRoom(x, y) || isRoom(x - 1, y) || isRoom(x, y - 1) || map.RoomIdAt(x, y) != CMap::kNoRoom) {
                continue;
            }
            // Both ends are exclusive and measured along the first row and first column only. In
            // kSmallRoom the corner is 1,1, x1 stops at 9 and y1 at 4, giving 8 by 3 cells.
            int x1 = x;
            while (isRoom(x1, y)) {
                ++x1;
            }
            int y1 = y;
            while (isRoom(x, y1)) {
                ++y1;
            }
            map.AddRoom(x, y, x1, y1);
        }
    }
    map.UpdateRoomPixelRects();
    map.Autotile(0, 0, kMapWidth, kMapHeight);
    g_pMiniMap->ResetFloor();
    // She moves once tiles and rooms are final, and her sight is refreshed last so that it is
    // taken from the new cell.
    g_pCharacter->MoveTo(heroX, heroY, {.trailMark = true, .keepEnemy = true, .quiet = true});
    g_pCharacter->RefreshSight();
}

void HeroineTestWorld::FinishFloorStart()
{
    g_pCharacter->BeginFloorEntry(false);
    Run(kFloorEntryFrames);
    if (g_pCharacter->actionState != StateCommand) {
        throw std::runtime_error("the floor entry did not end in the command state");
    }
}

void HeroineTestWorld::Hold(int keys, int directions, int frames)
{
    FakeKeyInput& input = Keys();
    // Entries line up with the input's update count. Resizing drops keys not yet reached, or pads
    // updates that had no script with blank entries: after 64 updates the new keys begin at index
    // 64.
    input.script.resize(static_cast<size_t>(input.updates));
    for (int i = 0; i < frames; ++i) {
        input.script.push_back({keys, directions});
    }
    Run(frames);
}

void HeroineTestWorld::Run(int frames)
{
    for (int i = 0; i < frames; ++i) {
        if (!RunFrame()) {
            throw std::runtime_error("a frame threw");
        }
    }
}

int HeroineTestWorld::RunUntilCommand(int limit)
{
    // A frame runs before the first check, since she may still be in the command state when
    // called. A result equal to the limit does not tell whether she got back on that last frame or
    // not at all.
    for (int i = 1; i <= limit; ++i) {
        Run(1);
        if (g_pCharacter->actionState == StateCommand) {
            return i;
        }
    }
    return limit;
}

void HeroineTestWorld::StartOnEmptyMap(const std::vector<std::string>& rows)
{
    StartOnMap(rows);
    ClearFloorItemsAndTraps();
    g_pCharacter->itemCount = 0;
    // The equipment is worked out again after the count drops to 0, so that it follows the emptied
    // inventory.
    g_pCharacter->UpdateEquipment();
}

void HeroineTestWorld::ClearFloorItemsAndTraps()
{
    g_pItem->RemoveItemsInArea(0, 0, kMapWidth, kMapHeight, {.includeWater = true});
    g_pTrap->Clear();
    // The marks of what was taken away go from the minimap too.
    g_pMiniMap->Refresh(0, 0, kMapWidth, kMapHeight, true, true);
}

void HeroineTestWorld::ClearEnemyGrid()
{
    // Clears only the grid's pointers; the records themselves and the enemy list stay as they are.
    for (auto& column : g_pEnemy->grid) {
        for (EnemyData*& cell : column) {
            cell = nullptr;
        }
    }
}

std::vector<std::string> HeroineTestWorld::WithCell(std::vector<std::string> rows, int x, int y, char c)
{
    // Row first, then column, and both must lie inside the rows. The rows are a copy, so
    // kSmallRoom can be passed.
    rows[y][x] = c;
    return rows;
}

std::vector<std::u16string> HeroineTestWorld::LoggedLines()
{
    const CMessageWindow& log = *g_pMessageWindow;
    std::vector<std::u16string> lines;
    for (int i = 0; i < log.historyCount; ++i) {
        lines.emplace_back(log.history[(log.historyStart + i) % CMessageWindow::kHistoryLines].text);
    }
    return lines;
}

ItemData HeroineTestWorld::MakeKnownItem(int category, int kind, int count)
{
    ItemData item{};
    item.category = category;
    item.kind = kind;
    item.count = count;
    item.kindKnown = 1;
    return item;
}
