// The hit sequence that arrows, fire and the cannon blast share: the cells the projectile reaches, the
// heroine's dodge and damage, the enemies it hits, their deaths and the shooter's level-up.
#include "enemy/EnemySec.h"

#include "enemy/DefeatTiming.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySpecialSteps.h"
#include "frame/Random.h"
#include "frame/TileKind.h"
#include "heroine/AmuletGuard.h"

using namespace special;

namespace {

// Resolves what a projectile does once it arrives, cell by cell, and plays the results over
// several frames. StartProjectileHit stores the shot and calls ResolveProjectile, which walks the
// cells until one needs showing; UpdateProjectileHit then times that phase and hands on to damage,
// death, the shooter's level-up or the next cell. An arrow or fire covers one cell, a piercing
// arrow a line and a blast nine cells. The phase, frame, target and current cell are shared
// fields, so one sequence runs at a time. Inside it a true result mostly means that the sequence
// is over.
constexpr int kShownFrames = 18;
constexpr int kHurtFrames = 16;
constexpr int kRemovalFrame = 22;
constexpr int kShooterLevelUpFrames = 30;
constexpr int kNextCellWait = 10;
constexpr int kBlastCells = 9;
// The blast's cells: its centre first, then row by row.
constexpr int kBlastDx[kBlastCells] = {0, -1, 0, 1, -1, 1, -1, 0, 1};
// Pairs with kBlastDx by index: entry 3 is the offset (1, -1). Both lists must keep the same
// order.
constexpr int kBlastDy[kBlastCells] = {0, -1, -1, -1, 0, 0, 1, 1, 1};

bool HeroineOn(int x, int y)
{
    return g_pCharacter->cellX == x && g_pCharacter->cellY == y;
}

}  // namespace

// Returns the opposite of ResolveProjectile: true means there is something to play and
// UpdateProjectileHit must be called each frame, false that all was settled at once.
bool CEnemySec::StartProjectileHit(EnemyData* from, int x, int y, int damage, ProjectileType type, int direction)
{
    shooter = from;
    targetEnemy = nullptr;
    hitPhase = HitPhase::Resolving;
    hitFrame = 0;
    hitOriginX = hitX = x;
    hitOriginY = hitY = y;
    projectileDamage = damage;
    projectileType = type;
    hitDirection = direction;
    hitCellsDone = 0;
    projectileAlwaysHits = type == ProjectileType::CannonBlast || type == ProjectileType::Fire ? 1 : 0;
    return !ResolveProjectile();
}

// Examines the cells one after the other until one needs showing; true when the sequence is over.
bool CEnemySec::ResolveProjectile()
{
    CEnemy& enemies = *g_pEnemy;
    for (;;) {
        if (g_pCharacter->hp <= 0) {
            return true;
        }
        int x = hitOriginX;
        int y = hitOriginY;
        if (projectileType == ProjectileType::PiercingArrow) {
            // The origin itself is not examined: hitX and hitY start there, so from (5, 5) with a
            // step of (1, 0) the cells are (6, 5), (7, 5) and so on to the grid's edge.
            x = hitX + kDirectionDx[hitDirection];
            y = hitY + kDirectionDy[hitDirection];
            if (!IsInGrid(x, y)) {
                return true;
            }
        } else if (projectileType == ProjectileType::CannonBlast) {
            if (hitCellsDone >= kBlastCells) {
                return true;
            }
            x += kBlastDx[hitCellsDone];
            y += kBlastDy[hitCellsDone];
        } else if (hitCellsDone > 0) {
            return true;
        }
        hitX = x;
        hitY = y;
        // Counted before the grid test, so a skipped cell is not tried again and a blast at the
        // edge goes on to its other cells.
        hitCellsDone += 1;
        hitPhase = HitPhase::Resolving;
        hitFrame = 0;
        if (!IsInGrid(x, y)) {
            continue;
        }
        if (HeroineOn(x, y)) {
            if (projectileAlwaysHits != 0) {
                HitHeroine();
                return false;
            }
            // missileGuard settles the miss without drawing a random number.
            if (g_pCharacter->missileGuard != 0 || g_pRandom->Next16() >= kHitRoll) {
                NoteAttackIfAdjacent(shooter);
                hitPhase = HitPhase::Missed;
                Sound(SoundThrowMisses);
                FixedLine(FixedText::ArrowMissedHeroine);
            } else {
                hitPhase = HitPhase::HeroineShown;
                FixedLine(FixedText::ArrowHitHeroine);
            }
            return false;
        }
        EnemyData* target = enemies.grid[x][y];
        const bool passes = projectileAlwaysHits == 0 && target != nullptr && enemies.HasTrait(target, TraitThrownPasses);
        if (target == nullptr || target == shooter || passes) {
            continue;
        }
        targetEnemy = target;
        // Called with 0 before the roll, so it happens even for a shot that misses.
        enemies.OnDamaged(target, 0);
        const bool hit = projectileAlwaysHits != 0 || g_pRandom->Next16() < kHitRoll;
        if (enemies.IsCellVisible(x, y)) {
            if (projectileAlwaysHits != 0) {
                hitPhase = HitPhase::TargetHurt;
                DamageTarget(true);
            } else if (hit) {
                hitPhase = HitPhase::TargetShown;
                BattleLine(BattleArrowStruck, target);
            } else {
                hitPhase = HitPhase::Missed;
                Sound(SoundThrowMisses);
                BattleLine(BattleThrowMissed, target);
            }
            return false;
        }
        if (hit) {
            // Out of sight nothing waits: damage is applied without messages and the loop goes on
            // unless the target dies.
            DamageTarget(false);
            if (target->hp <= 0) {
                // EndTargetHit can call back into ResolveProjectile through RemoveTarget and
                // ContinueProjectile, so its result already covers the remaining cells and is
                // returned as it is.
                return EndTargetHit();
            }
        }
        targetEnemy = nullptr;
    }
}

