// The changes of the floor map: tiles set, walls broken, water drained, the floor made one room,
// traps scattered, temporary tiles placed and restored, and walls dug through.
#include "frame/Map.h"

#include "common/FloorData.h"
#include "enemy/Enemy.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/MiniMap.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "frame/ScreenConstants.h"
#include "heroine/Character.h"
#include "heroine/Trap.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"

#include <algorithm>

namespace {
// In the closing state StepDig raises the counter before comparing it, so its 18th call is the
// first to return true.
constexpr int kDigEndFrames = 18;
// StepDig calls between one broken wall and the next.
constexpr int kDigStepFrames = 10;

}  // namespace

void CMap::RefreshMiniMapCell(int x, int y)
{
    // Rectangles end one past their last cell, so x to x + 1 is a single column.
    g_pMiniMap->Refresh(x, y, x + 1, y + 1, true, true);
}

// The minimap's edge bits and a forced redraw over the rectangle.
void CMap::RefreshMiniMapRect(int x0, int y0, int x1, int y1)
{
    // DrainWaterCell accepts cells on the grid's border and widens them by one, so a rectangle can
    // start at -1 or end past the grid; it is cut back here before the minimap gets it.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, kMapWidth);
    y1 = std::min(y1, kMapHeight);
    g_pMiniMap->UpdateEdges(x0, y0, x1, y1);
    g_pMiniMap->Refresh(x0, y0, x1, y1, true, true);
}

// Only floor, obstacles and blocking tiles can be replaced. Walls, water, stairs and heated floor
// are left alone without any report to the caller.
void CMap::SetTile(int x, int y, BYTE kind)
{
    if (!IsInGrid(x, y)) {
        return;
    }
    const BYTE old = TileAt(x, y);
    if (old == kind || (old != TileFloor && old != TileObstacle && old != TileBlocking)) {
        return;
    }
    if (old == TileFloor) {
        SetKind(x, y, kind);
        return;
    }
    // The blocking tile's entry has to leave the list before the new kind is set. If it stayed,
    // its expiry would later write the saved kind over the new tile.
    if (old == TileBlocking) {
        RestoreTempTileAt(x, y);
    }
    SetKind(x, y, kind);
    RefreshMiniMapCell(x, y);
}

// Marks plain floor of an initial room that holds no trap. The restoring methods call it after
// they have put the old kind back, because it tests the tile as it now stands.
void CMap::MarkRoomFloor(int x, int y)
{
    if (IsInInterior(x, y) && !HasTrap(x, y) && TileAt(x, y) == TileFloor && IsInInitialRoom(x, y)) {
        SetKind(x, y, TileClearedRoomFloor);
    }
}

void CMap::UnmarkRoomFloor(int x, int y)
{
    if (IsInGrid(x, y) && TileAt(x, y) == TileClearedRoomFloor) {
        SetKind(x, y, TileFloor);
    }
}

// Breaks walls and obstacles in the rectangle, ends excluded. The clamp keeps the outermost ring
// of the map whole: a rectangle starting at 0 is worked from 1.
void CMap::BreakWalls(int x0, int y0, int x1, int y1, bool popups)
{
    x0 = std::max(x0, 1);
    y0 = std::max(y0, 1);
    x1 = std::min(x1, kMapWidth - 1);
    y1 = std::min(y1, kMapHeight - 1);
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            const BYTE kind = TileAt(x, y);
            if (kind != TileWall && kind != TileObstacle) {
                continue;
            }
            SetKind(x, y, TileBrokenWall);
            if (popups) {
                g_pEffect->AddPopup(PopupGrowingIcon, 0, x, y);
            }
        }
    }
    // One cell more on each side, because the edges of the walls around the hole depend on the
    // cells that have just opened.
    Autotile(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
    RefreshMiniMapRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
}

// Unlike DrainWater, which leaves the outermost ring alone, this takes any cell of the grid.
void CMap::DrainWaterCell(int x, int y)
{
    if (!IsInGrid(x, y) || TileAt(x, y) != TileWater) {
        return;
    }
    SetKind(x, y, TileDrainedWater);
    Autotile(x - 1, y - 1, x + 2, y + 2);
    RefreshMiniMapRect(x - 1, y - 1, x + 2, y + 2);
}

