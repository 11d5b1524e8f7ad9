/*
 * Lays out a one-room map on top of the headless game and works on the game's global objects
 * directly. Sounds are read in pairs of calls: BeginSounds empties the record, PlayedSounds plays
 * what is waiting and returns the list.
 */
#include "support/EnemyTestWorld.h"

#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"

EnemyTestWorld::EnemyTestWorld()
{
    // The outermost cells are left as they were; floor and room number 0 cover the inside.
    for (int x = 1; x < kMapWidth - 1; ++x) {
        for (int y = 1; y < kMapHeight - 1; ++y) {
            SetTile(x, y, TileFloor);
            g_pMap->roomIds[CellIndex(x, y)] = 0;
        }
    }
    g_pMap->rooms[0] = {1, 1, kMapWidth - 1, kMapHeight - 1};
    g_pMap->roomCount = 1;
    PutHeroine(2, 2);
    g_pEnemy->Reset();
}

EnemyData* EnemyTestWorld::Make(int kind, int x, int y, int hp)
{
    EnemyData* enemy = g_pEnemy->Create(kind, x, y, WakeAwake, {.facingGiven = true, .facing = 0});
    // Replaces the hit points Create gave, so the enemy starts at full health.
    enemy->hp = enemy->maxHp = hp;
    return enemy;
}

void EnemyTestWorld::SetTile(int x, int y, BYTE kind)
{
    g_pMap->tileKinds[CellIndex(x, y)] = kind;
}

void EnemyTestWorld::PutHeroine(int x, int y)
{
    g_pCharacter->cellX = x;
    g_pCharacter->cellY = y;
}

std::vector<int> EnemyTestWorld::ListKinds()
{
    std::vector<int> kinds;
    for (const EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
        kinds.push_back(enemy->kind);
    }
    return kinds;
}

void EnemyTestWorld::BeginSounds()
{
    g_pPlaySE->NextFrame();
    game.engine.sounds.played.clear();
}

std::vector<int> EnemyTestWorld::PlayedSounds()
{
    // Deferred sounds reach the played list through this call, so it must come before the read.
    g_pPlaySE->PlayDeferred();
    return game.engine.sounds.played;
}
