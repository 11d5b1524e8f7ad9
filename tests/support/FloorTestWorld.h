// A headless game with a random generator and a dungeon definition of its own, for building floors
// under test: the floor settings and trap set are those of floor 1, published as the current ones.
#pragma once

#include <memory>
#include <string>

#include "common/DungeonRecords.h"
#include "platform/types.h"
#include "headless/HeadlessGame.h"

class CFloorData;
class CRandom;

class FloorTestWorld {
public:
    FloorTestWorld();
    ~FloorTestWorld();
    FloorTestWorld(const FloorTestWorld&) = delete;
    FloorTestWorld& operator=(const FloorTestWorld&) = delete;

    // The current floor's records; change them before building.
    FloorSettings& Floor();
    TrapSet& Traps();
    BasicSettings& Basic();

    HeadlessGame& Game() { return m_game; }

    // Resets the floor as a new run's floor start does, seeds the game generator and builds it.
    void BuildFloor(DWORD seed0, DWORD seed1);

    // A tile the heroine can stand on, and whether she can walk from one cell to the other a step
    // at a time over such tiles.
    static bool IsStandable(BYTE kind);
    static bool IsReachable(int fromX, int fromY, int toX, int toY);

    // One character a cell, a row a line: # wall, . floor, , cleared room floor, _ drained water,
    // + broken wall, o obstacle, ^ heated floor, X blocking tile, ~ water, > stairs.
    static std::string DumpTiles();
    // The floor flags, rooms, shop, monster house, start cell, stairs, entrances and the enemies (kind,
    // cell, z while asleep, in acting order), then the tiles.
    static std::string DumpFloor();

private:
    HeadlessGame m_game;
    std::unique_ptr<CRandom> m_random;
    CFloorData* m_floorData = nullptr;
    CRandom* m_previousRandom = nullptr;
    CFloorData* m_previousFloorData = nullptr;
};
