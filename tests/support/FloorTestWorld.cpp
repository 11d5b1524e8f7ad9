/*
 * Builds dungeon floors from chosen seeds inside a headless game and turns the outcome into text
 * or reachability answers. The constructor points the game's globals at a generator and a
 * zero-filled dungeon definition held by the object. A test changes the settings through the
 * accessors, calls BuildFloor, then uses the static functions, which read the live map, heroine
 * and enemy globals and so describe whatever floor stands at that moment. The destructor unhooks
 * the globals again.
 */
#include "support/FloorTestWorld.h"

#include <sstream>
#include <vector>

#include "common/FloorData.h"
#include "common/ZeroFilled.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "frame/Random.h"
#include "heroine/Character.h"

namespace {

// Indexed by tile kind, so the order must follow the numeric tile values. The ten characters cover
// kinds 0 to 9; DumpTiles leaves the terminating null out of the range and prints '?' from 10 on.
constexpr char kTileChars[] = "#.,_+o^X~>";

}  // namespace

// m_game is declared first and so is built first: the pointers saved here are the ones in place
// once the game exists, read before the body replaces them.
FloorTestWorld::FloorTestWorld()
    : m_random(std::make_unique<CRandom>()),
      m_floorData(CreateZeroFilled<CFloorData>()),
      m_previousRandom(g_pRandom),
      m_previousFloorData(g_pFloorData)
{
    g_pRandom = m_random.get();
    g_pFloorData = m_floorData;
    m_floorData->itemSetCount = 1;
    m_floorData->shopSetCount = 1;
    m_floorData->trapSetCount = 1;
    // Floors are indexed by their number, sets from 0. Both kinds of shop share one set, so a
    // change to it reaches both.
    g_curFloorSettings = &m_floorData->floors[1];
    g_curItemSet = &m_floorData->itemSets[0];
    g_curShopSet = &m_floorData->shopSets[0];
    g_curSingleKindShopSet = &m_floorData->shopSets[0];
    g_curTrapSet = &m_floorData->trapSets[0];
}

FloorTestWorld::~FloorTestWorld()
{
    // These point into m_floorData, so they are cleared before it is destroyed. The body runs
    // ahead of the member destructors, so m_game is torn down with its earlier generator and
    // definition back in place.
    g_curFloorSettings = nullptr;
    g_curItemSet = nullptr;
    g_curShopSet = nullptr;
    g_curSingleKindShopSet = nullptr;
    g_curTrapSet = nullptr;
    g_pFloorData = m_previousFloorData;
    g_pRandom = m_previousRandom;
    DestroyZeroFilled(m_floorData);
}

FloorSettings& FloorTestWorld::Floor()
{
    return m_floorData->floors[1];
}

TrapSet& FloorTestWorld::Traps()
{
    return m_floorData->trapSets[0];
}

BasicSettings& FloorTestWorld::Basic()
{
    return m_floorData->basic;
}

void FloorTestWorld::BuildFloor(DWORD seed0, DWORD seed1)
{
    g_pCharacter->startedInMonsterHouse = 0;
    g_pMap->ResetFloorState(true, false);
    g_pEnemy->Reset();
    // Seeded after the resets, so that nothing they might draw can shift the sequence CreateFloor
    // starts from.
    g_pRandom->Seed(seed0, seed1);
    g_pMap->CreateFloor();
}

std::string FloorTestWorld::DumpTiles()
{
    std::string text;
    text.reserve((kMapWidth + 1) * kMapHeight);
    for (int y = 0; y < kMapHeight; ++y) {
        for (int x = 0; x < kMapWidth; ++x) {
            const BYTE kind = g_pMap->TileAt(x, y);
            text += kind < sizeof(kTileChars) - 1 ? kTileChars[kind] : '?';
        }
        text += '\n';
    }
    return text;
}

std::string FloorTestWorld::DumpFloor()
{
    const CMap& map = *g_pMap;
    std::ostringstream out;
    out << "big room " << map.isBigRoom << ", water " << map.hasWater << ", walls to water " << map.wallsBecameWater
        << ", shop " << map.hasShop << " (single kind " << map.isSingleKindShop << "), monster house "
        << map.hasMonsterHouse << " (themed " << map.isThemedMonsterHouse << ")\n";
    out << "rooms " << map.roomCount << ":";
    for (int i = 0; i < map.roomCount; ++i) {
        const CellRect& room = map.rooms[i];
        out << " (" << room.x0 << "," << room.y0 << " " << room.x1 << "," << room.y1 << ")";
    }
    out << "\nshop room " << map.shopRoom << ", guard posts " << map.guardPostCount << ", house room "
        << map.houseRoom << "\n";
    out << "start " << g_pCharacter->startCellX << "," << g_pCharacter->startCellY << ", stairs " << map.stairsX
        << "," << map.stairsY << "\n";
    out << "entrances " << map.entranceCount << ":";
    for (int i = 0; i < map.entranceCount; ++i) {
        out << " " << map.entranceX[i] << "," << map.entranceY[i];
    }
    out << "\nenemies (acting order):";
    for (const EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
        out << " " << enemy->kind << "@" << enemy->x << "," << enemy->y << (enemy->asleep ? "z" : "");
    }
    out << "\n" << DumpTiles();
    return out.str();
}

bool FloorTestWorld::IsStandable(BYTE kind)
{
    // A list of exclusions: a tile kind not named here counts as standable.
    return kind != TileWall && kind != TileObstacle && kind != TileBlocking && kind != TileWater;
}

// Depth-first fill over the four straight neighbours; cells that touch only at a corner are not
// connected. The start cell's own tile is not tested, so a cell always reaches itself, even a
// wall.
bool FloorTestWorld::IsReachable(int fromX, int fromY, int toX, int toY)
{
    std::vector<bool> seen(kMapCells, false);
    std::vector<int> stack{CellIndex(fromX, fromY)};
    seen[CellIndex(fromX, fromY)] = true;
    while (!stack.empty()) {
        const int cell = stack.back();
        stack.pop_back();
        if (cell == CellIndex(toX, toY)) {
            return true;
        }
        const int steps[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
        for (const auto& step : steps) {
            // Undoes CellIndex, which counts down a column before moving to the next: cell 2 *
            // kMapHeight + 3 is x 2, y 3.
            const int x = cell / kMapHeight + step[0];
            const int y = cell % kMapHeight + step[1];
            // The grid test comes first because the others index by the cell. Marking a cell when
            // it is pushed keeps it from being stacked twice.
            if (IsInGrid(x, y) && !seen[CellIndex(x, y)] && IsStandable(g_pMap->TileAt(x, y))) {
                seen[CellIndex(x, y)] = true;
                stack.push_back(CellIndex(x, y));
            }
        }
    }
    return false;
}
