// The game's two random generators: the recorded game generator that decides everything a replay
// must reproduce, and the cosmetic generator for what only looks different from run to run.
#pragma once

#include "platform/types.h"

#include <random>

class CRandom {
public:
    CRandom();

    // Reseeds the game generator from the two words through a seed sequence, in this order.
    void Seed(DWORD seed0, DWORD seed1);
    // seed0 from the system's random source, seed1 the calendar time in seconds; false (seed1
    // untouched) when the random source fails. Both come from the fixed sequence while one is set.
    static bool MakeSeeds(DWORD& seed0, DWORD& seed1);
    // A new word from the system's random source (or the fixed sequence); false when it fails.
    static bool MakeFreshSeed(DWORD& seed);

    // For runs that must repeat (the build's demo recorder, the tests): every fresh seed (MakeSeeds,
    // MakeFreshSeed) is the next word of a fixed sequence that starts from `start`, so that a run
    // played from a key script is the same every time. UseSystemSeeds goes back to the random
    // source and the clock.
    static void UseFixedSeeds(DWORD start);
    static void UseSystemSeeds();

    // The low 16 bits of the game generator's next output.
    int Next16();
    // lo + Next16() * (hi - lo) / 65536: lo..hi-1 for hi above lo; always one draw.
    int Range(int lo, int hi);
    // A uniform value in lo..hi inclusive; no draw when lo is not below hi.
    int UniformInt(int lo, int hi);

    void SeedCosmetic(DWORD value);
    // 0..32767 from the shuffle table; never recorded.
    int NextCosmetic();

    // The two words of the last Seed (0 until then).
    DWORD GetSeed(int index) const { return m_seeds[index]; }

private:
    static constexpr int kCosmeticTableSize = 128;

    int NextLcg();
    static DWORD NextFixedSeed();

    static inline bool s_fixedSeeds = false;
    static inline DWORD s_fixedSeedState = 0;

    std::mt19937 m_engine;  // default seed 5489 until the first Seed
    DWORD m_seeds[2] = {0, 0};
    DWORD m_cosmeticState = 1;
    int m_cosmeticTable[kCosmeticTableSize] = {};
    int m_cosmeticIndex = 0;
};
