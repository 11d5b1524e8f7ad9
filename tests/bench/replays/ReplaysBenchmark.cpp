// Replay playback: a displayed frame at the fastest speed (16 game frames) with 40 enemies on the
// floor, drawn on the software device (the goal is at most 8 ms), and a recorded 10-floor run
// replayed chained at the fastest speed without drawing (the goal is at most 2 s). The runs are
// those of the scripted player of the replay tests.
#include <benchmark/benchmark.h>

#include <memory>

#include "support/ScriptedRun.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "headless/HeadlessGame.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr int kKeyStepInPlace = 1 << 7;
constexpr int kKeyForce = 1 << 10;
constexpr int kFloorCount = 10;
constexpr int kRunFrameLimit = 400000;
constexpr int kPlaybackFrameLimit = 400000;
constexpr int kEnemies = 40;
const char16_t* const kReplayPath = u"SaveData\\Replay\\bench.rilorpl";

// Records a scripted run of the test dungeon into the replay file; false when it cannot.
bool RecordRun(HeadlessGame& game, int floors)
{
    const std::vector<BYTE> dungeon = MakeTestDungeon(floors);
    return !dungeon.empty() && !PlayScriptedRun(game, dungeon, kRunFrameLimit).empty() &&
           g_pReplay->WriteFile(kReplayPath);
}

int CountEnemies()
{
    int count = 0;
    for (const EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
        ++count;
    }
    return count;
}

void FillWithEnemies()
{
    int count = CountEnemies();
    const int kind = g_pEnemy->listHead != nullptr ? g_pEnemy->listHead->kind : 1;
    for (int x = 1; x < kMapWidth - 1 && count < kEnemies; ++x) {
        for (int y = 1; y < kMapHeight - 1 && count < kEnemies; ++y) {
            if (g_pMap->IsPassable(x, y, false) &&
                g_pEnemy->Create(kind, x, y, WakeAwake, {.resetTargets = true}) != nullptr) {
                ++count;
            }
        }
    }
}

void FastestFrameWithFortyEnemies(benchmark::State& state)
{
    TemporaryFolder folder("quill-bench-replays");
    HeadlessGame game(EngineDevice::Software);
    if (!game.engine.HasGameData() || !RecordRun(game, 3) ||
        !g_pReplay->StartPlayback(kReplayPath, true, nullptr, 0, false)) {
        state.SkipWithError("no replay could be recorded");
        return;
    }
    g_gameMode = GAMEMODE_REPLAY;
    g_pScore->playSettings[PlaySetting::AutoContinue] = 1;
    int floor = 1;
    const auto startFloor = [&] {
        g_pReplay->StartFloor(floor, false, false);
        floor = floor % static_cast<int>(g_pReplay->head.lastFloor) + 1;
    };
    startFloor();
    int restarts = 0;
    long long enemies = 0;
    for (auto _ : state) {
        // Monsters the recorded run did not have change the floor's course: keep the floor full.
        state.PauseTiming();
        FillWithEnemies();
        enemies += CountEnemies();
        state.ResumeTiming();
        RunFrameWithKeys(game, kKeyStepInPlace | kKeyForce, 0);
        if (g_pReplay->screen != ReplayScreenPlayback || g_pCharacter->actionState == StateResult ||
            g_pReplay->pauseState != ReplayPlaying) {
            state.PauseTiming();
            startFloor();
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["enemies"] = static_cast<double>(enemies) / static_cast<double>(state.iterations());
    state.counters["floor_restarts"] = restarts;
}

void TenFloorRunWithoutDrawing(benchmark::State& state)
{
    TemporaryFolder folder("quill-bench-replays");
    HeadlessGame game(EngineDevice::Fake);
    if (!game.engine.HasGameData() || !RecordRun(game, kFloorCount)) {
        state.SkipWithError("no replay could be recorded");
        return;
    }
    state.counters["floors"] = static_cast<double>(g_pReplay->head.lastFloor);
    int frames = 0;
    for (auto _ : state) {
        g_pScore->playSettings[PlaySetting::AutoContinue] = 1;
        g_pReplay->StartPlayback(kReplayPath, true, nullptr, 0, false);
        g_gameMode = GAMEMODE_REPLAY;
        g_pReplay->StartFloor(1, false, false);
        g_pReplay->continuousFast = true;
        g_pReplay->speed = 4;
        for (int frame = 0; frame < kPlaybackFrameLimit && g_pCharacter->actionState != StateResult &&
                            g_pReplay->screen == ReplayScreenPlayback;
             ++frame) {
            g_pReplay->Update();  // the update only: nothing is drawn
            ++frames;
        }
        state.counters["last_floor_reached"] = g_pMap->floorNumber;
        g_pReplay->StopPlayback();
    }
    state.counters["display_frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(FastestFrameWithFortyEnemies)->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(TenFloorRunWithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