void CMap::DrainWater()
{
    for (int x = 1; x < kMapWidth - 1; ++x) {
        for (int y = 1; y < kMapHeight - 1; ++y) {
            if (TileAt(x, y) == TileWater) {
                SetKind(x, y, TileDrainedWater);
            }
        }
    }
    Autotile(0, 0, kMapWidth, kMapHeight);
    // With this flag set the drained interior is treated as one room. Otherwise the room list
    // stays as it is and only the minimap is redrawn.
    if (wallsBecameWater) {
        MakeSingleRoom();
    } else {
        RefreshMiniMapRect(0, 0, kMapWidth, kMapHeight);
    }
}

// Opens walls and water inside the border ring. Obstacles, stairs and temporary tiles keep their
// kind.
void CMap::MakeBigRoom()
{
    for (int x = 1; x < kMapWidth - 1; ++x) {
        for (int y = 1; y < kMapHeight - 1; ++y) {
            if (TileAt(x, y) == TileWall) {
                SetKind(x, y, TileBrokenWall);
            } else if (TileAt(x, y) == TileWater) {
                SetKind(x, y, TileDrainedWater);
            }
        }
    }
    // Done once after the loop, since each cell's edges depend on neighbours that the loop may
    // still change.
    Autotile(0, 0, kMapWidth, kMapHeight);
    MakeSingleRoom();
}

// Replaces the room list only and changes no tile; MakeBigRoom and DrainWater open the interior
// before they call it.
void CMap::MakeSingleRoom()
{
    isBigRoom = true;
    ClearRooms();
    AddRoom(1, 1, kMapWidth - 1, kMapHeight - 1);
    // SetCamera lights a room from these pixel rectangles, so they must follow the new room list.
    UpdateRoomPixelRects();
    g_pCharacter->OnSingleRoomFloor();
}

// Changes the kinds alone: edges and minimap are not renewed here, so a caller that needs them
// fresh has to see to it.
void CMap::WallsToWater()
{
    for (int x = 1; x < kMapWidth - 1; ++x) {
        for (int y = 1; y < kMapHeight - 1; ++y) {
            if (TileAt(x, y) == TileWall) {
                SetKind(x, y, TileWater);
            }
        }
    }
}

// Makes a random number of attempts, bounded by lo and hi, to place a trap in the rectangle.
void CMap::ScatterTraps(int x0, int y0, int x1, int y1, int lo, int hi)
{
    x0 = std::max(x0, 1);
    y0 = std::max(y0, 1);
    x1 = std::min(x1, kMapWidth - 1);
    y1 = std::min(y1, kMapHeight - 1);
    // A rectangle lying wholly in the border ring is empty after the clamp and leaves no cell to
    // pick.
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            // The mark stands for room floor without a trap, so it is taken back before traps are
            // laid here.
            if (TileAt(x, y) == TileClearedRoomFloor) {
                SetKind(x, y, TileFloor);
            }
        }
    }
    const int count = g_pRandom->Range(lo, hi);
    const bool revealed = g_pCharacter->revealsTraps || g_pFloorData->basic.trapsUsableAsItems != 0;
    if (revealed) {
        g_pMiniMap->ClearQueue();
    }
    // An attempt that hits the heroine's cell or a cell that is not free is lost, not repeated.
    // With a count of 5 and one such hit, at most 4 traps are placed.
    for (int i = 0; i < count; ++i) {
        const int x = g_pRandom->Range(x0, x1);
        const int y = g_pRandom->Range(y0, y1);
        if ((x == g_pCharacter->cellX && y == g_pCharacter->cellY) || !IsFreeRoomFloor(x, y)) {
            continue;
        }
        g_pTrap->PlaceRandom(x, y, revealed);
        if (revealed) {
            g_pMiniMap->MarkCell(x, y);
        }
    }
    if (revealed) {
        g_pMiniMap->Flush();
    }
}

// ---------------------------------------------------------------------------------------------
// Temporary tiles

