// A hand-made floor with a heroine of 500 HP and no enemies, on which the tests place awake enemies.
#pragma once

#include <string>
#include <vector>

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "support/HeroineTestWorld.h"
#include "support/TempFolder.h"

class EnemyFloorTest : public TempFolderTest {
protected:
    void Start(const std::vector<std::string>& rows)
    {
        world.StartOnEmptyMap(rows);
        HeroineTestWorld::ClearEnemyGrid();
        g_pEnemy->Reset();
        H().hpCap = 999;
        H().SetMaxHP(500, true);
        H().AddHP(500, true);
    }

    static CCharacter& H() { return *g_pCharacter; }
    static CEnemy& E() { return *g_pEnemy; }

    // An awake enemy of kind 0 and no traits with 50 HP on the cell, facing the way given, that came
    // from its own cell.
    static EnemyData* Place(int x, int y, int facing)
    {
        EnemyData* enemy = E().Create(0, x, y, WakeAwake, {.facingGiven = true, .facing = facing});
        enemy->asleep = 0;
        enemy->traits = 0;
        enemy->hp = enemy->maxHp = 50;
        enemy->facing = facing;
        return enemy;
    }

    HeroineTestWorld world;
};
