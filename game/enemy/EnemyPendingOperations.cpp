// Stand-ins for the sight, pursuit, condition, attack, pack and movement operations that the kinds
// and the monster house call; each gets its behaviour where that part of the enemies is built.
#include "enemy/Enemy.h"

#include "frame/Direction.h"
#include "frame/Globals.h"
#include "heroine/Character.h"

bool CEnemy::IsInSight(EnemyData*, int, int) { return false; }
bool CEnemy::CanNotice(EnemyData*, bool) { return false; }
void CEnemy::SetConditionMask(EnemyData* enemy, DWORD mask, DWORD, bool) { enemy->conditions = mask; }
bool CEnemy::CanAttackHeroine(EnemyData*, int*, bool) { return false; }
bool CEnemy::StartMonsterBlow(EnemyData*, int, bool) { return false; }
bool CEnemy::IsDisguiseShown(EnemyData*) { return false; }
void CEnemy::LeavePack(EnemyData*) {}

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

void CEnemy::WakeUp(EnemyData* enemy, bool skipNextGrant)
{
    enemy->asleep = 0;
    enemy->skipOnce = skipNextGrant ? 1 : 0;
}

// Straight away from the threat, without a target.
bool CEnemy::RoomExitAway(EnemyData* enemy, int threatX, int threatY, int* direction, int*, int*)
{
    *direction = (DirectionTo(enemy->x, enemy->y, threatX, threatY) + 4) % kDirectionCount;
    return false;
}
