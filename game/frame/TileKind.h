// The floor grid: 58 columns by 38 rows, every per-cell array indexed x * 38 + y; the interior used
// for play is x 1..56, y 1..36. One TileKind byte a cell.
#pragma once

#include "platform/types.h"

constexpr int kMapWidth = 58;
constexpr int kMapHeight = 38;
constexpr int kMapCells = kMapWidth * kMapHeight;
constexpr int CellIndex(int x, int y) { return x * kMapHeight + y; }
constexpr bool IsInGrid(int x, int y) { return x >= 0 && x < kMapWidth && y >= 0 && y < kMapHeight; }
constexpr bool IsInInterior(int x, int y) { return x >= 1 && x <= kMapWidth - 2 && y >= 1 && y <= kMapHeight - 2; }

enum TileKind : BYTE {
    TileWall = 0,
    TileFloor = 1,
    TileClearedRoomFloor = 2,  // floor of an initial room that random traps never go on
    TileDrainedWater = 3,
    TileBrokenWall = 4,
    TileObstacle = 5,
    TileHeatedFloor = 6,       // temporary; hurts whoever stands on it
    TileBlocking = 7,          // temporary; blocks everything
    TileWater = 8,
    TileStairs = 9,
};
