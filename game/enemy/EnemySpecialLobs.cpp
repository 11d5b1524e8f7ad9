// The cannonball, which blasts a 3 by 3 block, and the apple lobbed at the heroine.
#include "enemy/EnemySec.h"

#include "enemy/Enemy.h"
#include "enemy/EnemyKindTables.h"
#include "enemy/EnemySpecialSteps.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "frame/TileKind.h"
#include "presentation/Effect.h"

using namespace special;

namespace {

// Plays two lobbed shots, each either shown with the thrower's movement or, when the thrower's
// cell is not visible, started at once without it. The cannon traces a line, flies, bursts and
// then lands: an eater may swallow the ball, otherwise the shared projectile sequence handles the
// blast. The apple flies to the heroine's cell, rolls for a hit and applies its damage after a
// message. Each shot keeps its own phase, frame and flags, which the start method resets and the
// update method advances until it returns true.
enum LobPhase : int {
    LobStart = 0,
    LobShown = 1,
    LobUnseenFlight = 2,
    CannonHit = 3,
    CannonEaten = 4,
    // These repeat the cannon's values; cannonPhase and applePhase are separate fields, so a value
    // must be read against its own set.
    AppleHits = 3,
    AppleMissed = 4,
    AppleHurts = 5,
};

constexpr int kCannonRange = 10;
constexpr int kCannonFireFrame = 12;
constexpr int kCannonPoseEnd = 26;
constexpr int kEatenCannonball = 1;
// Negative offsets push the cannon backwards. The first, at index 12, falls on kCannonFireFrame,
// and the length of 26 sets the earliest frame for landing the shot.
constexpr std::array<int, 26> kRecoilOffsets = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  -3,
                                                -5, -6, -7, -8, -8, -8, -8, -8, -8, -7, -6, -5, -3};

constexpr int kAppleThrowFrame = 6;
constexpr int kApplePoseEnd = 18;
constexpr int kAppleShownFrames = 18;
constexpr int kAppleHurtFrames = 16;

EnemyData* EaterAt(int x, int y, const EnemyData* thrower)
{
    CEnemy& enemies = *g_pEnemy;
    EnemyData* eater = IsInGrid(x, y) ? enemies.grid[x][y] : nullptr;
    return eater != nullptr && eater != thrower && enemies.EatsThrownItems(eater) ? eater : nullptr;
}

void TraceInGrid(int& x, int& y, int& code, int fromX, int fromY, int direction, int kind)
{
    g_pMap->TraceLine(x, y, code, fromX, fromY, direction, kind, false, false);
    // A trace that leaves the grid is moved back one step so that the cell can index the grid.
    if (!IsInGrid(x, y)) {
        x -= kDirectionDx[direction];
        y -= kDirectionDy[direction];
    }
}

}  // namespace

bool CEnemySec::CannonAim(EnemyData* enemy)
{
    CEnemy& enemies = *g_pEnemy;
    const int toHer = enemies.DirectionTo(enemy->x, enemy->y, g_pCharacter->cellX, g_pCharacter->cellY);
    int tries[3] = {toHer, toHer, toHer};
    if (IsDiagonal(toHer)) {
        // Adding the count less 1 keeps the remainder from going negative: with 8 directions,
        // direction 1 tries 1, then 0, then 2. A straight direction is simply tried three times.
        tries[1] = (toHer + kDirectionCount - 1) % kDirectionCount;
        tries[2] = (toHer + 1) % kDirectionCount;
    }
    for (const int direction : tries) {
        if (CannonLine(enemy, direction)) {
            enemy->cannonFacing = direction;
            return true;
        }
    }
    return false;
}

// The blast at the end of the line reaches her; walls end the line, obstacles do not.
bool CEnemySec::CannonLine(EnemyData* enemy, int direction)
{
    const CCharacter& heroine = *g_pCharacter;
    int x = enemy->x;
    int y = enemy->y;
    int endX = x;
    int endY = y;
    for (int step = 0; step < kCannonRange; ++step) {
        StepCell(x, y, direction);
        if (!IsInGrid(x, y)) {
            return false;
        }
        if (g_pMap->TileAt(x, y) == TileWall) {
            break;
        }
        if (x == heroine.cellX && y == heroine.cellY) {
            return true;
        }
        // Keeps the last cell before a wall, around which the reach is measured; with a wall next
        // to the enemy that is its own cell.
        endX = x;
        endY = y;
    }
    return g_pEnemy->Distance(endX, endY, heroine.cellX, heroine.cellY) <= 1;
}

