/*
 * Converts an enemy to and from a fixed little-endian record. Tables of member pointers list the
 * fields in stored order, and both WriteEnemyData and ReadEnemyData walk the same tables, so the
 * two directions can't drift apart there. The few fields outside the tables are placed by hand in
 * both and must be changed together. Reading fills a local copy, checks the values later used as
 * indices, and only then hands the enemy over.
 */
#include "enemy/EnemyData.h"

#include "common/DungeonRecords.h"
#include "common/LittleEndian.h"
#include "frame/TileKind.h"

#include <bit>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <variant>

namespace {

// The 20 bytes before the carried item belong to no field here: they are written as 0 and skipped
// on reading.
constexpr int kItemOffset = 20;
// Six floats of 4 bytes fill 152 to 175, which ends exactly at kIntOffset.
constexpr int kFloatOffset = 152;
// Five separate 32-bit values fill 176 to 195, just before the condition turns.
constexpr int kIntOffset = 176;
// One 32-bit count per condition. The 76 bytes up to 272 hold 19 of them, so a new condition would
// run into the fields that follow unless the layout moves too.
constexpr int kConditionTurnsOffset = 196;
constexpr int kAfterConditionTurns = 272;
constexpr int kByteOffset = 576;

// The order is the stored order; swapping two entries would exchange their values in records
// already written.
constexpr float EnemyData::*kFloatFields[] = {
    &EnemyData::pixelX,     &EnemyData::pixelY,           &EnemyData::stepStartX,
    &EnemyData::stepStartY, &EnemyData::secondStepStartX, &EnemyData::secondStepStartY,
};

// 272..575, in stored order; the typed fields store the int value of their enum.
using IntField = std::variant<int EnemyData::*, EnemyActionState EnemyData::*, SpeedClass EnemyData::*,
                              BlowResult EnemyData::*, EnemySubState EnemyData::*>;
// The position in the table is the position in the record: previousX, at index 2, lies at 272 + 2
// * 4 = 280. Inserting an entry shifts all the later ones.
constexpr IntField kIntFields[] = {
    &EnemyData::x,
    &EnemyData::y,
    &EnemyData::previousX,
    &EnemyData::previousY,
    &EnemyData::roomExitX,
    &EnemyData::roomExitY,
    &EnemyData::chaseX,
    &EnemyData::chaseY,
    &EnemyData::chaseBudget,
    &EnemyData::kind,
    &EnemyData::facing,
    &EnemyData::actionState,
    &EnemyData::secondStepFacing,
    &EnemyData::travelDirection,
    &EnemyData::resumeState,
    &EnemyData::speedPoints,
    &EnemyData::speedClass,
    &EnemyData::speedPointsSpent,
    &EnemyData::roomExitRoom,
    &EnemyData::corridorSteps,
    &EnemyData::foundNoWay,
    &EnemyData::roomExitBudget,
    &EnemyData::chosenAction,
    &EnemyData::stepsThisMove,
    &EnemyData::movesThisPhase,
    &EnemyData::actionsThisPhase,
    &EnemyData::pauseFrames,
    &EnemyData::lastBlowResult,
    &EnemyData::hp,
    &EnemyData::maxHp,
    &EnemyData::lastBlowDamage,
    &EnemyData::heatHitsThisPhase,
    &EnemyData::shownConditionCount,
    &EnemyData::experience,
    &EnemyData::fixedDirection,
    &EnemyData::subState,
    &EnemyData::attack,
    &EnemyData::defence,
    &EnemyData::rampageX,
    &EnemyData::rampageY,
    &EnemyData::rampageBudget,
    &EnemyData::flightX,
    &EnemyData::flightY,
    &EnemyData::flightRoom,
    &EnemyData::scapegoatX,
    &EnemyData::scapegoatY,
    &EnemyData::scapegoatBudget,
    &EnemyData::trailAgeLimit,
    &EnemyData::lastTrailStamp,
    &EnemyData::trailBudget,
    &EnemyData::trailX,
    &EnemyData::trailY,
    &EnemyData::packReserved,
    &EnemyData::randomSpecialChance,
    &EnemyData::escapeX,
    &EnemyData::escapeY,
    &EnemyData::escapeRoom,
    &EnemyData::evasion,
    &EnemyData::catFlightX,
    &EnemyData::catFlightY,
    &EnemyData::catFlightRoom,
    &EnemyData::specialUses,
    &EnemyData::specialTargetX,
    &EnemyData::specialTargetY,
    &EnemyData::specialTraceStop,
    &EnemyData::cannonFacing,
    &EnemyData::disguiseKind,
    &EnemyData::specialMark,
    &EnemyData::followBudget,
    &EnemyData::leaderX,
    &EnemyData::leaderY,
    &EnemyData::huntBudget,
    &EnemyData::mouseX,
    &EnemyData::mouseY,
    &EnemyData::lastStepFacing,
    &EnemyData::trapSavedFacing,
};
// Ties the table to the layout: 304 bytes hold 76 entries. It notices a missing or extra entry,
// but not two in the wrong order.
static_assert(kAfterConditionTurns + 4 * std::size(kIntFields) == kByteOffset);

// 576..621; the guard post index (578, the null entry) is signed and handled on its own.
constexpr BYTE EnemyData::*kByteFields[] = {
    &EnemyData::dropBits,
    &EnemyData::displayMode,
    nullptr,
    &EnemyData::crossesWater,
    &EnemyData::crossesWalls,
    &EnemyData::shown,
    &EnemyData::heatChecked,
    &EnemyData::trueSight,
    &EnemyData::fixedWalker,
    &EnemyData::blindWalker,
    &EnemyData::rampaging,
    &EnemyData::rampageTargetIsHeroine,
    &EnemyData::immobile,
    &EnemyData::frightened,
    &EnemyData::flightTargetSet,
    &EnemyData::asleep,
    &EnemyData::isScapegoat,
    &EnemyData::bearsScapegoat,
    &EnemyData::drawnToScapegoat,
    &EnemyData::frozenWhileAsleep,
    &EnemyData::peaceful,
    &EnemyData::sealed,
    &EnemyData::randomSpecialChosen,
    &EnemyData::headingForStairs,
    &EnemyData::escaping,
    &EnemyData::escapeTargetSet,
    &EnemyData::inFront,
    &EnemyData::skipOnce,
    &EnemyData::fadeScaled,
    &EnemyData::dead,
    &EnemyData::catFlightTargetSet,
    &EnemyData::reserved607,
    &EnemyData::reaimPending,
    &EnemyData::disguised,
    &EnemyData::popupsOutsideLight,
    &EnemyData::rousesAllies,
    &EnemyData::exploding,
    &EnemyData::stoleThisPhase,
    &EnemyData::carriesItem,
    &EnemyData::eatsThrownItems,
    &EnemyData::steppedOnTrap,
    &EnemyData::turnAfterRegroup,
    &EnemyData::mayTurnBack,
    &EnemyData::dropChanceUsed,
    &EnemyData::trapHoldsFacing,
    &EnemyData::facingChangeWaiting,
};
// 46 entries, the null one included, so the last byte is at 621.
static_assert(kByteOffset + std::size(kByteFields) == 622);

// What the game indexes tables and the grid with.
constexpr int kCellMinX = 1;
// The limits for an enemy's own cell are inside the grid's border. Its previous cell and its
// special's target are held only to IsInGrid, so they may lie on the border.
constexpr int kCellMaxX = 56;
constexpr int kCellMinY = 1;
constexpr int kCellMaxY = 36;
constexpr int kFacingCount = 8;
// A guard post must be 0 to 3 to pass the check, so a negative one makes the whole record fail.
constexpr int kGuardPostSlots = 4;

// Both ends are included, which is why callers pass a count minus 1.
bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool IsFacing(int direction)
{
    return InRange(direction, 0, kFacingCount - 1);
}

// The cell it stepped from clears its grid entry at the end of a double step, and the cell its shot
// lands on is looked up in the grid: any cell of the grid, the border included.
bool IsIndexable(const EnemyData& enemy)
{
    // The second step's, the fixed walker's, the cannon's and the trap-held facings all become its
    // facing, which indexes the direction tables; the blow result picks the blow's frame count.
    return InRange(enemy.kind, 0, kEnemyKindCount - 1) && InRange(enemy.disguiseKind, 0, kEnemyKindCount - 1) &&
           InRange(enemy.x, kCellMinX, kCellMaxX) && InRange(enemy.y, kCellMinY, kCellMaxY) &&
           IsInGrid(enemy.previousX, enemy.previousY) && IsInGrid(enemy.specialTargetX, enemy.specialTargetY) &&
           IsFacing(enemy.facing) && IsFacing(enemy.secondStepFacing) && IsFacing(enemy.fixedDirection) &&
           IsFacing(enemy.cannonFacing) && IsFacing(enemy.trapSavedFacing) &&
           InRange(enemy.speedClass, 0, kSpeedClassCount - 1) && InRange(enemy.guardPost, 0, kGuardPostSlots - 1) &&
           InRange(enemy.lastBlowResult, 0, kBlowResultCount - 1);
}

}  // namespace

