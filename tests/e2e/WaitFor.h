// Waiting on what a program shows on a busy machine: asks again after a short pause until the
// answer is yes or the limit has passed.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

inline bool WaitFor(std::chrono::milliseconds limit, const std::function<bool()>& shown)
{
    constexpr auto kPoll = std::chrono::milliseconds(100);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (shown()) {
            return true;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}
