// Targets, facing and placement of enemies, and the directions the heroine was attacked from.
#include "enemy/Enemy.h"

#include <initializer_list>

#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/ScreenConstants.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"

namespace {

// Keeps an enemy's walk targets and facing in order when it is moved, turned or distracted. A
// target is a cell with a step budget, and a budget of 0 means there is none, so targets are
// dropped by zeroing budgets and renewed by measuring the distance again. Facing is set at once,
// or stored while a trap holds it and applied by AfterTrap. The attack directions belong to the
// class, not to one enemy, and pile up until ClearAttackDirections.
constexpr int kChaseMargin = 10;
constexpr int kRoomExitMargin = 12;

}  // namespace

void CEnemy::RecalcTargets(EnemyData* enemy)
{
    enemy->rampageBudget = 0;
    enemy->flightTargetSet = 0;
    enemy->escapeTargetSet = 0;
    enemy->catFlightTargetSet = 0;
    enemy->corridorSteps = 0;
    ClearFollowState(enemy);
    const int x = enemy->x;
    const int y = enemy->y;
    // A running budget is measured anew from the present cell: 6 cells away gives 6 + 10 = 16. A
    // budget of 0 stays 0, so an old target cell does not come back to life.
    if (enemy->chaseBudget > 0) {
        enemy->chaseBudget = Distance(x, y, enemy->chaseX, enemy->chaseY) + kChaseMargin;
    }
    if (enemy->scapegoatBudget > 0) {
        enemy->scapegoatBudget = Distance(x, y, enemy->scapegoatX, enemy->scapegoatY) + kChaseMargin;
    }
    if (enemy->trailBudget > 0) {
        enemy->trailBudget = Distance(x, y, enemy->trailX, enemy->trailY) + kChaseMargin;
    }
    // The exit belongs to one room, so its distance is taken again only while the enemy stands in
    // that room; elsewhere the old budget stays as it is.
    if (enemy->roomExitBudget > 0 && g_pMap->RoomIdAt(x, y) == enemy->roomExitRoom) {
        enemy->roomExitBudget = Distance(x, y, enemy->roomExitX, enemy->roomExitY) + kRoomExitMargin;
    }
}

void CEnemy::PlaceAt(EnemyData* enemy, int x, int y)
{
    // Another enemy may already have been put on the old cell, and clearing it blindly would drop
    // that one from the grid.
    if (GetEnemyAt(enemy->x, enemy->y) == enemy) {
        grid[enemy->x][enemy->y] = nullptr;
    }
    enemy->x = enemy->previousX = x;
    enemy->y = enemy->previousY = y;
    enemy->pixelX = enemy->stepStartX = kChipWidth * static_cast<float>(x);
    enemy->pixelY = enemy->stepStartY = kChipHeight * static_cast<float>(y);
    // The cell's former entry is overwritten unchecked, so callers must pass a free cell inside
    // the grid.
    grid[x][y] = enemy;
}

void CEnemy::TurnTo(EnemyData* enemy, int direction)
{
    if (CanNoticeLoose(enemy)) {
        enemy->facing = direction;
    }
}

void CEnemy::ForgetTargetsAll()
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        ResetTargets(enemy, false, true);
    }
}

void CEnemy::StartWanderingAll()
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        ResetTargets(enemy, true, true);
    }
}

void CEnemy::ReaimPending()
{
    const int heroineX = g_pCharacter->cellX;
    const int heroineY = g_pCharacter->cellY;
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy->reaimPending == 0) {
            continue;
        }
        // Cleared before the checks, so an enemy that fails them does not try again until the flag
        // is set anew.
        enemy->reaimPending = 0;
        // While a scapegoat exists the heroine is not considered at all.
        if (scapegoat != nullptr) {
            AimAtScapegoat(enemy, false, false);
        } else if (IsInSight(enemy, heroineX, heroineY) && IsHeroinePerceivable(enemy) && CanNotice(enemy, false)) {
            enemy->facing = DirectionTo(enemy->x, enemy->y, heroineX, heroineY);
        }
    }
}