// The buffer must have room for kEnemyDataSize bytes. Nothing is checked on the way out, so an
// enemy with an index out of range is written but refused when read back.
void WriteEnemyData(const EnemyData& enemy, BYTE* out)
{
    // Clearing first gives the bytes that no field covers a fixed value, so equal enemies give
    // equal records.
    std::memset(out, 0, kEnemyDataSize);
    WriteItemData(enemy.carriedItem, out + kItemOffset);
    int offset = kFloatOffset;
    for (float EnemyData::*field : kFloatFields) {
        // Copies the bit pattern instead of converting the number, so the exact float comes back
        // on reading.
        StoreLE32(out + offset, std::bit_cast<std::uint32_t>(enemy.*field));
        offset += 4;
    }
    StoreLE32(out + kIntOffset, static_cast<std::uint32_t>(enemy.actionFrame));
    StoreLE32(out + kIntOffset + 4, enemy.conditions);
    StoreLE32(out + kIntOffset + 8, static_cast<std::uint32_t>(enemy.alpha));
    StoreLE32(out + kIntOffset + 12, enemy.shownConditions);
    StoreLE32(out + kIntOffset + 16, enemy.traits);
    for (int i = 0; i < ConditionCount; ++i) {
        StoreLE32(out + kConditionTurnsOffset + 4 * i, static_cast<std::uint32_t>(enemy.conditionTurns[i]));
    }
    offset = kAfterConditionTurns;
    for (const IntField& field : kIntFields) {
        // The visit recovers each member's real type, so plain ints and enums share one loop.
        // Negative values wrap to unsigned here and are turned back on reading.
        std::visit([&](auto member) { StoreLE32(out + offset, static_cast<std::uint32_t>(enemy.*member)); }, field);
        offset += 4;
    }
    offset = kByteOffset;
    for (BYTE EnemyData::*field : kByteFields) {
        // The null entry keeps the guard post's place in the sequence, so the bytes after it stay
        // aligned with the table.
        out[offset] = field != nullptr ? enemy.*field : static_cast<BYTE>(enemy.guardPost);
        ++offset;
    }
}

