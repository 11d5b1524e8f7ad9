// The charge drain: the drainer lunges and one of the heroine's staffs loses charges.
#include "enemy/EnemySec.h"

#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/MonsterActionParams.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/AmuletGuard.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ShieldSeal.h"
#include "presentation/MessageEventKind.h"
#include "presentation/MessageWindow.h"

namespace {

constexpr int kLungeVariant = 0;
constexpr int kDrainFrame = 8;
constexpr int kEndFrame = 26;
// Must stay above kDrainFrame, as must kEndFrame, or the lunge would end before the drain takes
// place.
constexpr int kEndFrameAfterDrain = 38;

constexpr int kChargeCount = 6;
constexpr int kChargesDrained[kChargeCount] = {1, 2, 3, 4, 6, 8};

}  // namespace

// Advances the lunge by one frame per call and returns true once it is over. It resets neither
// miscFrame nor drainStruck, so both must be zero when a lunge begins.
bool CEnemySec::UpdateDrainLunge(EnemyData* drainer)
{
    ++miscFrame;
    g_pEnemy->AttackOffset(drainer, kLungeVariant, miscFrame);
    if (miscFrame == kDrainFrame) {
        NoteAttackIfAdjacent(drainer);
        DrainCharges(drainer);
    }
    // The drain at frame 8 has already settled drainStruck by the time either end is reached: a
    // successful one holds the lunge for 12 frames more.
    if (miscFrame < (drainStruck != 0 ? kEndFrameAfterDrain : kEndFrame)) {
        return false;
    }
    drainer->pixelX = drainer->stepStartX;
    drainer->pixelY = drainer->stepStartY;
    return true;
}

void CEnemySec::DrainCharges(EnemyData* drainer)
{
    CCharacter& heroine = *g_pCharacter;
    int staffs[CCharacter::kMaxItems];
    int count = 0;
    // Collects item indices rather than pointers; the second bound keeps the local array from
    // overrunning.
    for (int i = 0; i < heroine.itemCount && i < CCharacter::kMaxItems; ++i) {
        if (heroine.items[i].category == ItemStaff) {
            staffs[count++] = i;
        }
    }
    // An empty list must leave here, since the draw below needs at least one staff.
    if (heroine.HasCondition(ConditionFrozen) || count == 0) {
        CCharacter::NoEffectOnHeroine();
        return;
    }
    if (IsGuardedByShieldSeal(ShieldSealNoDrain)) {
        return;
    }
    // Staffs without charges take part in the draw too, and are dealt with next.
    ItemData* staff = &heroine.items[staffs[g_pRandom->Range(0, count)]];
    // A failed drain shows that the staff is empty, so its values become known. This comes before
    // the amulet test, so the amulet isn't consulted for an empty staff.
    if (staff->count <= 0) {
        g_pPlaySE->Play(SoundNoEffect, true);
        g_pMessageWindow->ShowItemEvent(ItemNoEffect, staff);
        if (!staff->valuesKnown) {
            CItem::SetIdentified(staff);
            g_pItem->UpdateName(staff);
        }
        return;
    }
    if (heroine.UseGuardAmulet(AmuletGuardsTheft, true)) {
        return;
    }
    const int n = kChargesDrained[SpecialParamEntry(kChargeCount, g_pEnemy->kindParams[drainer->kind].specialParam)];
    heroine.ChangeItemUses(staff, {.chargeShop = true, .identifyFirst = !CItem::IsFullyKnown(staff)}, n, 1);
    // Set only on this path, so every early return above keeps the shorter lunge.
    drainStruck = 1;
}
