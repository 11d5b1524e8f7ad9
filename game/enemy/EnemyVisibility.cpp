// What the heroine sees of the enemies: the cells in her sight and the enemies standing on them.
#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

// Answers what the heroine, or one enemy of another, can perceive, without changing any state.
// IsVisible weighs only blindness and invisibility, not distance or light, so a caller that cares
// about the place must test the cell as well. IsVisibleAt and IsAnyInRect build on it.
bool CEnemy::IsVisible(EnemyData* enemy)
{
    const CCharacter& heroine = *g_pCharacter;
    if (heroine.HasCondition(ConditionBlind)) {
        return false;
    }
    return !HasCondition(enemy, ConditionInvisible) || heroine.trueSight != 0;
}

bool CEnemy::CanSee(EnemyData* enemy, EnemyData* other)
{
    return !HasCondition(other, ConditionInvisible) || enemy->trueSight != 0;
}

bool CEnemy::IsVisibleAt(int x, int y)
{
    EnemyData* enemy = GetEnemyAt(x, y);
    return enemy != nullptr && IsVisible(enemy);
}

bool CEnemy::IsCellVisible(int x, int y)
{
    const CCharacter& heroine = *g_pCharacter;
    if (heroine.HasCondition(ConditionBlind)) {
        return false;
    }
    // With floorVisible set, the view alone decides and light no longer matters.
    return heroine.floorVisible != 0 ? g_pMap->IsInView(x, y) : g_pMap->IsLit(x, y);
}

bool CEnemy::IsAnyInRect(const CellRect& rect, bool nearOnly)
{
    const CCharacter& heroine = *g_pCharacter;
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (!rect.Contains(enemy->x, enemy->y) || HasTrait(enemy, TraitPeaceful) || !IsVisible(enemy)) {
            continue;
        }
        // With nearOnly, a sleeping enemy counts only within distance 1 of her, while one that is
        // awake counts anywhere in the rectangle.
        if (!nearOnly || enemy->asleep == 0 || Distance(enemy->x, enemy->y, heroine.cellX, heroine.cellY) <= 1) {
            return true;
        }
    }
    return false;
}
