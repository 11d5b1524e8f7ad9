// The names and fixed texts of play messages: enemy kinds, traps, conditions, item effects and the
// other word tables. The game's message log formats its lines from them and the dungeon editor lists
// the enemy and trap names. Every entry is zero-terminated in its fixed slot.
#pragma once

#include "platform/types.h"

constexpr int kMonsterNameCount = 178;
constexpr int kTrapNameCount = 24;
constexpr int kArrowNameCount = 2;
constexpr int kConditionNameCount = 25;
constexpr int kConditionLineCount = 19;
constexpr int kItemEffectCount = 23;
constexpr int kFixedMessageCount = 50;
constexpr int kUnknownItemNameCount = 11;
constexpr int kWindWarningCount = 3;
constexpr int kHouseNameCount = 10;

// Enemy kinds 0..177, named as the log and the editor show them.
extern const WCHAR MonsterNameTable[kMonsterNameCount][9];
// Trap kinds; 0 is no trap.
extern const WCHAR TrapNameTable[kTrapNameCount][8];
// The arrows that arrow traps and archers shoot.
extern const WCHAR ArrowNameTable[kArrowNameCount][4];
// Short names: the two weakening levels, four protective abilities, then the 19 conditions.
extern const WCHAR ConditionNameTable[kConditionNameCount][6];
// The heroine gained a condition, by condition bit.
extern const WCHAR ConditionBeganTable[kConditionLineCount][17];
// A condition of the heroine ended, by condition bit.
extern const WCHAR ConditionEndedTable[kConditionLineCount][19];
// An enemy gained a condition (%s its name), by condition bit.
extern const WCHAR ConditionGivenTable[kConditionLineCount][14];
// What an item did to an enemy (%s its name).
extern const WCHAR ItemEffectTable[kItemEffectCount][14];
// Lines without values.
extern const WCHAR FixedMessageTable[kFixedMessageCount][18];
// What an item of a category is called before it is seen for what it is.
extern const WCHAR UnknownItemNameTable[kUnknownItemNameCount][6];
// The turn-limit warnings and the last blow of the wind.
extern const WCHAR WindWarningTable[kWindWarningCount][12];
// Themed monster houses by kind.
extern const WCHAR HouseNameTable[kHouseNameCount][9];
extern const int UnknownItemNameLengths[kUnknownItemNameCount];
// The monster house of a floor that is not themed.
extern const WCHAR PlainHouseName[9];

// Short words: the heroine's weakened stats, an enemy's stat brought to 0, what was stripped from
// the heroine, what an enemy's stripping attack goes for, the projectiles an enemy eats and the
// drain attack.
extern const WCHAR HeroineStatNameTable[2][4];
extern const WCHAR EnemyStatNameTable[4][4];
extern const WCHAR HeroineStrippedNameTable[4][3];
extern const WCHAR EnemyStrippingNameTable[4][3];
extern const WCHAR EatenProjectileNameTable[2][3];
extern const WCHAR DrainAttackNameTable[1][3];
