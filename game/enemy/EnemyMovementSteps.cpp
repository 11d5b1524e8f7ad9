// Enemy steps: the step to the next cell with all it changes, the walk animation in step with the
// heroine, and the end of the phase's steps.
#include "enemy/Enemy.h"

#include "common/FloorData.h"
#include "enemy/EnemyWalkCells.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "frame/ScreenConstants.h"
#include "frame/WalkStep.h"
#include "heroine/Character.h"
#include "heroine/Trap.h"

namespace {

using enemy_walk::IsCorridor;

// Moves an enemy to its next cell in the game state at once, then lets its sprite catch up over
// the frames that follow. StartStep changes the cell, the grid and what hangs on the position; a
// second call for the same move fills a separate set of start values, told apart by stepsThisMove.
// AnimateSteps places the sprites from those values, and EndSteps snaps them to their cells, frees
// the middle cell of a double step and settles facings. The calls belong in that order, since the
// later two pick out the records StartStep marked EnemyStepping.
constexpr int kHuntBudgetMargin = 10;
// A double step takes each of its two cells in half the frames of a single step.
constexpr int kDoubleStepFrames = kStepFrames / 2;

// Zero stands for "no target" in a budget: UpdateHuntTargets, for one, takes a cat with a budget
// of 0 or less as free to hunt.
void DropIfReached(const EnemyData* enemy, int x, int y, int& budget)
{
    if (enemy->x == x && enemy->y == y) {
        budget = 0;
    }
}

void DropIfReached(const EnemyData* enemy, int x, int y, BYTE& set)
{
    if (enemy->x == x && enemy->y == y) {
        set = 0;
    }
}

}  // namespace

void CEnemy::StartStep(EnemyData* enemy, int direction)
{
    enemy->stepsThisMove += 1;
    enemy->actionState = EnemyStepping;
    enemy->corridorSteps = 0;
    enemy->travelDirection = direction;
    // The count was raised above, so 1 means this is the first step of the move.
    const bool firstStep = enemy->stepsThisMove == 1;
    if (firstStep) {
        enemy->facing = direction;
        enemy->stepStartX = enemy->pixelX;
        enemy->stepStartY = enemy->pixelY;
        // The old cell is given up only if it still holds this enemy, so another record placed
        // there is not wiped.
        if (grid[enemy->x][enemy->y] == enemy) {
            grid[enemy->x][enemy->y] = nullptr;
        }
    } else {
        // The second step's start is kept apart because the first has yet to be drawn;
        // AnimateSteps swaps it in halfway. It is worked out from the cell, since pixelX still
        // shows where the sprite stood before the first step.
        enemy->secondStepFacing = direction;
        enemy->secondStepStartX = kChipWidth * static_cast<float>(enemy->x);
        enemy->secondStepStartY = kChipHeight * static_cast<float>(enemy->y);
    }
    const int oldX = enemy->x;
    const int oldY = enemy->y;
    // After a second step this is the middle cell, which EndStepOf frees. LeavePackOnRoomExit
    // reads it too, so it must be set before that call.
    enemy->previousX = oldX;
    enemy->previousY = oldY;
    StepCell(enemy->x, enemy->y, direction);
    stepping = true;
    if (g_pFloorData->basic.trapsUsableAsItems != 0 && g_pTrap->GetKind(enemy->x, enemy->y) != 0 &&
        CanSetOffTraps(enemy)) {
        enemy->steppedOnTrap = 1;
        enemy->trapHoldsFacing = 1;
        g_pTrap->QueueEnemyTrap(enemy->x, enemy->y);
    }
    if (enemy == scapegoat) {
        AttractToScapegoat(oldX, oldY, enemy->x, enemy->y);
    }
    if (IsMouseKind(enemy)) {
        // The old cell is passed along because a cat already after this mouse holds that cell as
        // its target.
        UpdateHuntTargets(enemy, oldX, oldY);
    }
    int side = 0;
    if (firstStep && ExitDirection(enemy, &side)) {
        enemy->travelDirection = side;
    }
    if (IsCorridor(enemy->x, enemy->y)) {
        enemy->roomExitBudget = 0;
    }
    // The new cell is claimed here. On a second step the middle cell stays claimed as well until
    // EndStepOf.
    grid[enemy->x][enemy->y] = enemy;
    NoteStepSeen(enemy, oldX, oldY, direction);
    if (SeesHeroine(enemy)) {
        SetChaseTarget(enemy, g_pCharacter->cellX, g_pCharacter->cellY);
    }
    LeavePackOnRoomExit(enemy);
    // Runs after the targets above are set, so one that lies on the cell just reached is dropped
    // at once.
    DropReachedTargets(enemy);
}