// True when the action needs updating; an unseen shot with nothing to show is landed here and may
// return false.
bool CEnemySec::StartCannon(EnemyData* enemy)
{
    cannonPhase = LobStart;
    cannonFrame = 0;
    cannonShotX = enemy->x;
    cannonShotY = enemy->y;
    cannonDirection = enemy->facing;
    cannonFlightStarted = cannonImpactShown = 0;
    enemy->stepStartX = enemy->pixelX;
    enemy->stepStartY = enemy->pixelY;
    CEnemy& enemies = *g_pEnemy;
    if (enemies.IsCellVisible(enemy->x, enemy->y)) {
        cannonPhase = LobShown;
        enemies.StartPause(enemy, EnemyFiringCannon);
        return true;
    }
    enemy->actionState = EnemyFiringCannon;
    if (!FireCannon(enemy)) {
        return LandCannon(enemy);
    }
    cannonPhase = LobUnseenFlight;
    return true;
}

// True when something of the shot is shown: the flight or the impact.
bool CEnemySec::FireCannon(EnemyData* enemy)
{
    TraceInGrid(cannonShotX, cannonShotY, cannonTrace, enemy->x, enemy->y, cannonDirection, 0);
    cannonFlightStarted = g_pEffect->StartFlying(FlightFixedIcon, 0, enemy->x, enemy->y, cannonShotX, cannonShotY,
                                                 cannonDirection, {.pathCheck = true}, 0) ? 1 : 0;
    // With no flight to play, the impact comes at once.
    if (cannonFlightStarted == 0) {
        CannonImpact(enemy);
    }
    return cannonFlightStarted != 0 || cannonImpactShown != 0;
}

void CEnemySec::CannonImpact(EnemyData* enemy)
{
    cannonImpactShown = 0;
    if (EaterAt(cannonShotX, cannonShotY, enemy) != nullptr) {
        return;
    }
    // The blast is centred on the cell before what stopped it: a wall at (8, 5) reached with a
    // step of (1, 0) gives (7, 5). LandCannon uses the changed cell.
    if (cannonTrace == TraceWall || cannonTrace == TraceObstacle) {
        cannonShotX -= kDirectionDx[cannonDirection];
        cannonShotY -= kDirectionDy[cannonDirection];
    }
    if (g_pMap->IsNearLitArea(cannonShotX, cannonShotY)) {
        Sound(SoundExplosion);
        g_pEffect->AddPopup(PopupRings, 0, cannonShotX, cannonShotY);
        cannonImpactShown = 1;
    }
}

// The flight and then the impact's rings have run out.
bool CEnemySec::IsCannonFlightOver(EnemyData* enemy)
{
    if (cannonFlightStarted != 0) {
        // This advances the flight as well as testing it, so the method must be called once per
        // frame.
        if (!g_pEffect->MoveFlying()) {
            return false;
        }
        // Cleared so that CannonImpact, which may move the shot's cell, runs only once.
        cannonFlightStarted = 0;
        CannonImpact(enemy);
    }
    return cannonImpactShown == 0 || g_pEffect->popupCount == 0;
}

bool CEnemySec::LandCannon(EnemyData* enemy)
{
    RestorePosition(enemy);
    CEnemy& enemies = *g_pEnemy;
    // An eater takes the ball in place of the blast, so neither the area nor the neighbours are
    // touched.
    if (EnemyData* eater = EaterAt(cannonShotX, cannonShotY, enemy)) {
        enemies.OnDamaged(eater, 1);
        if (!StartEatItem(eater, nullptr, cannonDirection, kEatenCannonball, false, false)) {
            return false;
        }
        cannonPhase = CannonEaten;
        return true;
    }
    const int x = cannonShotX;
    const int y = cannonShotY;
    g_pCharacter->ClearArea(x - 1, y - 1, x + 2, y + 2, false);
    const int damage = At(SpecialDamageTable, enemies.kindParams[enemy->kind].specialParam);
    if (!StartProjectileHit(enemy, x, y, damage, ProjectileType::CannonBlast, cannonDirection)) {
        return false;
    }
    cannonPhase = CannonHit;
    return true;
}

bool CEnemySec::UpdateCannon(EnemyData* enemy)
{
    switch (cannonPhase) {
    case LobShown: {
        const int frame = ++cannonFrame;
        if (frame == kCannonFireFrame) {
            Sound(SoundCannon);
            // The result is not needed: the started and shown flags it sets are what
            // IsCannonFlightOver reads.
            FireCannon(enemy);
        }
        Lunge(enemy, kRecoilOffsets, frame, cannonDirection);
        const bool over = frame > kCannonFireFrame && IsCannonFlightOver(enemy);
        // LandCannon comes last in the chain because it acts on the floor: it runs once, when
        // recoil and flight are both over, and a false result ends the action.
        return frame >= static_cast<int>(kRecoilOffsets.size()) && over && !LandCannon(enemy);
    }
    case LobUnseenFlight: return IsCannonFlightOver(enemy) && !LandCannon(enemy);
    case CannonHit: return UpdateProjectileHit();
    case CannonEaten: return UpdateEatItem();
    default: return true;
    }
}

