// Thrown items and arrow shots: the throw animation, the flight with its stop cell, what the flying
// item meets, the hit sequence on an enemy, landing and falling on traps, and piercing shots.
#include "heroine/Character.h"

#include "enemy/DefeatTiming.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "heroine/Item.h"
#include "heroine/StaffKind.h"
#include "heroine/Trap.h"
#include "presentation/Effect.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"

namespace {

// What the flight met; the flight code resolves it on arrival.
enum FlightOutcome : int {
    FlightFell = 0,  // out of range, off the grid, or the item fell on its own
    FlightWall = 1,
    FlightObstacle = 2,
    FlightHeroine = 3,
    FlightEnemy = 4,
    FlightLanding = 5,
    FlightPiercing = 6,
    FlightOnTrap = 7,
};

// A throw can use both: the first leg goes from her cell to the stop cell, the second is the short
// drop from there to the landing cell.
enum FlyingType : int {
    FlyingStraight = 0,
    FlyingFall = 1,
};

constexpr int kThrowOffsetFrames = 18;
// Indexed by throwFrame, which is already 1 on the first update, so entry 0 goes unread. The item
// leaves at frame 6 with the sprite still at -5, and frame 7 jumps to 4.
constexpr float kThrowOffsets[kThrowOffsetFrames] = {0, 0, -1, -3, -5, -6, -5, 4, 7, 8, 8, 8, 8, 8, 7, 5, 3, 1};
constexpr int kThrowLaunchFrame = 6;
constexpr int kShotLaunchFrame = 12;
// Bounds one call of FlyPiercing, not the whole shot: after each enemy the walk resumes from
// pierceX and pierceY with a new count.
constexpr int kPiercingSteps = 116;
constexpr int kFinalWait = 40;

constexpr int kHitShownFrames = 18;
constexpr int kDamageShownFrames = 16;
constexpr int kEffectWaitFrames = 20;
constexpr int kNoEffectFrames = 18;
constexpr int kLandingWait = 18;
constexpr int kPiercingMissWait = 30;
constexpr int kPiercingNextWait = 20;
constexpr int kGrassLevelUpWait = 30;

constexpr int kPiercingArrowKind = 4;
constexpr int kWeakeningArrowKind = 5;

// A cursed bomb does not count, so it drops or strikes like an ordinary item instead of exploding.
bool IsLiveBomb(const ItemData& item)
{
    return item.category == ItemBombs && !item.cursed;
}

bool IsStaffOfKind(const ItemData& item, StaffKind kind)
{
    return item.category == ItemStaff && item.kind == kind;
}

}  // namespace

// The first equipped slot that can be shot decides the result. If CanUseItem refuses it, later
// slots are not tried. Cursed arrows are passed over, while cursed bombs still qualify.
bool CCharacter::ShootEquipped()
{
    for (int slot = 0; slot < itemCount && slot < kMaxItems; ++slot) {
        const ItemData& item = items[slot];
        if (!item.equipped || !((item.category == ItemArrows && !item.cursed) || item.category == ItemBombs)) {
            continue;
        }
        if (!g_pMenuWindow->CanUseItem(&item, true, false)) {
            return false;
        }
        Throw(slot, false);
        return true;
    }
    return false;
}

// With the bracelet ability any thrown item pierces, not just the arrow kind. FlyPiercing relies
// on these being the only two causes when it identifies the bracelet.
bool CCharacter::IsPiercing(const ItemData* item) const
{
    return (item->category == ItemArrows && item->kind == kPiercingArrowKind) || braceletAbility == BraceletPiercing;
}

// Clears what an earlier throw left behind. The projectile must be filled in before this call,
// because arrowShot is taken from its category.
void CCharacter::StartProjectile()
{
    projectileTarget = nullptr;
    throwFrame = 0;
    flightStopX = flightStopY = 0;
    flightOutcome = FlightFell;
    landingX = landingY = 0;
    trapLandingX = trapLandingY = 0;
    hitStep = ThrowHitIdle;
    hitFrame = hitWait = hitSecondWait = hitExp = hitDropWait = 0;
    pierceX = pierceY = 0;
    throwRunning = 1;
    arrowShot = projectile.category == ItemArrows;
    piercingShot = 0;
    projectileLaunched = 0;
    flightDone = 0;
    keepAfterHit = 0;
    staffEffectUsed = 0;
    landingOnTrap = 0;
    hitCanLevelUp = 0;
    checkStranded = 0;
}

