// The item layer's set-up for a run and a floor, the starting items and the use of charges.
#include "heroine/Item.h"

#include <algorithm>

#include "common/DungeonRecords.h"
#include "common/FloorData.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "vemo/CError.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSeedErrorLine = 4727;
constexpr int kStartingRiceBall = 1;

}  // namespace

// Takes up to n uses and returns how many were really there. The message comes first, while the
// item still holds its old count.
int CItem::UseCharges(ItemData* item, bool rebuildName, int n, bool withMessage)
{
    const int used = std::min(item->count, n);
    if (withMessage) {
        g_pPlaySE->Play(SoundWeakened, true);
        g_pMessageWindow->ShowChargeEvent(ChargeUsesDown, item, used);
    }
    item->count -= used;
    // The known bounds move with the count, so the range still encloses it.
    item->usesLow -= used;
    item->usesHigh -= used;
    if (item->category == ItemWeapon || item->category == ItemShield) {
        // Gear keeps a lower bound of 1. Once the upper bound is also 1, the two meet and the
        // number is exact.
        item->usesLow = std::max(item->usesLow, 1);
        if (item->usesHigh == 1) {
            item->usesExact = 1;
        }
    } else if (item->category == ItemAmulet || item->category == ItemStaff) {
        item->usesLow = std::max(item->usesLow, 0);
        // Running short reveals the item: a staff with 2 uses asked for 3 gives 2, which shows
        // that it is empty. An upper bound of 0 shows the same.
        if (!item->valuesKnown && (item->usesHigh <= 0 || used < n)) {
            SetIdentified(item);
            if (rebuildName) {
                UpdateName(item);
            }
        }
    }
    return used;
}

void CItem::GiveStartingItems()
{
    const auto give = [&](int category, int kind, bool special, bool equipped) {
        // The scratch item is shared by all the calls, so it is cleared first to keep one item's
        // fields out of the next.
        scratch = ItemData{};
        InitItem(&scratch, category, kind, {.rebuildName = true, .special = special}, ItemOriginFixed, g_curItemSet);
        scratch.equipped = equipped;
        g_pCharacter->AddItem(&scratch);
    };
    give(ItemRiceBall, kStartingRiceBall, false, false);
    const BasicSettings& basic = g_pFloorData->basic;
    if (basic.hasStartWeapon) {
        give(ItemWeapon, basic.startWeaponKind, true, true);
    }
    if (basic.hasStartShield) {
        give(ItemShield, basic.startShieldKind, true, true);
    }
    if (basic.hasStartBracelet) {
        give(ItemBracelet, basic.startBraceletKind, true, true);
    }
}

// Forgets everything learnt in the previous run, shuffles the appearances by the seed, then marks
// the kinds known from the start. Fails only when no fresh seed can be made, and then before the
// shuffle.
bool CItem::StartRun(bool useGivenSeed, DWORD seed)
{
    std::memset(userNames, 0, sizeof userNames);
    std::memset(userNameValues, 0, sizeof userNameValues);
    std::memset(deduction, 0, sizeof deduction);
    std::memset(known, 0, sizeof known);
    std::memset(seen, 0, sizeof seen);
    std::memset(read, 0, sizeof read);
    // A given seed is used unchanged; otherwise MakeFreshSeed replaces it.
    if (!useGivenSeed && !CRandom::MakeFreshSeed(seed)) {
        g_pError->Report("Item", kSeedErrorLine, Vemo::ErrorRandomInit);
        return false;
    }
    ShuffleAppearances(seed);
    const BasicSettings& basic = g_pFloorData->basic;
    if (!basic.namesUnidentified) {
        // Each row is filled only up to its own number of kinds, since the rows differ in length.
        for (int row = 0; row < kIdentRows; ++row) {
            std::memset(known[row], 1, kRowKindCounts[row]);
            std::memset(seen[row], 1, kRowKindCounts[row]);
        }
        return true;
    }
    // Grass kind 0 is known even when names start unidentified.
    known[IdentRowGrass][0] = seen[IdentRowGrass][0] = 1;
    const int bracelet = basic.startBraceletKind;
    // The kind comes from the dungeon settings and indexes the tables, so it is checked against
    // the row first.
    if (basic.hasStartBracelet && bracelet >= 0 && bracelet < kRowKindCounts[IdentRowBracelet]) {
        known[IdentRowBracelet][bracelet] = seen[IdentRowBracelet][bracelet] = 1;
    }
    return true;
}

bool CItem::ResetFloor(bool fromReplay)
{
    // The last floor's items go first; in playback the floor's recorded identification follows.
    ResetPool();
    mimicCount = 0;
    if (fromReplay) {
        RestoreIdentState();
    }
    return true;
}

// Reads the replay's current record, so playback must already stand at this floor's record.
void CItem::RestoreIdentState()
{
    ReadIdentSnapshot(g_pReplay->CurrentRecord().ident);
}
