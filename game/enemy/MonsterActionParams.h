// The special parameter of a kind indexes a small table of its action. It comes from the dungeon
// file, so one outside the table takes the nearest entry instead of reading past it.
#pragma once

#include <algorithm>

constexpr int SpecialParamEntry(int tableSize, int param)
{
    return std::clamp(param, 0, tableSize - 1);
}
