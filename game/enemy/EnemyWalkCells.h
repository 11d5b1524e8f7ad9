// Small cell and direction helpers shared by the enemy walk code.
#pragma once


#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "platform/types.h"

namespace enemy_walk {

inline int WrapDirection(int direction)
{
    return (direction % kDirectionCount + kDirectionCount) % kDirectionCount;
}

inline bool IsCorridor(int x, int y)
{
    return g_pMap->RoomIdAt(x, y) == CMap::kNoRoom;
}

// How far a direction turns away from the facing, 0..4 eighths either way.
inline int TurnAmount(int direction, int facing)
{
    const int turn = WrapDirection(direction - facing);
    return turn > 4 ? kDirectionCount - turn : turn;
}

}  // namespace enemy_walk
