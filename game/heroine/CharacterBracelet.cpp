// The equipped bracelet: its guard against adverse effects, the throw-turning ability, and what her
// moves and swings show about an unidentified bracelet's kind.
#include "heroine/Character.h"

#include "enemy/Enemy.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/Item.h"
#include "heroine/WeaponSeal.h"
#include "presentation/MessageWindow.h"

namespace {


// The marks of a refused step's observations that ride on the next recorded command.
constexpr BYTE kNoteNoWater = 1;
constexpr BYTE kNoteNoWalls = 2;

bool IsWallOrObstacle(int x, int y)
{
    const BYTE kind = g_pMap->TileAt(x, y);
    return kind == TileWall || kind == TileObstacle;
}

// A diagonal move from the cell that cuts past a wall corner.
bool IsWallBeside(int x, int y, int direction)
{
    if (!IsDiagonal(direction)) {
        return false;
    }
    int tx = x;
    int ty = y;
    CCharacter::StepToward(tx, ty, direction);
    return g_pMap->TileAt(tx, y) == TileWall || g_pMap->TileAt(x, ty) == TileWall;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The guard and the throw-turning bracelet

bool CCharacter::GuardByBracelet(BraceletAbility ability, bool withSound)
{
    if (braceletAbility != ability) {
        NoteBraceletObservation(ability);
        return false;
    }
    ItemData* bracelet = FindEquipped(ItemBracelet);
    if (bracelet == nullptr) {
        return false;
    }
    if (withSound) {
        g_pPlaySE->Play(SoundNoEffect, true);
    }
    g_pMessageWindow->ShowItemEvent(ItemCancelledEffect, bracelet);
    IdentifyByEffect(IdentRowBracelet, bracelet->kind);
    return true;
}

void CCharacter::RandomizeThrowFacing()
{
    if (braceletAbility != BraceletRandomThrow) {
        return;
    }
    const int before = facing;
    facing = g_pRandom->Range(0, 8);
    if (facing != before) {
        IdentifyByEffect(IdentRowBracelet, BraceletKindOf(BraceletRandomThrow));
    }
}

// ---------------------------------------------------------------------------------------------
// Observations

void CCharacter::NoteBraceletObservation(int observation)
{
    if (const ItemData* bracelet = FindEquipped(ItemBracelet)) {
        g_pItem->NoteUseResult(ItemBracelet, bracelet->kind, observation);
    }
}

// A refused step is no recorded command, so what it showed rides on the next command's note byte
// and playback hands it back here.
void CCharacter::RecordBraceletEffect(const ItemData* bracelet, int observation, bool fromReplay)
{
    if (bracelet == nullptr) {
        return;
    }
    if (!fromReplay) {
        noteByte |= observation == BraceletWaterWalk ? kNoteNoWater : kNoteNoWalls;
    }
    g_pItem->NoteUseResult(ItemBracelet, bracelet->kind, observation);
}

void CCharacter::ObserveBraceletOnStep()
{
    if (mayPassWalls && IsWallOrObstacle(cellX, cellY)) {
        IdentifyByEffect(IdentRowBracelet, BraceletKindOf(BraceletWallWalk));
    } else if (mayStandOnWater && g_pMap->IsWater(cellX, cellY)) {
        g_pItem->ExcludeBraceletKinds(BraceletKindOf(static_cast<BraceletAbility>(braceletAbility)));
    }
}

void CCharacter::ObserveBraceletOnTurn(int direction)
{
    const ItemData* bracelet = FindEquipped(ItemBracelet);
    if (bracelet == nullptr || !g_pItem->IsKindUnknown(ItemBracelet, bracelet->kind)) {
        return;
    }
    int x = cellX;
    int y = cellY;
    StepToward(x, y, direction);
    if (!IsInInterior(x, y) || g_pEnemy->GetEnemyAt(x, y) != nullptr || g_pMap->TileAt(x, y) == TileBlocking) {
        return;
    }
    if (!mayPassWalls && (IsWallBeside(cellX, cellY, direction) || IsWallOrObstacle(x, y))) {
        RecordBraceletEffect(bracelet, BraceletWallWalk, false);
    } else if (!mayStandOnWater && g_pMap->IsWater(x, y)) {
        RecordBraceletEffect(bracelet, BraceletWallWalk, false);
        RecordBraceletEffect(bracelet, BraceletWaterWalk, false);
    }
}

void CCharacter::IdentifyBraceletOnWalk()
{
    if (mayPassWalls && IsWallBeside(prevCellX, prevCellY, stepDirection)) {
        IdentifyByEffect(IdentRowBracelet, BraceletKindOf(BraceletWallWalk));
    }
}

// A swing at nothing shows whether the wall in its way stopped it.
void CCharacter::ObserveBraceletAfterLunge()
{
    const ItemData* bracelet = FindEquipped(ItemBracelet);
    if (attackKind != blow_result::Nothing || bracelet == nullptr ||
        !g_pItem->IsKindUnknown(ItemBracelet, bracelet->kind)) {
        return;
    }
    int x = cellX;
    int y = cellY;
    StepToward(x, y, facing);
    if (!IsInInterior(x, y)) {
        return;
    }
    if (swingBlocked) {
        if (g_pMap->TileAt(x, y) != TileBlocking) {
            NoteBraceletObservation(BraceletWallWalk);
        }
        return;
    }
    const bool cutCorner = braceletAbility == BraceletWallWalk && IsDiagonal(facing) &&
                           IsBlockedToward(cellX, cellY, facing, {.threeWay = HasWeaponSeal(WeaponSealThreeWay)});
    if (IsWallOrObstacle(x, y) || cutCorner) {
        IdentifyByEffect(IdentRowBracelet, BraceletKindOf(BraceletWallWalk));
    }
}
