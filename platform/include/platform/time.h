// The millisecond clock the frame loop paces by, and sleeping.
#pragma once

#include "platform/types.h"

constexpr UINT TIMERR_NOERROR = 0;

// Milliseconds since an arbitrary start; wraps at 2^32.
DWORD timeGetTime();
UINT timeBeginPeriod(UINT periodMs);
UINT timeEndPeriod(UINT periodMs);
void Sleep(DWORD ms);

// Tests drive time by hand: while a clock is installed, timeGetTime reads it and Sleep advances it
// by the slept milliseconds instead of sleeping. Pass null to return to the real clock.
struct PlatformClock {
    DWORD (*now)(void* context);
    void (*sleep)(void* context, DWORD ms);
    void* context;
};
void PlatformSetClock(const PlatformClock* clock);
