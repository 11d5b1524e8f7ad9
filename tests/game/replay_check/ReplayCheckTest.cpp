// The replay check over seeded random-player runs. The suite runs a few fixed seeds;
// scripts/replay-check.sh runs as many as asked (QUILL_REPLAY_CHECK_RUNS, from the seed
// QUILL_REPLAY_CHECK_FIRST_SEED on) and prints the runs, floors and comparisons.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "ReplayChecker.h"
#include "headless/HeadlessGame.h"
#include "support/ConfigFolder.h"
#include "support/TemporaryFolder.h"

namespace {

// The suite's runs: among them seeds that once showed runs going out of step with their playback,
// and one whose player opens the naming window.
constexpr std::uint32_t kSuiteSeeds[] = {21184, 20303, 21345, 21446, 20000, 20004, 77893};

int EnvironmentNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != 0 ? std::atoi(text) : fallback;
}

}  // namespace

TEST(ReplayCheckTest, RandomRunsPlayBackAsTheyWerePlayedInEveryWay)
{
    const TemporaryFolder folder("quill-replay-check");
    const ConfigFolder config;
    auto game = std::make_unique<HeadlessGame>(EngineDevice::Fake);
    if (!game->engine.HasGameData()) {
        GTEST_SKIP() << "the game data was not built";
    }
    const int longRuns = EnvironmentNumber("QUILL_REPLAY_CHECK_RUNS", 0);
    const auto firstSeed = static_cast<std::uint32_t>(EnvironmentNumber("QUILL_REPLAY_CHECK_FIRST_SEED", 0));
    const int runs = longRuns > 0 ? longRuns : static_cast<int>(std::size(kSuiteSeeds));
    ReplayCheckFigures figures;
    for (int i = 0; i < runs; ++i) {
        const std::size_t faultsBefore = figures.faults.size();
        CheckRun(game, longRuns > 0 ? firstSeed + static_cast<std::uint32_t>(i) : kSuiteSeeds[i], figures);
        for (std::size_t f = faultsBefore; f < figures.faults.size(); ++f) {
            std::printf("%s\n", figures.faults[f].c_str());
        }
        if (longRuns > 0 && (i + 1) % 50 == 0) {
            std::printf("%d of %d runs checked, %zu faults\n", i + 1, runs, figures.faults.size());
            std::fflush(stdout);
        }
    }
    std::printf("replay check: %d runs played of %d, %d floors, %d commands, %d playbacks, %d comparisons, "
                "%zu faults\n",
                figures.runs, runs, figures.floors, figures.commands, figures.playbacks, figures.comparisons,
                figures.faults.size());
    std::printf("suspended and resumed: %d; commands by kind:", figures.suspends);
    for (int kind = 0; kind < kCommandKindCount; ++kind) {
        std::printf(" %d", figures.commandKinds[kind]);
    }
    std::printf("\n");
    EXPECT_TRUE(figures.faults.empty()) << figures.faults.size() << " faults, the first: " << figures.faults.front();
    EXPECT_EQ(figures.runs, runs);
}
