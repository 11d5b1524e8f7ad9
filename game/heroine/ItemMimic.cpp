// Hidden mimics: enemies lying on the floor as items until they can reach the heroine.
#include "heroine/Item.h"

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"

namespace {

// These are values of revealFrame, which UpdateMimicReveal raises by one per call. kVanishedEnd
// counts from a fresh 0 in the second step.
constexpr int kRevealAt = 8;
constexpr int kRevealEnd = 20;
constexpr int kVanishedEnd = 18;

}  // namespace

// Puts the mimic on the first of nine candidate cells that lies in a room and can hold an item. If
// the list is full or no cell fits, nothing is placed and the caller isn't told.
void CItem::PlaceMimicNear(int enemyKind, int x, int y)
{
    if (mimicCount >= kMaxMimics) {
        return;
    }
    const int facing = g_pRandom->Next16() >> 14;
    for (int n = 0; n < 9; ++n) {
        int cx = 0;
        int cy = 0;
        CMap::GetNearCell(cx, cy, x, y, n, facing);
        if (g_pMap->IsInRoom(cx, cy) && g_pMap->CanHoldItem(cx, cy, false)) {
            mimics[mimicCount] = {cx, cy, enemyKind, 0};
            // The count goes up only after the look is picked, so PickMimicLook runs while the new
            // entry is not yet counted.
            mimics[mimicCount].look = PickMimicLook();
            ++mimicCount;
            return;
        }
    }
}

// The chosen cell is only where the search starts; the mimic may end up beside it.
void CItem::PlaceMimicAtRandomCell(int enemyKind)
{
    int x = 0;
    int y = 0;
    g_pCharacter->ChooseWarpCell(&x, &y, WarpCellFor::Item, false, false);
    PlaceMimicNear(enemyKind, x, y);
}

bool CItem::IsMimicCell(int x, int y)
{
    return FindMimic(x, y) != nullptr;
}

// The pointer leads into the mimics array, and RemoveMimic may put another entry in that slot, so
// don't keep it across a removal.
MimicEntry* CItem::FindMimic(int x, int y)
{
    for (int i = 0; i < mimicCount; ++i) {
        if (mimics[i].x == x && mimics[i].y == y) {
            return &mimics[i];
        }
    }
    return nullptr;
}

void CItem::RemoveMimic(int index)
{
    if (index < 0 || index >= mimicCount) {
        return;
    }
    // The last entry fills the gap, so order isn't kept: removing index 1 of 5 moves entry 4 to
    // slot 1.
    if (index != mimicCount - 1) {
        mimics[index] = mimics[mimicCount - 1];
    }
    --mimicCount;
}

// Marks the mimics that could attack the heroine from their cells and returns whether there are
// any. The marks go by index in mimics, so the list must not change before RevealMimics has used
// them.
bool CItem::StartMimicReveal()
{
    revealCount = 0;
    for (int i = 0; i < kMaxMimics; ++i) {
        revealMarks[i] = 0;
    }
    for (int i = 0; i < mimicCount; ++i) {
        const MimicEntry& mimic = mimics[i];
        const bool canAttack = g_pEnemy->CanAttackHeroineFrom(
            mimic.x, mimic.y,
            {.cutsCorners = g_pEnemy->KindHasTrait(mimic.enemyKind, TraitCutsCorners),
             .crossesWalls = g_pEnemy->KindHasTrait(mimic.enemyKind, TraitPassesWalls)});
        if (canAttack && g_pMap->IsPassable(mimic.x, mimic.y, false)) {
            revealMarks[i] = 1;
            revealX[revealCount] = mimic.x;
            revealY[revealCount] = mimic.y;
            revealLit[revealCount] = g_pMap->IsLit(mimic.x, mimic.y);
            ++revealCount;
        }
    }
    if (revealCount == 0) {
        return false;
    }
    revealStep = MimicRevealStep::Revealing;
    revealFrame = 0;
    mimicVanished = 0;
    if (!g_pCharacter->HasCondition(ConditionBlind)) {
        g_pPlaySE->Play(SoundBefalls, true);
    }
    g_pEffect->AddPopup(PopupKind(5), 0, 0, 0);
    return true;
}

// Returns true once the reveal is over. The mimics turn into enemies on call 8 and it ends on call
// 20, or on call 38 if one vanished and the message is shown.
bool CItem::UpdateMimicReveal()
{
    ++revealFrame;
    if (revealStep == MimicRevealStep::Revealing) {
        if (revealFrame == kRevealAt) {
            RevealMimics();
        }
        if (revealFrame < kRevealEnd) {
            return false;
        }
        if (!mimicVanished) {
            return true;
        }
        revealStep = MimicRevealStep::TellingVanished;
        revealFrame = 0;
        g_pMessageWindow->ShowFixedText(FixedText::EnemyVanished);
        return false;
    }
    return revealFrame >= kVanishedEnd;
}

void CItem::RevealMimics()
{
    mimicVanished = 0;
    // Runs backwards because RemoveMimic moves the last entry into the gap but leaves the marks in
    // place. Going down, the moved entry has already been handled; going up, it could be missed.
    for (int i = mimicCount - 1; i >= 0; --i) {
        if (!revealMarks[i]) {
            continue;
        }
        const MimicEntry mimic = mimics[i];
        EnemyData* enemy = nullptr;
        if (g_pMap->IsPassable(mimic.x, mimic.y, false)) {
            const int direction =
                g_pEnemy->DirectionTo(mimic.x, mimic.y, g_pCharacter->cellX, g_pCharacter->cellY);
            enemy = g_pEnemy->Create(mimic.enemyKind, mimic.x, mimic.y, WakeAwake,
                                     {.resetTargets = true, .facingGiven = true, .facing = direction});
        }
        // Either the cell is no longer passable or Create gave no enemy. The mimic is still
        // removed below, and the flag brings up the message.
        if (enemy == nullptr) {
            mimicVanished = 1;
        } else if (g_pEnemy->ActsOnReveal(mimic.enemyKind)) {
            g_pEnemy->PrepareActionsOnReveal(enemy, SpeedPointsOfHeroineAction(g_pCharacter->speedClass));
        }
        RemoveMimic(i);
    }
}