// Runs once per frame: animation, then hit sequence, then flight. The three overlap, so the action
// ends only when the animation is over, the flight is done and the hit step is idle.
void CCharacter::UpdateProjectile()
{
    if (throwRunning) {
        UpdateThrowAnimation();
    }
    if (hitStep != ThrowHitIdle) {
        UpdateHitSequence();
        if (actionState != StateProjectile) {
            return;  // she started dying
        }
    }
    if (projectileLaunched && !flightDone) {
        // A kept weapon holds its flight open while the hit plays. MeetEnemy has already set the
        // outcome to FlightFell, so the later ResolveFlight drops the item instead of striking
        // again.
        if (!keepAfterHit) {
            if (g_pEffect->MoveFlying()) {
                ResolveFlight();
            }
        } else if (hitStep == ThrowHitIdle) {
            // The kept weapon falls where the enemy stood, once the hit is over.
            keepAfterHit = 0;
            g_pItem->Identify(&projectile, true, false);
            ResolveFlight();
        }
    }
    if (throwRunning || !flightDone || hitStep != ThrowHitIdle) {
        return;
    }
    if (!landingOnTrap) {
        g_pReplay->WaitAfterMessage(kFinalWait);
        EndAction(false);
        return;
    }
    // The FlightOnTrap case ends the flight without noting this, so it is done here for both ways
    // of reaching a trap.
    NoteBraceletObservation(BraceletPiercing);
    // Two cases arrive here: an item that fell on a trap already in the cell, and a thrown trap
    // that was itself just placed there. Only the first sets itemFell.
    TreadTrap(trapLandingX, trapLandingY, {.forced = true, .itemFell = !projectileIsTrap, .reveal = true});
}

void CCharacter::UpdateThrowAnimation()
{
    ++throwFrame;
    if (throwFrame >= projectileFlightLength) {
        SnapSpriteToCell();
        throwRunning = 0;
        // Covers animations too short to reach the launch frame. With a length of 6, frame 6 ends
        // the animation before the launch test at 6 is reached, so the item is launched here,
        // without the throw sound.
        if (!projectileLaunched) {
            LaunchProjectile();
        }
        return;
    }
    if (arrowShot) {
        if (throwFrame == kShotLaunchFrame) {
            g_pPlaySE->Play(SoundArrow, true);
            LaunchProjectile();
        }
        return;
    }
    const float offset = throwFrame < kThrowOffsetFrames ? kThrowOffsets[throwFrame] : 0.0f;
    // The base is the cell's own pixel position at 64 pixels per cell, worked out afresh each
    // frame, so offsets do not add up. Cell 3 gives 192.
    OffsetToward(pixelX, pixelY, static_cast<float>(cellX * 64), static_cast<float>(cellY * 64), offset, facing);
    if (throwFrame == kThrowLaunchFrame) {
        g_pPlaySE->Play(SoundThrow, true);
        LaunchProjectile();
    }
}

// Fixes the stop cell and outcome before the flight is drawn; the outcome takes effect only in
// ResolveFlight. When StartFlying returns false there is nothing to wait for, so it is resolved at
// once.
void CCharacter::LaunchProjectile()
{
    projectileLaunched = 1;
    piercingShot = IsPiercing(&projectile);
    if (piercingShot) {
        // No line is traced for a piercing shot. Her own cell only fills the stop position, and
        // FlyPiercing finds the targets cell by cell.
        flightStopX = cellX;
        flightStopY = cellY;
        flightOutcome = FlightPiercing;
    } else {
        g_pMap->TraceLine(flightStopX, flightStopY, flightOutcome, cellX, cellY, facing, 0, false, false);
    }
    if (!g_pEffect->StartFlying(FlyingStraight, projectile.category, cellX, cellY, flightStopX, flightStopY, facing,
                                {.offScreen = piercingShot != 0}, projectile.kind)) {
        ResolveFlight();
    }
}

