// The editor's start (engine library, item names, dungeon definition, main dialog set up and shown
// with its first dungeon; the goal is at most 1 s) and the load and save of a dungeon with all 99
// floors and 99 sets of every kind filled (the goal is at most 100 ms each). Runs headless in a
// game folder of its own.
#include <benchmark/benchmark.h>

#include "DefaultDungeon.h"
#include "EditorDialog.h"
#include "EditorProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Relative to the temporary folder that main makes current; FullDungeonSave writes it and
// FullDungeonLoad reads it.
const QString kFullDungeon = QStringLiteral("SaveData/Dungeon/full.rilomap");

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every floor and every set in use, with values spread over their ranges.
void FillEveryFloorAndSet(CFloorData& data)
{
    data.basic.floorCount = 99;
    // Floors are filled from index 1; entry 0 stays as it was.
    for (int floor = 1; floor <= 99; ++floor) {
        FloorSettings& settings = data.floors[floor];
        for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
            settings.enemyKinds[slot] = (floor * 7 + slot * 11) % kEnemyKindCount;
            // Levels run from 1 to 12: floor 99, slot 0 gives 1 + 99 % 12 = 4.
            settings.enemyWeightLevels[slot] = 1 + (floor + slot) % 12;
        }
        settings.enemyCountLevel = floor % 10;
        settings.itemSetNumber = static_cast<BYTE>(floor);
        // Runs against the item sets: floor 1 gets 99 and floor 99 gets 1, so the number stays
        // within 1 to 99.
        settings.shopSetNumber = static_cast<BYTE>(100 - floor);
        settings.trapSetNumber = static_cast<BYTE>(floor);
    }
    for (int set = 0; set < kMaxSetCount; ++set) {
        for (int category = 0; category < kItemCategoryCount; ++category) {
            for (int kind = 0; kind < kDefaultKindCounts[category]; ++kind) {
                // The remainder keeps weights within 0 to 65535. Set 1, category 2, kind 3 gets
                // 131 + 34 + 21 = 186 here and 71 + 26 + 9 = 106 in the shop set.
                data.itemSets[set].weights[category][kind] = (set * 131 + category * 17 + kind * 7) % 65536;
                data.shopSets[set].weights[category][kind] = (set * 71 + category * 13 + kind * 3) % 65536;
            }
        }
        // Starts at 1, so level 0 of each set is left untouched.
        for (int trap = 1; trap < kTrapKindCount; ++trap) {
            data.trapSets[set].levels[trap] = (set + trap) % 8;
        }
        data.trapSets[set].countLevel = set % 8;
    }
    data.itemSetCount = data.shopSetCount = data.trapSetCount = kMaxSetCount;
}

// Members are destroyed in reverse order, so the dialog goes before the state it was built from.
struct EditorRun {
    EditorState state;
    std::unique_ptr<CEditorDialog> dialog;
};

// Start-up as the program runs it, up to the shown dialog.
std::unique_ptr<EditorRun> StartAndShow()
{
    auto run = std::make_unique<EditorRun>();
    if (!StartEditor(run->state)) {
        return nullptr;
    }
    run->dialog = std::make_unique<CEditorDialog>(run->state);
    run->dialog->InitEditorDialog();
    run->dialog->show();
    // Handles the events that show() queued, so that their work counts towards the measured start.
    QApplication::processEvents();
    return run;
}

// Ends a run in the reverse order of its start: the dialog goes first, while the state is still
// whole. The run must not be null, and is null afterwards.
void Stop(std::unique_ptr<EditorRun>& run)
{
    run->dialog.reset();
    StopEditor(run->state);
    run.reset();
}

// Times a complete start in each iteration. The clock is read before the result is checked and
// before Stop, so the teardown is not part of the time.
void EditorStart(benchmark::State& state)
{
    double slowest = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto run = StartAndShow();
        const double elapsed = Seconds(start);
        if (run == nullptr) {
            state.SkipWithError("the editor did not start");
            return;
        }
        state.SetIterationTime(elapsed);
        slowest = std::max(slowest, elapsed);
        Stop(run);
    }
    // The goal is only printed beside the slowest run; missing it does not fail the benchmark.
    std::printf("editor start: slowest of %lld runs %.1f ms (goal 1000 ms)\n",
                static_cast<long long>(state.iterations()), slowest * 1e3);
}

// Starts the editor once, untimed, and then saves the same filled dungeon over the same file in
// each iteration. The last file stays behind for FullDungeonLoad.
void FullDungeonSave(benchmark::State& state)
{
    auto run = StartAndShow();
    if (run == nullptr) {
        state.SkipWithError("the editor did not start");
        return;
    }
    FillEveryFloorAndSet(run->dialog->FloorData());
    run->dialog->ShowAllTabs(false);
    run->dialog->EnsureSaveFolders(true);
    double slowest = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool saved = run->dialog->SaveDungeonFile(kFullDungeon, true);
        const double elapsed = Seconds(start);
        if (!saved) {
            state.SkipWithError("the dungeon was not saved");
            // Leaves the loop instead of returning, so that the editor is still stopped below.
            break;
        }
        state.SetIterationTime(elapsed);
        slowest = std::max(slowest, elapsed);
    }
    std::printf("save of 99 floors and 99 sets each: slowest %.2f ms, %lld bytes (goal 100 ms)\n", slowest * 1e3,
                static_cast<long long>(QFile(kFullDungeon).size()));
    Stop(run);
}

// Needs the file of FullDungeonSave. If a benchmark filter picks the load alone, the fresh
// temporary folder has no such file and the benchmark is skipped with an error.
void FullDungeonLoad(benchmark::State& state)
{
    auto run = StartAndShow();
    if (run == nullptr || !QFile::exists(kFullDungeon)) {
        state.SkipWithError("the editor did not start or the full dungeon is missing");
        return;
    }
    double slowest = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool loaded = run->dialog->LoadDungeonFile(kFullDungeon);
        const double elapsed = Seconds(start);
        // A load that reports success must also show the full number of trap sets that
        // FillEveryFloorAndSet stored.
        if (!loaded || run->dialog->FloorData().trapSetCount != kMaxSetCount) {
            state.SkipWithError("the dungeon was not loaded");
            break;
        }
        state.SetIterationTime(elapsed);
        slowest = std::max(slowest, elapsed);
    }
    std::printf("load of 99 floors and 99 sets each: slowest %.2f ms (goal 100 ms)\n", slowest * 1e3);
    Stop(run);
}

}  // namespace

// Manual time makes the reported figures those given to SetIterationTime. The iteration counts are
// fixed, so the library does not choose its own.
BENCHMARK(EditorStart)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FullDungeonSave)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
// Registered after the save, because benchmarks run in the order of registration and this one
// reads the saved file.
BENCHMARK(FullDungeonLoad)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Deleted with its contents when main returns, the saved dungeon included.
    QTemporaryDir folder;
    const QString game = QStringLiteral(QUILL_GAME_DIR);
    // The game's data and icons are linked in, not copied, while saves go to the temporary folder.
    // Changing the directory comes last and makes the relative paths resolve there; the first step
    // to fail ends the program with 1.
    if (!folder.isValid() || !QFile::link(game + QStringLiteral("/Data"), folder.filePath(QStringLiteral("Data"))) ||
        !QFile::link(game + QStringLiteral("/icons"), folder.filePath(QStringLiteral("icons"))) ||
        !QDir::setCurrent(folder.path())) {
        std::fprintf(stderr, "no game folder\n");
        return 1;
    }
    SetDialogFont();
    SetDialogLanguage();
    // Takes the library's own options, such as a filter, out of argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
