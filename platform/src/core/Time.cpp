/*
 * Supplies the millisecond clock and the sleep, both from the system or both from a PlatformClock.
 * That clock is kept by pointer, so it must outlive its use; null returns to the system.
 */
#include "platform/time.h"

#include <time.h>

#include <cerrno>

#include "platform/testing.h"

namespace {

const PlatformClock* g_clock = nullptr;

DWORD RealNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const unsigned long long ms =
        static_cast<unsigned long long>(now.tv_sec) * 1000ull + static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
    // Keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<DWORD>(ms);
}

void RealSleep(DWORD ms)
{
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep writes the remaining time back into left, so an interrupted sleep resumes instead
    // of starting over.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace

DWORD timeGetTime()
{
    return g_clock != nullptr ? g_clock->now(g_clock->context) : RealNow();
}

// The monotonic clock already has millisecond resolution; the period is accepted and ignored.
UINT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
UINT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

void Sleep(DWORD ms)
{
    if (g_clock != nullptr) {
        g_clock->sleep(g_clock->context, ms);
    } else {
        RealSleep(ms);
    }
}

void PlatformSetClock(const PlatformClock* clock)
{
    g_clock = clock;
}
