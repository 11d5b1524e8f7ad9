// The factories' contract: a zero-filled, constructed object, or null when memory runs out;
// an object ends through its own Release.
#pragma once

#include "common/ZeroFilled.h"
