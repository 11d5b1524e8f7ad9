// The seal words of items and the other bit words the heroine's code tests.
#pragma once

#include "platform/types.h"

constexpr bool HasBit(DWORD word, int bit) { return (word >> bit & 1u) != 0; }
