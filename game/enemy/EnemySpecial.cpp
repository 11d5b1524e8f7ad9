// The special actions of the enemy phase: the dispatch from an enemy's action to its sequence, the
// frame handler of each sequence's state, and the shots of archers and fire breathers.
#include "enemy/Enemy.h"

#include <climits>

#include "common/MonsterActions.h"
#include "enemy/EnemyKindTables.h"
#include "enemy/EnemySec.h"
#include "enemy/EnemySpecialSteps.h"
#include "frame/Map.h"
#include "frame/TileKind.h"
#include "presentation/Effect.h"

using namespace special;

namespace {

constexpr int kArrowTrace = 0;
constexpr int kFireTrace = 4;
constexpr int kEatenArrow = 0;
// Frames of the shown shot: it leaves at the first mark, and it cannot land before the second even
// if the flight is over sooner.
constexpr int kArrowMarks[2] = {12, 26};
constexpr int kFireMarks[2] = {6, 18};

}  // namespace

// True means that a sequence was started and UpdateSpecialAction has to carry it on; false means
// that nothing is left to run.
bool CEnemy::DoSpecialAction(EnemyData* enemy)
{
    if (!CanUseSpecial(enemy, true, true)) {
        return false;
    }
    // INT_MAX stands for unlimited uses and is not counted down. The use is spent before the
    // dispatch, so it is gone even if the start then returns false.
    if (enemy->specialUses != INT_MAX) {
        enemy->specialUses -= 1;
    }
    CEnemySec& sec = *g_pEnemySec;
    const int action = kindParams[enemy->kind].specialAction;
    switch (action) {
    case SpecialArrow: return StartShooting(enemy, false, false);
    case SpecialPiercingArrow: return StartShooting(enemy, true, false);
    case SpecialFireBreath: return StartShooting(enemy, false, true);
    case SpecialCannonball: return sec.StartCannon(enemy);
    case SpecialApple: return sec.StartApple(enemy);
    case SpecialStaff: return sec.StartStaff(enemy);
    case SpecialDrainBlow:
    case SpecialConditionBlow:
    case SpecialStrengthBlow:
    case SpecialHeavyBlow:
    // The blow kind is the distance from SpecialDrainBlow, so reordering these action values would
    // change which blow is struck.
    case SpecialStripBlow: sec.StartBlow(enemy, action - SpecialDrainBlow); return true;
    case SpecialDarkMagic: sec.StartDarkMagic(enemy); return true;
    case SpecialFallingSword: sec.StartSwordDrop(enemy); return true;
    case SpecialBlowAway:
    case SpecialWarpBlow:
    case SpecialTripBlow: sec.StartBlowAway(enemy, action - SpecialBlowAway); return true;
    case SpecialSelfDestruct: sec.StartSelfDestruct(enemy); return true;
    case SpecialGlare:
    case SpecialHungerBlow: sec.StartMisc(enemy, action - SpecialGlare); return true;
    case SpecialSong:
    case SpecialSummon:
    case SpecialStealItemAndFlee:
    case SpecialStealItem:
    case SpecialStealMoneyAndFlee:
    case SpecialStealMoney:
    case SpecialAlarm:
    case SpecialCurse:
    case SpecialWeakenBlow:
    // Shares StartMisc with the glare group, whose numbers start at 0; here SpecialSong becomes 2
    // and the rest follow by their distance from it.
    case SpecialDrainCharges: sec.StartMisc(enemy, action - SpecialSong + 2); return true;
    default: return false;
    }
}

// Returns true once the sequence is over. A state without a handler here counts as finished, so
// the enemy does not hang in it.
bool CEnemy::UpdateSpecialAction(EnemyData* enemy)
{
    CEnemySec& sec = *g_pEnemySec;
    switch (enemy->actionState) {
    case EnemyShooting: return UpdateShooting(enemy);
    case EnemyFiringCannon: return sec.UpdateCannon(enemy);
    case EnemyThrowingApple: return sec.UpdateApple(enemy);
    case EnemyWavingStaff: return sec.UpdateStaff(enemy);
    case EnemySpecialBlow: return sec.UpdateBlow(enemy);
    case EnemyCastingDarkMagic: return sec.UpdateDarkMagic(enemy);
    case EnemyDroppingSword: return sec.UpdateSwordDrop(enemy);
    case EnemyCastingSpell: return sec.UpdateMisc(enemy);
    case EnemyBlowingAway: return sec.UpdateBlowAway(enemy);
    case EnemyEating: return sec.UpdateEatItem();
    default: return true;
    }
}

bool CEnemy::StartShooting(EnemyData* enemy, bool pierce, bool fire)
{
    // The flags and marks belong to CEnemy, not to the shooter, and are read again by the later
    // steps, so only one shot can run at a time.
    specialFlags[0] = pierce ? 1 : 0;
    specialFlags[1] = fire ? 1 : 0;
    const int* marks = fire ? kFireMarks : kArrowMarks;
    shotFrameMarks[0] = marks[0];
    shotFrameMarks[1] = marks[1];
    enemy->stepStartX = enemy->pixelX;
    enemy->stepStartY = enemy->pixelY;
    // A shooter in view plays its frames, and UpdateShooting fires later. Out of view the shot
    // leaves at once and without sound.
    if (IsCellVisible(enemy->x, enemy->y)) {
        enemy->subState = EnemySubState::ShotShown;
        StartPause(enemy, EnemyShooting);
        return true;
    }
    enemy->actionState = EnemyShooting;
    // With no flight to wait for, the shot lands in the same call, and the result of LandShot
    // tells whether a hit sequence still has to run.
    if (!FireShot(enemy, false)) {
        return LandShot(enemy);
    }
    enemy->subState = EnemySubState::ShotUnseenFlight;
    return true;
}

