// A percent chance on the game generator: p holds when a 16-bit draw is below p * 65536 / 100.
#pragma once

#include "frame/Globals.h"
#include "frame/Random.h"

inline bool PercentChance(int percent)
{
    return g_pRandom->Next16() < percent * 65536 / 100;
}
