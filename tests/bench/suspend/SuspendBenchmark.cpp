// The suspend save of a busy floor: 40 enemies, a full floor of items, a full message history and
// the replay of a ten-floor run. Saving and resuming should each take at most 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "support/ScriptedRun.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Item.h"
#include "presentation/MessageWindow.h"
#include "scenes/Interruption.h"
#include "headless/HeadlessGame.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr int kFloorCount = 10;
constexpr int kRunFrameLimit = 400000;
constexpr int kEnemies = 40;

// Needs a run in progress, since it works on the global map, enemy, item and message objects.
void FillFloor()
{
    int enemies = 0;
    // Enemies already on the floor count towards the total: with 12 present, at most 28 more are
    // created.
    for (const EnemyData* e = g_pEnemy->listHead; e != nullptr; e = e->next) {
        ++enemies;
    }
    for (int x = 1; x < kMapWidth - 1; ++x) {
        for (int y = 1; y < kMapHeight - 1; ++y) {
            if (!g_pMap->IsPassable(x, y, false)) {
                continue;
            }
            // When Create returns null the cell falls through to the item branch, so it still gets
            // an item if it has none. Once the enemy total is reached, the remaining passable
            // cells get items only.
            if (enemies < kEnemies && g_pEnemy->Create(1, x, y, WakeAwake, {.resetTargets = true}) != nullptr) {
                ++enemies;
            } else if (g_pItem->GetFloorItem(x, y) == nullptr) {
                ItemData item{};
                g_pItem->InitItem(&item, ItemArrows, 0, {.rebuildName = true}, ItemOriginFixed, nullptr);
                item.cellX = x;
                item.cellY = y;
                g_pItem->DropAt(x, y, &item, false, false);
            }
        }
    }
    CMessageWindow& log = *g_pMessageWindow;
    for (int i = 0; i < CMessageWindow::kHistoryLines; ++i) {
        MessageLine& line = log.history[i];
        line = {kNoHighlight, 0, 0, {}};
        // Each line starts one character later than the one before, so the lines differ. The
        // remainder keeps the characters within 80 consecutive code units.
        for (int c = 0; c < kMessageLineChars; ++c) {
            line.text[c] = static_cast<WCHAR>(u'あ' + (i + c) % 80);
        }
    }
    log.historyCount = CMessageWindow::kHistoryLines;
}

// A game with a busy floor in a folder of its own, its registry store beside it.
struct BusyFloor {
    // Members are built in this order and destroyed in reverse, so the folder object outlives the
    // game that uses it.
    TemporaryFolder folder{"quill-bench-suspend"};
    HeadlessGame game{EngineDevice::Fake};
    bool ready = false;

    BusyFloor()
    {
        setenv("XDG_CONFIG_HOME", (std::filesystem::current_path() / "config").c_str(), 1);
        const std::vector<BYTE> dungeon = MakeTestDungeon(kFloorCount);
        // The checks run left to right: without game data or a dungeon no run is attempted, and an
        // empty result from the run leaves ready false. The floor is filled only after a
        // successful run.
        ready = game.engine.HasGameData() && !dungeon.empty() &&
                !PlayScriptedRun(game, dungeon, kRunFrameLimit).empty();
        if (ready) {
            FillFloor();
        }
    }
};

void SaveBusyFloor(benchmark::State& state)
{
    BusyFloor busy;
    // Leaving here keeps the loop from saving without a run.
    if (!busy.ready) {
        state.SkipWithError("no run could be played");
        return;
    }
    for (auto _ : state) {
        if (!g_pInterruption->Save()) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    state.counters["floor items"] = g_pItem->floorItemCount;
    state.counters["enemies"] = g_pEnemy->enemyCount;
}
BENCHMARK(SaveBusyFloor)->Unit(benchmark::kMillisecond);

void ResumeBusyFloor(benchmark::State& state)
{
    BusyFloor busy;
    if (!busy.ready) {
        state.SkipWithError("no run could be played");
        return;
    }
    for (auto _ : state) {
        // Each load gets a new save, written with the timer paused, so the reported time covers
        // the load and not the save.
        state.PauseTiming();
        const bool saved = g_pInterruption->Save();
        state.ResumeTiming();
        // A failed save is reported here too, and the load is then not tried.
        if (!saved || !g_pInterruption->Load()) {
            state.SkipWithError("the resume failed");
            return;
        }
    }
    // Read from the live enemy list after the last load, so a resume that lost enemies shows in
    // the output.
    state.counters["enemies restored"] = g_pEnemy->enemyCount;
}
BENCHMARK(ResumeBusyFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
