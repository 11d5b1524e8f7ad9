// Warps of the heroine, of an enemy and of an item that fell on a warp trap: the choice of a room
// cell weighted by room area away from her, the guards that stop a warp, and the slide and fade.
#include <algorithm>

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/AmuletGuard.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ShieldSeal.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"

namespace {

// The box around her that a warp never lands in: 7 cells before her cell, 8 after (exclusive).
constexpr int kBoxBefore = 7;
constexpr int kBoxAfter = 8;
// The number of cells ChooseWarpCell tries, the drawn one and those near it, before settling for
// the drawn cell.
constexpr int kProbeCells = 25;

constexpr int kSlideHeroineOut = 1;
constexpr int kSlideEnemyOut = 2;
constexpr int kSlideItemOut = 3;
constexpr int kSlideHeroineIn = 4;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

// Used by WarpEnding, so it is the closing wait of a completed warp as well as of a guarded one.
constexpr int kGuardedFrames = 18;
constexpr int kFadeFrames = 16;

// The heroine goes through HeroineOut, FadeOut, FadeIn, HeroineIn and Ending. An enemy or item
// goes from its Out stage to Ending. WarpNothing makes UpdateWarp report done at once.
enum WarpSubState : int {
    WarpEnding = 0,
    WarpHeroineOut = 1,
    WarpFadeOut = 2,
    WarpFadeIn = 3,
    WarpHeroineIn = 4,
    WarpEnemyOut = 5,
    WarpItemOut = 6,
    WarpNothing = 7,
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The start

bool CCharacter::WarpAt(int x, int y, WarpFlags flags)
{
    warpTargetX = warpTargetY = 0;
    // The default stage, so a warp stopped by a guard or by immunity needs only its message and
    // then waits 18 frames.
    warpSubState = WarpEnding;
    warpFrame = 0;
    warpEnemy = nullptr;
    warpOriginX = warpOriginY = 0;
    heroineWarped = 0;
    if (x == cellX && y == cellY) {
        warpOriginX = cellX;
        warpOriginY = cellY;
        // The seal is tested before the amulet, so UseGuardAmulet is not called when the shield
        // already stops the warp.
        if (flags.allowGuard && (shieldSeals >> ShieldSealUnmovable & 1u) != 0) {
            g_pPlaySE->Play(SoundNoEffect, true);
            ItemData* shield = FindEquipped(ItemShield);
            // If no shield is found, the first inventory item stands in, so that the message gets
            // a valid pointer.
            g_pMessageWindow->ShowItemEvent(ItemCancelledEffect, shield != nullptr ? shield : &items[0]);
            return true;
        }
        if (flags.allowGuard && UseGuardAmulet(AmuletGuardsMoving, true)) {
            return true;
        }
        heroineWarped = 1;
        g_pEnemy->ClearAttackDirections();
        warpSubState = WarpHeroineOut;
        ChooseWarpCell(&warpTargetX, &warpTargetY, WarpCellFor::Heroine, mayStandOnWater != 0, flags.houseOnly);
        // She stays hidden through the slide and both fades; WarpHeroineIn shows her again.
        spriteShown = 0;
        g_pPlaySE->Play(SoundWarp, true);
        g_pMessageWindow->ShowHeroineEvent(HeroineWarped, 0, 0);
        g_pEffect->StartSlide(kSlideHeroineOut, nullptr, 0, kWhite, cellX, cellY);
        return true;
    }
    EnemyData* enemy = g_pEnemy->GetEnemyAt(x, y);
    if (enemy == nullptr) {
        // With no enemy there, only an item marked by trapItemFell can warp. Its data is in
        // projectile, and the mark is cleared below so that it serves for one warp.
        if (!trapItemFell) {
            warpSubState = WarpNothing;
            return false;
        }
        warpSubState = WarpItemOut;
        ChooseWarpCell(&warpTargetX, &warpTargetY, WarpCellFor::Item, false, flags.houseOnly);
        trapItemFell = 0;
        g_pMessageWindow->ShowItemEvent(ItemWarped, &projectile);
        // On an unlit cell there is no slide to wait for: the item drops at once and the stage
        // moves to WarpEnding.
        if (g_pMap->IsLit(x, y)) {
            g_pPlaySE->Play(SoundWarp, true);
            g_pEffect->StartSlide(kSlideItemOut, nullptr, projectile.category, kWhite, x, y);
        } else {
            DropWarpedItem();
        }
        return true;
    }
    // A quiet warp is announced only if its cell is visible; one that is not quiet is announced
    // anywhere.
    const bool shown = !flags.quiet || g_pEnemy->IsCellVisible(x, y);
    if (g_pEnemy->HasTrait(enemy, TraitImmune)) {
        if (!shown) {
            warpSubState = WarpNothing;
            return false;
        }
        g_pMessageWindow->ShowBattleEvent(BattleNoEffect, enemy, nullptr, 0, false);
        return true;
    }
    warpSubState = WarpEnemyOut;
    warpEnemy = enemy;
    ChooseWarpCell(&warpTargetX, &warpTargetY, WarpCellFor::Enemy, g_pEnemy->CanCrossWater(enemy), flags.houseOnly);
    g_pEnemy->SetShown(enemy, false);
    if (shown) {
        g_pMessageWindow->ShowBattleEvent(BattleWarped, enemy, nullptr, 0, false);
    }
    // Out of sight the enemy moves at once, without sound or slide. If the warp was not announced
    // either, nothing is left to wait for and the result is false.
    if (!g_pEnemy->IsCellVisible(x, y)) {
        RelocateWarpedEnemy();
        if (!shown) {
            warpSubState = WarpNothing;
            return false;
        }
        return true;
    }
    g_pPlaySE->Play(SoundWarp, true);
    g_pEffect->StartSlide(kSlideEnemyOut, enemy, 0, kWhite, x, y);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The landing cell

namespace {

// A view on the caller's array and counter; it owns neither. The rectangles are half-open: x1 and
// y1 lie just outside.
struct WarpRectList {
    CellRect* rects;
    int* count;

    void Add(int x0, int y0, int x1, int y1)
    {
        // Empty rectangles and those beyond kMaxWarpRects are dropped silently, so the area sums
        // in ChooseWarpCell meet no zero width.
        if (*count < CCharacter::kMaxWarpRects && x0 < x1 && y0 < y1) {
            rects[(*count)++] = {x0, y0, x1, y1};
        }
    }

    // The parts of a room outside the box around (x, y): above, below, then left and right over the
    // rows between them; a room clear of the box whole.
    void AddRoomOutsideBox(const CellRect& room, int x, int y)
    {
        // With her at (20, 20) the box is {13, 13, 28, 28}. A room {10, 10, 30, 16} then gives
        // {10, 10, 30, 13} above, {10, 13, 13, 16} left and {28, 13, 30, 16} right: 60 + 9 + 6 =
        // 75 cells. The pieces do not overlap, so no cell is weighted twice.
        const CellRect box{x - kBoxBefore, y - kBoxBefore, x + kBoxAfter, y + kBoxAfter};
        const bool overlaps = room.x0 < box.x1 && box.x0 < room.x1 && room.y0 < box.y1 && box.y0 < room.y1;
        if (!overlaps) {
            Add(room.x0, room.y0, room.x1, room.y1);
            return;
        }
        if (room.y0 < box.y0) {
            Add(room.x0, room.y0, room.x1, std::min(room.y1, box.y0));
        }
        if (box.y1 < room.y1) {
            Add(room.x0, std::max(room.y0, box.y1), room.x1, room.y1);
        }
        const int rowsFrom = std::max(room.y0, box.y0);
        const int rowsTo = std::min(room.y1, box.y1);
        if (rowsFrom >= rowsTo) {
            return;
        }
        if (room.x0 < box.x0) {
            Add(room.x0, rowsFrom, std::min(room.x1, box.x0), rowsTo);
        }
        if (box.x1 < room.x1) {
            Add(std::max(room.x0, box.x1), rowsFrom, room.x1, rowsTo);
        }
    }

    bool Contains(int x, int y) const
    {
        for (int i = 0; i < *count; ++i) {
            if (rects[i].Contains(x, y)) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

// Collects the allowed rectangles, draws one cell evenly from their total area, then looks near it
// for a cell that fits. The box and her own room are measured from her cell even when an enemy or
// an item warps.
void CCharacter::ChooseWarpCell(int* x, int* y, WarpCellFor mode, bool waterOk, bool houseOnly)
{
    warpRectCount = 0;
    WarpRectList list{warpRects, &warpRectCount};
    if (g_pMap->isBigRoom) {
        // A big room has no other room to go to, so the box alone keeps the target away from her.
        list.AddRoomOutsideBox(g_pMap->rooms[0], cellX, cellY);
    } else if (houseOnly) {
        // The house rectangle is taken whole, without cutting out the box.
        list.Add(g_pMap->houseRect.x0, g_pMap->houseRect.y0, g_pMap->houseRect.x1, g_pMap->houseRect.y1);
    } else {
        const int ownRoom = g_pMap->RoomIdAt(cellX, cellY);
        for (int room = 0; room < g_pMap->roomCount && room < CMap::kMaxRooms; ++room) {
            if (room != ownRoom) {
                list.AddRoomOutsideBox(g_pMap->rooms[room], cellX, cellY);
            }
        }
    }
    // The corner of the first room is the result when no rectangle was collected.
    int chosenX = g_pMap->rooms[0].x0;
    int chosenY = g_pMap->rooms[0].y0;
    int total = 0;
    for (int i = 0; i < warpRectCount; ++i) {
        total += warpRects[i].Width() * warpRects[i].Height();
    }
    if (warpRectCount > 0) {
        // One number picks both rectangle and cell. With areas 12 and 20 the total is 32; r = 17
        // passes the first rectangle and leaves 5 in the second. If that is 4 wide and 5 high, the
        // cell is x0 + 1, y0 + 1.
        const int r = g_pRandom->Range(0, total);
        int cumulative = 0;
        for (int i = 0; i < warpRectCount; ++i) {
            const CellRect& rect = warpRects[i];
            const int area = rect.Width() * rect.Height();
            if (cumulative + area > r) {
                chosenX = rect.x0 + (r - cumulative) % rect.Width();
                chosenY = rect.y0 + (r - cumulative) / rect.Width();
                break;
            }
            cumulative += area;
        }
    }
    *x = chosenX;
    *y = chosenY;
    // The top two bits of a 16-bit number give 0 to 3, which varies the order in which GetNearCell
    // walks the neighbours.
    const int facing = g_pRandom->Next16() >> 14;
    for (int n = 0; n < kProbeCells; ++n) {
        int cx = 0;
        int cy = 0;
        CMap::GetNearCell(cx, cy, chosenX, chosenY, n, facing);
        const bool fits =
            mode == WarpCellFor::Item ? g_pMap->CanHoldItem(cx, cy, false) : g_pMap->IsPassable(cx, cy, waterOk);
        // Contains keeps the search from drifting out of the allowed area, for example into the
        // box around her. If no probe passes, the drawn cell set above stays the target.
        if (list.Contains(cx, cy) && fits) {
            *x = cx;
            *y = cy;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The sequence

bool CCharacter::UpdateWarp()
{
    switch (warpSubState) {
    case WarpEnding:
        if (++warpFrame < kGuardedFrames) {
            return false;
        }
        if (heroineWarped) {
            const ItemData* bracelet = FindEquipped(ItemBracelet);
            // Her cell has changed by now, so the tile she left is looked up through the origin
            // saved in WarpAt. heroineWarped keeps guarded, enemy and item warps out of this.
            const BYTE left = g_pMap->TileAt(warpOriginX, warpOriginY);
            if (bracelet != nullptr && (left == TileWall || left == TileObstacle) && !mayPassWalls) {
                g_pItem->NoteUseResult(ItemBracelet, bracelet->kind, BraceletWallWalk);
            } else if (bracelet != nullptr && left == TileWater && !mayStandOnWater) {
                g_pItem->NoteUseResult(ItemBracelet, bracelet->kind, BraceletWaterWalk);
                g_pItem->NoteUseResult(ItemBracelet, bracelet->kind, BraceletWallWalk);
            }
        }
        return true;
    case WarpHeroineOut:
        if (g_pEffect->MoveSlide()) {
            warpSubState = WarpFadeOut;
            warpFrame = 0;
            fadeWhite = 0;
            fadeAlpha = 0;
            fadeActive = 1;
        }
        return false;
    case WarpFadeOut:
        ++warpFrame;
        // Rises by 16 a frame: 16, 32, up to 240 on frame 15. Frame 16 would give 256 and is held
        // at 255.
        fadeAlpha = std::min(warpFrame * 16, 255);
        if (warpFrame >= kFadeFrames) {
            // The jump to the new cell happens at full fade, so it is not seen. It also has to
            // precede the slide in, which starts at cellX and cellY.
            MoveTo(warpTargetX, warpTargetY,
                   {.plainFloorMark = true, .wakeRolls = true, .trailMark = true, .wakeSkip = !skipSpeedGrant,
                    .setTile = true});
            ClearArrivalFlags();
            fadeAlpha = 255;
            warpSubState = WarpFadeIn;
            warpFrame = 0;
        }
        return false;
    case WarpFadeIn:
        ++warpFrame;
        // Falls from 240 on the first frame to 0 on the sixteenth, mirroring the fade out.
        fadeAlpha = (kFadeFrames - warpFrame) * 16;
        if (warpFrame >= kFadeFrames) {
            fadeAlpha = 0;
            fadeActive = 0;
            warpSubState = WarpHeroineIn;
            warpFrame = 0;
            g_pEffect->StartSlide(kSlideHeroineIn, nullptr, 0, kWhite, cellX, cellY);
        }
        return false;
    case WarpHeroineIn:
        if (g_pEffect->MoveSlide()) {
            spriteShown = 1;
            g_pMap->SetTile(cellX, cellY, TileClearedRoomFloor);
            // From here the shared closing wait of 18 frames runs, and the bracelet check at its
            // end.
            warpSubState = WarpEnding;
            warpFrame = 0;
            UpdateMusic();
        }
        return false;
    case WarpEnemyOut:
        if (g_pEffect->MoveSlide()) {
            RelocateWarpedEnemy();
        }
        return false;
    case WarpItemOut:
        if (g_pEffect->MoveSlide()) {
            DropWarpedItem();
        }
        return false;
    // WarpNothing ends here on the first call, without the closing wait.
    default: return true;
    }
}

void CCharacter::RelocateWarpedEnemy()
{
    // Called straight from WarpAt for an enemy out of sight, or at the end of its slide. The enemy
    // was hidden in WarpAt and is shown again only once it stands on the new cell.
    g_pEnemy->Relocate(warpEnemy, warpTargetX, warpTargetY, true);
    g_pEnemy->SetShown(warpEnemy, true);
    warpSubState = WarpEnding;
    warpFrame = 0;
}

void CCharacter::DropWarpedItem()
{
    g_pItem->DropAt(warpTargetX, warpTargetY, &projectile, true, false);
    // Restarts the frame count so the closing wait runs in full, whether the drop came from WarpAt
    // or after the slide.
    warpSubState = WarpEnding;
    warpFrame = 0;
}

// ---------------------------------------------------------------------------------------------
// State 28: a warp that costs no turn (after a revival on a hazard tile)

void CCharacter::UpdateLanding()
{
    if (!UpdateWarp()) {
        return;
    }
    // When the shop check takes over, it decides the next state, so neither the command state nor
    // FinishAction is applied here.
    if (CheckShop(false)) {
        return;
    }
    actionState = StateCommand;
    // Closes the action without counting a turn or running an enemy phase, which is what makes
    // this warp free.
    FinishAction(false);
}
