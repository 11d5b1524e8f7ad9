#include "enemy/EnemySec.h"

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "heroine/Character.h"

#include <cstdlib>

CEnemySec::CEnemySec() = default;
CEnemySec::~CEnemySec() = default;

bool CEnemySec::CannonAim(EnemyData*) { return false; }
bool CEnemySec::StaffAim(EnemyData*, bool) { return false; }
int CEnemySec::ScaleSpecialBlowDamage(int) { return 0; }
int CEnemySec::SelfDestructDamage(const EnemyData*) { return 0; }

void CEnemySec::NoteAttackIfAdjacent(EnemyData* enemy)
{
    const CCharacter& heroine = *g_pCharacter;
    const int dx = heroine.cellX - enemy->x;
    const int dy = heroine.cellY - enemy->y;
    if ((dx != 0 || dy != 0) && std::abs(dx) <= 1 && std::abs(dy) <= 1) {
        g_pEnemy->NoteAttackOnHeroine(enemy, g_pEnemy->DirectionTo(enemy->x, enemy->y, heroine.cellX, heroine.cellY));
    }
}