bool CEnemy::FireShot(EnemyData* enemy, bool withSound)
{
    const bool fire = specialFlags[1] != 0;
    if (withSound) {
        Sound(fire ? SoundFire : SoundArrow);
    }
    // A piercing arrow has no end cell: start and target are both the shooter's cell, nothing is
    // traced, and the target fields stay unset. LandShot therefore starts its hit sequence from
    // the shooter's cell as well.
    if (specialFlags[0] != 0) {
        return g_pEffect->StartFlying(FlightStraight, ItemArrows, enemy->x, enemy->y, enemy->x, enemy->y, enemy->facing,
                                      {.offScreen = true, .pathCheck = true}, 0);
    }
    int x = 0;
    int y = 0;
    g_pMap->TraceLine(x, y, enemy->specialTraceStop, enemy->x, enemy->y, enemy->facing,
                      fire ? kFireTrace : kArrowTrace, false, false);
    // One step back is enough: a trace that left at x = -1 with a dx of -1 becomes -1 - (-1) = 0.
    if (!IsInGrid(x, y)) {  // the trace walked off the grid: its last cell inside
        x -= kDirectionDx[enemy->facing];
        y -= kDirectionDy[enemy->facing];
    }
    // Kept in the enemy because LandShot may run many frames later, when the flight has ended.
    enemy->specialTargetX = x;
    enemy->specialTargetY = y;
    return g_pEffect->StartFlying(fire ? FlightPointer : FlightStraight, fire ? 0 : ItemArrows, enemy->x, enemy->y, x,
                                  y, enemy->facing, {.pathCheck = true, .wallStop = fire}, 0);
}

bool CEnemy::LandShot(EnemyData* enemy)
{
    CEnemySec& sec = *g_pEnemySec;
    bool goesOn = false;
    if (specialFlags[0] != 0) {
        goesOn = sec.StartProjectileHit(enemy, enemy->x, enemy->y, GetAttack(enemy), ProjectileType::PiercingArrow,
                                        enemy->facing);
    } else {
        const bool fire = specialFlags[1] != 0;
        const int x = enemy->specialTargetX;
        const int y = enemy->specialTargetY;
        // A shot that ended in a wall has no target; false ends the action here.
        if (g_pMap->IsWallLike(x, y)) {
            return false;
        }
        EnemyData* eater = grid[x][y];
        // Fire cannot be eaten, and the shooter does not eat its own arrow. Piercing arrows never
        // reach this test.
        if (!fire && eater != nullptr && eater != enemy && EatsThrownItems(eater)) {
            OnDamaged(eater, 1);
            if (!sec.StartEatItem(eater, nullptr, enemy->facing, kEatenArrow, false, false)) {
                return false;
            }
            enemy->subState = EnemySubState::ShotEaten;
            return true;
        }
        // Fire takes its damage from the table entry of the kind's parameter, so the shooter's
        // attack value plays no part; an arrow uses that value.
        const int damage = fire ? At(SpecialDamageTable, kindParams[enemy->kind].specialParam) : GetAttack(enemy);
        const ProjectileType type = fire ? ProjectileType::Fire : ProjectileType::Arrow;
        goesOn = sec.StartProjectileHit(enemy, x, y, damage, type, enemy->facing);
    }
    // The sub-state changes only if the hit sequence has more to do. Otherwise it stays as it was,
    // and the callers end the action on the false result.
    if (goesOn) {
        enemy->subState = EnemySubState::ShotHitting;
        enemy->actionFrame = 0;
    }
    return goesOn;
}

bool CEnemy::UpdateShooting(EnemyData* enemy)
{
    switch (enemy->subState) {
    case EnemySubState::ShotShown: {
        const int frame = enemy->actionFrame;
        if (specialFlags[1] != 0) {
            Lunge(enemy, kLungeOffsets, frame, enemy->facing);
        }
        // For an arrow, frames 0 to 11 are the wind-up, frame 12 fires, the flight is moved from
        // 13 on, and landing is possible from 26.
        if (frame < shotFrameMarks[0]) {
            return false;
        }
        // The test for equality fires the shot exactly once, provided the frame advances by one
        // per call.
        if (frame == shotFrameMarks[0]) {
            FireShot(enemy, true);
            return false;
        }
        // MoveFlying has to come first: it advances the flight as well as reporting its end, and
        // with the tests swapped the shot would hang still until the second mark.
        if (!g_pEffect->MoveFlying() || frame < shotFrameMarks[1]) {
            return false;
        }
        // Undoes the shift of the lunge before the hit sequence takes over.
        RestorePosition(enemy);
        return !LandShot(enemy);
    }
    // LandShot runs only once the flight has ended, since the second operand is skipped until
    // then. Its result is inverted because it says that there is more to do, while this method
    // reports being done.
    case EnemySubState::ShotUnseenFlight: return g_pEffect->MoveFlying() && !LandShot(enemy);
    case EnemySubState::ShotHitting: return g_pEnemySec->UpdateProjectileHit();
    case EnemySubState::ShotEaten: return g_pEnemySec->UpdateEatItem();
    default: return true;
    }
}

// The poses follow the marks of the shown shot: for an arrow 8 in frames 0 to 11, 9 in 12 to 25,
// then 0. The other sub-states use 0 throughout.
int CEnemy::ShotPose(EnemyData* enemy)
{
    if (enemy->subState != EnemySubState::ShotShown) {
        return 0;
    }
    if (enemy->actionFrame < shotFrameMarks[0]) {
        return 8;
    }
    return enemy->actionFrame < shotFrameMarks[1] ? 9 : 0;
}
