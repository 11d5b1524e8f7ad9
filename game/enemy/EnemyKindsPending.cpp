// Kind operations the records and the damage code call before the kind tables exist: the kind is
// applied without its parameters, placement rolls with no wake chance, and the kind groups go by
// their kind numbers.
#include "enemy/Enemy.h"

void CEnemy::SetKind(EnemyData* enemy, int kind) { enemy->kind = kind; }
int CEnemy::GetWakeChance(int, int, int) { return 0; }
bool CEnemy::IsWandKind(EnemyData* enemy) { return enemy->kind >= 26 && enemy->kind <= 29; }
bool CEnemy::IsEarlyActorKind(EnemyData* enemy)
{
    return (enemy->kind >= 9 && enemy->kind <= 12) || (enemy->kind >= 30 && enemy->kind <= 33);
}
bool CEnemy::IsMimicKind(int kind) { return kind >= 30 && kind <= 33; }
bool CEnemy::IsDisguiserKind(int kind) { return kind >= 102 && kind <= 105; }
