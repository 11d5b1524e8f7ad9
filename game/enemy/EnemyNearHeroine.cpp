// Whether a foe stands close to the heroine: replay playback keeps her from dashing while one does.
#include "enemy/EnemySec.h"

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

#include <algorithm>

namespace {

// Half the width and height of the window around her cell.
constexpr int kCorridorReachX = 3;
constexpr int kCorridorReachY = 3;
constexpr int kRoomReachX = 5;
constexpr int kRoomReachY = 4;

}  // namespace

// The window is cut to the grid, so a heroine near its edge looks at no cell beyond it.
bool CEnemySec::IsEnemyNearHeroine()
{
    const CCharacter& heroine = *g_pCharacter;
    const bool inRoom = g_pMap->IsInRoom(heroine.cellX, heroine.cellY);
    const int reachX = inRoom ? kRoomReachX : kCorridorReachX;
    const int reachY = inRoom ? kRoomReachY : kCorridorReachY;
    const int x0 = std::max(0, heroine.cellX - reachX);
    const int x1 = std::min(kMapWidth - 1, heroine.cellX + reachX);
    const int y0 = std::max(0, heroine.cellY - reachY);
    const int y1 = std::min(kMapHeight - 1, heroine.cellY + reachY);
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            const EnemyData* enemy = g_pEnemy->grid[x][y];
            if (enemy != nullptr && (enemy->traits >> TraitPeaceful & 1u) == 0) {
                return true;
            }
        }
    }
    return false;
}
