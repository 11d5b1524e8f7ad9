// Blow-back, which carries the heroine or one enemy in a straight line until the distance is spent
// or something stops it with a bump, and the place swap of the heroine with an enemy behind a fade.
#include "heroine/Character.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "enemy/Enemy.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/ScreenConstants.h"
#include "heroine/AmuletGuard.h"
#include "heroine/BitWord.h"
#include "heroine/Item.h"
#include "heroine/ShieldSeal.h"
#include "heroine/Trap.h"
#include "presentation/MessageWindow.h"

namespace {

// A slide lasts seven updates for each cell. The counter is raised before the table is read, so
// slides use entries 1 to 6 and the seventh update snaps to the cell; entry 0 serves only the
// bump.
constexpr int kSlideFrames = 7;
constexpr float kSlide[kSlideFrames] = {0.0f, 9.0f, 18.0f, 27.0f, 37.0f, 46.0f, 55.0f};
constexpr int kBumpReturnFrame = 7;
constexpr int kBumpReturnParts = 16;
// Seven frames out and sixteen back make 23, so the flier rests at the origin for the last four
// frames.
constexpr int kBumpFrames = 27;
// Needs one entry for each return part, as it is indexed by the part number. It peaks at 24
// halfway through the return.
constexpr float kHop[kBumpReturnParts] = {0.0f,  3.0f,  6.0f,  9.0f,  12.0f, 15.0f, 18.0f, 21.0f,
                                          24.0f, 21.0f, 18.0f, 15.0f, 12.0f, 9.0f,  6.0f,  3.0f};
constexpr int kBlockedFrames = 18;
constexpr int kLandingHurtFrames = 16;
constexpr int kHeatFrames = 16;
constexpr int kSwapFadeFrames = 32;
constexpr int kSwapBlackFrames = 16;
constexpr int kSwapEndFrames = 18;

// These must agree with what ClassifyCell returns. A blocked cell of any other class still counts
// as a wall hit, but not as a solid one.
constexpr int kCellBlockedByWall = 0;
constexpr int kCellFree = 3;
constexpr int kCellOccupied = 2;
constexpr int kFlightOver = -1;

// The phase selects the handler that UpdateBlowback runs. FlightBlocked doubles as the starting
// value and merely waits before ending.
enum FlightPhase : int {
    FlightBlocked = 0,
    FlightHeroineSlide = 1,
    FlightHeroineBump = 2,
    FlightEnemySlide = 3,
    FlightEnemyBump = 4,
    FlightHeroineHurt = 5,
    FlightEnemyHeated = 6,
};

// UpdateBlowback is to be called again as long as it returns FlightRunning.
enum FlightResult : int {
    FlightEnded = 0,
    FlightRunning = 1,
    FlightFlierDied = 2,
};

bool IsWallOrObstacle(int x, int y)
{
    const BYTE kind = g_pMap->TileAt(x, y);
    return kind == TileWall || kind == TileObstacle;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Blow-back

void CCharacter::StartBlowback(EnemyData* enemy, int damage, int distance, int direction, BYTE heroine, BYTE guarded,
                               BYTE pull)
{
    // Set first, so that every early return below, and a distance of 0, leaves a short wait that
    // UpdateBlowback can finish by itself.
    flightPhase = FlightBlocked;
    flightCounter = 0;
    collisionDamage = damage;
    cellsLeft = distance;
    // Wraps any number into the eight directions: 9 becomes 1 and -1 becomes 7.
    flightDirection = direction & 7;
    heroineFlies = 0;
    pulled = pull;
    flier = nullptr;
    creatureHit = nullptr;
    wallHit = solidWallHit = unseenMove = unseenBump = landingHurt = 0;
    if (heroine) {
        // The seal and the amulet matter only if the caller asks for guards. Stopping here leaves
        // the blocked phase in place, so no flight starts and the blow-back sound is not played.
        if (guarded) {
            if (HasBit(shieldSeals | shieldSeals2, ShieldSealUnmovable)) {
                g_pPlaySE->Play(SoundNoEffect, true);
                g_pMessageWindow->ShowItemEvent(ItemCancelledEffect, FindEquipped(ItemShield));
                return;
            }
            if (UseGuardAmulet(AmuletGuardsMoving, true)) {
                return;
            }
        }
        ClearArrivalFlags();
        heroineFlies = 1;
        // The start cell is kept besides the running one, so the landing can tell whether she
        // moved at all.
        flightX = flightStartX = cellX;
        flightY = flightStartY = cellY;
        StepHeroineFlight();
    } else {
        if (enemy == nullptr) {
            return;
        }
        flier = enemy;
        enemy->inFront = 1;
        flightX = flightStartX = enemy->x;
        flightY = flightStartY = enemy->y;
        StepEnemyFlight();
    }
    g_pPlaySE->Play(pull ? SoundPulledIn : SoundBlownBack, true);
}

// Advances the flight by one frame. The trap outputs are written only when an enemy lands on a
// trap, and onTrap is never cleared here, so the caller must reset it beforehand.
int CCharacter::UpdateBlowback(int* trapX, int* trapY, BYTE* onTrap)
{
    switch (flightPhase) {
    case FlightHeroineSlide: return SlideHeroine();
    case FlightHeroineBump: return BumpHeroine();
    case FlightEnemySlide: return SlideEnemy(trapX, trapY, onTrap);
    case FlightEnemyBump: return BumpEnemy(trapX, trapY, onTrap);
    case FlightHeroineHurt:
        return ++flightCounter < kLandingHurtFrames ? FlightRunning : FlightEnded;
    case FlightEnemyHeated: {
        if (++flightCounter < kHeatFrames) {
            return FlightRunning;
        }
        // Read before the marks are cleared, because clearing them sets flier to null.
        const bool died = flier != nullptr && g_pEnemy->GetHp(flier) == 0;
        ClearBlowbackMarks();
        return died ? FlightFlierDied : FlightEnded;
    }
    default:
        if (++flightCounter < kBlockedFrames) {
            return FlightRunning;
        }
        ClearBlowbackMarks();
        return FlightEnded;
    }
}

// The hurt phase counts only if the landing really cost her hit points; the blocked wait and an
// enemy's flight do not count.
bool CCharacter::IsBlowbackMoving()
{
    return flightPhase == FlightHeroineSlide || flightPhase == FlightHeroineBump ||
           (flightPhase == FlightHeroineHurt && landingHurt);
}

// Leaves flightPhase, flightCounter and landingHurt alone, since the hurt phase after a landing
// begins once the marks are gone and still needs them.
void CCharacter::ClearBlowbackMarks()
{
    if (flier != nullptr) {
        flier->inFront = 0;
    }
    flier = nullptr;
    creatureHit = nullptr;
    heroineFlies = 0;
    wallHit = solidWallHit = unseenMove = unseenBump = 0;
}

// The bump: frames 0..6 towards the bump point by the slide table, 7..22 back towards the origin in
// 16 parts (whole pixels) raised by the hop, then the origin.
void CCharacter::GetBumpOffset(int frame, float* x, float* y) const
{
    if (frame < kBumpReturnFrame) {
        *x = bumpOriginX;
        *y = bumpOriginY;
        OffsetToward(*x, *y, bumpOriginX, bumpOriginY, kSlide[std::max(frame, 0)], flightDirection);
        return;
    }
    // The return is a straight line with the hop laid over y. With the bump point at x 164 and the
    // origin at 100, part 4 is a quarter of the way: x is 148 and the sprite is raised by 12.
    const int part = frame - kBumpReturnFrame;
    if (part >= kBumpReturnParts) {
        *x = bumpOriginX;
        *y = bumpOriginY;
        return;
    }
    const float share = static_cast<float>(part) / static_cast<float>(kBumpReturnParts);
    *x = std::trunc(bumpPointX + (bumpOriginX - bumpPointX) * share);
    *y = std::trunc(bumpPointY + (bumpOriginY - bumpPointY) * share) - kHop[part];
}

void CCharacter::StartBump(float pixelOriginX, float pixelOriginY, int cellClass, int x, int y)
{
    flightCounter = 0;
    // Anything that is not a creature counts as a wall here, and this flag decides whether the
    // flier is hurt.
    wallHit = cellClass != kCellOccupied;
    solidWallHit = cellClass == kCellBlockedByWall;
    bumpOriginX = pixelOriginX;
    bumpOriginY = pixelOriginY;
    // The bump point lies one full cell from the origin in the flight direction, although the
    // flier never takes that cell.
    bumpPointX = pixelOriginX + kChipWidth * static_cast<float>(kDirectionDx[flightDirection]);
    bumpPointY = pixelOriginY + kChipHeight * static_cast<float>(kDirectionDy[flightDirection]);
    creatureHit = cellClass == kCellOccupied ? g_pEnemy->GetEnemyAt(x, y) : nullptr;
}

// One cell further along the flight: kFlightOver when no cells are left, else the class of the
// next cell (x, y). A free cell is left to the caller to move into; anything else starts the bump
// against it, from the flier's pixel position.
int CCharacter::AdvanceFlight(bool passesWalls, float pixelOriginX, float pixelOriginY, int bumpPhase, int& x, int& y)
{
    if (cellsLeft <= 0) {
        return kFlightOver;
    }
    // Spent even if the next cell turns out to be blocked. That makes no difference to the
    // distance, since a bump leads to the landing whatever is left.
    --cellsLeft;
    x = flightX;
    y = flightY;
    StepToward(x, y, flightDirection);
    const int cellClass = g_pMap->ClassifyCell(x, y, passesWalls);
    if (cellClass != kCellFree) {
        flightPhase = bumpPhase;
        StartBump(pixelOriginX, pixelOriginY, cellClass, x, y);
    }
    return cellClass;
}

// ---- The heroine's flight

// False when no cells are left; otherwise the next phase has started.
bool CCharacter::StepHeroineFlight()
{
    int x = 0;
    int y = 0;
    // The wall-walk bracelet lets her flight enter walls. On a blocked cell AdvanceFlight has
    // already set the bump phase, so only the free cell is handled here.
    const int cellClass =
        AdvanceFlight(braceletAbility == BraceletWallWalk, pixelX, pixelY, FlightHeroineBump, x, y);
    if (cellClass == kCellFree) {
        g_pEnemy->ClearAttackDirections();
        MoveHeroineByFlight(x, y);
        flightPhase = FlightHeroineSlide;
        flightCounter = 0;
    }
    return cellClass != kFlightOver;
}

// Her cell changes at once, and the slide then brings the sprite after it. The old cell, its room
// state and the pixel origin must therefore be read before SetCell.
void CCharacter::MoveHeroineByFlight(int x, int y)
{
    const int fromX = cellX;
    const int fromY = cellY;
    const bool wasInRoom = g_pMap->SelectRoomAt(fromX, fromY, true);
    slideOriginX = pixelX;
    slideOriginY = pixelY;
    SetCell(x, y, {});
    flightX = x;
    flightY = y;
    const bool isInRoom = g_pMap->SelectRoomAt(x, y, true);
    // The lit mode and lit area change only when this step crosses between a room and the outside;
    // steps within either keep the current ones.
    if (wasInRoom != isInRoom) {
        litMode = SteppingLitMode(wasInRoom);
        if (isInRoom) {
            g_pMap->SelectRoomAt(x, y, false);
        }
        g_pMap->SetLitArea(fromX, fromY, x, y, litMode);
    }
    // Applies to diagonal steps with at least one end outside a room; a diagonal step from room to
    // room is left out.
    if ((!wasInRoom || !isInRoom) && IsDiagonal(flightDirection)) {
        g_pMap->SetLitRects(fromX, fromY, x, y);
    }
    g_pEnemy->NoticeHeroine(fromX, fromY, x, y, true, facing, nullptr);
}

int CCharacter::SlideHeroine()
{
    ++flightCounter;
    // The camera follows the sprite on each frame, with the share of the cell covered so far,
    // until the seventh update settles both.
    if (flightCounter < kSlideFrames) {
        const float offset = kSlide[flightCounter];
        OffsetToward(pixelX, pixelY, slideOriginX, slideOriginY, offset, flightDirection);
        g_pMap->SetCamera(pixelX, pixelY, pixelX, pixelY, litMode, offset / kChipSize, cellX, cellY, flightDirection,
                          false, true);
        return FlightRunning;
    }
    SnapSpriteToCell();
    litMode = StandingLitMode(g_pMap->SelectRoomAt(cellX, cellY, false));
    g_pMap->SetCamera(pixelX, pixelY, pixelX, pixelY, litMode, 0.0f, cellX, cellY, flightDirection, true, false);
    RollEnemyWake(cellX, cellY, false, false);
    // Standing in a wall or obstacle gives away the wall-walk bracelet, so its kind is identified
    // on the spot.
    if (IsWallOrObstacle(cellX, cellY)) {
        IdentifyByEffect(IdentRowBracelet, BraceletKindOf(BraceletWallWalk));
    }
    g_pEnemy->TurnAllToHeroine(nullptr);
    // The next cell starts in the same update that ended this one, so there is no pause between
    // cells. When none are left she lands at once.
    return StepHeroineFlight() ? FlightRunning : LandHeroine();
}

int CCharacter::BumpHeroine()
{
    GetBumpOffset(flightCounter, &pixelX, &pixelY);
    g_pMap->SetCamera(pixelX, pixelY, pixelX, pixelY, litMode, 0.0f, cellX, cellY, flightDirection, false, true);
    // The impact happens exactly once, on the first return frame, when the sprite stands at the
    // bump point.
    if (flightCounter == kBumpReturnFrame) {
        // Only a wall hurts her. Against a creature there is just the collision sound, and the
        // creature wakes if it was asleep.
        if (wallHit) {
            ApplyDamage(TakeDamage(collisionDamage, DamageCollision, flightDirection, nullptr, true));
        }
        if (creatureHit != nullptr) {
            g_pPlaySE->Play(SoundCollision, true);
            g_pEnemy->WakeIfAsleep(creatureHit, false);
        }
    }
    if (++flightCounter < kBumpFrames) {
        return FlightRunning;
    }
    pixelX = bumpOriginX;
    pixelY = bumpOriginY;
    if (solidWallHit) {
        NoteBraceletObservation(BraceletWallWalk);
    }
    return LandHeroine();
}

int CCharacter::LandHeroine()
{
    // Skipped if she bumped without leaving her start cell, where the view and the map need no
    // refresh.
    if (cellX != flightStartX || cellY != flightStartY) {
        SnapSpriteToCell();
        RevealMiniMapAround(cellX, cellY, false);
        UpdateViewRect();
        UpdateLitRect();
        ObserveBraceletOnStep();
    }
    g_pTrap->RemoveAt(cellX, cellY, false);
    g_pMap->MarkRoomFloor(cellX, cellY);
    // Must come before LandAfterBlowback, which may start the hurt phase and so keep the blow-back
    // running.
    ClearBlowbackMarks();
    return LandAfterBlowback() ? FlightRunning : FlightEnded;
}

bool CCharacter::LandAfterBlowback()
{
    // No terrain damage is dealt to her once the collision has brought her to zero, and the flight
    // ends at once.
    if (hp <= 0) {
        return false;
    }
    UpdateMusic();
    if (!IsOnDamagingTile()) {
        return false;
    }
    terrainDamagedThisAction = 1;
    flightPhase = FlightHeroineHurt;
    flightCounter = 0;
    const int before = hp;
    TakeTerrainDamage();
    // Compares hit points rather than assuming a loss, so damage that was fully prevented still
    // gets the wait but does not count as movement.
    landingHurt = hp < before;
    return true;
}

// ---- An enemy's flight

bool CCharacter::StepEnemyFlight()
{
    int x = 0;
    int y = 0;
    const int cellClass =
        AdvanceFlight(g_pEnemy->CanCrossWalls(flier), flier->pixelX, flier->pixelY, FlightEnemyBump, x, y);
    if (cellClass == kCellFree) {
        MoveEnemyByFlight(x, y);
        flightPhase = FlightEnemySlide;
        flightCounter = 0;
    } else if (cellClass != kFlightOver) {
        // A bump against a creature with both cells out of sight is not animated. A wall bump is
        // always played in full, because the flier's damage is dealt during the animation.
        unseenBump = cellClass == kCellOccupied && !g_pEnemy->IsCellVisible(flightX, flightY) &&
                     !g_pEnemy->IsCellVisible(x, y);
    }
    return cellClass != kFlightOver;
}

void CCharacter::MoveEnemyByFlight(int x, int y)
{
    if (flier == g_pEnemy->scapegoat) {
        g_pEnemy->AttractToScapegoat(flightX, flightY, x, y);
    }
    // Must be worked out before flightX and flightY move on, as it needs both ends of the step.
    unseenMove = !g_pEnemy->IsCellVisible(flightX, flightY) && !g_pEnemy->IsCellVisible(x, y);
    slideOriginX = flier->pixelX;
    slideOriginY = flier->pixelY;
    // Only the flight cell advances here; the enemy itself is placed once, in LandEnemy, when the
    // flight is over.
    flightX = x;
    flightY = y;
}

int CCharacter::SlideEnemy(int* trapX, int* trapY, BYTE* onTrap)
{
    ++flightCounter;
    // A step nobody can see skips the slide and takes one update instead of seven.
    if (!unseenMove && flightCounter < kSlideFrames) {
        OffsetToward(flier->pixelX, flier->pixelY, slideOriginX, slideOriginY, kSlide[flightCounter], flightDirection);
        return FlightRunning;
    }
    flier->pixelX = static_cast<float>(flightX) * kChipWidth;
    flier->pixelY = static_cast<float>(flightY) * kChipHeight;
    return StepEnemyFlight() ? FlightRunning : LandEnemy(false, trapX, trapY, onTrap);
}

int CCharacter::BumpEnemy(int* trapX, int* trapY, BYTE* onTrap)
{
    // Nothing is lost by skipping the animation, as this flag is set only for creature hits, which
    // do no damage. The creature still has to be woken.
    if (unseenBump) {
        if (creatureHit != nullptr) {
            g_pEnemy->WakeIfAsleep(creatureHit, false);
        }
        return LandEnemy(true, trapX, trapY, onTrap);
    }
    GetBumpOffset(flightCounter, &flier->pixelX, &flier->pixelY);
    if (flightCounter == kBumpReturnFrame) {
        if (wallHit) {
            // The enemy takes fixed damage from the wall; the collision damage given to
            // StartBlowback applies only to the heroine.
            g_pEnemy->ApplyFixedDamage(flier, pulled != 0);
        } else {
            g_pPlaySE->Play(SoundCollision, true);
        }
        if (creatureHit != nullptr) {
            g_pEnemy->WakeIfAsleep(creatureHit, false);
        }
    }
    if (++flightCounter < kBumpFrames) {
        return FlightRunning;
    }
    flier->pixelX = bumpOriginX;
    flier->pixelY = bumpOriginY;
    return LandEnemy(true, trapX, trapY, onTrap);
}

int CCharacter::LandEnemy(bool afterBump, int* trapX, int* trapY, BYTE* onTrap)
{
    // A local copy, because clearing the marks nulls flier while the enemy is still being handled.
    EnemyData* enemy = flier;
    g_pEnemy->PlaceAt(enemy, flightX, flightY);
    if (g_pEnemy->GetHp(enemy) == 0) {
        ClearBlowbackMarks();
        return FlightFlierDied;
    }
    // A pulled enemy faces the way it travelled, a blown one back along its path.
    enemy->facing = pulled ? flightDirection : ReverseDirection(flightDirection);
    g_pEnemy->RecalcTargets(enemy);
    // Floating enemies pass over a trap unless they bumped into something first. The trap is only
    // reported here; setting it off is left to the caller.
    if (g_pTrap->GetKind(flightX, flightY) != 0 && (afterBump || !g_pEnemy->IsFloating(enemy))) {
        *trapX = flightX;
        *trapY = flightY;
        *onTrap = 1;
    }
    if (g_pMap->TileAt(flightX, flightY) == TileHeatedFloor) {
        g_pEnemy->ApplyHeatDamage(enemy, 1, g_pEnemy->IsCellVisible(flightX, flightY), 0);
        // The marks stay in place during this wait, since its end needs flier to see whether the
        // heat killed the enemy. A trap reported above remains reported.
        flightPhase = FlightEnemyHeated;
        flightCounter = 0;
        return FlightRunning;
    }
    ClearBlowbackMarks();
    return FlightEnded;
}

bool CCharacter::WarpIfStranded(EnemyData* enemy)
{
    // Null is tested first as the other checks need an enemy. A dead one or one on a good tile
    // stays where it is.
    if (enemy == nullptr || g_pEnemy->GetHp(enemy) <= 0 || !g_pEnemy->IsOnBadTile(enemy)) {
        return false;
    }
    WarpAt(enemy->x, enemy->y, {});
    return true;
}

// ---------------------------------------------------------------------------------------------
// The place swap

void CCharacter::StartSwap(EnemyData* enemy)
{
    swapCounter = 0;
    swapPartner = enemy;
    // Set before the null test, so a swap without a partner just runs out the closing wait and
    // changes nothing.
    swapPhase = SwapPhase::Closing;
    if (enemy == nullptr) {
        return;
    }
    swapPhase = SwapPhase::FadingOut;
    swapActive = 1;
    spriteAlpha = 1.0f;
    enemy->inFront = 1;
    enemy->fadeScaled = 1;  // the partner fades out and in with her
    const BYTE ownRoom = g_pMap->RoomIdAt(cellX, cellY);
    // Two cells outside any room count as apart, even though their room numbers are equal.
    const bool apart = ownRoom == CMap::kNoRoom || ownRoom != g_pMap->RoomIdAt(enemy->x, enemy->y);
    // The distance is the larger of the two axes: 4 across and 1 down gives 4 and is far, 3 and 3
    // gives 3 and is not. SwapPlaces turns the result into wake rolls.
    farSwap = apart && std::max(std::abs(enemy->x - cellX), std::abs(enemy->y - cellY)) > 3;
    g_pPlaySE->Play(SoundShimmer, true);
    g_pMessageWindow->ShowBattleEvent(BattleSwappedPlaces, enemy, nullptr, 0, false);
}

// Runs one frame and returns true when the swap is over. The counter restarts with each phase, so
// a full swap takes 32 + 16 + 16 + 32 + 18 = 114 updates.
bool CCharacter::UpdateSwap()
{
    const int frame = ++swapCounter;
    switch (swapPhase) {
    case SwapPhase::FadingOut:
        if (frame < kSwapFadeFrames) {
            spriteAlpha = 1.0f - static_cast<float>(frame) / static_cast<float>(kSwapFadeFrames);
            return false;
        }
        spriteAlpha = 0.0f;
        swapPhase = SwapPhase::Darkening;
        swapCounter = 0;
        fadeActive = 1;
        fadeWhite = 0;
        fadeAlpha = 0;
        return false;
    case SwapPhase::Darkening:
        if (frame < kSwapBlackFrames) {
            // Climbs in steps of 16 up to 240 on frame 15. The next frame sets 255 directly,
            // because 16 times 16 would exceed the top value.
            fadeAlpha = frame * 16;
            return false;
        }
        // The move happens behind the dark screen while her sprite is fully transparent, so the
        // jump between cells is not seen.
        SwapPlaces();
        swapPhase = SwapPhase::Brightening;
        swapCounter = 0;
        fadeAlpha = 255;
        return false;
    case SwapPhase::Brightening:
        if (frame < kSwapBlackFrames) {
            fadeAlpha = (kSwapBlackFrames - frame) * 16;
            return false;
        }
        g_pPlaySE->Play(SoundSummoned, true);
        fadeActive = 0;
        fadeAlpha = 0;
        swapPhase = SwapPhase::FadingIn;
        swapCounter = 0;
        spriteAlpha = 0.0f;
        return false;
    case SwapPhase::FadingIn:
        if (frame < kSwapFadeFrames) {
            spriteAlpha = static_cast<float>(frame) / static_cast<float>(kSwapFadeFrames);
            return false;
        }
        spriteAlpha = 1.0f;
        swapPhase = SwapPhase::Closing;
        swapCounter = 0;
        // The swap stops counting as active before the closing wait, which still holds back the
        // true result for 18 frames.
        swapActive = 0;
        // The partner cannot be null here, because a swap without one begins in the closing phase.
        swapPartner->inFront = 0;
        return false;
    case SwapPhase::Closing:
        break;
    }
    return frame >= kSwapEndFrames;
}

void CCharacter::SwapPlaces()
{
    EnemyData* partner = swapPartner;
    // Her old cell is saved first, as MoveTo overwrites it and the partner has to be sent there.
    const int oldX = cellX;
    const int oldY = cellY;
    // The partner still occupies the target cell at this point, so it is named as excluded and
    // kept. It is relocated only after she has left her own cell.
    MoveTo(partner->x, partner->y,
           {.wakeRolls = farSwap != 0, .trailMark = true, .keepEnemy = true, .excluded = partner});
    g_pMap->MarkRoomFloor(cellX, cellY);
    g_pEnemy->Relocate(partner, oldX, oldY, false);
}