bool CEnemySec::UpdateProjectileHit()
{
    hitFrame += 1;
    switch (hitPhase) {
    case HitPhase::HeroineShown:
        if (hitFrame >= kShownFrames) {
            HitHeroine();
        }
        return false;
    case HitPhase::Missed:
    case HitPhase::Guarded:
        return hitFrame >= kShownFrames && ContinueProjectile(true);
    case HitPhase::HeroineHurt:
        return hitFrame >= kHurtFrames && ContinueProjectile(true);
    case HitPhase::TargetShown:
        if (hitFrame >= kShownFrames) {
            hitPhase = HitPhase::TargetHurt;
            hitFrame = 0;
            DamageTarget(true);
        }
        return false;
    case HitPhase::TargetHurt:
        return hitFrame >= kHurtFrames && EndTargetHit();
    case HitPhase::TargetDying: {
        // AdvanceDeathDrop is called on each frame, and the target stays until it returns true and
        // the frame has reached 23.
        if (!g_pEnemy->AdvanceDeathDrop(targetEnemy, hitFrame, kDeathDropFrame) || hitFrame <= kRemovalFrame) {
            return false;
        }
        return EndTargetHit();
    }
    case HitPhase::LevelUp:
        return hitFrame >= kShooterLevelUpFrames && ContinueProjectile(true);
    case HitPhase::NextCellWait:
        return hitFrame >= kNextCellWait && ResolveProjectile();
    default:
        return true;
    }
}

void CEnemySec::DamageTarget(bool withMessage)
{
    CEnemy& enemies = *g_pEnemy;
    EnemyData* target = targetEnemy;
    const EnemyDamageCause cause = projectileType == ProjectileType::CannonBlast  ? EnemyDamageSpecialBlast
                      : projectileType == ProjectileType::Fire ? EnemyDamageSpecialFire
                                                         : EnemyDamageSpecialAgainstDefence;
    // Frozen targets resist all three causes, those with the trait only arrows.
    if (enemies.HasCondition(target, ConditionFrozen) ||
        (cause == EnemyDamageSpecialAgainstDefence && enemies.HasTrait(target, TraitIgnoresThrown))) {
        if (withMessage) {
            Sound(SoundNoEffect);
            BattleLine(BattleNoEffect, target);
        }
        return;
    }
    const int damage = enemies.CalcDamage(target, cause, nullptr, shooter, nullptr, false);
    // HP is not clamped here, so later tests must accept values below zero.
    target->hp -= damage;
    enemies.OnDamaged(target, damage);
    if (withMessage) {
        Sound(damage > 0 ? SoundEnemyHurt : SoundNoDamage);
        BattleLine(BattleWounded, target, damage);
        if (damage > 0) {
            target->actionState = EnemyHurtBySpecial;
        }
    }
}

