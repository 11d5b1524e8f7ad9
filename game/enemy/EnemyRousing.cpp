// Pack kinds rouse an ally of their own kind that lies helpless next to them with a light blow.
#include "enemy/Enemy.h"

#include "frame/Direction.h"
#include "frame/Globals.h"

namespace {

// Shared by the helplessness test and the cure, so each condition that marks an ally as helpless
// is also one that CureRousable removes.
constexpr DWORD kRousable = ConditionBits({ConditionConfused, ConditionRampage, ConditionParalysed, ConditionAsleep,
                                           ConditionUnrecognisable});

}  // namespace

bool CEnemy::IsHelplessSameKind(EnemyData* enemy, EnemyData* other)
{
    // Kinds must match exactly, so a relative with another kind number does not count. Sleep is
    // looked for both in its own field and in the mask; either is enough.
    return other != enemy && other->kind == enemy->kind && (other->asleep != 0 || (other->conditions & kRousable) != 0);
}

bool CEnemy::FindHelplessAlly(EnemyData* enemy, int* direction)
{
    if (enemy->rousesAllies == 0 || HasCondition(enemy, ConditionSealed)) {
        return false;
    }
    // Directions are tried from 0 upwards and the first usable one wins. An ally behind a blocked
    // blow does not end the search, and direction stays unwritten when the result is false.
    for (int d = 0; d < kDirectionCount; ++d) {
        const int x = enemy->x + kDirectionDx[d];
        const int y = enemy->y + kDirectionDy[d];
        EnemyData* other = GetEnemyAt(x, y);
        if (other == nullptr || !IsOnOwnCell(x, y) || !IsHelplessSameKind(enemy, other)) {
            continue;
        }
        if (!IsBlowBlocked(enemy, d)) {
            *direction = d;
            return true;
        }
    }
    return false;
}

bool CEnemy::RouseAlly(EnemyData* enemy)
{
    int direction = 0;
    if (!FindHelplessAlly(enemy, &direction)) {
        return false;
    }
    enemy->chosenAction = EnemyChoiceRouse;
    return StartMonsterBlow(enemy, direction, true);
}

void CEnemy::CureRousable(EnemyData* enemy, bool rousing)
{
    // Clears the rousable bits together and keeps the others; without such a bit the conditions
    // are not set again.
    if (rousing && (enemy->conditions & kRousable) != 0) {
        SetConditionMask(enemy, enemy->conditions & ~kRousable, 0, false);
    }
}
