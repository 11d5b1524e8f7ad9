// A headless game with the heroine in a lit room that opens on a dark corridor, for the effects'
// tests: the room spans cells 1..11 by 1..5, she stands at (6, 3), the corridor runs east from
// (12, 3) to (18, 3) outside the light.
#pragma once

#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "frame/Globals.h"
#include "presentation/Effect.h"
#include "support/TempFolder.h"

class EffectTest : public TempFolderTest {
protected:
    static inline const std::vector<std::string> kRoomAndCorridor = {
        "####################",
        "#rrrrrrrrrrr########",
        "#rrrrrrrrrrr########",
        "#rrrrr@rrrrr.......#",
        "#rrrrrrrrrrr#######.",
        "#rrrrrrrrrrr########",
        "####################",
    };
    static constexpr int kHeroX = 6;
    static constexpr int kHeroY = 3;
    static constexpr int kDarkX = 17;  // a corridor cell outside the light
    static constexpr int kDarkY = 3;

    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnEmptyMap(kRoomAndCorridor);
        world.Run(1);
        g_pEffect->Reset();
    }

    void TearDown() override
    {
        HeroineTestWorld::ClearEnemyGrid();
        TempFolderTest::TearDown();
    }

    // Whether the call filled the effects' scratch quad, which every effect does before it draws.
    template <typename Call>
    static bool Draws(Call call)
    {
        for (SpriteVertex& vertex : g_pEffect->quad) {
            vertex.z = kUntouched;
        }
        call();
        for (const SpriteVertex& vertex : g_pEffect->quad) {
            if (vertex.z != kUntouched) {
                return true;
            }
        }
        return false;
    }

    static DWORD AlphaOf(const SpriteVertex& vertex) { return vertex.colour >> 24; }

    static constexpr float kUntouched = -7.0f;
    HeroineTestWorld world;
};
