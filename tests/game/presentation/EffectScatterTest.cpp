// The item scatter, the splash and the sparkles: when they start, how long they run, and that the
// sparkles draw only from the cosmetic generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "EffectTestWorld.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/ItemData.h"

namespace {

class EffectScatterTest : public EffectTest {
protected:
    // Counts the calls up to and including the one that answers finished, so a result of 64 means
    // the 64th call gave the answer. The cap of 400 turns an effect that never gets there into -1,
    // which no expected length equals, instead of a hang.
    static int StepsUntil(bool (CEffect::*move)(), bool finished)
    {
        for (int steps = 1; steps <= 400; ++steps) {
            if ((g_pEffect->*move)() == finished) {
                return steps;
            }
        }
        return -1;
    }
};

TEST_F(EffectScatterTest, AFadingItemStartsOnlyAtALitCell)
{
    g_pEffect->StartScatter(1, kDarkX, kDarkY, ItemWeapon, 0);
    EXPECT_FALSE(g_pEffect->scatterActive);
    EXPECT_EQ(g_pEffect->scatterCount, 0);
    EXPECT_FALSE(g_pEffect->MoveScatter());

    g_pEffect->StartScatter(1, kHeroX, kHeroY, ItemWeapon, 0);
    ASSERT_TRUE(g_pEffect->scatterActive);
    EXPECT_TRUE(Draws([] { g_pEffect->DrawScatter(); }));
    EXPECT_EQ(AlphaOf(g_pEffect->quad[0]), 255u);
    // The effects' update fades it over 8 frames.
    for (int i = 0; i < 7; ++i) {
        g_pEffect->Update();
    }
    ASSERT_TRUE(Draws([] { g_pEffect->DrawScatter(); }));
    // Seven updates at 32 a frame leave 255 - 7 * 32 = 31; the eighth takes away the rest and ends
    // the scatter.
    EXPECT_EQ(AlphaOf(g_pEffect->quad[0]), 31u);
    g_pEffect->Update();
    EXPECT_FALSE(g_pEffect->scatterActive);
}

TEST_F(EffectScatterTest, AnEighthFadingItemRestartsTheFadeButIsNotShown)
{
    for (int i = 0; i < CEffect::kScatterEntries; ++i) {
        g_pEffect->StartScatter(1, 2 + i, 2, ItemWeapon, 0);
        // The update moves the fade off frame 0, so the 0 expected after the extra start shows a
        // restart.
        g_pEffect->Update();
    }
    g_pEffect->StartScatter(1, 2, 4, ItemShield, 0);
    EXPECT_EQ(g_pEffect->scatterCount, CEffect::kScatterEntries);
    EXPECT_EQ(g_pEffect->scatterFrame, 0);
    // The seventh start, i = 6, was at x = 2 + 6 = 8. A 2 here would mean that the extra item had
    // overwritten the last entry.
    EXPECT_EQ(g_pEffect->scatterEntries[CEffect::kScatterEntries - 1].cellX, 8);
}

TEST_F(EffectScatterTest, TheTripScatterMovesItsItemsInTwelveStepsButEndsBeforeTheLast)
{
    CCharacter& heroine = *g_pCharacter;
    const ItemData sword = HeroineTestWorld::MakeKnownItem(ItemWeapon, 1);
    heroine.AddItem(&sword);
    // The target lies three cells east, which gives the 3 * 64 = 192 pixels of travel used in the
    // expected position below.
    heroine.scatter[0] = {0, kHeroX + 3, kHeroY};
    heroine.scatterCount = 1;
    g_pEffect->StartScatter(0, kHeroX, kHeroY, 0, 0);
    g_pEffect->Update();
    EXPECT_EQ(g_pEffect->scatterFrame, 0) << "the trip drives it, not the effects' update";
    for (int frame = 1; frame <= 11; ++frame) {
        ASSERT_TRUE(g_pEffect->MoveScatter());
    }
    ASSERT_TRUE(Draws([] { g_pEffect->DrawScatter(); }));
    const float x = static_cast<float>(kHeroX * 64) - g_pMap->snappedCameraX;
    // A twelfth of the way is 192 / 12 = 16 pixels, so frame 11 stands 176 pixels from the start.
    // The half pixel is the Direct3D 9 offset that lines texels up with screen pixels.
    EXPECT_FLOAT_EQ(g_pEffect->quad[0].x, x + 192.0f / 12 * 11 - 0.5f);
    EXPECT_FALSE(g_pEffect->MoveScatter()) << "frame 12 is never drawn";
    heroine.scatterCount = 0;
}

TEST_F(EffectScatterTest, SplashesRunTheirTypesFramesAndOnlyInModeZero)
{
    g_pEffect->StartSplash(0, kHeroX, kHeroY, 32, 56, 1);
    EXPECT_EQ(StepsUntil(&CEffect::MoveSplash, true), 66);
    g_pEffect->StartSplash(0, kHeroX, kHeroY, 32, 56, 0);
    EXPECT_EQ(StepsUntil(&CEffect::MoveSplash, true), 128);
    // A splash that no caller could see end is never started.
    g_pEffect->StartSplash(1, kHeroX, kHeroY, 32, 56, 0);
    g_pEffect->StartSplash(0, kHeroX, kHeroY, 32, 56, 2);
    // Neither start took effect, the one with first argument 1 nor the one with type 2, so the
    // very first step already answers finished.
    EXPECT_TRUE(g_pEffect->MoveSplash());
}

TEST_F(EffectScatterTest, SparklesInALitRoomNeedForce)
{
    g_pEffect->StartSparkle(0, false);
    EXPECT_FALSE(g_pEffect->sparkleActive);
    // With nothing running the step answers true, so a caller that waits for the sparkles to end
    // isn't held up by a refused start.
    EXPECT_TRUE(g_pEffect->MoveSparkle());
    g_pEffect->StartSparkle(0, true);
    EXPECT_EQ(StepsUntil(&CEffect::MoveSparkle, true), 64);
}

TEST_F(EffectScatterTest, SparkleColumnsComeFromTheCosmeticGeneratorAlone)
{
    // A copy taken before the first start; drawing from it later leaves the game's own generator
    // where it is.
    const CRandom before = *g_pRandom;
    std::array<int, 4> seen{};
    for (int run = 0; run < 20; ++run) {
        g_pEffect->StartSparkle(0, true);
        std::array<int, 4> columns{};
        std::copy(std::begin(g_pEffect->sparkleColumns), std::end(g_pEffect->sparkleColumns), columns.begin());
        std::array<int, 4> sorted = columns;
        std::sort(sorted.begin(), sorted.end());
        // Sorting removes the order, so this holds just when the four columns are a permutation of
        // 0 to 3, with no column used twice.
        EXPECT_EQ(sorted, (std::array<int, 4>{0, 1, 2, 3}));
        ++seen[static_cast<size_t>(columns[0])];
    }
    // Counts the columns that came first at least once in the 20 runs; a fixed order would give
    // exactly 1.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }), 1) << "the order varies";
    CRandom after = *g_pRandom;
    CRandom expected = before;
    for (int i = 0; i < 8; ++i) {
        // One draw taken from the game generator by the starts would shift its sequence against
        // the copy, and eight compared numbers would show it.
        EXPECT_EQ(after.Next16(), expected.Next16()) << "the game generator was drawn from";
    }
}

// Sparkle i rises from frame 8i; the last one is drawn from frame 25 to 61, when it has shrunk away.
TEST_F(EffectScatterTest, TheLastSparkleAppearsAtFrame25)
{
    g_pEffect->StartSparkle(0, true);
    // The sparkles share one scratch quad, so after the call it holds the last one drawn. Its
    // depth tells which: sparkle 3 is drawn 3/65536 in front of the given 0.5, while an earlier
    // sparkle or the untouched mark leaves another value. These fractions are exact in a float, so
    // comparing with == works.
    auto lastSparkleDrawn = [] {
        for (SpriteVertex& vertex : g_pEffect->quad) {
            vertex.z = kUntouched;
        }
        g_pEffect->DrawSparkle(0.5f);
        return g_pEffect->quad[0].z == 0.5f - 3.0f / 65536.0f;
    };
    for (int frame = 0; frame < 64; ++frame) {
        SCOPED_TRACE(frame);
        // Checked before the move, so frame 0 is the state right after the start. Sparkle 3 rises
        // from 8 * 3 = 24 and is first seen one frame later.
        EXPECT_EQ(lastSparkleDrawn(), frame >= 25 && frame <= 61);
        g_pEffect->MoveSparkle();
    }
}

}  // namespace
