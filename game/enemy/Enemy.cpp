/*
 * Answers simple questions about grid geometry and an enemy record's values without changing
 * anything.
 */
#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "frame/Direction.h"
#include "frame/Map.h"
#include "heroine/Character.h"

#include <algorithm>
#include <cstdlib>

int CEnemy::DirectionTo(int x1, int y1, int x2, int y2)
{
    if (x2 == x1) {
        return y2 < y1 ? 0 : 4;  // the cell itself counts as below
    }
    // Only the signs count, so an uneven offset becomes a diagonal: (2, 2) to (7, 3) gives (1, 1).
    const int dx = (x2 > x1) - (x2 < x1);
    const int dy = (y2 > y1) - (y2 < y1);
    for (int direction = 0; direction < kDirectionCount; ++direction) {
        if (kDirectionDx[direction] == dx && kDirectionDy[direction] == dy) return direction;
    }
    return 0;
}
int CEnemy::Distance(int x1, int y1, int x2, int y2)
{
    // A diagonal step counts as one: (2, 2) to (5, 3) is 3.
    return std::max(std::abs(x2 - x1), std::abs(y2 - y1));
}
int CEnemy::GetHp(const EnemyData* enemy) { return enemy->hp; }
bool CEnemy::HasCondition(EnemyData* enemy, int condition)
{
    // The condition is a bit number, not a mask.
    return (enemy->conditions >> condition & 1) != 0;
}
int CEnemy::GetEvasion(EnemyData* enemy) { return enemy->evasion; }
int CEnemy::GetMaxHp(const EnemyData* enemy) { return enemy->maxHp; }
