/*
 * Tests each kind of dungeon record against the ranges in DungeonLimits and tells how many choices
 * a special action offers. A record passes only when all the tested fields lie in range; reserved
 * fields are not looked at. The choice counts also feed the EnemyParam check, because the limits
 * of three of its indices depend on the action stored beside them. Values are only judged here,
 * not clamped.
 */
#include "common/DungeonLimits.h"

using namespace DungeonLimits;

namespace {

// Sizes the table below from the action range. If the range grows without a new table entry, the
// last entry becomes 0 and every parameter of that action is refused.
constexpr int kActionCount = kSpecialAction.hi + 1;

// Choices of the parameter list by SpecialAction; actions without a parameter offer one ("なし").
constexpr int kParamChoices[kActionCount] = {
    1, 1, 1, 16, 1, 4, 16, 4, 30, 8,   // 0..9
    4, 4, 30, 16, 30, 8, 16, 2, 1, 3,  // 10..19
    30, 6, 4, 4, 4, 4, 4, 2, 7, 6,     // 20..29
};

// The actions that choose their reach from the ten-entry range table.
bool HasRangeChoice(int action)
{
    switch (action) {
    case 4: case 12: case 13: case 14: case 20: case 21: case 26:
        return true;
    default:
        return false;
    }
}

// The array's length is taken from its type, so one function serves the int and BYTE arrays of the
// records.
template <class T, std::size_t N>
bool AllWithin(const T (&values)[N], ValueRange range)
{
    for (const T& value : values) {
        if (!range.Contains(value)) {
            return false;
        }
    }
    return true;
}

// With 0 choices no index passes, not even 0.
bool IsIndexBelow(int value, int choices) { return value >= 0 && value < choices; }

}  // namespace

int DungeonLimits::SpecialParamChoices(int action)
{
    // The range test comes first because the action indexes the table; an action outside 0..29
    // gets 0 choices.
    return kSpecialAction.Contains(action) ? kParamChoices[action] : 0;
}

int DungeonLimits::SpecialRangeChoices(int action)
{
    if (!kSpecialAction.Contains(action)) {
        return 0;
    }
    // A single choice means that the stored range index must be 0.
    return HasRangeChoice(action) ? 10 : 1;
}

int DungeonLimits::SpecialUseChoices(int action)
{
    if (!kSpecialAction.Contains(action)) {
        return 0;
    }
    return action == 0 ? 1 : 8;  // "制限なし" and 1..7 uses
}

bool IsWithinLimits(const BasicSettings& r)
{
    // Gathers the separate flag bytes so that one call tests them all; a new flag has to be added
    // to this list to be checked.
    const BYTE flags[] = {r.equipmentUnidentified, r.usesUnidentified, r.namesUnidentified,
                          r.hasStartWeapon,        r.hasStartShield,   r.hasStartBracelet,
                          r.trapsUsableAsItems,    r.noLevelUpFromEnemyKills, r.trapsUnbreakable};
    return kFloorCount.Contains(r.floorCount) && kTurnLimit.Contains(r.turnLimit) &&
           kLevelCap.Contains(r.levelCap) && kMaxHpCap.Contains(r.maxHpCap) &&
           kStartWeaponKind.Contains(r.startWeaponKind) &&
           kStartShieldKind.Contains(r.startShieldKind) &&
           kStartBraceletKind.Contains(r.startBraceletKind) &&
           kAutoSpawnTurns.Contains(r.autoSpawnTurns) && AllWithin(r.themedHouseAllowed, kFlag) &&
           AllWithin(flags, kFlag);
}

bool IsWithinLimits(const EnemyParam& r)
{
    const int percents[] = {r.specialHpHigh,          r.specialHpLow,
                            r.specialChanceInReach,   r.specialChanceInSight,
                            r.specialChanceOutOfSight, r.wakeOnPlacement,
                            r.wakeOnRoomEntry,        r.wakeWhenAdjacent,
                            r.dropChance};
    // The parameter, range and use indices are measured against the record's own action. Action 3
    // offers 16 parameters, 1 range and 8 use counts, so parameter 15 passes, 16 is refused and
    // the range must be 0.
    return kHitPoints.Contains(r.hitPoints) && kAttack.Contains(r.attack) &&
           kDefence.Contains(r.defence) && kExperience.Contains(r.experience) &&
           kSpecialAction.Contains(r.specialAction) &&
           IsIndexBelow(r.specialParam, SpecialParamChoices(r.specialAction)) &&
           IsIndexBelow(r.specialRange, SpecialRangeChoices(r.specialAction)) &&
           IsIndexBelow(r.specialUses, SpecialUseChoices(r.specialAction)) &&
           AllWithin(percents, kPercent);
}

bool IsWithinLimits(const FloorSettings& r)
{
    // All levels may be 0, but the four set numbers start at 1, so a floor record left at its
    // initial zeros is refused.
    return AllWithin(r.enemyKinds, kEnemyKind) && AllWithin(r.enemyWeightLevels, kEnemyWeightLevel) &&
           kMonsterHouseLevel.Contains(r.monsterHouseLevel) &&
           kThemedHouseLevel.Contains(r.themedHouseLevel) && kBigRoomLevel.Contains(r.bigRoomLevel) &&
           kWaterLevel.Contains(r.waterLevel) && kAllWaterLevel.Contains(r.allWaterLevel) &&
           kEnemyCountLevel.Contains(r.enemyCountLevel) && kItemCountLevel.Contains(r.itemCountLevel) &&
           kShopLevel.Contains(r.shopLevel) && kSpecialEnemy.Contains(r.specialEnemy) &&
           kSpecialEnemyLevel.Contains(r.specialEnemyLevel) && kFlag.Contains(r.specialEnemyNotice) &&
           kSetNumber.Contains(r.itemSetNumber) && kSetNumber.Contains(r.shopSetNumber) &&
           kSetNumber.Contains(r.trapSetNumber) && kSetNumber.Contains(r.singleKindShopSetNumber) &&
           kThemedHouseEnemyLevel.Contains(r.themedHouseEnemyLevel) &&
           kSingleKindShopLevel.Contains(r.singleKindShopLevel);
}

bool IsWithinLimits(const ItemSet& r)
{
    // The weights are a two-dimensional array; each pass hands over one category's row of 35
    // weights.
    for (const auto& category : r.weights) {
        if (!AllWithin(category, kItemWeight)) {
            return false;
        }
    }
    return kCurseLevel.Contains(r.equipmentCurseLevel) && kCurseLevel.Contains(r.otherCurseLevel) &&
           AllWithin(r.singleKindCategories, kFlag) && kFlag.Contains(r.plusValueAlwaysZero);
}

bool IsWithinLimits(const TrapSet& r)
{
    // A trap set of zeros passes, as both ranges start at 0.
    return AllWithin(r.levels, kTrapLevel) && kTrapCountLevel.Contains(r.countLevel);
}
