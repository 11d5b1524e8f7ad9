// Fixes the game's fresh seeds for the object's lifetime: every fresh seed (both floor seed words,
// the music seed, the run's item seed, a resume's reseed) is the next word of the fixed sequence
// that starts from `start`, so that a run played from the same keys is the same every time. The
// random source and the clock come back when the object goes.
#pragma once

#include "frame/Random.h"
#include "platform/types.h"

class FixedSeeds {
public:
    explicit FixedSeeds(DWORD start) { CRandom::UseFixedSeeds(start); }
    ~FixedSeeds() { CRandom::UseSystemSeeds(); }
    FixedSeeds(const FixedSeeds&) = delete;
    FixedSeeds& operator=(const FixedSeeds&) = delete;
};
