#include "frame/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

// An independent MT19937 with the seed-sequence mixing written out, so that a library whose
// engine or seed sequence differed would show here.
class ReferenceTwister {
public:
    ReferenceTwister(std::uint32_t s0, std::uint32_t s1)
    {
        constexpr int n = 624, s = 2, t = 11, p = (n - t) / 2, q = p + t, m = n;
        const std::uint32_t v[2] = {s0, s1};
        std::vector<std::uint32_t> b(n, 0x8B8B8B8Bu);
        auto T = [](std::uint32_t x) { return x ^ (x >> 27); };
        for (int k = 0; k < m; ++k) {
            const std::uint32_t r1 = 1664525u * T(b[k % n] ^ b[(k + p) % n] ^ b[(k - 1 + n) % n]);
            std::uint32_t r2 = r1;
            if (k == 0) {
                r2 += s;
            } else if (k <= s) {
                r2 += static_cast<std::uint32_t>(k) + v[k - 1];
            } else {
                r2 += static_cast<std::uint32_t>(k % n);
            }
            b[(k + p) % n] += r1;
            b[(k + q) % n] += r2;
            b[k % n] = r2;
        }
        for (int k = m; k < m + n; ++k) {
            const std::uint32_t r3 = 1566083941u * T(b[k % n] + b[(k + p) % n] + b[(k - 1) % n]);
            const std::uint32_t r4 = r3 - static_cast<std::uint32_t>(k % n);
            b[(k + p) % n] ^= r3;
            b[(k + q) % n] ^= r4;
            b[k % n] = r4;
        }
        for (int i = 0; i < n; ++i) {
            m_state[i] = b[i];
        }
        if ((m_state[0] & 0x80000000u) == 0) {
            bool allZero = true;
            for (int i = 1; i < n; ++i) {
                allZero = allZero && m_state[i] == 0;
            }
            if (allZero) {
                m_state[0] = 0x80000000u;
            }
        }
        m_index = n;
    }

    std::uint32_t Next()
    {
        if (m_index >= 624) {
            Twist();
        }
        std::uint32_t y = m_state[m_index++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

private:
    void Twist()
    {
        for (int i = 0; i < 624; ++i) {
            const std::uint32_t y = (m_state[i] & 0x80000000u) | (m_state[(i + 1) % 624] & 0x7FFFFFFFu);
            m_state[i] = m_state[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908B0DFu : 0u);
        }
        m_index = 0;
    }

    std::uint32_t m_state[624];
    int m_index;
};

// With (kSeedHighDraw, 0) the first 16-bit draw is 65535 (checked against the reference below).
constexpr DWORD kSeedHighDraw = 119478;

CRandom Seeded(DWORD s0, DWORD s1)
{
    CRandom random;
    random.Seed(s0, s1);
    return random;
}

}  // namespace

TEST(RandomTest, GameGeneratorMatchesReferenceTwister)
{
    const DWORD seeds[][2] = {{0, 0}, {1, 2}, {0xFFFFFFFFu, 0x12345678u}, {5489, 0}, {kSeedHighDraw, 0}};
    for (const auto& seed : seeds) {
        CRandom random = Seeded(seed[0], seed[1]);
        ReferenceTwister reference(seed[0], seed[1]);
        for (int i = 0; i < 2000; ++i) {  // past the first regeneration of the state
            ASSERT_EQ(random.Next16(), static_cast<int>(reference.Next() & 0xFFFF))
                << "seeds " << seed[0] << ", " << seed[1] << " draw " << i;
        }
        EXPECT_EQ(random.GetSeed(0), seed[0]);
        EXPECT_EQ(random.GetSeed(1), seed[1]);
    }
}

TEST(RandomTest, UnseededGeneratorUsesDefaultSeed)
{
    CRandom random;
    // The first outputs of MT19937 with its published default seed 5489.
    EXPECT_EQ(random.Next16(), static_cast<int>(3499211612u & 0xFFFF));
    EXPECT_EQ(random.Next16(), static_cast<int>(581869302u & 0xFFFF));
    EXPECT_EQ(random.GetSeed(0), 0u);
}

TEST(RandomTest, SameSeedsGiveSameSequenceAndReseedRestarts)
{
    CRandom a = Seeded(7, 9);
    CRandom b = Seeded(7, 9);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.Next16());
        ASSERT_EQ(first.back(), b.Next16());
    }
    a.Seed(7, 9);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Next16(), first[i]);
    }
}

