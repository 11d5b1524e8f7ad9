// The one line a program prints on standard error when it stops because another copy of it shows
// on the same desktop; the player otherwise sees nothing happen.
#pragma once

#include <cstdio>

inline void ReportAlreadyRunning(const char* program)
{
    std::fprintf(stderr, "%s: another copy is already running on this display\n", program);
}
