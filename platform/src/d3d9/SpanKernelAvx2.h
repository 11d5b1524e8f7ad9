// The fast row loop's vector groups on AVX2, eight pixels at a time.
#pragma once

#include <cstdint>

#include "SpanTypes.h"

bool CpuHasAvx2();

// The loop over groups of eight pixels for spans of that shape.
GroupFunction PickGroupsAvx2(const SpanShape& shape);
