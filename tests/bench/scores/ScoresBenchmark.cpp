// Loading and saving "SaveData\Global.sav" with every ranking of the four built-in dungeons full,
// in a temporary folder: the median and the slowest time of each (the goal is at most 50 ms each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "scenes/Score.h"

namespace {

// Used both as the registered iteration count and as the capacity reserved for the timings, so the
// vector does not grow between measured steps.
constexpr int kRuns = 200;

// Full rankings of records whose fields vary, so that they pack no better than real results.
void FillRankings(CScore& score)
{
    // The fixed seed gives both benchmarks the same records on each run, which keeps their times
    // comparable.
    std::mt19937 random(12345);
    for (ScoreTable& table : score.builtIn) {
        for (int i = 0; i < kRankingCount * kRankingLength; ++i) {
            BYTE stored[kScoreRecordSize];
            for (BYTE& byte : stored) {
                byte = static_cast<BYTE>(random());
            }
            ScoreRecord record = {};
            // Random bytes are decoded as a stored record first and then sanitized, so that
            // out-of-range field values do not reach the rankings.
            ReadScoreRecord(stored, record);
            SanitizeScoreRecord(record);
            record.endCause = 0;
            CScore::InsertRecord(table, record);
        }
    }
}

// Moves the whole process into a fresh folder, so it must be constructed before the first Save or
// Load that uses a relative path.
class SaveFolder {
public:
    SaveFolder()
    {
        m_previous = std::filesystem::current_path();
        // mkdtemp overwrites the six X characters in place, hence a writable string whose final
        // content is the folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "quill-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_folder = pattern;
        std::filesystem::current_path(m_folder);
    }
    ~SaveFolder()
    {
        // Step out of the folder before deleting it. The error_code overload keeps a failed
        // removal from throwing out of the destructor.
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

void Report(benchmark::State& state, const char* name, std::vector<double>& millis)
{
    std::sort(millis.begin(), millis.end());
    // Needs at least one timing. With 200 sorted values this takes index 100, the upper of the two
    // middle ones.
    const double median = millis[millis.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["max_ms"] = millis.back();
    std::printf("%s over %zu runs: median %.3f ms, slowest %.3f ms\n", name, millis.size(), median, millis.back());
}

template <class Step>
void Measure(benchmark::State& state, const char* name, CScore& score, Step step)
{
    std::vector<double> millis;
    millis.reserve(kRuns);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step(score);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Manual time is given in seconds and counts only because the benchmarks are registered
        // with UseManualTime; the list keeps milliseconds, so 0.002 s is stored as 2.
        state.SetIterationTime(elapsed.count());
        millis.push_back(elapsed.count() * 1e3);
    }
    Report(state, name, millis);
}

void SaveGlobal(benchmark::State& state)
{
    SaveFolder folder;
    auto score = std::make_unique<CScore>();
    FillRankings(*score);
    Measure(state, "save Global.sav", *score, [](CScore& s) {
        // Aborting keeps the time of a failed save out of the median.
        if (!s.Save()) {
            std::abort();
        }
    });
}

void LoadGlobal(benchmark::State& state)
{
    SaveFolder folder;
    auto score = std::make_unique<CScore>();
    FillRankings(*score);
    // Written once, untimed, so that each measured Load has a file to read.
    if (!score->Save()) {
        std::abort();
    }
    Measure(state, "load Global.sav", *score, [](CScore& s) { s.Load(); });
    if (score->builtIn[3].count[Ranking::TurnCount] != kRankingLength) {
        std::abort();  // the file did not load
    }
}

}  // namespace

BENCHMARK(SaveGlobal)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadGlobal)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
