// The valid range of every field of a dungeon definition: what the dungeon editor lets a user
// enter and what the game may index its fixed tables with. The reader refuses any definition
// outside them; the editor clamps its fields to the same ranges.
#pragma once

#include "common/DungeonRecords.h"

struct ValueRange {
    int lo;
    int hi;

    constexpr bool Contains(long long value) const { return value >= lo && value <= hi; }
    constexpr int Clamp(int value) const { return value < lo ? lo : (value > hi ? hi : value); }
};

namespace DungeonLimits {

inline constexpr ValueRange kFlag{0, 1};
inline constexpr ValueRange kSetCount{1, kMaxSetCount};

// BasicSettings
inline constexpr ValueRange kFloorCount{1, 99};
inline constexpr ValueRange kTurnLimit{200, 2000};
inline constexpr ValueRange kLevelCap{1, 99};
inline constexpr ValueRange kMaxHpCap{20, 999};
inline constexpr ValueRange kStartWeaponKind{0, 34};
inline constexpr ValueRange kStartShieldKind{0, 31};
inline constexpr ValueRange kStartBraceletKind{0, 26};
inline constexpr ValueRange kAutoSpawnTurns{0, 100};

// EnemyParam
inline constexpr ValueRange kHitPoints{1, 9999};
inline constexpr ValueRange kAttack{0, 999};
inline constexpr ValueRange kDefence{0, 100};
inline constexpr ValueRange kExperience{0, 999999};
inline constexpr ValueRange kSpecialAction{0, 29};
inline constexpr ValueRange kPercent{0, 100};  // HP shares and every chance
// The number of choices the editor offers for an action's parameter, range and use count;
// a stored index lies below it.
int SpecialParamChoices(int action);
int SpecialRangeChoices(int action);
int SpecialUseChoices(int action);

// FloorSettings
inline constexpr ValueRange kEnemyKind{0, kEnemyKindCount - 1};
inline constexpr ValueRange kEnemyWeightLevel{0, 12};
inline constexpr ValueRange kMonsterHouseLevel{0, 7};
inline constexpr ValueRange kThemedHouseLevel{0, 5};
inline constexpr ValueRange kBigRoomLevel{0, 12};
inline constexpr ValueRange kWaterLevel{0, 7};
inline constexpr ValueRange kAllWaterLevel{0, 3};
inline constexpr ValueRange kEnemyCountLevel{0, 9};
inline constexpr ValueRange kItemCountLevel{0, 7};
inline constexpr ValueRange kShopLevel{0, 7};
inline constexpr ValueRange kSpecialEnemy{0, 6};
inline constexpr ValueRange kSpecialEnemyLevel{0, 5};
inline constexpr ValueRange kSetNumber{1, kMaxSetCount};
inline constexpr ValueRange kThemedHouseEnemyLevel{0, 6};
inline constexpr ValueRange kSingleKindShopLevel{0, 5};

// ItemSet
inline constexpr ValueRange kItemWeight{0, 65535};
inline constexpr ValueRange kCurseLevel{0, 7};

// TrapSet
inline constexpr ValueRange kTrapLevel{0, 7};
inline constexpr ValueRange kTrapCountLevel{0, 7};

}  // namespace DungeonLimits

bool IsWithinLimits(const BasicSettings& record);
bool IsWithinLimits(const EnemyParam& record);
bool IsWithinLimits(const FloorSettings& record);
bool IsWithinLimits(const ItemSet& record);
bool IsWithinLimits(const TrapSet& record);