// A step the heroine can see marks the phase as seen moving; while she stands, a step in her light
// also sets her stop mark, which interrupts walking by held keys.
void CEnemy::NoteStepSeen(EnemyData* enemy, int oldX, int oldY, int direction)
{
    CCharacter& heroine = *g_pCharacter;
    // The last two cells are the corners a diagonal step passes: from (4,4) to (5,5) they are
    // (4,5) and (5,4). On a straight step they would repeat the first two, so cellCount leaves
    // them out.
    const int cells[4][2] = {{oldX, oldY}, {enemy->x, enemy->y}, {oldX, enemy->y}, {enemy->x, oldY}};
    const int cellCount = IsDiagonal(direction) ? 4 : 2;
    auto anyCell = [&](auto&& inArea) {
        for (int i = 0; i < cellCount; ++i) {
            if (inArea(cells[i][0], cells[i][1])) {
                return true;
            }
        }
        return false;
    };
    // The mark stays set until UpdatePacks clears it, so the view test is skipped once one step
    // has been seen.
    if (seenMoving == 0 && IsVisible(enemy) &&
        anyCell([&](int x, int y) { return heroine.IsInViewRect(x, y); })) {
        seenMoving = 1;
    }
    if (heroine.actionState != StateWalk && heroine.stopMark == 0 && IsVisible(enemy) &&
        anyCell([](int x, int y) { return g_pMap->IsLit(x, y); })) {
        heroine.stopMark = 1;
    }
}

void CEnemy::DropReachedTargets(EnemyData* enemy)
{
    DropIfReached(enemy, enemy->chaseX, enemy->chaseY, enemy->chaseBudget);
    // Rampage, flight and scapegoat targets are tested only while their mode is on; the rest are
    // tested on each call.
    if (RampagesUnsealed(enemy)) {
        DropIfReached(enemy, enemy->rampageX, enemy->rampageY, enemy->rampageBudget);
    }
    if (HasCondition(enemy, ConditionUnrecognisable)) {
        DropIfReached(enemy, enemy->flightX, enemy->flightY, enemy->flightTargetSet);
    }
    if (scapegoat != nullptr) {
        DropIfReached(enemy, enemy->scapegoatX, enemy->scapegoatY, enemy->scapegoatBudget);
    }
    DropIfReached(enemy, enemy->escapeX, enemy->escapeY, enemy->escapeTargetSet);
    ClearReachedTrail(enemy);
    DropIfReached(enemy, enemy->catFlightX, enemy->catFlightY, enemy->catFlightTargetSet);
    DropIfReached(enemy, enemy->leaderX, enemy->leaderY, enemy->followBudget);
    DropIfReached(enemy, enemy->mouseX, enemy->mouseY, enemy->huntBudget);
}

void CEnemy::UpdateHuntTargets(EnemyData* mouse, int oldX, int oldY)
{
    for (EnemyData* cat = listHead; cat != nullptr; cat = cat->next) {
        if (cat == mouse || !HasTrait(cat, TraitHuntsMice) || HasCondition(cat, ConditionSealed)) {
            continue;
        }
        // A cat is free if its hunt has run out or if it was already after this very mouse, whose
        // old cell it then holds. A cat after another mouse keeps to that one.
        const bool freeToHunt = cat->huntBudget <= 0 || (cat->mouseX == oldX && cat->mouseY == oldY);
        // Sight is tested on the cell the mouse left, while the target becomes the cell it went
        // to, so a cat can follow a mouse that slips out of view with this step.
        if (freeToHunt && IsInSight(cat, oldX, oldY) && CanSee(cat, mouse) && CanNotice(cat, false)) {
            cat->mouseX = mouse->x;
            cat->mouseY = mouse->y;
            // The budget grows with the way to go: a mouse 3 away gives 3 + 10 = 13.
            cat->huntBudget = Distance(cat->x, cat->y, mouse->x, mouse->y) + kHuntBudgetMargin;
        }
    }
}

