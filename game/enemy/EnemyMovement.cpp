// Enemy movement: the direction a move takes by the enemy's mode and targets, and the step attempts
// with their alternatives.
#include "enemy/Enemy.h"

#include "enemy/EnemyWalkCells.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"

namespace {

using enemy_walk::IsCorridor;
using enemy_walk::TurnAmount;
using enemy_walk::WrapDirection;

constexpr int kCorridorStuckCycle = 6;
constexpr int kPackStuckSteps = 3;

}  // namespace

// ChooseWalk fills in a direction and perhaps a target, and StepOrTurn then tries to carry it out.
// The right to turn back is cleared first because CorridorDirection grants it anew for each move.
void CEnemy::Move(EnemyData* enemy)
{
    enemy->mayTurnBack = 0;
    if (HasCondition(enemy, ConditionFeetBound) || enemy->steppedOnTrap != 0) {
        return;
    }
    Walk walk;
    if (ChooseWalk(enemy, &walk)) {
        StepOrTurn(enemy, walk);
    }
}

// The direction by the first mode or target that applies; false when the enemy stays.
bool CEnemy::ChooseWalk(EnemyData* enemy, Walk* walk)
{
    // A peaceful enemy goes by its post alone, and none of the modes below are looked at.
    if (enemy->peaceful != 0) {
        return GuardStepToPost(enemy, &walk->direction);
    }
    if (enemy->bearsScapegoat != 0) {
        walk->direction = RandomDirection(enemy);
    } else if (enemy->frightened != 0) {
        Flee(enemy, &enemy->flightX, &enemy->flightY, &enemy->flightRoom, &enemy->flightTargetSet, true, walk);
    } else if (enemy->fixedWalker != 0) {
        walk->direction = enemy->fixedDirection;
    } else if (enemy->rampaging != 0) {
        RampageMove(enemy, walk);
    } else if (IsEscapingAfterTheft(enemy)) {
        Flee(enemy, &enemy->escapeX, &enemy->escapeY, &enemy->escapeRoom, &enemy->escapeTargetSet, false, walk);
    } else if (enemy->randomSpecialChosen != 0) {
        walk->direction = RandomDirection(enemy);
    } else if (WantsStairs(enemy)) {
        return WalkToStairs(enemy, &walk->direction, &walk->targetX, &walk->targetY, &walk->targeted);
    } else if (enemy->drawnToScapegoat != 0 && enemy->scapegoatBudget > 0) {
        // Each pursuit move costs one from its budget, even if the step then fails, so an
        // unreachable target is given up in time.
        enemy->scapegoatBudget -= 1;
        *walk = {StepTowardTarget(enemy, enemy->scapegoatX, enemy->scapegoatY, true), enemy->scapegoatX,
                 enemy->scapegoatY, true, false};
    } else if (enemy->drawnToScapegoat == 0 && enemy->chaseBudget > 0) {
        enemy->chaseBudget -= 1;
        *walk = {StepTowardTarget(enemy, enemy->chaseX, enemy->chaseY, true), enemy->chaseX, enemy->chaseY, true,
                 false};
    } else if (!ChooseSpecialWalk(enemy, &walk->direction, &walk->targetX, &walk->targetY, &walk->targeted)) {
        CorridorOrExit(enemy, walk);
    }
    return true;
}

// Tries the wanted direction first and then widens to both sides. When nothing works, it counts
// the stuck move in a corridor and has a room exit chosen for later moves.
void CEnemy::StepOrTurn(EnemyData* enemy, const Walk& walk)
{
    const int d = WrapDirection(walk.direction);
    if (StepIfPossible(enemy, d) || enemy->peaceful != 0) {
        return;
    }
    // A fixed walker does not sidestep; when blocked it stays where it is, or turns if it is also
    // a blind walker.
    if (enemy->fixedWalker != 0) {
        if (enemy->blindWalker != 0) {
            enemy->chosenAction = EnemyChoiceTurn;
        }
        return;
    }
    // CorridorOrExit sets this when it finds no exit to walk to, so a blocked step becomes a turn
    // instead of a search to the sides.
    if (enemy->foundNoWay == 1) {
        enemy->chosenAction = EnemyChoiceTurn;
        enemy->corridorSteps = 0;
        return;
    }
    // For d = 2 this tries 1 and 3, then 0 and 4.
    for (int spread = 1; spread <= 2; ++spread) {
        if (TryTwoDirections(d - spread, d + spread, enemy, walk.targetX, walk.targetY, walk.targeted,
                             walk.corridor)) {
            return;
        }
    }
    // For d = 2 this tries 6, then 7 and 5, which completes the eight directions. The corridor
    // flag is passed as false because it would reject these sharp turns.
    if (enemy->mayTurnBack != 0 &&
        (StepIfPossible(enemy, ReverseDirection(d)) ||
         TryTwoDirections(d - 3, d + 3, enemy, walk.targetX, walk.targetY, walk.targeted, false))) {
        return;
    }
    if (IsCorridor(enemy->x, enemy->y)) {
        CountCorridorStuck(enemy);
    }
    ChooseRoomExit(enemy, false);
}

