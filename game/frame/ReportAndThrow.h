// The end of a part that cannot go on: the failure is reported and its code thrown, which ends the
// start-up or the frame it happened in.
#pragma once

#include "vemo/CError.h"

[[noreturn]] void ReportAndThrow(const char* file, int line, Vemo::ErrorCode code);
