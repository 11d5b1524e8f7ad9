// The scapegoat (ConditionScapegoat): the one enemy all others attack.
#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "heroine/Character.h"

void CEnemy::SetScapegoat(EnemyData* enemy)
{
    // Must be set before the loop, because AimAtScapegoat reads the member and not a parameter.
    scapegoat = enemy;
    for (EnemyData* e = listHead; e != nullptr; e = e->next) {
        // Reset for each enemy, as AimAtScapegoat returns early for those that cannot see or
        // notice the scapegoat.
        e->scapegoatBudget = 0;
        AimAtScapegoat(e, false, false);
    }
}

void CEnemy::ChooseScapegoat()
{
    // Stays null when no enemy has the condition, which turns AimAtScapegoat and
    // AttractToScapegoat into no-ops. With several holders the first in list order is taken.
    scapegoat = nullptr;
    for (EnemyData* e = listHead; e != nullptr; e = e->next) {
        if (HasCondition(e, ConditionScapegoat)) {
            SetScapegoat(e);
            return;
        }
    }
    // Without a scapegoat the pursuit state of all enemies is wiped first; doing it after
    // NoticeHeroine could erase what that call has just set up.
    for (EnemyData* e = listHead; e != nullptr; e = e->next) {
        e->chaseBudget = 0;
        e->rampageBudget = 0;
        e->scapegoatBudget = 0;
        e->trailBudget = 0;
        e->lastTrailStamp = 0;
    }
    const int x = g_pCharacter->cellX;
    const int y = g_pCharacter->cellY;
    NoticeHeroine(x, y, x, y, false, g_pCharacter->facing, nullptr);
    TurnAllToHeroine(nullptr);
}

// The two flags each switch off one half: keepTarget leaves the target as it is, noTurn leaves the
// facing.
void CEnemy::AimAtScapegoat(EnemyData* enemy, bool keepTarget, bool noTurn)
{
    EnemyData* const goat = scapegoat;
    if (goat == nullptr || enemy == goat || !IsInSight(enemy, goat->x, goat->y) || !CanSee(enemy, goat) ||
        !CanNotice(enemy, false)) {
        return;
    }
    if (!keepTarget) {
        SetScapegoatTarget(enemy, goat->x, goat->y);
    }
    if (!noTurn) {
        SetFacingTrapAware(enemy, DirectionTo(enemy->x, enemy->y, goat->x, goat->y));
    }
}

void CEnemy::AttractToScapegoat(int oldX, int oldY, int newX, int newY)
{
    EnemyData* const goat = scapegoat;
    if (goat == nullptr) {
        return;
    }
    for (EnemyData* e = listHead; e != nullptr; e = e->next) {
        // Sight of either end of the move is enough, so an enemy that only saw the scapegoat leave
        // still gets the new cell as its target.
        const bool seesIt = IsInSight(e, oldX, oldY) || IsInSight(e, newX, newY);
        if (e != goat && seesIt && CanSee(e, goat) && CanNotice(e, false)) {
            SetScapegoatTarget(e, newX, newY);
        }
    }
}

void CEnemy::ClearScapegoatTarget(EnemyData* enemy)
{
    enemy->scapegoatBudget = 0;
    // An enemy that still sees the scapegoat gets its target back at once, without turning.
    AimAtScapegoat(enemy, false, true);
}
