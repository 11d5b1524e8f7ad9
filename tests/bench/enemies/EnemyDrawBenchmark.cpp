// The enemies on the software device, on one core. First the game from nothing to its first frame
// and in play on a built floor, with every enemy texture loaded at start-up: the time to the first
// frame (goal: at most 1 s) and the memory resident in play (goal: at most 150 MB). Then a dungeon
// frame with 40 enemies on screen in a lit room, of every family, walking, striking, hurt, asleep,
// some frozen and with condition marks: the median time of one frame over 1000 frames (goal: at most
// 2 ms).
#include <benchmark/benchmark.h>

#include "../FrameMedian.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyKindTables.h"
#include "frame/DrawSortObject.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "heroine/Character.h"

#include "support/BackBufferPixel.h"
#include "support/TemporaryFolder.h"

namespace {

// Kilobytes of a field of /proc/self/status (VmRSS, VmHWM), 0 when it cannot be read.
long StatusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return 0;
}

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void StartUpAndPlay(benchmark::State& state)
{
    for (auto _ : state) {
        TemporaryFolder folder;
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = ProcessSeconds();
        auto world = std::make_unique<HeroineTestWorld>();
        world->Floor().Game().RunFrames(1);
        const std::chrono::duration<double> firstFrame = std::chrono::steady_clock::now() - start;
        const double firstFrameCpu = ProcessSeconds() - startCpu;
        if (!world->Floor().Game().engine.HasGameData()) {
            state.SkipWithError("the game data has not been built");
            return;
        }
        world->StartOnGeneratedFloor(7, 11);
        world->Run(600);
        const std::chrono::duration<double> inPlay = std::chrono::steady_clock::now() - start;
        const double resident = static_cast<double>(StatusKilobytes("VmRSS")) / 1024.0;
        const double peak = static_cast<double>(StatusKilobytes("VmHWM")) / 1024.0;
        state.counters["first_frame_ms"] = firstFrame.count() * 1e3;
        state.counters["resident_mb"] = resident;
        std::printf("start-up with %d enemy textures: first frame after %.0f ms (%.0f ms of processor time; goal: at "
                    "most 1000 ms); on a built floor after 600 frames of play (%.0f ms from the start): %.1f MB "
                    "resident, peak %.1f MB (goal: at most 150 MB)\n",
                    CEnemy::kTextureCount, firstFrame.count() * 1e3, firstFrameCpu * 1e3, inPlay.count() * 1e3,
                    resident, peak);
    }
}

const std::vector<std::string> kRoom = {
    "##############",
    "#rrrrrrrrrrrr#",
    "#rrrrrrrrrrrr#",
    "#rrrrrrrrrrrr#",
    "#rrrrr@rrrrrr#",
    "#rrrrrrrrrrrr#",
    "#rrrrrrrrrrrr#",
    "##############",
};

// 40 enemies on the room's cells around the heroine, one family after another, as a monster house
// shows them: most walking, some striking, hurt or asleep, `frozen` of them frozen (drawn through the
// pixel program), the asleep and frozen ones with their condition marks.
void PlaceForty(int frozen)
{
    const CCharacter& heroine = *g_pCharacter;
    int placed = 0;
    for (int y = 1; y <= 6 && placed < 40; ++y) {
        for (int x = 2; x <= 10 && placed < 40; ++x) {
            if (x == heroine.cellX && y == heroine.cellY) {
                continue;
            }
            const int family = placed % kEnemyFamilyCount;
            EnemyData* enemy = g_pEnemy->Create(FamilyFirstKindTable[family], x, y, WakeAwake,
                                                {.facingGiven = true, .facing = placed % 8});
            enemy->asleep = 0;
            if (placed < frozen) {
                enemy->conditions = 1u << ConditionFrozen;
            } else if (placed % 5 == 1) {
                enemy->actionState = EnemyAttacking;
                enemy->actionFrame = 8;
            } else if (placed % 5 == 2) {
                enemy->actionState = EnemyHurtByStaff;
            } else if (placed % 5 == 3) {
                enemy->conditions = 1u << ConditionAsleep;
            }
            enemy->shownConditions = enemy->conditions;
            enemy->shownConditionCount = enemy->conditions != 0 ? 1 : 0;
            ++placed;
        }
    }
}

void DrawFrameWithFortyEnemies(benchmark::State& state)
{
    TemporaryFolder folder;
    HeroineTestWorld world;
    if (!world.Floor().Game().engine.HasGameData()) {
        state.SkipWithError("the game data has not been built");
        return;
    }
    world.StartOnEmptyMap(kRoom);
    HeroineTestWorld::ClearEnemyGrid();
    g_pEnemy->Reset();
    world.Run(1);
    g_pCharacter->trueSight = 1;  // the permanently invisible family shows too
    const int frozen = static_cast<int>(state.range(0));
    PlaceForty(frozen);
    g_pDrawSort->SetDrawList();
    int enemies = 0;
    for (int i = 0; i < g_pDrawSort->count; ++i) {
        enemies += g_pDrawSort->entries[i].kind == DrawSortEnemy ? 1 : 0;
    }
    if (enemies != 40) {
        state.SkipWithError("not all 40 enemies are on screen");
        return;
    }
    const double median = TimeMedianMicros(
        state, [] { ++g_pCharacter->tick; },  // the walk cycles move on
        [] {
            g_pDrawSort->SetDrawList();
            g_pGameMain->Render();
        });
    std::printf("dungeon frame with %d enemies on screen (every family; walking, striking, hurt, asleep, %d frozen, "
                "condition marks): median %.0f us a frame over %zu frames (goal: at most 2000 us)\n",
                enemies, frozen, median, static_cast<std::size_t>(state.iterations()));
    // A print of the last frame's pixels: a change of the drawing code that must keep them shows here.
    std::uint32_t fingerprint = 2166136261u;  // FNV-1a
    for (const DWORD pixel : ReadBackBuffer(0, 0, 640, 480)) {
        fingerprint = (fingerprint ^ pixel) * 16777619u;
    }
    std::printf("the last frame's pixels: FNV-1a %08x\n", fingerprint);
    static double noneFrozenMedian = -1.0;
    if (frozen == 0) {
        noneFrozenMedian = median;
    } else if (noneFrozenMedian >= 0.0) {
        // The same enemies drawn plainly in the frame without frozen ones.
        std::printf("the frozen look costs %.1f us an enemy over the plain look (goal: at most 40 us)\n",
                    (median - noneFrozenMedian) / frozen);
    }
    HeroineTestWorld::ClearEnemyGrid();
}

}  // namespace

BENCHMARK(StartUpAndPlay)->Iterations(1)->Unit(benchmark::kMillisecond);
// Two frozen among forty is a busy monster house; eight shows what the pixel program costs, against
// none.
BENCHMARK(DrawFrameWithFortyEnemies)->Arg(0)->Arg(2)->Arg(8)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