void CEnemySec::HitHeroine()
{
    CCharacter& heroine = *g_pCharacter;
    hitPhase = HitPhase::HeroineHurt;
    hitFrame = 0;
    NoteAttackIfAdjacent(shooter);
    if (HeroineFrozen()) {
        heroine.hurtShown = 0;
        NoEffectOnHeroine();
        return;
    }
    int damage = projectileDamage;
    DamageCause cause = DamageCannonball;
    switch (projectileType) {
    case ProjectileType::CannonBlast:
        // The amulet is asked only when she is not already invulnerable; a guarded blast waits as
        // a miss does and deals nothing.
        if (!heroine.HasCondition(ConditionInvulnerable) && heroine.UseGuardAmulet(AmuletGuardsExplosion, true)) {
            hitPhase = HitPhase::Guarded;
            return;
        }
        break;
    case ProjectileType::Fire:
        cause = DamageFireBreath;
        break;
    default:
        // Arrow damage goes through CalcSpecialOnHeroine; blast and fire pass the given value
        // straight on.
        damage = g_pEnemy->CalcSpecialOnHeroine(shooter, projectileDamage);
        cause = DamageEnemyArrow;
        break;
    }
    ApplyOnHeroine(shooter, damage, cause);
}

// The damage of a special action that she takes, with its sound and line.
void CEnemySec::ApplyOnHeroine(EnemyData* enemy, int damage, DamageCause cause)
{
    CCharacter& heroine = *g_pCharacter;
    int result = 0;
    heroine.NoteMonsterHit(*enemy);
    // The amount returned here is what AddHP subtracts and the line reports, so these calls belong
    // together.
    const int taken = heroine.TakeDamage(damage, cause, enemy->facing, &result, true);
    heroine.AddHP(-taken, false);
    heroine.ClearPendingParalysis();
    Sound(taken > 0 ? SoundHeroineHurt : SoundNoDamage);
    HeroineLine(HeroineDamaged, taken);
}

// The end of a hit on an enemy; true when the sequence is over.
bool CEnemySec::EndTargetHit()
{
    CEnemy& enemies = *g_pEnemy;
    EnemyData* target = targetEnemy;
    if (target->hp > 0) {
        target->actionState = EnemyIdle;
        targetEnemy = nullptr;
        return ContinueProjectile(true);
    }
    // A death that is played out passes here twice: the first call starts the dying phase, the
    // second removes the target.
    if (hitPhase != HitPhase::TargetDying) {
        const bool visible = enemies.IsCellVisible(target->x, target->y);
        enemies.EndDisguise(target);
        target->actionState = EnemyKilledBySpecial;
        hitPhase = HitPhase::TargetDying;
        hitFrame = 0;
        if (visible) {
            BattleLine(BattleFell, target);
            return false;
        }
        // An unseen death skips to the drop frame; the dying phase goes on only if DropOnDeath
        // returns true.
        hitFrame = kDeathDropFrame;
        if (enemies.DropOnDeath(target, nullptr)) {
            return false;
        }
        return RemoveTarget(false);
    }
    return RemoveTarget(true);
}

// The dead target leaves the floor and the shooter may level up; true when the sequence is over.
bool CEnemySec::RemoveTarget(bool animated)
{
    CEnemy& enemies = *g_pEnemy;
    enemies.Remove(targetEnemy);
    // Cleared before the shooter's level-up so that no later step touches the removed enemy.
    targetEnemy = nullptr;
    if (enemies.LevelUp(shooter, true)) {
        hitPhase = HitPhase::LevelUp;
        hitFrame = 0;
        return false;
    }
    return ContinueProjectile(animated);
}

// True when the sequence is over.
bool CEnemySec::ContinueProjectile(bool animated)
{
    // An arrow or fire has a single cell, and nothing goes on after the heroine's death.
    if (g_pCharacter->hp <= 0 || projectileType == ProjectileType::Arrow || projectileType == ProjectileType::Fire) {
        return true;
    }
    if (!animated) {
        return ResolveProjectile();
    }
    hitPhase = HitPhase::NextCellWait;
    hitFrame = 0;
    return false;
}

bool CEnemySec::IsHeroineHitByProjectile()
{
    return hitPhase == HitPhase::HeroineHurt && g_pCharacter->hurtShown != 0;
}

void CEnemySec::NoteAttackIfAdjacent(EnemyData* enemy)
{
    CEnemy& enemies = *g_pEnemy;
    const CCharacter& heroine = *g_pCharacter;
    // Nothing is noted for a null enemy or at a distance other than 1, so callers can pass any
    // shooter without testing first.
    if (enemy != nullptr && enemies.Distance(enemy->x, enemy->y, heroine.cellX, heroine.cellY) == 1) {
        enemies.NoteAttackOnHeroine(enemy, enemies.DirectionTo(enemy->x, enemy->y, heroine.cellX, heroine.cellY));
    }
}

int CEnemySec::ProjectileHitFrame()
{
    return hitFrame;
}
