// Listing "SaveData\Replay" with 1,000 replay files for the replay browser, in a temporary folder:
// the list is built and the first page's summaries read, as opening the browser does. The median
// and the slowest time (the goal is at most 100 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/LittleEndian.h"
#include "scenes/Title.h"

namespace {

constexpr int kReplayFiles = 1000;
constexpr int kRuns = 100;

class ReplayFolder {
public:
    ReplayFolder()
    {
        m_previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "quill-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_folder = pattern;
        std::filesystem::current_path(m_folder);
        std::filesystem::create_directories("SaveData/Replay");
        // Files of a real replay's size, named as the game names them.
        std::vector<char> bytes(60000, 0);
        StoreLE32(reinterpret_cast<std::uint8_t*>(bytes.data()), kReplayMagic);
        for (int i = 0; i < kReplayFiles; ++i) {
            char name[64];
            std::snprintf(name, sizeof(name), "SaveData/Replay/Default_%02d_2612%02d_%06d.rilorpl", i % 4, i % 28 + 1,
                          i * 37);
            std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
    }
    ~ReplayFolder()
    {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

void ListReplays(benchmark::State& state)
{
    ReplayFolder folder;
    auto title = std::make_unique<CTitle>();
    std::vector<double> millis;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        title->EnterReplays();
        for (int i = 0; i < CTitle::kRowsPerPage; ++i) {
            title->ReadReplaySummary(i);
        }
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (title->replayList.size() != kReplayFiles) {
            state.SkipWithError("not every replay was listed");
            break;
        }
    }
    std::sort(millis.begin(), millis.end());
    const double median = millis[millis.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["max_ms"] = millis.back();
    std::printf("listing %d replays over %zu runs: median %.3f ms, slowest %.3f ms (goal: at most 100 ms)\n",
                kReplayFiles, millis.size(), median, millis.back());
}

BENCHMARK(ListReplays)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
