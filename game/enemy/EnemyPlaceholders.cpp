// Sight, pursuit, waking, packs, disguises, attacks and movement that the records, the damage code,
// the kinds and the monster house call: neutral stand-ins until that part of the enemies is built,
// except the one-line visibility and disguise tests.
#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "heroine/Character.h"

void CEnemy::LeavePack(EnemyData*) {}
int CEnemy::PickDisguiseKind(int, bool) { return 0; }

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

// The heroine has no clear-sight state yet; once she has, it hides disguises too.
bool CEnemy::IsDisguiseShown(EnemyData* enemy)
{
    return enemy->disguised != 0 && !HasCondition(enemy, ConditionSealed);
}

int CEnemy::GetDisplayKind(EnemyData* enemy)
{
    return IsDisguiseShown(enemy) ? enemy->disguiseKind : enemy->kind;
}
