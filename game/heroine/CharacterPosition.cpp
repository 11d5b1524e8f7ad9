// The bookkeeping that follows every change of the heroine's cell: her cell and pixel position, the
// trail the enemies follow, the rooms she left and entered with the wake rolls, the arrival marks,
// the dash-stop test, and the small resets of the command state.
#include "heroine/Character.h"

#include "enemy/Enemy.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/ScreenConstants.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "presentation/MessageWindow.h"

namespace {

int RoomOrNone(int x, int y)
{
    const BYTE room = g_pMap->RoomIdAt(x, y);
    // Turned into -1 so that RollEnemyWake can skip cells that belong to no room.
    return room == CMap::kNoRoom ? -1 : room;
}

bool IsStopTile(int x, int y)
{
    const BYTE kind = g_pMap->TileAt(x, y);
    return kind == TileWall || kind == TileObstacle || kind == TileBlocking;
}

}  // namespace

void CCharacter::MoveTo(int x, int y, const MoveToFlags& flags)
{
    // Kept for the enemy calls at the end, because SetCell overwrites the cell.
    const int oldX = cellX;
    const int oldY = cellY;
    SetCell(x, y, {.arrivalMarks = flags.arrivalMarks, .recordTrail = flags.recordTrail});
    // After a placement the previous cell equals the current one, so it does not look like a step
    // from the old place.
    prevCellX = cellX;
    prevCellY = cellY;
    if (!flags.keepEnemy) {
        g_pEnemy->RemoveAt(cellX, cellY);
    }
    if (flags.setTile) {
        g_pMap->SetTile(cellX, cellY, flags.plainFloorMark ? TileFloor : TileClearedRoomFloor);
    }
    g_pTrap->RemoveAt(cellX, cellY, !flags.plainFloorMark);
    litMode = StandingLitMode(g_pMap->SelectRoomAt(cellX, cellY, false));
    // Has to come before SetCamera, which takes the pixel position set here.
    SnapSpriteToCell();
    if (flags.wakeRolls) {
        RollEnemyWake(cellX, cellY, true, flags.wakeSkip);
    }
    if (flags.trailMark) {
        // SetCell has already raised the stamp when it recorded the trail, so minus one names the
        // entry just written.
        trailMark = stepStamp - 1;
    }
    g_pMap->SetCamera(pixelX, pixelY, pixelX, pixelY, litMode, 0.0f, cellX, cellY, stepDirection, true, false);
    UpdateViewRect();
    UpdateLitRect();
    // Wherever she is put (floor start, warp, swap), the minimap knows her surroundings at once:
    // its frame and origin come from the explored cells.
    RevealMiniMapAround(cellX, cellY, false);
    if (!flags.quiet) {
        // The enemies drop her old cell before they are told of the new one.
        g_pEnemy->ForgetTargetCell(oldX, oldY, true, flags.excluded);
        g_pEnemy->NoticeHeroine(oldX, oldY, cellX, cellY, true, facing, flags.excluded);
        g_pEnemy->TurnAllToHeroine(flags.excluded);
    }
}

void CCharacter::SetCell(int newX, int newY, CellSetFlags flags)
{
    // A target outside the grid puts her at cell (1, 1), so the lookups below stay in range.
    if (!IsInGrid(newX, newY)) {
        newX = 1;
        newY = 1;
    }
    // The wake origin, the rooms and the trail all need the old cell, so they are handled before
    // cellX and cellY change.
    wakeOriginX = cellX;
    wakeOriginY = cellY;
    roomsChanged = g_pMap->RoomIdAt(cellX, cellY) != g_pMap->RoomIdAt(newX, newY);
    roomLeft = roomsChanged ? RoomOrNone(cellX, cellY) : -1;
    roomEntered = roomsChanged ? RoomOrNone(newX, newY) : -1;
    if (flags.arrivalMarks) {
        const bool onStairs = newX == g_pMap->stairsX && newY == g_pMap->stairsY;
        const bool fromStairs = cellX == g_pMap->stairsX && cellY == g_pMap->stairsY;
        // Only coming from another cell counts as an arrival; being set again on the stairs does
        // not open their menu anew.
        if (onStairs && !fromStairs) {
            stairsArrival = 1;
        }
        if (IsUnpaidShopItemAt(newX, newY)) {
            shopItemArrival = 1;
        }
    }
    if (flags.recordTrail) {
        // The entry is stored at the cell she leaves and points to the one she enters, so a
        // follower can go from cell to cell. The stamp keeps its low 16 bits and starts again at 0
        // after 65535.
        GetTrailCell(cellX, cellY) = {static_cast<WORD>(stepStamp & 0xFFFF), static_cast<BYTE>(newX),
                                      static_cast<BYTE>(newY)};
        ++stepStamp;
    }
    cellX = newX;
    cellY = newY;
    directionsReleased = flags.dashTest ? CanKeepDashing(newX, newY, facing) : 1;
}

