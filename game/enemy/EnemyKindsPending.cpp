// Kind operations the records and the damage code call before the kind tables exist: the kind is
// applied without its parameters and the kind groups go by their kind numbers. The wake chance at
// placement is the kind's own rule.
#include "enemy/Enemy.h"

#include <algorithm>

#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

void CEnemy::SetKind(EnemyData* enemy, int kind) { enemy->kind = kind; }
bool CEnemy::IsWandKind(EnemyData* enemy) { return enemy->kind >= 26 && enemy->kind <= 29; }
bool CEnemy::IsEarlyActorKind(EnemyData* enemy)
{
    return (enemy->kind >= 9 && enemy->kind <= 12) || (enemy->kind >= 30 && enemy->kind <= 33);
}
bool CEnemy::IsMimicKind(int kind) { return kind >= 30 && kind <= 33; }
bool CEnemy::IsDisguiserKind(int kind) { return kind >= 102 && kind <= 105; }

// Two corridor cells (room id 255) count as the same room.
int CEnemy::GetWakeChance(int kind, int x, int y)
{
    const EnemyParam& param = params[kind];
    const int heroineX = g_pCharacter->cellX;
    const int heroineY = g_pCharacter->cellY;
    int chance = param.wakeOnPlacement;
    if (g_pMap->RoomIdAt(x, y) == g_pMap->RoomIdAt(heroineX, heroineY)) {
        chance = std::max(chance, param.wakeOnRoomEntry);
    }
    if (Distance(x, y, heroineX, heroineY) <= 1) {
        chance = std::max(chance, param.wakeWhenAdjacent);
    }
    return chance;
}
