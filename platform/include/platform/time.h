// The millisecond clock the frame loop paces by, and sleeping.
#pragma once

#include "platform/types.h"

constexpr UINT TIMERR_NOERROR = 0;

// Milliseconds since an arbitrary start; wraps at 2^32.
DWORD timeGetTime();
UINT timeBeginPeriod(UINT periodMs);
UINT timeEndPeriod(UINT periodMs);
void Sleep(DWORD ms);
