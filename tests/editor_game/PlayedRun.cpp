/*
 * Runs a custom dungeon file in a headless game and copies what its floors hold into plain
 * structs. PlayFirstFloors starts the run, takes floor 1 as it stands, then moves on one floor at
 * a time, and SeeFloor reads the game's global objects after each step. The results are copies, so
 * they stay valid when the game object goes out of scope.
 */
#include "PlayedRun.h"

#include "common/FloorData.h"
#include "common/PackEntries.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "headless/HeadlessGame.h"

namespace {

PlayedFloor SeeFloor()
{
    PlayedFloor floor;
    floor.number = g_pMap->floorNumber;
    for (const EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
        floor.enemies.push_back({enemy->kind, enemy->maxHp, enemy->attack});
    }
    for (const ItemData* item = g_pItem->FloorHead(); item != nullptr; item = item->next) {
        // Items of another origin are left out, since only those made from the floor's item or
        // shop set are compared with the edited sets.
        if (item->origin == ItemOriginFloorSet || item->origin == ItemOriginShopSet) {
            floor.items.push_back({item->category, item->kind, item->origin == ItemOriginShopSet});
        }
    }
    for (int x = 0; x < kMapWidth; ++x) {
        for (int y = 0; y < kMapHeight; ++y) {
            if (const int kind = g_pTrap->GetKind(x, y); kind != 0) {
                floor.trapKinds.push_back(kind);
            }
        }
    }
    return floor;
}

}  // namespace

PlayedRun PlayFirstFloors(const std::u16string& path, int floors)
{
    PlayedRun run;
    HeadlessGame game;
    // Without game data the run comes back with started still false and everything else empty.
    if (!game.engine.HasGameData()) {
        return run;
    }
    // Dungeon numbers above the built-in ones mark a custom dungeon file.
    run.started = g_pPlayDungeon->Start(path.c_str(), nullptr, 0, kBuiltInDungeonCount, false);
    if (run.started) {
        run.dungeonName.assign(g_pFloorData->basic.name, g_pFloorData->nameLength);
        run.floorCount = g_pFloorData->basic.floorCount;
        run.floors.push_back(SeeFloor());
        for (int floor = 2; floor <= floors; ++floor) {
            g_pPlayDungeon->GoToFloor(floor, false);
            run.floors.push_back(SeeFloor());
        }
    }
    // Reports are collected even when the start failed, so the caller can see its error codes.
    for (const auto& report : game.engine.error.reports) {
        run.errorCodes.push_back(report.code);
    }
    return run;
}
