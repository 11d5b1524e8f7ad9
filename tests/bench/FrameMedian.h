// Times one piece of work per benchmark iteration on the wall clock (the preparation untimed), feeds
// the times to the benchmark as manual time and returns their median in microseconds.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

template <typename Prepare, typename Work>
double TimeMedianMicros(benchmark::State& state, Prepare prepare, Work work)
{
    std::vector<double> micros;
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    const double median = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["median_us"] = median;
    return median;
}
