// A headless game on an open floor for the enemy kinds: every interior cell is corridor floor, the
// heroine stands where a test puts her, and enemies are records of the test's own, put on the grid
// and the active list in the order they are made.
#pragma once

#include <deque>

#include "enemy/EnemyData.h"
#include "support/FloorTestWorld.h"

class EnemyKindsTestWorld {
public:
    EnemyKindsTestWorld();
    ~EnemyKindsTestWorld();

    FloorTestWorld& Floor() { return m_floor; }
    // The open floor again, the heroine free of conditions at its middle, no enemies.
    void Reset();
    void ClearEnemies();
    // The enemy manager's copy of a kind's parameters (loaded from a definition whose kind k has
    // 10 + k hit points and nothing else).
    EnemyParam& Param(int kind);
    void PutHeroine(int x, int y);
    // A record of the kind standing on the cell, at the end of the active list.
    EnemyData& MakeEnemy(int kind, int x, int y);
    // One room of the floor, with its cells' room ids.
    void MakeRoom(int room, int x0, int y0, int x1, int y1);

private:
    FloorTestWorld m_floor;
    std::deque<EnemyData> m_enemies;
};