int CEnemySec::CannonPose()
{
    if (cannonPhase != LobShown) {
        return 0;
    }
    if (cannonFrame < kCannonFireFrame) {
        return 8;
    }
    return cannonFrame < kCannonPoseEnd ? 9 : 0;
}

bool CEnemySec::IsHeroineHitByCannon()
{
    return cannonPhase == CannonHit && IsHeroineHitByProjectile();
}

// Returns true in both cases, since even an unseen throw leaves a hit or miss phase to play.
bool CEnemySec::StartApple(EnemyData* enemy)
{
    applePhase = LobStart;
    appleFrame = 0;
    enemy->stepStartX = enemy->pixelX;
    enemy->stepStartY = enemy->pixelY;
    CEnemy& enemies = *g_pEnemy;
    if (enemies.IsCellVisible(enemy->x, enemy->y)) {
        applePhase = LobShown;
        enemies.StartPause(enemy, EnemyThrowingApple);
        return true;
    }
    enemy->actionState = EnemyThrowingApple;
    if (ThrowApple(enemy)) {
        applePhase = LobUnseenFlight;
    } else {
        AppleRoll(enemy);
    }
    return true;
}

bool CEnemySec::ThrowApple(EnemyData* enemy)
{
    const CCharacter& heroine = *g_pCharacter;
    return g_pEffect->StartFlying(FlightArc, 0, enemy->x, enemy->y, heroine.cellX, heroine.cellY, enemy->facing, {}, 0);
}

void CEnemySec::AppleRoll(EnemyData* enemy)
{
    // Restarted because the following phases count their 18 frames from the roll.
    appleFrame = 0;
    if (g_pCharacter->missileGuard != 0 || g_pRandom->Next16() >= kHitRoll) {
        NoteAttackIfAdjacent(enemy);
        applePhase = AppleMissed;
        Sound(SoundThrowMisses);
        FixedLine(FixedText::AppleMissedHeroine);
        return;
    }
    // The hit is only announced here; the damage follows 18 frames later in UpdateApple.
    applePhase = AppleHits;
    FixedLine(FixedText::AppleHitHeroine);
}

bool CEnemySec::UpdateApple(EnemyData* enemy)
{
    const int frame = ++appleFrame;
    switch (applePhase) {
    case LobShown: {
        if (frame == kAppleThrowFrame) {
            Sound(SoundAppleLobbed);
            ThrowApple(enemy);
        }
        Lunge(enemy, kLungeOffsets, frame, enemy->facing);
        // The frame test stands first so that MoveFlying is not called before the throw on frame
        // 6.
        const bool landed = frame > kAppleThrowFrame && g_pEffect->MoveFlying();
        if (frame >= static_cast<int>(kLungeOffsets.size()) && landed) {
            RestorePosition(enemy);
            AppleRoll(enemy);
        }
        return false;
    }
    case LobUnseenFlight:
        if (g_pEffect->MoveFlying()) {
            AppleRoll(enemy);
        }
        return false;
    case AppleHits:
        if (frame >= kAppleShownFrames) {
            // Changed together with the damage below, so this branch cannot deal it a second time.
            applePhase = AppleHurts;
            appleFrame = 0;
            NoteAttackIfAdjacent(enemy);
            if (HeroineFrozen()) {
                NoEffectOnHeroine();
            } else {
                ApplyOnHeroine(enemy, g_pEnemy->CalcSpecialBlowOnHeroine(enemy), DamageApple);
            }
        }
        return false;
    case AppleMissed: return frame >= kAppleShownFrames;
    case AppleHurts: return frame >= kAppleHurtFrames;
    default: return true;
    }
}

// The pose changes on the frame that releases the apple: 6 through frame 5, then 7 from frame 6 to
// 17.
int CEnemySec::ApplePose()
{
    if (applePhase != LobShown) {
        return 0;
    }
    if (appleFrame < kAppleThrowFrame) {
        return 6;
    }
    return appleFrame < kApplePoseEnd ? 7 : 0;
}

bool CEnemySec::IsHeroineHitByApple()
{
    return applePhase == AppleHurts && g_pCharacter->hurtShown != 0;
}