bool CCharacter::CanKeepDashing(int x, int y, int direction)
{
    if (IsStopTile(x, y)) {
        return false;
    }
    if (HasStopReason(x, y, true)) {
        return false;
    }
    // Looks at the five cells ahead and to the sides. Adding 8 keeps the remainder positive:
    // direction 0 with turn -2 gives 6.
    for (int turn = -2; turn <= 2; ++turn) {
        int nx = x;
        int ny = y;
        StepToward(nx, ny, (direction + 8 + turn) % 8);
        if (HasStopReason(nx, ny, false)) {
            return false;
        }
    }
    const bool water = mayStandOnWater && g_pMap->TileAt(x, y) == TileWater;
    if (!CanStep(x, y, direction, {.waterOk = water, .wallOk = mayPassWalls != 0, .occupiedOk = true})) {
        return false;
    }
    int backX = x;
    int backY = y;
    StepToward(backX, backY, (direction + 4) % 8);
    if (!IsInInterior(backX, backY) || IsStopTile(backX, backY)) {
        return false;
    }
    int aheadX = x;
    int aheadY = y;
    StepToward(aheadX, aheadY, direction);
    const bool inRoom = RoomOrNone(x, y) >= 0;
    // Stops a dash at the edge of a room, both just before entering from a corridor and on the
    // room cells next to the way out.
    if (!inRoom && RoomOrNone(aheadX, aheadY) >= 0) {
        return false;
    }
    if (inRoom && (RoomOrNone(aheadX, aheadY) < 0 || RoomOrNone(backX, backY) < 0)) {
        return false;
    }
    if (IsDiagonal(direction)) {
        return true;
    }
    // Only straight dashes look for side passages, 90 degrees to either side.
    return !IsSideOpening(x, y, backX, backY, (direction + 2) % 8, water) &&
           !IsSideOpening(x, y, backX, backY, (direction + 6) % 8, water);
}

bool CCharacter::HasStopReason(int x, int y, bool ownCell)
{
    if (!IsInGrid(x, y)) {
        return false;
    }
    // Items, mimics and stairs stop her only on explored cells, and a neighbouring trap only once
    // revealed, so a dash does not give away what she has not seen. On her own cell a hidden trap
    // counts too.
    const bool known = g_pMiniMap->IsExplored(x, y);
    const TrapCell trap = g_pTrap->GetCell(x, y);
    return g_pEnemy->IsAnyInRect({x, y, x + 1, y + 1}, false) || (known && g_pItem->GetFloorItem(x, y) != nullptr) ||
           (known && g_pItem->IsMimicCell(x, y)) || (trap.kind != 0 && (trap.revealed || ownCell)) ||
           (known && x == g_pMap->stairsX && y == g_pMap->stairsY) || g_pMap->TileAt(x, y) == TileHeatedFloor;
}

// A step to the side is possible here but was not from the cell behind: a side passage opens.
bool CCharacter::IsSideOpening(int newX, int newY, int backX, int backY, int direction, bool water) const
{
    const CellEntryFlags entry{.waterOk = water, .wallOk = mayPassWalls != 0, .occupiedOk = true};
    return CanStep(newX, newY, direction, entry) && !CanStep(backX, backY, direction, entry);
}

void CCharacter::RollEnemyWake(int x, int y, bool force, bool skip)
{
    // The rolls are made once until the flag is cleared; MoveTo forces them.
    if (wakeRollsDone && !force) {
        return;
    }
    wakeRollsDone = 1;
    if (roomsChanged) {
        if (roomLeft != -1) {
            g_pEnemy->RollWakeInRoom(roomLeft, skip);
        }
        if (roomEntered != -1) {
            g_pEnemy->RollWakeInRoom(roomEntered, skip);
        }
    }
    g_pEnemy->RollWakeNear(wakeOriginX, wakeOriginY, x, y, skip);
    // The room change is used up and the origin moves along, so a forced repeat does not roll for
    // the same rooms again.
    roomsChanged = 0;
    wakeOriginX = x;
    wakeOriginY = y;
}

void CCharacter::SnapSpriteToCell()
{
    // The origin is set with the position, so no slide is left over.
    pixelX = originX = static_cast<float>(cellX) * kChipWidth;
    pixelY = originY = static_cast<float>(cellY) * kChipHeight;
}

void CCharacter::BeginNewTurn()
{
    g_pMessageWindow->newPage = true;
    spriteShown = 1;
    fadeAlpha = 0;
    spriteModifier = 0;
    fallenModifier = 0;
    inFront = 0;
    swapActive = 0;
    actionIsStep = 0;
    // Clears the arrow change, so it is not recorded again with the next turn's command.
    noteByte = 0;
    g_pEnemy->ShowAll();
    g_pEnemy->ClearTurnFlags();
    RefreshPlaceMusic();
    g_pEnemy->RebuildPacks();
}

bool CCharacter::AutoOpenFeetMenu()
{
    // The mark is used up here, so the menu opens once per arrival. Stairs come before shop goods,
    // and she must still stand on the cell.
    if (stairsArrival && cellX == g_pMap->stairsX && cellY == g_pMap->stairsY) {
        stairsArrival = 0;
        menuHeldAccepted = 0;
        OpenFeetMenu(0);
        return true;
    }
    if (shopItemArrival && !thief && IsUnpaidShopItemAt(cellX, cellY)) {
        shopItemArrival = 0;
        menuHeldAccepted = 0;
        OpenFeetMenu(1);
        return true;
    }
    return false;
}

void CCharacter::UpdateSightFlags()
{
    const bool bracelet = braceletAbility == BraceletTrueSight;
    // floorRevealed counts for sight but not for floorVisible, which also turns on with the
    // monster house.
    trueSight = senseEnemies = bracelet || floorRevealed || scrollReveal;
    floorVisible = bracelet || scrollReveal || g_pMap->monsterHouseWoken || startedInMonsterHouse;
    // The bounds are only widened here; losing the sight does not narrow them again.
    if (floorVisible) {
        g_pMiniMap->SetFullBounds();
    }
}

void CCharacter::ClearArrivalFlags()
{
    stairsArrival = 0;
    shopItemArrival = 0;
}
