// Sight, pursuit and movement that the records, the damage code, the kinds and the walk modes call:
// neutral stand-ins until that part of the enemies is built, except the one-line visibility tests.
#include "enemy/Enemy.h"

#include "frame/Direction.h"
#include "frame/Globals.h"
#include "heroine/Character.h"

void CEnemy::AimAtScapegoat(EnemyData*, bool, bool) {}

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

// Straight at the cell, without the room and corridor rules of the movement.
int CEnemy::StepTowardTarget(EnemyData* enemy, int x, int y, bool)
{
    return DirectionTo(enemy->x, enemy->y, x, y);
}

// Straight away from the threat, without a target.
bool CEnemy::RoomExitAway(EnemyData* enemy, int threatX, int threatY, int* direction, int*, int*)
{
    *direction = (DirectionTo(enemy->x, enemy->y, threatX, threatY) + 4) % kDirectionCount;
    return false;
}
