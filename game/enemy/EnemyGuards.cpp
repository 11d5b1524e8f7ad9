// Shopkeepers: their posts at the shop doors, facing the heroine in the shop, and provoking them.
#include "enemy/Enemy.h"

#include <climits>

#include "common/EnemyFamilies.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

void CEnemy::SpawnPostGuards()
{
    const CMap& map = *g_pMap;
    for (int i = 0; i < map.guardPostCount; ++i) {
        const ShopGuardPost& post = map.guardPosts[i];
        if (!map.IsPassable(post.keeperX, post.keeperY, false)) {
            continue;
        }
        EnemyData* keeper = Create(kShopkeeperKind, post.keeperX, post.keeperY, WakeAwake,
                                   {.facingGiven = true, .facing = post.keeperFacing});
        if (keeper != nullptr) {
            keeper->guardPost = static_cast<signed char>(i);
        }
    }
}

// A shopkeeper that did not come from a post of this floor has none to keep.
bool CEnemy::GetPostPlace(EnemyData* enemy, int* x, int* y, int* facing)
{
    const CMap& map = *g_pMap;
    if (enemy->guardPost < 0 || enemy->guardPost >= map.guardPostCount) {
        return false;
    }
    const ShopGuardPost& post = map.guardPosts[enemy->guardPost];
    if (g_pCharacter->debt > 0) {
        *x = post.entranceX;
        *y = post.entranceY;
        *facing = post.entranceDirection;
    } else {
        *x = post.keeperX;
        *y = post.keeperY;
        *facing = post.keeperFacing;
    }
    return true;
}

// A keeper pushed further away waits there: only the last step back onto the place is taken.
bool CEnemy::GuardStepToPost(EnemyData* enemy, int* direction)
{
    int x = 0;
    int y = 0;
    int facing = 0;
    if (!GetPostPlace(enemy, &x, &y, &facing) || Distance(enemy->x, enemy->y, x, y) != 1) {
        return false;
    }
    *direction = DirectionTo(enemy->x, enemy->y, x, y);
    return true;
}

void CEnemy::FaceAtPost(EnemyData* enemy)
{
    int x = 0;
    int y = 0;
    int facing = 0;
    if (GetPostPlace(enemy, &x, &y, &facing) && enemy->x == x && enemy->y == y) {
        enemy->facing = facing;
    }
}

void CEnemy::FaceShopkeepers()
{
    const CCharacter& heroine = *g_pCharacter;
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (HasTrait(enemy, TraitPeaceful) && g_pMap->IsInShop(enemy->x, enemy->y)) {
            enemy->facing = DirectionTo(enemy->x, enemy->y, heroine.cellX, heroine.cellY);
        }
    }
}

// For good: the keeper turns on the heroine at full speed. The peaceful mode of this phase goes
// with the trait, so the keeper can notice her at once.
void CEnemy::Provoke(EnemyData* enemy)
{
    if ((enemy->traits >> TraitPeaceful & 1) == 0) {
        return;
    }
    enemy->traits &= ~(1u << TraitPeaceful);
    enemy->peaceful = 0;
    GiveCondition(enemy, ConditionFast, INT_MAX, false, false);
    Reaim(enemy, true);
    --peacefulCount;
}

void CEnemy::ProvokeAll()
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        Provoke(enemy);
    }
}
