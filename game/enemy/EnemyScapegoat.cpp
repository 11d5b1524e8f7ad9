// The scapegoat (condition 15): the one enemy all others attack.
#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "heroine/Character.h"

void CEnemy::SetScapegoat(EnemyData* enemy)
{
    scapegoat = enemy;
    for (EnemyData* e = listHead; e != nullptr; e = e->next) {
        e->scapegoatBudget = 0;
        AimAtScapegoat(e, false, false);
    }
}

void CEnemy::ChooseScapegoat()
{
    scapegoat = nullptr;
    for (EnemyData* e = listHead; e != nullptr; e = e->next) {
        if (HasCondition(e, ConditionScapegoat)) {
            SetScapegoat(e);
            return;
        }
    }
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
