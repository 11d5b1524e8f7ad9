// The condition marks: which mark is shown, its frame, dimming, the phase reset and the turned quad.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "EffectTestWorld.h"

namespace {

constexpr DWORD kSlowed = 1u << 12;
constexpr DWORD kFeetBound = 1u << 14;
constexpr float kX = 200.0f;
constexpr float kY = 200.0f;

class EffectConditionTest : public EffectTest {
protected:
    static bool ShowsCell(int cell)
    {
        return g_pEffect->quad[0].u == g_pEffect->conditionCells[cell].u[0] &&
               g_pEffect->quad[0].v == g_pEffect->conditionCells[cell].v[0];
    }
    static void DrawAt(unsigned int counter, DWORD mask, int count, bool dimmed = false)
    {
        g_pEffect->animCounter = counter;
        g_pEffect->DrawCondition(kX, kY, 0.5f, mask, count, dimmed);
    }
};

// Slowed is cell 18 on a line lifted by d; feet bound is cell 20 pressed down by k.
TEST_F(EffectConditionTest, SeveralMarksTakeTurnsEvery64FramesAsStillFrames)
{
    const DWORD both = kSlowed | kFeetBound;
    for (unsigned int counter : {0u, 20u, 63u, 128u, 191u}) {
        SCOPED_TRACE(counter);
        DrawAt(counter, both, 2);
        EXPECT_TRUE(ShowsCell(18));
        EXPECT_FLOAT_EQ(g_pEffect->quad[0].y, kY - 48 + 26 - 0.5f) << "slowed's still frame 128 lies at rest";
    }
    for (unsigned int counter : {64u, 127u, 192u}) {
        SCOPED_TRACE(counter);
        DrawAt(counter, both, 2);
        EXPECT_TRUE(ShowsCell(20));
        EXPECT_FLOAT_EQ(g_pEffect->quad[0].y, kY - 48 + 14 - 0.5f) << "feet bound's still frame 128 is slack";
    }
}

TEST_F(EffectConditionTest, OneMarkAnimatesThroughItsCycle)
{
    // Slowed rises a pixel every 4 frames, holds at 10, settles back by frame 76; cycle 192.
    const std::pair<unsigned int, float> lifts[] = {{0, 0}, {8, 2}, {39, 9}, {50, 10}, {73, 9}, {75, 4}, {80, 0},
                                                    {192 + 8, 2}};
    for (const auto& [counter, lift] : lifts) {
        SCOPED_TRACE(counter);
        DrawAt(counter, kSlowed, 1);
        EXPECT_FLOAT_EQ(g_pEffect->quad[0].y, kY - 48 + 26 - lift - 0.5f);
        EXPECT_FLOAT_EQ(g_pEffect->quad[0].x, kX + 8 + 11 - 0.5f);
    }
}

TEST_F(EffectConditionTest, NothingIsDrawnWithoutAMarkedCondition)
{
    EXPECT_FALSE(Draws([] { DrawAt(5, 1u << 17, 1); })) << "invisible has no mark";
    EXPECT_FALSE(Draws([] { DrawAt(5, 1u << 18, 1); })) << "fast has no mark";
    EXPECT_FALSE(Draws([] { DrawAt(5, kSlowed, 0); }));
    EXPECT_FALSE(Draws([] { DrawAt(70, kSlowed, 2); })) << "a count larger than the marks shown";
}

TEST_F(EffectConditionTest, ADimmedMarkHalvesItsColourRoundingUp)
{
    DrawAt(100, kSlowed, 1, true);
    EXPECT_EQ(g_pEffect->quad[0].colour, 0xFF808080u);
    // Decline's red (231, 5, 5) at frame 0 becomes (116, 3, 3).
    DrawAt(0, 1u << 3, 1, true);
    EXPECT_EQ(g_pEffect->quad[0].colour, 0xFF740303u);
}

TEST_F(EffectConditionTest, ANewConditionStartsItsMarkFromFrameZero)
{
    struct Case {
        unsigned int counter;
        DWORD mask;
        unsigned int expected;
    };
    const Case cases[] = {
        {300, 1u << 2, 256},                // cycle 64
        {300, 1u << 6, 192},                // cycle 192
        {300, (1u << 2) | (1u << 6), 192},  // each in turn
        {300, 1u << 17, 300},               // no mark, no change
    };
    for (const Case& c : cases) {
        g_pEffect->animCounter = c.counter;
        g_pEffect->ResetConditionPhase(c.mask);
        EXPECT_EQ(g_pEffect->animCounter, c.expected) << c.mask;
    }
}

TEST_F(EffectConditionTest, TheFrozenGlintsMoveOnlyEvery128Frames)
{
    // The first glint's centre at a counter, or nothing when it is not shown there.
    auto glintCentre = [](unsigned int counter) -> std::optional<std::pair<float, float>> {
        DrawAt(counter, 1u << 16, 1);
        const SpriteVertex* quad = g_pEffect->quad;
        if (quad[0].u != g_pEffect->conditionCells[25].u[0]) {
            return std::nullopt;
        }
        return std::make_pair((quad[0].x + quad[1].x) / 2, (quad[0].y + quad[2].y) / 2);
    };
    std::set<std::pair<float, float>> places;
    int blocksWithGlint = 0;
    for (unsigned int block = 0; block < 40; ++block) {
        SCOPED_TRACE(block);
        // Frames 5 and 10 of the glint: it grows, but in the same place.
        const auto early = glintCentre(block * 128 + 5);
        const auto later = glintCentre(block * 128 + 10);
        ASSERT_EQ(early.has_value(), later.has_value());
        if (early) {
            ++blocksWithGlint;
            EXPECT_EQ(*early, *later);
            places.insert(*early);
        }
    }
    // About three blocks in ten show the first glint, and it moves between them.
    EXPECT_GT(blocksWithGlint, 4);
    EXPECT_LT(blocksWithGlint, 24);
    EXPECT_GT(places.size(), 2u);
}

TEST_F(EffectConditionTest, ATurnedQuadIsUprightAtMinusPi)
{
    constexpr float kPi = 3.14159265358979323846f;
    SpriteVertex quad[4] = {};
    g_pEffect->SetRotatedQuad(quad, -kPi, 100, 100, 32.0f * std::sqrt(2.0f), kPi / 4);
    const float xs[4] = {68, 132, 68, 132};
    const float ys[4] = {68, 68, 132, 132};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad[i].x, xs[i] - 0.5f) << i;
        EXPECT_FLOAT_EQ(quad[i].y, ys[i] - 0.5f) << i;
    }
    // A growing angle turns it counter-clockwise on the screen: a quarter turn takes the top-left
    // corner to the bottom-left.
    g_pEffect->SetRotatedQuad(quad, -kPi / 2, 100, 100, 32.0f * std::sqrt(2.0f), kPi / 4);
    EXPECT_FLOAT_EQ(quad[0].x, 68 - 0.5f);
    EXPECT_FLOAT_EQ(quad[0].y, 132 - 0.5f);
}

}  // namespace