// The input must hold a full record, as no length is passed. On false the caller's enemy is
// unchanged.
bool ReadEnemyData(const BYTE* in, EnemyData& enemy)
{
    // Starts from default values, so members the record doesn't hold, such as the list link next,
    // get those defaults and overwrite the caller's. An enemy has to be linked into the list after
    // it is read, not before.
    EnemyData read{};
    ReadItemData(in + kItemOffset, read.carriedItem);
    int offset = kFloatOffset;
    for (float EnemyData::*field : kFloatFields) {
        read.*field = std::bit_cast<float>(LoadLE32(in + offset));
        offset += 4;
    }
    read.actionFrame = static_cast<int>(LoadLE32(in + kIntOffset));
    read.conditions = LoadLE32(in + kIntOffset + 4);
    read.alpha = static_cast<int>(LoadLE32(in + kIntOffset + 8));
    read.shownConditions = LoadLE32(in + kIntOffset + 12);
    read.traits = LoadLE32(in + kIntOffset + 16);
    for (int i = 0; i < ConditionCount; ++i) {
        // Must use the same offset and stride as the loop in WriteEnemyData.
        read.conditionTurns[i] = static_cast<int>(LoadLE32(in + kConditionTurnsOffset + 4 * i));
    }
    offset = kAfterConditionTurns;
    for (const IntField& field : kIntFields) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(read.*member)>;
                // Goes through int first to restore the sign, then to the member's own type, which
                // may be an enum.
                read.*member = static_cast<Value>(static_cast<int>(LoadLE32(in + offset)));
            },
            field);
        offset += 4;
    }
    offset = kByteOffset;
    for (BYTE EnemyData::*field : kByteFields) {
        if (field != nullptr) {
            read.*field = in[offset];
        } else {
            // Read as signed, so a stored 255 becomes -1 rather than 255.
            read.guardPost = static_cast<signed char>(in[offset]);
        }
        ++offset;
    }
    // Checked before the copy, so a record with, say, a facing of 8 never reaches code that
    // indexes the direction tables.
    if (!IsIndexable(read)) {
        return false;
    }
    enemy = read;
    return true;
}
