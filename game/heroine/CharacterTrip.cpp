// The heroine trips: she falls, and what she carries loose scatters onto the cells ahead of her.
#include "enemy/Condition.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/AmuletGuard.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ScrollKind.h"
#include "heroine/WeaponSeal.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"

namespace {


// Counted in calls of UpdateTrip, one per frame: a prevented trip waits 18 frames, a real one
// lasts 28, and IsTripping holds for the first 18 of those.
constexpr int kGuardedFrames = 18;
constexpr int kTripFrames = 28;
constexpr int kFallingFrames = 18;

// The path tables store indices into these 11 offsets. The first 7 straight or 6 diagonal ones are
// landing cells; the rest are there for the paths, apart from the two {0, 0} fillers of the
// straight table.
constexpr int kScatterCells = 11;
constexpr int kMaxPath = 4;

struct Offset {
    int x, y;
};

// The cells around her, for facing up and for facing up-left; other facings turn them.
constexpr Offset kStraightCells[kScatterCells] = {{0, -1}, {0, -2}, {-1, -2}, {1, -2}, {0, -3}, {-1, -3},
                                                  {1, -3}, {-1, -1}, {1, -1}, {0, 0}, {0, 0}};
constexpr Offset kDiagonalCells[kScatterCells] = {{-1, -1}, {-2, -1}, {-1, -2}, {-2, -2}, {-3, -1}, {-1, -3},
                                                  {0, 0},   {-1, 0},  {0, -1},  {-2, 0},  {0, -2}};
constexpr int kStraightLandings = 7;
constexpr int kDiagonalLandings = 6;

// The cells each landing cell's items pass over; -1 ends a list.
constexpr int kStraightPaths[kStraightLandings][kMaxPath] = {
    {-1}, {0, -1}, {0, 7, -1}, {0, 8, -1}, {0, 1, -1}, {0, 1, 2, 7}, {0, 1, 3, 8},
};
constexpr int kDiagonalPaths[kDiagonalLandings][kMaxPath] = {
    {-1}, {0, 7, -1}, {0, 8, -1}, {0, -1}, {0, 1, 7, 9}, {0, 2, 8, 10},
};

// An offset for facing 0 or 1 turned to the facing: each quarter turn maps (x, y) to (y, -x).
Offset Turn(Offset o, int facing)
{
    // Facing 2 takes one quarter turn, so the straight cell (0, -1) becomes (-1, 0). An odd facing
    // rounds down because its table is already diagonal: 3 also takes one turn, and (-1, -1)
    // becomes (-1, 1).
    for (int quarter = 0; quarter < (facing & 7) / 2; ++quarter) {
        o = {o.y, -o.x};
    }
    return o;
}

}  // namespace

void CCharacter::StartTrip(int direction)
{
    // Set before the guards, so that each early return below leaves a finished setup: no scatter
    // entries, and UpdateTrip just waits out the guarded frames.
    tripPhase = TripPhase::NoFall;
    tripCounter = 0;
    scatterCount = 0;
    scatterLanded = 0;
    if (HasCondition(ConditionFrozen)) {
        NoEffectOnHeroine();
        return;
    }
    if ((weaponSeals >> WeaponSealSureFooted & 1u) != 0) {
        g_pPlaySE->Play(SoundNoEffect, true);
        g_pMessageWindow->ShowItemEvent(ItemCancelledEffect, FindEquipped(ItemWeapon));
        return;
    }
    if (UseGuardAmulet(AmuletGuardsTrip, true)) {
        return;
    }
    tripPhase = TripPhase::Falling;
    // The facing has to be stored before ChooseScatter, which picks its table and turns the cells
    // by it.
    facing = direction & 7;
    ChooseScatter();
    g_pPlaySE->Play(SoundTrip, true);
    g_pMessageWindow->ShowFixedText(FixedText::HeroineTripped);
}

bool CCharacter::IsScatterPathBlocked(const bool* blocked, int landing) const
{
    const bool diagonal = (facing & 1) != 0;
    // The landing cell itself is not in its path, so the caller tests it with CanHoldItem. A full
    // path of four has no -1, hence the bound on i. Straight landing 5, at (-1, -3), needs cells
    // 0, 1, 2 and 7 open.
    const int* path = diagonal ? kDiagonalPaths[landing] : kStraightPaths[landing];
    for (int i = 0; i < kMaxPath && path[i] >= 0; ++i) {
        if (blocked[path[i]]) {
            return true;
        }
    }
    return false;
}

