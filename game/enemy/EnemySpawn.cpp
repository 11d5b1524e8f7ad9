// Enemies that come into the floor during play: periodic spawning and the bodyguards after a theft.
#include "enemy/Enemy.h"

#include "common/EnemyFamilies.h"
#include "common/FloorData.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "heroine/Item.h"

namespace {

constexpr int kBodyguardTurns = 2;

}  // namespace

void CEnemy::PeriodicSpawn(int turns)
{
    // This branch returns on every turn, so ordinary spawning rests while she is a thief.
    // Bodyguards come on turns 2, 4, 6 and so on, with no test against SpawnCap.
    if (g_pCharacter->thief != 0) {
        if (turns != 0 && turns % kBodyguardTurns == 0) {
            SpawnAtWarpCell(kBodyguardKind, WakeAwake);
        }
        return;
    }
    const int interval = g_pFloorData->basic.autoSpawnTurns;
    // The interval is tested before the modulo, which keeps a zero from being a divisor. With an
    // interval of 30, turn 60 can spawn and turn 61 cannot.
    if (interval <= 0 || turns == 0 || turns % interval != 0 || enemyCount >= SpawnCap()) {
        return;
    }
    int kind = 0;
    if (!g_pEnemySec->PickSpawnKind(&kind)) {
        return;
    }
    if (IsMimicKind(kind)) {
        g_pItem->PlaceMimicAtRandomCell(kind);
        return;
    }
    SpawnAtWarpCell(kind, WakeRolled);
}

void CEnemy::SpawnAtWarpCell(int kind, EnemyWakeMode wakeMode)
{
    int x = 0;
    int y = 0;
    g_pCharacter->ChooseWarpCell(&x, &y, WarpCellFor::Enemy, false, false);
    // There is no second try: if the chosen cell is not passable, this spawn is dropped.
    if (g_pMap->IsPassable(x, y, false)) {
        Create(kind, x, y, wakeMode, {.resetTargets = true});
    }
}