bool CEnemy::StepIfPossible(EnemyData* enemy, int direction)
{
    if (!CanStepFrom(enemy, enemy->x, enemy->y, direction, CanCrossWater(enemy), CanCrossWalls(enemy))) {
        return false;
    }
    StartStep(enemy, direction);
    return true;
}

// Counts the moves an enemy stood stuck in a corridor; from the third it may turn back, and the count
// starts again after the sixth. A stuck pack leader is noted so that its pack turns about.
void CEnemy::CountCorridorStuck(EnemyData* enemy)
{
    enemy->corridorSteps += 1;
    // A leader with followers is recorded at its third stuck move, or at once if the way ahead is
    // blocked.
    if (HasTrait(enemy, TraitFormsPacks) && enemy->firstFollower != nullptr &&
        (enemy->corridorSteps >= kPackStuckSteps || IsBlockedAhead(enemy))) {
        RecordPack(enemy);
    }
    // Counts 3 to 5 let the enemy turn back; the reset then makes it try forward again for three
    // stuck moves.
    if (enemy->corridorSteps >= kCorridorStuckCycle) {
        enemy->corridorSteps = 0;
    }
}

// Tries the direction that ends nearer the target first. Equal distances, or no target, leave the
// order to an even draw on the top bit of a 16-bit random number.
bool CEnemy::TryTwoDirections(int a, int b, EnemyData* enemy, int tx, int ty, bool hasTarget, bool inCorridor)
{
    a = WrapDirection(a);
    b = WrapDirection(b);
    bool bFirst = false;
    const int distanceA = hasTarget ? DistanceAfterStep(enemy->x, enemy->y, a, tx, ty) : 0;
    const int distanceB = hasTarget ? DistanceAfterStep(enemy->x, enemy->y, b, tx, ty) : 0;
    if (hasTarget && distanceA != distanceB) {
        bFirst = distanceB < distanceA;
    } else {
        bFirst = (g_pRandom->Next16() & 0x8000) != 0;
    }
    for (const int direction : {bFirst ? b : a, bFirst ? a : b}) {
        // While following a corridor, a turn of 3 or more from the facing would send the enemy
        // back the way it came.
        if (inCorridor && TurnAmount(direction, enemy->facing) >= 3) {
            continue;
        }
        if (StepIfPossible(enemy, direction)) {
            return true;
        }
    }
    return false;
}

// Gives the direct direction except for a diagonal step from a room into a corridor cell, where
// walls may cut the corner. There it looks for a neighbouring direction that still leads to the
// target. The result may still be blocked, so the caller has to test the step.
int CEnemy::StepTowardTarget(EnemyData* enemy, int x, int y, bool adjacentIsEnough)
{
    const int d = DirectionFromEnemy(enemy, x, y);
    const int nextX = enemy->x + kDirectionDx[d];
    const int nextY = enemy->y + kDirectionDy[d];
    if (IsCorridor(enemy->x, enemy->y) || !IsDiagonal(d) || !IsCorridor(nextX, nextY) || MovesFreely(enemy)) {
        return d;
    }
    const CellEntryFlags entry{.waterOk = CanCrossWater(enemy), .wallOk = CanCrossWalls(enemy)};
    auto legal = [&](int direction) { return g_pCharacter->CanStep(enemy->x, enemy->y, direction, entry); };
    auto reaches = [&](int direction) {
        const int distance = DistanceAfterStep(enemy->x, enemy->y, direction, x, y);
        return distance == 0 || (adjacentIsEnough && distance <= 1);
    };
    // The diagonal is kept when it is legal and ends the approach: on the target itself, or next
    // to it if that is enough.
    if (reaches(d) && legal(d)) {
        return d;
    }
    const int sides[2] = {WrapDirection(d - 1), WrapDirection(d + 1)};
    // Otherwise a legal side step that ends within one cell of the target will do.
    if (adjacentIsEnough) {
        for (const int side : sides) {
            if (DistanceAfterStep(enemy->x, enemy->y, side, x, y) <= 1 && legal(side)) {
                return side;
            }
        }
    }
    // Failing that, a side cell outside the corridor keeps the enemy in the room, where it can
    // line up with the opening. Legality is not tested here.
    for (const int side : sides) {
        if (!IsCorridor(enemy->x + kDirectionDx[side], enemy->y + kDirectionDy[side])) {
            return side;
        }
    }
    return d;
}

int CEnemy::DirectionFromEnemy(EnemyData* enemy, int x, int y)
{
    return DirectionTo(enemy->x, enemy->y, x, y);
}

int CEnemy::DistanceAfterStep(int x, int y, int direction, int tx, int ty)
{
    // x and y are this function's own copies, so the trial step does not move the enemy.
    StepCell(x, y, WrapDirection(direction));
    return Distance(x, y, tx, ty);
}