TempTileResult CMap::PlaceTempTile(int x, int y, bool blocking, int turns, TempTileMode mode, bool drainWater)
{
    if (!IsInGrid(x, y)) {
        return TempTileRefused;
    }
    // A blocking tile may not cover an item, an enemy or a mimic; a heated floor may be laid under
    // them.
    if (blocking && (HasItem(x, y) || g_pEnemy->grid[x][y] != nullptr || HasMimic(x, y))) {
        return TempTileBlocked;
    }
    switch (TileAt(x, y)) {
    case TileWall:
    case TileObstacle:
        return TempTileRefused;
    case TileStairs:
        return TempTileBlocked;
    case TileWater:
        if (!drainWater) {
            return TempTileRefused;
        }
        // Water is only drained and gets no temporary tile in the same call. A test reports the
        // same result but leaves the water.
        if (mode != TempTileTest) {
            DrainWaterCell(x, y);
        }
        return TempTileWaterDrained;
    case TileBlocking:
        // Heated floor cannot replace a blocking tile, but a new blocking tile can, and then the
        // old one is restored first as for heated floor.
        if (!blocking) {
            return TempTileBlocked;
        }
        [[fallthrough]];
    case TileHeatedFloor:
        // Brings the original kind back before it is read for the new entry. Otherwise the entry
        // would save the temporary kind, and its expiry would put that back. It also keeps the
        // cell to one entry.
        if (mode != TempTileTest) {
            RestoreTempTileAt(x, y);
        }
        break;
    default:
        break;
    }
    if (mode == TempTileTest) {
        return TempTilePlaced;
    }
    // The timer holds two units a turn: 5 turns give 10. The present kind has to be saved before
    // SetKind overwrites it.
    AddTempTile(x, y, 2 * turns, TileAt(x, y));
    SetKind(x, y, blocking ? TileBlocking : TileHeatedFloor);
    // The entry saves only the tile kind, so a trap erased here does not return with the old tile.
    g_pTrap->Erase(x, y);
    // In the other mode the cell is only marked, and the caller has to flush the minimap when its
    // tiles are placed.
    if (mode == TempTilePlaceNow) {
        RefreshMiniMapCell(x, y);
    } else {
        g_pMiniMap->MarkCell(x, y);
    }
    return TempTilePlaced;
}

// Appends first and then checks the limit, so the list holds one entry too many for a moment and
// the oldest tile makes way for the new one.
void CMap::AddTempTile(int x, int y, int timer, BYTE savedKind)
{
    AppendTempTile({nullptr, nullptr, x, y, timer, savedKind});
    if (tempTileCount > kMaxTempTiles) {
        RestoreOldestTempTile();
    }
}

// Stores a copy and sets both links itself, whatever the given entry holds. Appending at the tail
// keeps the list in order of placement, the oldest at the head.
void CMap::AppendTempTile(const TempTile& entry)
{
    TempTile* node = new TempTile(entry);
    node->next = nullptr;
    node->previous = tempTileTail;
    if (tempTileTail != nullptr) {
        tempTileTail->next = node;
    } else {
        tempTileHead = node;
    }
    tempTileTail = node;
    ++tempTileCount;
}

// Deletes the entry, so callers must read its position, saved kind and next link beforehand.
void CMap::UnlinkTempTile(TempTile* entry)
{
    if (entry->previous != nullptr) {
        entry->previous->next = entry->next;
    } else {
        tempTileHead = entry->next;
    }
    if (entry->next != nullptr) {
        entry->next->previous = entry->previous;
    } else {
        tempTileTail = entry->previous;
    }
    delete entry;
    --tempTileCount;
}

// Drops the entries without restoring their tiles.
void CMap::FreeTempTiles()
{
    while (tempTileHead != nullptr) {
        UnlinkTempTile(tempTileHead);
    }
}

// Needs a list that is not empty. The position is copied because UnlinkTempTile deletes the entry,
// while MarkRoomFloor and the minimap still need it.
void CMap::RestoreOldestTempTile()
{
    TempTile* oldest = tempTileHead;
    const int x = oldest->x;
    const int y = oldest->y;
    SetKind(x, y, oldest->savedKind);
    UnlinkTempTile(oldest);
    MarkRoomFloor(x, y);
    RefreshMiniMapCell(x, y);
}

// Only counts down; the tiles change when RestoreExpiredTempTiles is called.
void CMap::TickTempTiles(int n)
{
    for (TempTile* entry = tempTileHead; entry != nullptr; entry = entry->next) {
        entry->timer -= n;
    }
}

