// One enemy phase after an action of the heroine with 40 awake enemies on a busy floor (water, a
// shop, a monster house, many items and traps): the median and the 99th percentile of the time from
// the speed-point grant through the moves, the end of the steps and every enemy's action, played at
// the fastest replay speed (the goal is a median of at most 0.25 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

namespace {

constexpr int kPhases = 5000;
constexpr int kEnemies = 40;

void MakeFloorBusy(FloorTestWorld& floorWorld)
{
    FloorSettings& floor = floorWorld.Floor();
    floor.bigRoomLevel = 0;
    floor.waterLevel = 7;
    floor.shopLevel = 7;
    floor.monsterHouseLevel = 7;
    floor.enemyCountLevel = 9;
    floor.itemCountLevel = 7;
    floorWorld.Traps().countLevel = 7;
    for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
        floor.enemyKinds[slot] = slot;
        floor.enemyWeightLevels[slot] = 1 + slot % 12;
    }
    g_pEnemySec->BuildSpawnTable();
}

// Wakes every enemy of the floor and adds ordinary ones on free room cells until there are 40.
void FillWithAwakeEnemies()
{
    CEnemy& enemies = *g_pEnemy;
    const CMap& map = *g_pMap;
    int kind = 0;
    for (int room = 0; room < map.roomCount && enemies.enemyCount < kEnemies; ++room) {
        const CellRect& rect = map.rooms[room];
        for (int y = rect.y0; y < rect.y1 && enemies.enemyCount < kEnemies; ++y) {
            for (int x = rect.x0; x < rect.x1 && enemies.enemyCount < kEnemies; x += 2) {
                if (map.IsPassable(x, y, false)) {
                    enemies.Create(kind++ % 30, x, y, WakeAwake, {.resetTargets = true});
                }
            }
        }
    }
    for (EnemyData* enemy = enemies.listHead; enemy != nullptr; enemy = enemy->next) {
        enemies.WakeUp(enemy, false);
        enemy->hp = enemy->maxHp = 9999;
    }
}

struct PhaseWork {
    long moves = 0;
    long actions = 0;
};

void CountWork(PhaseWork& work)
{
    for (EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
        work.moves += enemy->movesThisPhase;
        work.actions += enemy->actionsThisPhase;
    }
}

void OnePhase()
{
    CEnemy& enemies = *g_pEnemy;
    enemies.AddSpeedPoints(2);
    enemies.BeginPhase();
    enemies.EndSteps();
    if (enemies.StartActing()) {
        while (!enemies.UpdateActing()) {
        }
    }
}

void EnemyPhase(benchmark::State& state)
{
    HeroineTestWorld world;
    MakeFloorBusy(world.Floor());
    world.StartOnGeneratedFloor(20261217, 4242);
    FillWithAwakeEnemies();
    CCharacter& heroine = *g_pCharacter;
    heroine.hpCap = 999;
    heroine.SetMaxHP(999, true);
    heroine.skipAnimation = 1;
    std::vector<double> micros;
    micros.reserve(kPhases);
    PhaseWork work;
    for (auto _ : state) {
        heroine.AddHP(999, true);
        const auto start = std::chrono::steady_clock::now();
        OnePhase();
        const auto end = std::chrono::steady_clock::now();
        const std::chrono::duration<double> elapsed = end - start;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
        CountWork(work);
    }
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    const double p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["enemies"] = g_pEnemy->enemyCount;
    const double phases = static_cast<double>(micros.size());
    std::printf("enemy phase with %d awake enemies over %zu phases (%.1f moves and %.1f actions a phase): "
                "median %.1f us, 99th percentile %.1f us\n",
                g_pEnemy->enemyCount, micros.size(), work.moves / phases, work.actions / phases, median, p99);
}

}  // namespace

BENCHMARK(EnemyPhase)->Iterations(kPhases)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
