// The records of a dungeon definition and their stored byte layout. Every record is read and
// written field by field through one field list, so the writer writes exactly what the reader reads.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <cstdint>

constexpr int kEnemyKindCount = 178;
constexpr int kFloorSlotCount = 100;   // slot n is floor n; slot 0 holds the default floor
constexpr int kMaxSetCount = 99;
constexpr int kItemCategoryCount = 11;
constexpr int kKindsPerCategory = 35;
constexpr int kTrapKindCount = 24;
constexpr int kDungeonNameUnits = 9;   // at most 8 characters and a terminating zero
constexpr int kThemedHouseCount = 10;
constexpr int kFloorEnemySlots = 16;
constexpr int kSingleKindShopCategories = 10;
constexpr int kEmptyEnemySlotKind = 13;  // the kind that marks an unused enemy slot

struct BasicSettings {
    int floorCount = 0;
    int turnLimit = 0;
    int levelCap = 0;
    int maxHpCap = 0;
    int startWeaponKind = 0;
    int startShieldKind = 0;
    int startBraceletKind = 0;
    int autoSpawnTurns = 0;  // 0: no automatic placement
    WCHAR name[kDungeonNameUnits] = {};
    WCHAR author[kDungeonNameUnits] = {};
    // dragon, demon, ghost, bird, four-legged, artificial, demi-human, thief, sacrifice, mandrake
    BYTE themedHouseAllowed[kThemedHouseCount] = {};
    BYTE reserved78 = 0;
    BYTE equipmentUnidentified = 0;
    BYTE usesUnidentified = 0;
    BYTE namesUnidentified = 0;
    BYTE hasStartWeapon = 0;
    BYTE hasStartShield = 0;
    BYTE hasStartBracelet = 0;
    BYTE reserved85 = 0;
    BYTE trapsUsableAsItems = 0;
    BYTE reserved87 = 0;
    BYTE noLevelUpFromEnemyKills = 0;
    BYTE trapsUnbreakable = 0;
    BYTE reserved90[34] = {};

    bool operator==(const BasicSettings&) const = default;
};

struct EnemyParam {
    int hitPoints = 0;
    int attack = 0;
    int defence = 0;
    int experience = 0;
    int specialAction = 0;   // SpecialAction, 0 none
    int specialParam = 0;    // index into the action's parameter choices
    int specialRange = 0;    // index into the range table
    int specialUses = 0;     // 0: unlimited
    int specialHpHigh = 0;   // the action is allowed from this HP percentage down...
    int specialHpLow = 0;    // ...to this one
    int specialChanceInReach = 0;
    int specialChanceInSight = 0;
    int specialChanceOutOfSight = 0;
    int wakeOnPlacement = 0;
    int wakeOnRoomEntry = 0;
    int wakeWhenAdjacent = 0;
    int dropChance = 0;
    int reserved68 = 0;
    int reserved72 = 0;

    bool operator==(const EnemyParam&) const = default;
};

struct FloorSettings {
    int enemyKinds[kFloorEnemySlots] = {};
    int enemyWeightLevels[kFloorEnemySlots] = {};  // 0 leaves the slot out
    int monsterHouseLevel = 0;
    int themedHouseLevel = 0;
    int bigRoomLevel = 0;
    int waterLevel = 0;
    int allWaterLevel = 0;
    int enemyCountLevel = 0;
    int itemCountLevel = 0;
    int shopLevel = 0;
    int specialEnemy = 0;
    int specialEnemyLevel = 0;
    BYTE specialEnemyNotice = 0;
    BYTE itemSetNumber = 0;  // set numbers are 1-based
    BYTE shopSetNumber = 0;
    BYTE trapSetNumber = 0;
    BYTE singleKindShopSetNumber = 0;
    BYTE themedHouseEnemyLevel = 0;
    BYTE singleKindShopLevel = 0;
    BYTE reserved175[29] = {};

    bool operator==(const FloorSettings&) const = default;
};

// Item sets and shop sets share this layout.
struct ItemSet {
    int weights[kItemCategoryCount][kKindsPerCategory] = {};
    int reserved1540 = 0;
    int equipmentCurseLevel = 0;
    int reserved1548 = 0;
    BYTE singleKindCategories[kSingleKindShopCategories] = {};  // shop sets only
    BYTE reserved1562[2] = {};
    BYTE plusValueAlwaysZero = 0;
    BYTE otherCurseLevel = 0;  // grass, staffs and scrolls
    BYTE reserved1566[30] = {};

    bool operator==(const ItemSet&) const = default;
};

struct TrapSet {
    int levels[kTrapKindCount] = {};
    int reserved96 = 0;
    int countLevel = 0;
    int reserved104[8] = {};

    bool operator==(const TrapSet&) const = default;
};

constexpr std::size_t kBasicSettingsSize = 124;
constexpr std::size_t kEnemyParamSize = 76;
constexpr std::size_t kFloorSettingsSize = 204;
constexpr std::size_t kItemSetSize = 1596;
constexpr std::size_t kTrapSetSize = 136;

// Each writes exactly the record's stored size at out.
void EncodeRecord(const BasicSettings& record, BYTE* out);
void EncodeRecord(const EnemyParam& record, BYTE* out);
void EncodeRecord(const FloorSettings& record, BYTE* out);
void EncodeRecord(const ItemSet& record, BYTE* out);
void EncodeRecord(const TrapSet& record, BYTE* out);

// Each reads exactly the record's stored size from in.
void DecodeRecord(const BYTE* in, BasicSettings& record);
void DecodeRecord(const BYTE* in, EnemyParam& record);
void DecodeRecord(const BYTE* in, FloorSettings& record);
void DecodeRecord(const BYTE* in, ItemSet& record);
void DecodeRecord(const BYTE* in, TrapSet& record);

// The floor record written into slot 0 and every slot above the floor count: all enemy slots
// empty, every level 0, every set number 1.
FloorSettings DefaultFloorSettings();
