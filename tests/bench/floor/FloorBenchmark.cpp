// Generating and populating one floor, over 10,000 seeds, on one core: the median and the 99th
// percentile of the time a floor takes (the goal is a median of at most 0.5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "support/FloorTestWorld.h"

namespace {

constexpr int kSeeds = 10000;

struct FloorLevels {
    int bigRoom, water, wallsToWater, shop, singleKindShop, monsterHouse, themedHouse, enemies, items, traps;
};

void ApplyLevels(FloorTestWorld& world, const FloorLevels& levels)
{
    FloorSettings& floor = world.Floor();
    floor.bigRoomLevel = levels.bigRoom;
    floor.waterLevel = levels.water;
    floor.allWaterLevel = levels.wallsToWater;
    floor.shopLevel = levels.shop;
    floor.singleKindShopLevel = static_cast<BYTE>(levels.singleKindShop);
    floor.monsterHouseLevel = levels.monsterHouse;
    floor.themedHouseLevel = levels.themedHouse;
    floor.enemyCountLevel = levels.enemies;
    floor.itemCountLevel = levels.items;
    world.Traps().countLevel = levels.traps;
    for (BYTE& allowed : world.Basic().themedHouseAllowed) {
        allowed = 1;
    }
    // A full spawn list of kinds of many families, disguisers and mimics among them.
    for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
        floor.enemyKinds[slot] = slot * 11 % 178;
        floor.enemyWeightLevels[slot] = 1 + slot % 12;
    }
    g_pEnemySec->BuildSpawnTable();
}

void BuildFloors(benchmark::State& state, const char* name, const FloorLevels& levels)
{
    FloorTestWorld world;
    ApplyLevels(world, levels);
    std::vector<double> micros;
    micros.reserve(kSeeds);
    DWORD seed = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.BuildFloor(seed, seed * 2654435761u + 12345u);
        const auto end = std::chrono::steady_clock::now();
        const std::chrono::duration<double> elapsed = end - start;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
        ++seed;
    }
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    const double p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    std::printf("%s over %zu seeds: median %.1f us, 99th percentile %.1f us\n", name, micros.size(), median, p99);
}

// Chances and counts of an ordinary mid-dungeon floor.
void TypicalFloor(benchmark::State& state)
{
    BuildFloors(state, "typical floor", {3, 3, 1, 3, 2, 3, 2, 5, 5, 5});
}

// Every optional step runs: water channels, a shop and a monster house on every floor, most
// enemies, items and traps.
void BusiestFloor(benchmark::State& state)
{
    BuildFloors(state, "busiest floor", {0, 7, 0, 7, 5, 7, 5, 9, 7, 7});
}

}  // namespace

BENCHMARK(TypicalFloor)->Iterations(kSeeds)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BusiestFloor)->Iterations(kSeeds)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
