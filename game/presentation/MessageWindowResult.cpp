// The run's result: the record filled when a run ends, its score and the cause of a death.
#include <algorithm>
#include <cstring>

#include "common/FloorData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"

namespace {

// Builds the record of a finished run in runRecord. MakeResult clears it, takes clock, seeds and
// turns from the running game or, in playback, from the stored result, then adds score, texts and
// equipment and passes it to the replay. The order matters: FillResultTexts prints the clock,
// turns and score set before it.
constexpr int kClearedFloorPoints = 10000;
constexpr int kFloorPoints = 2000;
constexpr long long kMaxSum = 99980000;
constexpr int kMaxReseeds = 99;
constexpr int kReseedPenalty = 99;
// Keeps the score positive: the largest penalty is 99 * 99 = 9801, which leaves 199 of the base.
// At the other end 99980000 + 10000 = 99990000 still fits within kMaxScore.
constexpr int kScoreBase = 10000;
constexpr long long kMaxScore = 99999999;
constexpr int kEquipmentCategories[kEquipmentSlots] = {ItemWeapon, ItemShield, ItemBracelet};

}  // namespace

void CMessageWindow::FormatNumber(WCHAR* field, int units, int value, int* length)
{
    *length = CCharacter::IntToTextLen(field, value, units);
}

// Multiplies blue, green and red as fractions of 255 and cuts off the remainder: 200 tinted with
// 128 gives 100. Alpha comes from base, and the tint's is ignored.
DWORD CMessageWindow::ModulateColour(DWORD base, DWORD tint)
{
    DWORD result = base & 0xFF000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float channel = static_cast<float>(base >> shift & 0xFF) / 255.0f;
        const float tinted = static_cast<float>(tint >> shift & 0xFF) / 255.0f;
        result |= static_cast<DWORD>(channel * tinted * 255.0f) << shift;
    }
    return result;
}

// Most listed causes stand even if hitByEnemy is set; the flag decides only for a collision and
// for causes without a case.
EndCause CMessageWindow::GetEndCause()
{
    const bool byMonster = g_pCharacter->hitByEnemy;
    switch (g_pCharacter->lastDamageCause) {
    case DamageArrowTrap:
        return EndCauseArrowTrap;
    case DamageExplosion:
    case DamageBigExplosion:
        return EndCauseExplosion;
    case DamageTerrain:
        return EndCauseSuffocation;
    case DamageHeatedFloor:
        return EndCauseHeatedFloor;
    case DamageCollision:
        return byMonster ? EndCauseMonster : EndCauseCollision;
    case DamageOwnStaff:
        return EndCauseStaff;
    case DamageStarvation:
        return EndCauseHunger;
    default:
        return byMonster ? EndCauseMonster : EndCauseUnset;
    }
}

int CMessageWindow::ComputeScore(EndCause cause)
{
    const CCharacter& heroine = *g_pCharacter;
    const int floor = g_pMap->floorNumber;
    // Without a full clear, the floor on which the run ended does not count, so floor 1 gives 0.
    long long sum = cause == EndCauseAllFloorsCleared ? static_cast<long long>(floor) * kClearedFloorPoints
                                                      : static_cast<long long>(floor - 1) * kFloorPoints;
    sum += heroine.exp / 100 + heroine.gold / 2;
    for (int i = 0; i < heroine.itemCount && i < CCharacter::kMaxItems; ++i) {
        sum += CItem::GetKindValue(&heroine.items[i], 0);
    }
    // Cut to whole hundreds, so that taking 99 for each reseed leaves the reseed count in the last
    // two digits. Floor 5 without a clear, 1234 exp, 501 gold, no items and 2 reseeds: 8000 + 12 +
    // 250 = 8262, cut to 8200, then 8200 - 198 + 10000 = 18002.
    sum = std::clamp(sum, 0LL, kMaxSum) / 100 * 100;
    const long long reseeds = std::min<long long>(g_pReplay->head.reseedCount, kMaxReseeds);
    return static_cast<int>(std::clamp(sum - reseeds * kReseedPenalty + kScoreBase, 0LL, kMaxScore));
}

void CMessageWindow::MakeResult(EndCause cause, int detail)
{
    runRecord = ScoreRecord{};
    ScoreRecord& record = runRecord;
    if (g_pReplay->IsPlayingBack()) {
        const ScoreRecord& stored = g_pReplay->result;
        record.clock = stored.clock;
        record.runSeeds[0] = stored.runSeeds[0];
        record.runSeeds[1] = stored.runSeeds[1];
        record.itemSeed = stored.itemSeed;
        record.turns = stored.turns;
    } else {
        record.clock = g_pMap->runClock;
        record.runSeeds[0] = g_pMap->runSeeds[0];
        record.runSeeds[1] = g_pMap->runSeeds[1];
        record.itemSeed = g_pItem->itemSeed;
        record.turns = g_pCharacter->totalTurns;
    }
    record.endCause = cause;
    record.endDetail = detail;
    record.dungeonNameLength = std::clamp(g_pFloorData->nameLength, 0, kRecordNameUnits - 1);
    // nameBlock holds the name in its first kRecordNameUnits units and the author right after
    // them. The last unit of each copy is then set to 0, so a text that fills its field still
    // ends.
    std::memcpy(record.dungeonName, g_pFloorData->nameBlock, sizeof(record.dungeonName));
    std::memcpy(record.dungeonAuthor, g_pFloorData->nameBlock + kRecordNameUnits, sizeof(record.dungeonAuthor));
    record.dungeonName[kRecordNameUnits - 1] = 0;
    record.dungeonAuthor[kRecordNameUnits - 1] = 0;
    record.score = ComputeScore(cause);
    FillResultTexts();
    FillEquipment();
    g_pReplay->SetResult(record);
}

void CMessageWindow::FillResultTexts()
{
    ScoreRecord& record = runRecord;
    const CCharacter& heroine = *g_pCharacter;
    record.hasHours = record.clock.hours >= 1 ? 1 : 0;
    record.hasMinutes = record.clock.minutes >= 1 ? 1 : 0;
    // The order must match the indices of ScoreTextField and kScoreTextUnits, which the loop reads
    // with the same number.
    const int values[kScoreTextCount] = {
        g_pMap->floorNumber, record.score, record.clock.hours, record.clock.minutes, record.clock.seconds,
        record.turns, heroine.level, heroine.exp, heroine.hp, heroine.maxHp, heroine.gold, heroine.strength,
        heroine.maxStrength, heroine.belly, heroine.maxBelly,
    };
    for (int text = 0; text < kScoreTextCount; ++text) {
        FormatNumber(ScoreTextField(record, text), kScoreTextUnits[text], values[text], &record.textLengths[text]);
    }
}

// The sheet shows the equipment fully identified.
void CMessageWindow::FillEquipment()
{
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        const ItemData* equipped = g_pCharacter->FindEquipped(kEquipmentCategories[slot]);
        if (equipped == nullptr) {
            continue;
        }
        // The flags are set on a copy, since setting them on the equipped item would identify it
        // in the game as well. An empty slot keeps the cleared values from MakeResult.
        ItemData copy = *equipped;
        copy.curseKnown = copy.kindKnown = copy.valuesKnown = copy.seen = 1;
        g_pItem->UpdateName(&copy);
        std::memcpy(runRecord.equipmentNames[slot], copy.name, sizeof(copy.name));
        runRecord.equipmentNames[slot][kEquipmentNameUnits - 1] = 0;
        runRecord.equipmentPresent[slot] = 1;
        runRecord.equipmentColour[slot] = copy.colourClass;
    }
}
