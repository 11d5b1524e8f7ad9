// Enemies moved or taken off the floor by the heroine's doings: warps, swaps and her landing on them.
#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

void CEnemy::Relocate(EnemyData* enemy, int x, int y, bool forced)
{
    ForgetTargetCell(enemy->x, enemy->y, false, nullptr);
    if (!forced && !g_pMap->IsPassable(x, y, CanCrossWater(enemy))) {
        Remove(enemy);
        return;
    }
    PlaceAt(enemy, x, y);
    LeavePack(enemy);
    ClearPendingFacing(enemy);
    ResetTargets(enemy, false, true);
    if (enemy == scapegoat) {
        for (EnemyData* other = listHead; other != nullptr; other = other->next) {
            AimAtScapegoat(other, false, false);
        }
    }
}

// The enemy whose action is running while she waits for the enemies stays: its action still refers to it.
void CEnemy::RemoveAt(int x, int y)
{
    EnemyData* enemy = GetEnemyAt(x, y);
    if (enemy == nullptr || HasTrait(enemy, TraitPeaceful)) {
        return;
    }
    if (enemy == actingEnemy && g_pCharacter->actionState == StateEnemyActions) {
        return;
    }
    Remove(enemy);
}
