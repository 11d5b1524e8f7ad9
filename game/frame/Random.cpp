#include "frame/Random.h"

#include "platform/random.h"

#include <cstdint>
#include <ctime>

CRandom::CRandom() = default;

void CRandom::Seed(DWORD seed0, DWORD seed1)
{
    m_seeds[0] = seed0;
    m_seeds[1] = seed1;
    std::seed_seq sequence{seed0, seed1};
    m_engine.seed(sequence);
}

bool CRandom::MakeSeeds(DWORD& seed0, DWORD& seed1)
{
    if (!MakeFreshSeed(seed0)) {
        return false;
    }
    seed1 = s_fixedSeeds ? NextFixedSeed() : static_cast<DWORD>(std::time(nullptr));
    return true;
}

bool CRandom::MakeFreshSeed(DWORD& seed)
{
    if (s_fixedSeeds) {
        seed = NextFixedSeed();
        return true;
    }
    unsigned int bits = 0;
    if (rand_s(&bits) != 0) {
        return false;
    }
    seed = bits;
    return true;
}

void CRandom::UseFixedSeeds(DWORD start)
{
    s_fixedSeeds = true;
    s_fixedSeedState = start;
}

void CRandom::UseSystemSeeds()
{
    s_fixedSeeds = false;
}

DWORD CRandom::NextFixedSeed()
{
    // The 32-bit multiplier of Numerical Recipes' generator: every word of the sequence differs.
    s_fixedSeedState = s_fixedSeedState * 1664525u + 1013904223u;
    return s_fixedSeedState;
}

int CRandom::Next16()
{
    return static_cast<int>(m_engine() & 0xFFFF);
}

int CRandom::Range(int lo, int hi)
{
    const std::int64_t r = Next16();
    // The division truncates toward zero, so Range(10, 0) gives 10..1; replays depend on that.
    // The product is taken in 64 bits: it overflowed 32 bits for spans above 32768.
    return static_cast<int>(lo + r * (static_cast<std::int64_t>(hi) - lo) / 65536);
}

int CRandom::UniformInt(int lo, int hi)
{
    if (lo >= hi) {
        return lo;
    }
    // For the full int range the count wraps to 0 and every output is accepted as it is.
    const std::uint32_t count = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u;
    std::uint32_t x = m_engine();
    if (count != 0) {
        constexpr std::uint32_t kMax = 0xFFFFFFFFu;
        // Redraw outputs beyond the last complete block of count values; replays depend on the rule.
        while (!(x / count < kMax / count || kMax % count == count - 1)) {
            x = m_engine();
        }
        x %= count;
    }
    return static_cast<int>(static_cast<std::uint32_t>(lo) + x);
}

int CRandom::NextLcg()
{
    m_cosmeticState = m_cosmeticState * 214013u + 2531011u;
    return static_cast<int>((m_cosmeticState >> 16) & 0x7FFF);
}

void CRandom::SeedCosmetic(DWORD value)
{
    m_cosmeticState = value;
    m_cosmeticIndex = 0;
    // Filled column by column: slots 0, 16, 32, ..., 112, 1, 17, ...
    for (int i = 0; i < kCosmeticTableSize; ++i) {
        m_cosmeticTable[(i % 8) * 16 + i / 8] = NextLcg();
    }
}

int CRandom::NextCosmetic()
{
    const int slot = (NextLcg() + m_cosmeticIndex) % kCosmeticTableSize;
    m_cosmeticIndex = slot;
    const int value = m_cosmeticTable[slot];
    m_cosmeticTable[slot] = NextLcg();
    return value;
}
