// The new-turn refresh of the enemies: all shown again and the flags of the last turn cleared.
#include "enemy/Enemy.h"

void CEnemy::SetShown(EnemyData* enemy, bool shown)
{
    enemy->shown = shown ? 1 : 0;
}

void CEnemy::ShowAll()
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        enemy->shown = 1;
    }
}

void CEnemy::ClearTurnFlags()
{
    dropPending = 0;
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        enemy->inFront = 0;
        enemy->reaimPending = 0;
        enemy->popupsOutsideLight = 0;
        enemy->specialMark = 0;
    }
}