// Can run more than once per throw: a stop at a wall leads to DropFlyingItem, which sets
// FlightLanding or FlightOnTrap and starts the fall, and the end of that fall comes back here.
// Outcomes without a case of their own drop the item at the stop cell.
void CCharacter::ResolveFlight()
{
    switch (flightOutcome) {
    case FlightWall:
    case FlightObstacle: {
        int x = flightStopX;
        int y = flightStopY;
        // The stop cell is the blocked one, so go one step back along the flight. Adding 4 of 8
        // directions reverses the facing: 6 becomes 10 % 8 = 2.
        StepToward(x, y, (facing + 4) % 8);
        if (IsLiveBomb(projectile)) {
            ExplodeThrownBomb(x, y);
        } else {
            DropFlyingItem(x, y);
        }
        break;
    }
    case FlightEnemy:
        MeetEnemy();
        break;
    case FlightLanding:
        flightDone = 1;
        NoteBraceletObservation(BraceletPiercing);
        // A thrown trap is placed without messages and, if it found room, goes off once the action
        // is ready to end. In the other cases the landing is shown for a short wait.
        if (PlaceThrownItem(landingX, landingY, &projectile, !projectileIsTrap, !projectileIsTrap) &&
            projectileIsTrap) {
            landingOnTrap = 1;
            trapLandingX = landingX;
            trapLandingY = landingY;
        } else {
            SetHitStep(ThrowHitWaitThenIdle, kLandingWait);
        }
        break;
    case FlightPiercing:
        flightDone = 1;
        // The walk starts on her own cell, but FlyPiercing steps before it looks, so the first
        // cell tested is the one ahead.
        pierceX = cellX;
        pierceY = cellY;
        FlyPiercing();
        break;
    case FlightOnTrap:
        flightDone = 1;
        landingOnTrap = 1;
        break;
    default:
        DropFlyingItem(flightStopX, flightStopY);
        break;
    }
}

// Tests in order: an enemy that eats items, then the hit roll, then a miss. The enemy is looked up
// again on arrival, and if the cell is empty the item simply drops there.
void CCharacter::MeetEnemy()
{
    EnemyData* enemy = g_pEnemy->GetEnemyAt(flightStopX, flightStopY);
    projectileTarget = enemy;
    if (enemy == nullptr) {
        DropFlyingItem(flightStopX, flightStopY);
        return;
    }
    if (!projectileIsTrap && g_pEnemy->EatsThrownItems(enemy)) {
        flightDone = 1;
        g_pEnemy->OnDamaged(enemy, CEnemy::kWokenAsIfHurt);
        NoteBraceletObservation(BraceletPiercing);
        SetHitStep(ThrowHitEating, 0);
        g_pEnemySec->StartEatItem(enemy, &projectile, facing, 0, false, false);
        return;
    }
    if (RollThrowHit(&projectile, enemy, false)) {
        NoteBraceletObservation(BraceletPiercing);
        if (IsLiveBomb(projectile)) {
            ExplodeThrownBomb(enemy->x, enemy->y);
            return;
        }
        SetHitStep(ThrowHitShown, 0);
        g_pMessageWindow->ShowThrowEvent(ThrowHitEnemy, &projectile, enemy);
        if (CItem::IsKeptWhenThrown(&projectile) && !piercingShot) {
            keepAfterHit = 1;
            // Without this change the outcome would still be FlightEnemy, and resolving the flight
            // after the hit would strike the enemy a second time.
            flightOutcome = FlightFell;
        } else {
            flightDone = 1;
        }
        return;
    }
    if (!projectileIsTrap) {
        g_pPlaySE->Play(SoundThrowMisses, true);
    }
    g_pEnemy->OnDamaged(enemy, 0);
    g_pEnemy->Provoke(enemy);
    DropFlyingItem(flightStopX, flightStopY);
}

// Ends the flight with no landing, so the bomb is not placed on the floor.
void CCharacter::ExplodeThrownBomb(int x, int y)
{
    flightDone = 1;
    NoteBraceletObservation(BraceletPiercing);
    SetHitStep(ThrowHitExplosion, 0);
    StartExplosion(x, y, &projectile, ExplosionPlain, nullptr, {});
}

