// A dungeon frame on the software device, on one core, with every kind of effect running at once:
// six popups (the rising sprite among the sorted sprites), a flying item, an item's slide, the
// heroine's condition mark, her trip scatter of seven items, the splash through the pixel program
// and the sparkles, over the lit room with the draw sort and the status line. Reports the median
// time of one frame over 1000 frames (the goal is at most 2 ms).
#include <benchmark/benchmark.h>

#include "../FrameMedian.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "frame/DrawSortObject.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "frame/Shader.h"
#include "heroine/Character.h"
#include "heroine/ItemData.h"
#include "presentation/Effect.h"

#include "support/TemporaryFolder.h"

namespace {

const std::vector<std::string> kRoom = {
    "################",
    "#rrrrrrrrrrrrrr#",
    "#rrrrrrrrrrrrrr#",
    "#rrrrrr@rrrrrrr#",
    "#rrrrrrrrrrrrrr#",
    "#rrrrrrrrrrrrrr#",
    "################",
};
constexpr int kHeroX = 7;
constexpr int kHeroY = 3;

void GiveTripItems()
{
    CCharacter& heroine = *g_pCharacter;
    const int categories[7] = {0, 1, 2, 3, 6, 8, 9};
    for (int i = 0; i < 7; ++i) {
        const ItemData item = HeroineTestWorld::MakeKnownItem(categories[i], 1);
        heroine.AddItem(&item);
        heroine.scatter[i] = {i, 2 + 2 * i, i % 2 == 0 ? 1 : 5};
    }
    heroine.scatterCount = 7;
}

// Every effect, each at a frame where it draws the most, started again before every frame.
void StartEveryEffect()
{
    CEffect& effect = *g_pEffect;
    effect.Reset();
    const int kinds[CEffect::kPopupSlots] = {PopupRisingSprite, PopupGrowingIcon, PopupRings, PopupFlippingSprite,
                                             PopupOpenClose,    PopupFallingSprite};
    const int frames[CEffect::kPopupSlots] = {20, 9, 12, 20, 6, 52};
    for (int i = 0; i < CEffect::kPopupSlots; ++i) {
        effect.AddPopup(kinds[i], 1, 2 + 2 * i, i % 2 == 0 ? 2 : 4);
        effect.popups[i].frame = frames[i];
    }
    effect.StartFlying(FlightStraight, ItemShield, kHeroX, kHeroY, 13, kHeroY, 6, {}, 1);
    effect.MoveFlying();
    effect.StartSlide(3, nullptr, ItemWeapon, 0xFFFFFFFF, 4, 4);
    effect.StartScatter(0, kHeroX, kHeroY, 0, 0);
    for (int i = 0; i < 6; ++i) {
        effect.MoveScatter();
    }
    effect.StartSplash(0, kHeroX, kHeroY - 1, 32, 56, 0);
    for (int i = 0; i < 40; ++i) {
        effect.MoveSplash();
    }
    effect.StartSparkle(0, true);
    for (int i = 0; i < 20; ++i) {
        effect.MoveSparkle();
    }
    effect.animCounter = 5;
}

void DrawFrameWithEveryEffect(benchmark::State& state)
{
    TemporaryFolder folder;
    HeroineTestWorld world;
    if (!world.Floor().Game().engine.HasGameData()) {
        state.SkipWithError("the game data has not been built");
        return;
    }
    world.StartOnEmptyMap(kRoom);
    world.Run(1);
    GiveTripItems();
    g_pCharacter->shownConditions = 1u << 16;  // frozen, with its glints
    g_pCharacter->shownConditionCount = 1;

    StartEveryEffect();
    const CEffect& effect = *g_pEffect;
    if (effect.popupCount != CEffect::kPopupSlots || !effect.flyingActive || effect.slideMode == 0 ||
        !effect.scatterActive || !effect.splashActive || !effect.sparkleActive) {
        state.SkipWithError("not every effect is running");
        return;
    }

    const double median = TimeMedianMicros(state, StartEveryEffect, [] {
        g_pEffect->Update();
        g_pDrawSort->SetDrawList();
        g_pGameMain->Render();
    });
    std::printf("dungeon frame with every effect (6 popups, flight, slide, condition mark, trip scatter of 7, "
                "splash %s, sparkles): median %.0f us a frame over %zu frames (goal: at most 2000 us)\n",
                g_pShader->IsEffect2Usable() ? "through the pixel program" : "without the pixel program", median,
                static_cast<std::size_t>(state.iterations()));
}

}  // namespace

BENCHMARK(DrawFrameWithEveryEffect)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