void CEnemy::ClearWalkTargets(EnemyData* enemy)
{
    enemy->chaseBudget = 0;
    enemy->scapegoatBudget = 0;
    enemy->roomExitBudget = 0;
    enemy->trailBudget = 0;
    enemy->corridorSteps = 0;
    // With the stamp at 0, trail steps it has already followed can pass as newer again in
    // UpdateTrailTarget.
    enemy->lastTrailStamp = 0;
}

void CEnemy::ClearFollowState(EnemyData* enemy)
{
    enemy->followBudget = 0;
    enemy->huntBudget = 0;
}

// The heroine left the enemy's sight by a diagonal step it may not take: it chases the cell one
// orthogonal step along the first open part of her step, or the corner cell itself.
void CEnemy::ChaseAroundCorner(EnemyData* enemy, int x, int y, int, int, int direction)
{
    if (IsDiagonal(direction)) {
        // The numbers next to a diagonal are its two orthogonal parts, except for UpRight, whose
        // parts are named outright.
        const int first = direction == Direction::UpRight ? Direction::Up : direction - 1;
        const int second = direction == Direction::UpRight ? Direction::Right : direction + 1;
        for (int part : {first, second}) {
            // An occupied cell still serves as a goal; only terrain the enemy cannot cross rules a
            // part out.
            if (g_pCharacter->CanStep(
                    x, y, part,
                    {.waterOk = CanCrossWater(enemy), .wallOk = CanCrossWalls(enemy), .occupiedOk = true})) {
                SetChaseTarget(enemy, x + kDirectionDx[part], y + kDirectionDy[part]);
                return;
            }
        }
    }
    SetChaseTarget(enemy, x, y);
}

void CEnemy::SetFacingTrapAware(EnemyData* enemy, int direction)
{
    if (enemy->trapHoldsFacing != 0) {
        // A later call replaces the stored direction, so AfterTrap applies the latest one.
        enemy->trapSavedFacing = direction;
        enemy->facingChangeWaiting = 1;
    } else {
        enemy->facing = direction;
    }
}

void CEnemy::AfterTrap(EnemyData* enemy)
{
    if (!IsOnOwnGridCell(enemy)) {
        return;
    }
    enemy->trapHoldsFacing = 0;
    if (enemy->facingChangeWaiting != 0) {
        // TurnTo may refuse the turn; the stored direction is dropped either way.
        TurnTo(enemy, enemy->trapSavedFacing);
    }
    enemy->facingChangeWaiting = 0;
}

void CEnemy::ClearPendingFacing(EnemyData* enemy)
{
    if (enemy->trapHoldsFacing != 0) {
        enemy->facingChangeWaiting = 0;
    }
}

void CEnemy::ClearAttackDirections()
{
    lastAttackDirection = -1;
    for (BYTE& flag : attackedFrom) {
        flag = 0;
    }
}

void CEnemy::NoteAttackDirection(int direction)
{
    lastAttackDirection = direction;
    // The mask keeps the index within 0 to 7, so -1 becomes 7, while lastAttackDirection keeps the
    // number as given.
    attackedFrom[direction & 7] = 1;
}

void CEnemy::NoteAttackOnHeroine(EnemyData* attacker, int direction)
{
    const bool inWall = g_pMap->TileAt(attacker->x, attacker->y) == TileWall;
    // An attacker inside a wall is noted only if she may pass walls herself.
    if (IsVisible(attacker) && (!inWall || g_pCharacter->mayPassWalls != 0)) {
        NoteAttackDirection(direction);
    }
}

int CEnemy::GetLastAttackDirection()
{
    return lastAttackDirection;
}

bool CEnemy::WasAttackedFrom(int direction)
{
    return attackedFrom[direction & 7] != 0;
}
