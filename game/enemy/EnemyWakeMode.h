// Whether CEnemy::Create makes the new enemy asleep: fixed, or by a roll against its kind's wake
// chances (the chance to be awake at the start, on entering the heroine's room, beside her).
#pragma once

enum EnemyWakeMode : int {
    WakeRolled = 0,  // an enemy that appears during play
    WakeAwake = 1,
    WakeAsleep = 2,
    WakeRolledAtPlacement = 3,  // an enemy placed with the floor: the same roll
};