void CCharacter::ChooseScatter()
{
    int candidates[kMaxItems];
    int candidateCount = 0;
    bool carriesKeptScroll = false;
    for (int i = 0; i < itemCount; ++i) {
        // The kept scroll and equipped gear never become candidates; candidates holds inventory
        // slots, not items.
        if (items[i].category == ItemScroll && items[i].kind == ScrollDrainWater) {
            carriesKeptScroll = true;
        } else if (!IsGearEquipped(i)) {
            candidates[candidateCount++] = i;
        }
    }

    const bool diagonal = (facing & 1) != 0;
    const Offset* cells = diagonal ? kDiagonalCells : kStraightCells;
    Offset around[kScatterCells];
    bool blocked[kScatterCells];
    for (int i = 0; i < kScatterCells; ++i) {
        const Offset o = Turn(cells[i], facing);
        around[i] = {cellX + o.x, cellY + o.y};
        blocked[i] = g_pMap->IsBlocking(around[i].x, around[i].y);
    }
    // Sized for the straight table, the larger of the two.
    Offset landings[kStraightLandings];
    int landingCount = 0;
    const int tried = diagonal ? kDiagonalLandings : kStraightLandings;
    for (int i = 0; i < tried; ++i) {
        if (!IsScatterPathBlocked(blocked, i) && g_pMap->CanHoldItem(around[i].x, around[i].y, false)) {
            landings[landingCount++] = around[i];
        }
    }

    // The scroll that stays with her makes itself known when something could have scattered but it did not.
    if (landingCount == 0) {
        if (candidateCount == 0 && carriesKeptScroll) {
            IdentifyByEffect(IdentRowScroll, ScrollDrainWater);
        }
        return;
    }
    if (candidateCount < landingCount && carriesKeptScroll) {
        IdentifyByEffect(IdentRowScroll, ScrollDrainWater);
    }
    // Draws slots without repeats, pairing them with the landings in table order. With 3
    // candidates and 5 landings the first 3 landings are used; with 9 candidates, 5 items scatter
    // and 4 stay with her.
    while (scatterCount < landingCount && candidateCount > 0) {
        const int pick = g_pRandom->Range(0, candidateCount);
        scatter[scatterCount] = {candidates[pick], landings[scatterCount].x, landings[scatterCount].y};
        ++scatterCount;
        for (int k = pick; k + 1 < candidateCount; ++k) {
            candidates[k] = candidates[k + 1];
        }
        --candidateCount;
    }
    g_pEffect->StartScatter(0, cellX, cellY, 0, 0);
}

bool CCharacter::UpdateTrip()
{
    ++tripCounter;
    if (tripPhase == TripPhase::NoFall) {
        return tripCounter >= kGuardedFrames;
    }
    // Once scatterLanded is set the effect is no longer advanced, so the items land a single time.
    if (!scatterLanded && !g_pEffect->MoveScatter()) {
        scatterLanded = 1;
        LandScatteredItems();
    }
    return tripCounter >= kTripFrames;
}

bool CCharacter::IsTripping() const
{
    return tripPhase == TripPhase::Falling && tripCounter < kFallingFrames;
}

void CCharacter::LandScatteredItems()
{
    for (int i = 0; i < scatterCount; ++i) {
        const ScatterEntry& entry = scatter[i];
        // The cell and slot were chosen frames earlier, so both are tested again. An entry that
        // fails is skipped and its item stays in the inventory.
        if (!g_pMap->CanHoldItem(entry.x, entry.y, false) || !IsValidSlot(entry.slot)) {
            continue;
        }
        ItemData& item = items[entry.slot];
        // ChooseScatter filters by IsGearEquipped alone, so the item's own equipped mark is still
        // handled before it leaves her.
        if (item.equipped) {
            UnequipSlot(entry.slot);
        }
        // When the drop fails, an effect plays at the cell instead, and the item still leaves the
        // inventory below.
        if (!g_pItem->DropAt(entry.x, entry.y, &item, false, false)) {
            g_pEffect->StartScatter(1, entry.x, entry.y, item.category, item.kind);
        }
        if (item.category == ItemScroll) {
            g_pItem->NoteScrollUse(&item);
        }
        g_pMiniMap->MarkCell(entry.x, entry.y);
        // Removal is only queued, because the later entries hold slot numbers that must stay valid
        // until the loop ends.
        QueueItemRemoval(entry.slot);
    }
    FlushRemovals();
    g_pMiniMap->Flush();
}
