// A headless game whose enemy manager the tests drive directly: one room of plain floor over the
// whole interior with the heroine in it, kind parameters set per test, and the sounds the enemies played.
#pragma once

#include <vector>

#include "enemy/Enemy.h"
#include "headless/HeadlessGame.h"

class EnemyTestWorld {
public:
    EnemyTestWorld();

    // An awake enemy of the kind on the cell, facing up.
    static EnemyData* Make(int kind, int x, int y, int hp = 20);
    static void SetTile(int x, int y, BYTE kind);
    static void PutHeroine(int x, int y);
    // The kinds of the active list, head first.
    static std::vector<int> ListKinds();

    // Starts a new frame of sounds; PlayedSounds then gives what was played since.
    void BeginSounds();
    std::vector<int> PlayedSounds();

    HeadlessGame game;
};