void CMap::RestoreExpiredTempTiles()
{
    g_pMiniMap->ClearQueue();
    TempTile* entry = tempTileHead;
    // The whole list is walked, as it is in order of placement and a later tile may run out first.
    while (entry != nullptr) {
        // Read now, because the entry may be deleted below.
        TempTile* next = entry->next;
        if (entry->timer <= 0) {
            const int x = entry->x;
            const int y = entry->y;
            SetKind(x, y, entry->savedKind);
            UnlinkTempTile(entry);
            MarkRoomFloor(x, y);
            g_pMiniMap->MarkCell(x, y);
        }
        entry = next;
    }
    g_pMiniMap->Flush();
}

// Neither marks room floor nor touches the minimap: SetTile and PlaceTempTile set another kind
// straight after. Does nothing when the cell has no entry.
void CMap::RestoreTempTileAt(int x, int y)
{
    for (TempTile* entry = tempTileHead; entry != nullptr; entry = entry->next) {
        if (entry->x == x && entry->y == y) {
            SetKind(x, y, entry->savedKind);
            UnlinkTempTile(entry);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Digging

bool CMap::IsDiggable(int x, int y) const
{
    // Obstacles and the walls of the border ring cannot be dug, so a dig ends at them.
    return IsInInterior(x, y) && TileAt(x, y) == TileWall;
}

void CMap::StartDig(int x, int y, int direction)
{
    // A dig that fails stays in this state and only runs out the closing frames; DigStep sets
    // another state when the dig begins.
    digState = DigState::Closing;
    digCounter = 0;
    if (!IsDiggable(x, y) || IsDiagonal(direction)) {
        g_pPlaySE->Play(SoundDigFails, true);
        g_pMessageWindow->ShowFixedText(FixedText::WallNotDug);
        return;
    }
    g_pPlaySE->Play(SoundWallCrumbles, true);
    digX = x;
    digY = y;
    digDirection = direction;
    g_pMessageWindow->ShowFixedText(FixedText::DugThroughWall);
    // The first wall is the given cell itself, so the position does not advance yet.
    DigStep(false);
}

// Breaks the next wall in view, or everything still ahead at once when the dig leaves the view.
void CMap::DigStep(bool advance)
{
    if (advance) {
        StepCell(digX, digY, digDirection);
    }
    digCounter = 0;
    if (!IsDiggable(digX, digY)) {
        digState = DigState::AwaitingPopups;
        return;
    }
    const int heroX = g_pCharacter->cellX;
    const int heroY = g_pCharacter->cellY;
    // Both ends count as in view, giving 2 * kViewHalfColumns + 1 columns around the heroine.
    const bool inView = digX >= heroX - kViewHalfColumns && digX <= heroX + kViewHalfColumns &&
                        digY >= heroY - kViewHalfRows && digY <= heroY + kViewHalfRows;
    if (inView) {
        digState = DigState::Breaking;
        BreakWalls(digX, digY, digX + 1, digY + 1, IsLit(digX, digY));
        return;
    }
    DigRest();
}

void CMap::DigRest()
{
    digState = DigState::AwaitingPopups;
    digCounter = 0;
    int endX = digX;
    int endY = digY;
    int count = 0;
    // Finds the last wall of the unbroken run ahead; the count also bounds the loop.
    for (int x = digX, y = digY; count < kMapWidth && IsDiggable(x, y); StepCell(x, y, digDirection)) {
        endX = x;
        endY = y;
        ++count;
    }
    // Digging left or up puts the end before the start, hence min and max: from column 5 to column
    // 2 the rectangle runs from 2 to 6. It is one cell wide because StartDig refuses diagonals.
    if (count > 0) {
        BreakWalls(std::min(digX, endX), std::min(digY, endY), std::max(digX, endX) + 1, std::max(digY, endY) + 1,
                   false);
    }
}

// Called once a frame, it goes from breaking through waiting for the popups to closing, and
// returns true only when closing has run its frames.
bool CMap::StepDig()
{
    switch (digState) {
    case DigState::Closing:
        return ++digCounter >= kDigEndFrames;
    case DigState::Breaking:
        if (++digCounter >= kDigStepFrames) {
            DigStep(true);
        }
        break;
    case DigState::AwaitingPopups:
        if (g_pEffect->popupCount == 0) {
            digState = DigState::Closing;
            digCounter = 0;
        }
        break;
    }
    return false;
}

