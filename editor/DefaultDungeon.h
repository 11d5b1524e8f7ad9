// The editor's own dungeon, filled in when no built-in dungeon can be read and after a failed
// open: 30 alike floors with four common enemies, one item, one shop and one trap set.
#pragma once

#include "common/DungeonRecords.h"

// The kinds an item or shop set weighs per category: weapons, shields, arrows (six kinds in five
// bundle sizes), bombs (five bundle sizes), bracelets, amulets, rice balls, grass, staffs, scrolls
// and money (eight amount ranges).
inline constexpr int kDefaultKindCounts[kItemCategoryCount] = {35, 32, 30, 5, 27, 20, 6, 23, 28, 30, 8};
inline constexpr int kDefaultBraceletCategory = 4;
inline constexpr int kDefaultMoneyCategory = 10;

struct DefaultDungeon {
    DefaultDungeon();

    BasicSettings basic;
    EnemyParam enemies[kEnemyKindCount];
    FloorSettings floors[kFloorSlotCount];  // slot n is floor n
    ItemSet itemSet;
    ItemSet shopSet;
    TrapSet trapSet;
};
