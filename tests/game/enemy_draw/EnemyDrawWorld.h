// A headless game for the enemy drawing's tests: the heroine in a lit room (cells 1..5 by 1..5, she
// stands at 3, 3) that opens on a corridor running east outside the light, no enemies yet.
#pragma once

#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "support/TempFolder.h"

class EnemyDrawTest : public TempFolderTest {
protected:
    static inline const std::vector<std::string> kRoomAndCorridor = {
        "################",
        "#rrrrr##########",
        "#rrrrr##########",
        "#rr@rr.........#",
        "#rrrrr##########",
        "#rrrrr##########",
        "################",
    };
    static constexpr int kDarkX = 8;  // a corridor cell outside the light, on screen
    static constexpr int kDarkY = 3;

    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnEmptyMap(kRoomAndCorridor);
        HeroineTestWorld::ClearEnemyGrid();
        g_pEnemy->Reset();
        world.Run(1);
    }

    void TearDown() override
    {
        HeroineTestWorld::ClearEnemyGrid();
        g_pEnemy->Reset();
        TempFolderTest::TearDown();
    }

    static CCharacter& Heroine() { return *g_pCharacter; }

    // An awake enemy of the kind on the cell, idle, facing as given.
    static EnemyData* Place(int kind, int x, int y, int facing = 4)
    {
        EnemyData* enemy = g_pEnemy->Create(kind, x, y, WakeAwake, {.facingGiven = true, .facing = facing});
        enemy->asleep = 0;
        enemy->disguised = 0;
        return enemy;
    }

    HeroineTestWorld world;
};