TEST(RandomTest, RangeEdgesWithHighestDraw)
{
    ReferenceTwister reference(kSeedHighDraw, 0);
    ASSERT_EQ(reference.Next() & 0xFFFF, 0xFFFFu);

    struct Case {
        int lo, hi, expected;
    };
    const Case cases[] = {
        {0, 100, 99},          // hi is excluded
        {5, 5, 5},             // empty span gives lo
        {10, 0, 1},            // descending spans truncate toward zero: never 0
        {-100, 100, 99},
        {0, 32768, 32767},     // the largest span the 32-bit product held
        {0, 100000, 99998},    // larger spans no longer overflow
        {100000, 0, 2},
        {INT_MIN, INT_MAX, INT_MAX - 65536},
    };
    for (const Case& c : cases) {
        CRandom random = Seeded(kSeedHighDraw, 0);
        EXPECT_EQ(random.Range(c.lo, c.hi), c.expected) << c.lo << ".." << c.hi;
    }
}

TEST(RandomTest, RangeConsumesOneDrawAndKeepsThirtyTwoBitResults)
{
    // Every span that fitted the old 32-bit product gives the same value as before; each call
    // draws exactly once, also for an empty span.
    CRandom random = Seeded(3, 4);
    ReferenceTwister reference(3, 4);
    const int spans[][2] = {{5, 5}, {0, 2}, {0, 100}, {10, 0}, {-7, 7}, {0, 32768}, {32768, 0}};
    for (int i = 0; i < 700; ++i) {
        const int lo = spans[i % 7][0];
        const int hi = spans[i % 7][1];
        const std::int32_t r = static_cast<std::int32_t>(reference.Next() & 0xFFFF);
        const std::int32_t expected = lo + r * (hi - lo) / 65536;
        ASSERT_EQ(random.Range(lo, hi), expected) << lo << ".." << hi;
    }
}

TEST(RandomTest, RangeStaysInsideSpan)
{
    CRandom random = Seeded(11, 12);
    for (int i = 0; i < 5000; ++i) {
        const int up = random.Range(0, 100);
        ASSERT_GE(up, 0);
        ASSERT_LT(up, 100);
        const int down = random.Range(10, 0);
        ASSERT_GE(down, 1);
        ASSERT_LE(down, 10);
        const int wide = random.Range(-1000000, 1000000);
        ASSERT_GE(wide, -1000000);
        ASSERT_LT(wide, 1000000);
    }
}

TEST(RandomTest, UniformIntWithoutSpanDrawsNothing)
{
    CRandom random = Seeded(1, 1);
    CRandom untouched = Seeded(1, 1);
    EXPECT_EQ(random.UniformInt(5, 5), 5);
    EXPECT_EQ(random.UniformInt(9, 2), 9);
    EXPECT_EQ(random.Next16(), untouched.Next16());
}

// Applies the rejection rule to the reference stream.
int ReferenceUniform(ReferenceTwister& reference, int lo, int hi)
{
    const std::uint32_t n = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u;
    std::uint32_t x = reference.Next();
    if (n == 0) {
        return static_cast<int>(static_cast<std::uint32_t>(lo) + x);
    }
    while (!(x / n < 0xFFFFFFFFu / n || 0xFFFFFFFFu % n == n - 1)) {
        x = reference.Next();
    }
    return static_cast<int>(static_cast<std::uint32_t>(lo) + x % n);
}

