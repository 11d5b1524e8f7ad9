// The disguisers: the kind they pretend to be, and when the pretence shows.
#include "enemy/Enemy.h"

#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

namespace {

constexpr int kSpiritHouseType = 2;

}  // namespace

// In a spirit house a disguiser looks like one of the spirits around it; elsewhere like a kind the
// floor spawns, or like itself when the floor spawns nothing else.
int CEnemy::PickDisguiseKind(int kind, bool inHouse)
{
    const CMap& map = *g_pMap;
    if (inHouse && map.isThemedMonsterHouse && map.themedHouseKind == kSpiritHouseType) {
        return g_pEnemySec->PickSpiritKind();
    }
    int disguise = kind;
    g_pEnemySec->PickDisguiseListKind(&disguise);
    return disguise;
}

// The heroine's clear sight (the revealing grass) sees through every disguise on the floor.
bool CEnemy::IsDisguiseShown(EnemyData* enemy)
{
    return enemy->disguised != 0 && !HasCondition(enemy, ConditionSealed) && g_pCharacter->floorRevealed == 0;
}

void CEnemy::EndDisguise(EnemyData* enemy)
{
    enemy->disguised = 0;
}

int CEnemy::GetDisplayKind(EnemyData* enemy)
{
    return IsDisguiseShown(enemy) ? enemy->disguiseKind : enemy->kind;
}