void CCharacter::DropFlyingItem(int x, int y)
{
    if (g_pTrap->GetKind(x, y) != 0 && !projectileIsTrap) {
        // Set before StartFlying, because a false return resolves the flight immediately and would
        // otherwise repeat the old outcome. The fall starts and ends in the same cell, so the item
        // does not slide off the trap to a neighbouring one.
        flightOutcome = FlightOnTrap;
        trapLandingX = x;
        trapLandingY = y;
        if (!g_pEffect->StartFlying(FlyingFall, projectile.category, x, y, x, y, facing, {}, projectile.kind)) {
            ResolveFlight();
        }
        return;
    }
    flightOutcome = FlightLanding;
    FlyToLanding(x, y);
}

void CCharacter::FlyToLanding(int x, int y)
{
    // The landing cell may differ from the stop cell; it is kept in landingX and landingY until
    // the fall ends and the item is placed.
    g_pMap->FindItemCellNear(landingX, landingY, x, y, true);
    if (!g_pEffect->StartFlying(FlyingFall, projectile.category, x, y, landingX, landingY, facing, {},
                                projectile.kind)) {
        ResolveFlight();
    }
}

// Returns false when DropAt finds no place; the item is then lost, with a scatter effect in its
// stead.
bool CCharacter::PlaceThrownItem(int x, int y, const ItemData* item, bool withMessage, bool withVanishMessage)
{
    if (g_pItem->DropAt(x, y, item, true, false)) {
        if (withMessage) {
            g_pMessageWindow->ShowItemEvent(g_pMap->IsWater(x, y) ? ItemFellInWater : ItemFell, item);
        }
        return true;
    }
    g_pEffect->StartScatter(1, x, y, item->category, item->kind);
    if (withVanishMessage) {
        g_pMessageWindow->ShowItemEvent(ItemVanished, item);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The hit sequence

void CCharacter::SetHitStep(int step, int wait)
{
    // Restarting hitFrame here is what lets HitFramesPassed measure the current step alone.
    hitStep = step;
    hitFrame = 0;
    hitWait = wait;
}

// Counts one frame of the current sub-state; true once it has lasted the given frames.
bool CCharacter::HitFramesPassed(int frames)
{
    return ++hitFrame >= frames;
}

// An ordinary hit goes from shown to damage shown, and a defeat adds the drop and perhaps a
// level-up. Steps leave through FinishHit if a piercing shot may have to fly on, or straight to
// idle if the throw is over.
void CCharacter::UpdateHitSequence()
{
    switch (hitStep) {
    case ThrowHitShown:
        if (HitFramesPassed(kHitShownFrames)) {
            AffectHitEnemy();
        }
        break;
    case ThrowHitDamageShown:
        if (HitFramesPassed(kDamageShownFrames)) {
            AfterThrownDamage();
        }
        break;
    case ThrowHitDefeat:
        if (HitFramesPassed(kDeathDropFrame)) {
            hitDropWait = GetDefeatWait(hitExp != 0, hitCanLevelUp != 0);
            g_pEnemy->DropOnDeath(projectileTarget, &projectile);
            g_pEnemy->Remove(projectileTarget);
            // Cleared because the enemy is gone; FinishHit tests for null before it looks at the
            // target's HP.
            projectileTarget = nullptr;
            SetHitStep(ThrowHitDrop, 0);
        }
        break;
    case ThrowHitDrop: {
        const bool landed = g_pEnemy->UpdateDropFlight();
        // The frame count comes first so that it advances even while the drop is still in the air.
        // Both the wait and the landing must be complete.
        if (HitFramesPassed(hitDropWait) && landed) {
            if (hitCanLevelUp) {
                SetHitStep(ThrowHitLevelUp, 0);
                CheckLevelUp(true);
                g_pMessageWindow->ShowHeroineEvent(HeroineLevelUp, 0, 0);
            } else {
                FinishHit();
            }
        }
        break;
    }
    case ThrowHitLevelUp:
        if (HitFramesPassed(kLevelUpFrames)) {
            FinishHit();
        }
        break;
    case ThrowHitWaitThenIdle:
        if (HitFramesPassed(hitWait)) {
            SetHitStep(ThrowHitIdle, 0);
        }
        break;
    case ThrowHitWaitThenFinish:
        if (HitFramesPassed(hitWait)) {
            FinishHit();
        }
        break;
    case ThrowHitExplosion:
        if (UpdateExplosion()) {
            SetHitStep(ThrowHitIdle, 0);
            // The blast can reach her too. StartDying changes the action state, which makes
            // UpdateProjectile return before it can end the action.
            if (hp == 0) {
                StartDying(DeathKind::Killed);
            }
        }
        break;
    case ThrowHitEffectWait:
        if (HitFramesPassed(kEffectWaitFrames)) {
            FinishHit();
        }
        break;
    case ThrowHitNoEffect:
        if (HitFramesPassed(kNoEffectFrames)) {
            FinishHit();
        }
        break;
    case ThrowHitSecondWait:
        if (HitFramesPassed(hitSecondWait)) {
            FinishHit();
        }
        break;
    case ThrowHitWarp:
        if (UpdateWarp()) {
            FinishHit();
        }
        break;
    case ThrowHitStaff:
        if (UpdateSwap()) {
            FinishHit();
        }
        break;
    case ThrowHitEating:
        if (g_pEnemySec->UpdateEatItem()) {
            SetHitStep(ThrowHitIdle, 0);
        }
        break;
    default:
        SetHitStep(ThrowHitIdle, 0);
        break;
    }
}

// The end of the hit display: what the item does to the enemy it hit.
void CCharacter::AffectHitEnemy()
{
    EnemyData* enemy = projectileTarget;
    g_pEnemy->OnDamaged(enemy, 0);
    // These enemies still get the OnDamaged call with 0, but are not provoked and take neither
    // damage nor item effect.
    if (g_pEnemy->HasCondition(enemy, ConditionFrozen) || g_pEnemy->HasTrait(enemy, TraitIgnoresThrown)) {
        ThrownItemNoEffect();
        return;
    }
    g_pEnemy->Provoke(enemy);
    // Tested before the category, so cursed grass and staffs only deal ordinary thrown damage.
    if (projectile.cursed) {
        ApplyThrownHit();
    } else if (projectile.category == ItemGrass) {
        // The result is either 0 for plain damage or the next hit step. Warping is singled out
        // because its animation has to be started as well as its step set.
        const int next = ApplyThrownGrass(enemy, &projectile);
        if (next == 0) {
            ApplyThrownHit();
        } else if (next == ThrowHitWarp) {
            WarpHitTarget();
        } else {
            SetHitStep(next, 0);
            hitSecondWait = kGrassLevelUpWait;  // read by the level-up wait only
        }
    } else if (projectile.category == ItemStaff) {
        ApplyThrownStaff();
    } else {
        ApplyThrownHit();
    }
}

void CCharacter::ThrownItemNoEffect()
{
    SetHitStep(ThrowHitNoEffect, 0);
    g_pPlaySE->Play(SoundNoEffect, true);
    g_pMessageWindow->ShowBattleEvent(BattleNoEffect, projectileTarget, nullptr, 0, false);
}

void CCharacter::ApplyThrownHit()
{
    EnemyData* enemy = projectileTarget;
    SetHitStep(ThrowHitDamageShown, 0);
    bool critical = false;
    const int damage = g_pEnemy->CalcDamage(enemy, EnemyDamageThrown, &projectile, 0, &critical, true);
    g_pEnemy->AddHp(enemy, -damage, false);
    if (damage != 0) {
        enemy->actionState = EnemyHurtByHeroineEffect;
    }
    g_pEnemy->OnDamaged(enemy, damage);
    if (IsStaffOfKind(projectile, StaffDrain)) {
        g_pPlaySE->Play(damage != 0 ? SoundHealed : SoundNoEffect, true);
        // The amount taken from the enemy is passed on to her: 12 damage means -12 for the enemy
        // and +12 here.
        AddHP(damage, false);
        g_pMessageWindow->ShowBattleEvent(BattleHpDrained, enemy, nullptr, damage, false);
    } else if (IsStaffOfKind(projectile, StaffWound)) {
        g_pPlaySE->Play(damage != 0 ? SoundEnemyHurt : SoundNoEffect, true);
        g_pMessageWindow->ShowBattleEvent(BattleHpReduced, enemy, nullptr, damage, false);
    } else {
        g_pPlaySE->Play(damage != 0 ? SoundEnemyHurt : SoundNoDamage, true);
        g_pMessageWindow->ShowBattleEvent(BattleDamage, enemy, nullptr, damage, critical);
    }
}

void CCharacter::AfterThrownDamage()
{
    EnemyData* enemy = projectileTarget;
    if (g_pEnemy->GetHp(enemy) == 0) {
        hitExp = g_pEnemy->GetExperience(enemy, true);
        AddExp(hitExp);
        // Checked after AddExp so that this defeat's experience counts. The level-up itself waits
        // until the drop has landed.
        hitCanLevelUp = CanLevelUp();
        g_pEnemy->EndDisguise(enemy);
        enemy->actionState = EnemyKilledByThrow;
        g_pMessageWindow->ShowBattleEvent(BattleDefeated, enemy, nullptr, hitExp, false);
        SetHitStep(ThrowHitDefeat, 0);
        return;
    }
    g_pEnemy->SetIdle(enemy);
    if (projectile.category == ItemArrows && projectile.kind == kWeakeningArrowKind && !projectile.cursed) {
        // Borrowed here purely as an 18-frame pause for the weakening; the no-effect sound and
        // message belong to ThrownItemNoEffect and are not triggered.
        SetHitStep(ThrowHitNoEffect, 0);
        g_pEnemy->WeakenAttack(enemy, true, false);
        return;
    }
    FinishHit();
}

void CCharacter::WarpHitTarget()
{
    SetHitStep(ThrowHitWarp, 0);
    WarpAt(projectileTarget->x, projectileTarget->y, {});
}

void CCharacter::FinishHit()
{
    if (checkStranded) {
        // Cleared before warping, since the end of the warp calls FinishHit again and must then
        // carry on to the normal ending.
        checkStranded = 0;
        if (projectileTarget != nullptr && g_pEnemy->GetHp(projectileTarget) > 0 &&
            g_pEnemy->IsOnBadTile(projectileTarget)) {
            WarpHitTarget();
            return;
        }
    }
    if (!piercingShot) {
        SetHitStep(ThrowHitIdle, 0);
    } else if (hitStep == ThrowHitWaitThenFinish) {
        // A piercing shot passes through here twice per hit: the first call starts a 20-frame
        // pause, and the call at the end of that pause flies on. A miss sets its own 30-frame
        // pause in the same step, so it needs only the second call.
        FlyPiercing();
    } else {
        SetHitStep(ThrowHitWaitThenFinish, kPiercingNextWait);
    }
}

// Walks on from the last pierced cell until one enemy needs a hit or miss display, then returns;
// FinishHit calls it again afterwards.
void CCharacter::FlyPiercing()
{
    for (int step = 0; step < kPiercingSteps; ++step) {
        StepToward(pierceX, pierceY, facing);
        if (!IsInGrid(pierceX, pierceY)) {
            break;
        }
        EnemyData* enemy = g_pEnemy->GetEnemyAt(pierceX, pierceY);
        if (enemy == nullptr || g_pEnemy->HasTrait(enemy, TraitThrownPasses)) {
            continue;
        }
        // Once the staff's effect is spent, the remaining enemies in line are only alerted and
        // provoked, without a roll or a pause, in this same call.
        if (staffEffectUsed) {
            g_pEnemy->OnDamaged(enemy, 0);
            g_pEnemy->Provoke(enemy);
            continue;
        }
        projectileTarget = enemy;
        if (RollThrowHit(&projectile, enemy, true)) {
            SetHitStep(ThrowHitShown, 0);
            g_pMessageWindow->ShowThrowEvent(ThrowHitEnemy, &projectile, enemy);
            return;
        }
        g_pPlaySE->Play(SoundThrowMisses, true);
        g_pEnemy->OnDamaged(enemy, 0);
        g_pEnemy->Provoke(enemy);
        SetHitStep(ThrowHitWaitThenFinish, kPiercingMissWait);
        g_pMessageWindow->ShowBattleEvent(BattleThrowMissed, enemy, nullptr, 0, false);
        return;
    }
    // Out of reach: the shot is lost.
    if (!(projectile.category == ItemArrows && projectile.kind == kPiercingArrowKind)) {
        // The arrow kind pierces by itself, so any other projectile that got here proves the
        // bracelet's effect.
        IdentifyByEffect(IdentRowBracelet, BraceletKindOf(BraceletPiercing));
    }
    g_pMessageWindow->ShowItemEvent(ItemFlewAway, &projectile);
    // Goes to idle rather than through FinishHit, which would send a piercing shot flying again.
    SetHitStep(ThrowHitWaitThenIdle, kLandingWait);
}