TEST(RandomTest, UniformIntFollowsRejectionRuleDrawForDraw)
{
    // The span -1..INT_MAX has 2^31 + 1 values, so about half of all outputs are redrawn: the
    // stream stays in step with the reference only if exactly the same outputs are rejected.
    const int spans[][2] = {{0, 2}, {-1, INT_MAX}, {1, 6}, {0, 1}, {INT_MIN, INT_MAX}, {-50, 50}};
    CRandom random = Seeded(21, 22);
    ReferenceTwister reference(21, 22);
    for (int i = 0; i < 600; ++i) {
        const int lo = spans[i % 6][0];
        const int hi = spans[i % 6][1];
        const int value = random.UniformInt(lo, hi);
        ASSERT_EQ(value, ReferenceUniform(reference, lo, hi)) << lo << ".." << hi;
        ASSERT_GE(value, lo);
        ASSERT_LE(value, hi);
    }
    EXPECT_EQ(random.Next16(), static_cast<int>(reference.Next() & 0xFFFF));
}

TEST(RandomTest, UniformIntRejectsOnlyTheIncompleteBlock)
{
    // For three values only 4294967295 lies outside the complete blocks.
    auto rejected = [](std::uint32_t x, std::uint32_t n) {
        return !(x / n < 0xFFFFFFFFu / n || 0xFFFFFFFFu % n == n - 1);
    };
    EXPECT_TRUE(rejected(0xFFFFFFFFu, 3));
    EXPECT_FALSE(rejected(0xFFFFFFFEu, 3));
    EXPECT_FALSE(rejected(0xFFFFFFFFu, 4));  // a power of two divides the range evenly

    // A generator whose outputs are never rejected for n = 3 matches x mod 3 directly.
    CRandom random = Seeded(kSeedHighDraw, 0);
    ReferenceTwister reference(kSeedHighDraw, 0);
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = reference.Next();
        ASSERT_NE(x, 0xFFFFFFFFu);
        ASSERT_EQ(random.UniformInt(0, 2), static_cast<int>(x % 3));
    }
}

TEST(RandomTest, CosmeticGeneratorForFixedSeed)
{
    std::uint32_t state = 1;
    auto lcg = [&state]() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    };
    // The linear congruential generator from state 1 starts 41, 18467, 6334, 26500.
    int table[128];
    const int known[] = {41, 18467, 6334, 26500};
    for (int i = 0; i < 128; ++i) {
        const int value = lcg();
        if (i < 4) {
            ASSERT_EQ(value, known[i]);
        }
        table[(i % 8) * 16 + i / 8] = value;  // column by column: slots 0, 16, ..., 112, 1, 17, ...
    }
    CRandom random;
    random.SeedCosmetic(1);
    int index = 0;
    for (int i = 0; i < 1000; ++i) {
        index = (lcg() + index) % 128;
        const int expected = table[index];
        table[index] = lcg();
        ASSERT_EQ(random.NextCosmetic(), expected) << "draw " << i;
    }
}

TEST(RandomTest, CosmeticDrawsLeaveGameGeneratorAlone)
{
    CRandom random = Seeded(5, 6);
    ReferenceTwister reference(5, 6);
    random.SeedCosmetic(77);
    for (int i = 0; i < 50; ++i) {
        random.NextCosmetic();
    }
    EXPECT_EQ(random.Next16(), static_cast<int>(reference.Next() & 0xFFFF));
}

TEST(RandomTest, MakeSeedsTakesTimeAsSecondWord)
{
    DWORD s0 = 0;
    DWORD s1 = 0;
    const DWORD before = static_cast<DWORD>(std::time(nullptr));
    ASSERT_TRUE(CRandom::MakeSeeds(s0, s1));
    const DWORD after = static_cast<DWORD>(std::time(nullptr));
    EXPECT_GE(s1, before);
    EXPECT_LE(s1, after);
}