void CEnemy::AnimateSteps(int frame)
{
    if (frame < 0 || frame >= kStepFrames) {
        return;
    }
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy->actionState != EnemyStepping) {
            continue;
        }
        float distance = kWalkOffset[frame];
        if (enemy->stepsThisMove >= 2) {
            // Each half of the move runs through every second entry of the table, so both cells
            // are crossed at double pace. With n = kDoubleStepFrames, frames 1 and n + 1 both read
            // entry 2.
            distance = kWalkOffset[2 * (frame % kDoubleStepFrames)];
            if (frame >= kDoubleStepFrames) {
                // From the halfway frame on, the start and facing of the second step replace those
                // of the first. Repeating this on later frames changes nothing.
                enemy->facing = enemy->secondStepFacing;
                enemy->stepStartX = enemy->secondStepStartX;
                enemy->stepStartY = enemy->secondStepStartY;
            }
        }
        CCharacter::OffsetToward(enemy->pixelX, enemy->pixelY, enemy->stepStartX, enemy->stepStartY, distance,
                                 enemy->facing);
    }
}

void CEnemy::EndSteps()
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy->actionState == EnemyStepping) {
            EndStepOf(enemy);
        }
        // Runs for enemies that did not step as well, since conditions and turns on the spot are
        // settled there.
        AfterMoves(enemy);
    }
}

void CEnemy::EndStepOf(EnemyData* enemy)
{
    // Taken before the lines below can turn the enemy towards an exit or its post.
    enemy->lastStepFacing = enemy->facing;
    enemy->actionState = EnemyIdle;
    // The sprite is put exactly on its cell, whatever offset the last animated frame left.
    enemy->pixelX = kChipWidth * static_cast<float>(enemy->x);
    enemy->pixelY = kChipHeight * static_cast<float>(enemy->y);
    enemy->alpha = 255;
    if (enemy->stepsThisMove >= 2) {
        // For a double step this is the middle cell. It is cleared only if no other enemy has
        // taken it since.
        if (grid[enemy->previousX][enemy->previousY] == enemy) {
            grid[enemy->previousX][enemy->previousY] = nullptr;
        }
        enemy->facing = enemy->secondStepFacing;
    }
    int side = 0;
    if (ExitDirection(enemy, &side)) {
        SetFacingTrapAware(enemy, side);
    }
    if (HasTrait(enemy, TraitPeaceful)) {
        FaceAtPost(enemy);
    }
}

// After the steps: conditions tick by the moves made, and the enemy faces where its mode and the
// heroine say.
void CEnemy::AfterMoves(EnemyData* enemy)
{
    if (enemy->movesThisPhase > 0 && enemy->conditions != 0) {
        TickConditions(enemy, enemy->movesThisPhase);
    }
    if (enemy->fixedWalker != 0) {
        enemy->facing = enemy->fixedDirection;
    }
    if (enemy->chosenAction == EnemyChoiceTurn) {
        const int turn = enemy->blindWalker != 0 ? g_pRandom->Range(1, 8) : g_pRandom->Range(2, 7);
        // The remainder keeps the sum a valid direction: with eight directions, facing 6 and a
        // turn of 5 give 11 % 8 = 3.
        enemy->facing = (enemy->facing + turn) % kDirectionCount;
    }
    // An enemy that spent no speed points keeps its facing and its reaimPending mark.
    if (enemy->speedPointsSpent <= 0) {
        return;
    }
    enemy->reaimPending = 0;
    // A scapegoat comes before the heroine: while one exists, no enemy is turned towards her here.
    if (scapegoat != nullptr) {
        AimAtScapegoat(enemy, true, false);
    } else if (SeesHeroine(enemy)) {
        SetFacingTrapAware(enemy, DirectionTo(enemy->x, enemy->y, g_pCharacter->cellX, g_pCharacter->cellY));
    }
    const CCharacter& heroine = *g_pCharacter;
    // Comes last so that the post overrides the facings chosen above, except for the enemy whose
    // post the heroine is talking to.
    if (HasTrait(enemy, TraitPeaceful) && !(heroine.talking != 0 && heroine.talkPost == enemy->guardPost)) {
        FaceAtPost(enemy);
    }
}
