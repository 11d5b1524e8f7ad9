/*
 * Builds and tears down the floor and the enemies that the tests share through the game's global
 * objects. The constructor fills the kind definitions, has the enemy manager copy them, and then
 * resets the map and the heroine. The deque here owns the enemies, while the manager's grid and
 * list hold bare pointers to them.
 */
#include "EnemyKindsTestWorld.h"

#include "common/FloorData.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

EnemyKindsTestWorld::EnemyKindsTestWorld()
{
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        g_pFloorData->enemyParams[kind].hitPoints = 10 + kind;
    }
    // The definitions must be filled before this call, since the manager copies them: kind 40 gets
    // 50 hit points.
    g_pEnemy->LoadParams();
    Reset();
}

void EnemyKindsTestWorld::Reset()
{
    CMap& map = *g_pMap;
    for (int x = 0; x < kMapWidth; ++x) {
        for (int y = 0; y < kMapHeight; ++y) {
            map.tileKinds[CellIndex(x, y)] = IsInInterior(x, y) ? TileFloor : TileWall;
            map.roomIds[CellIndex(x, y)] = 255;
        }
    }
    map.isBigRoom = false;
    map.hasMonsterHouse = false;
    map.monsterHouseWoken = false;
    map.houseRect = {};
    g_pCharacter->conditions = 0;
    g_pCharacter->trueSight = 0;
    g_pCharacter->hitByEnemy = false;
    g_pCharacter->thief = 0;
    PutHeroine(28, 18);
    ClearEnemies();
}

EnemyKindsTestWorld::~EnemyKindsTestWorld()
{
    // Drops the manager's pointers before the deque frees the records they point at.
    ClearEnemies();
}

void EnemyKindsTestWorld::ClearEnemies()
{
    for (auto& column : g_pEnemy->grid) {
        for (EnemyData*& cell : column) {
            cell = nullptr;
        }
    }
    g_pEnemy->listHead = nullptr;
}

EnemyParam& EnemyKindsTestWorld::Param(int kind)
{
    return g_pEnemy->kindParams[kind];
}

void EnemyKindsTestWorld::PutHeroine(int x, int y)
{
    g_pCharacter->cellX = x;
    g_pCharacter->cellY = y;
}

EnemyData& EnemyKindsTestWorld::MakeEnemy(int kind, int x, int y)
{
    // A deque keeps references to its elements valid when it grows at the end, so earlier enemies
    // stay linked.
    EnemyData& enemy = m_enemies.emplace_back();
    enemy.x = x;
    enemy.y = y;
    g_pEnemy->SetKind(&enemy, kind);
    g_pEnemy->grid[x][y] = &enemy;
    EnemyData** link = &g_pEnemy->listHead;
    while (*link != nullptr) {
        link = &(*link)->next;
    }
    *link = &enemy;
    return enemy;
}

void EnemyKindsTestWorld::MakeRoom(int room, int x0, int y0, int x1, int y1)
{
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            g_pMap->roomIds[CellIndex(x, y)] = static_cast<BYTE>(room);
        }
    }
}
