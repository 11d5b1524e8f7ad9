// Why a run ended, as kept in its score record, with the text the result sheet shows for it.
#pragma once

#include "platform/types.h"

enum EndCause : int {
    EndCauseAllFloorsCleared = 0,
    EndCauseMonster = 1,
    EndCauseArrowTrap = 2,
    EndCauseExplosion = 3,
    EndCauseSuffocation = 4,
    EndCauseHeatedFloor = 5,
    EndCauseCollision = 6,
    EndCauseStaff = 7,
    EndCauseHunger = 8,
    EndCauseWind = 9,
    EndCauseGaveUp = 10,
    EndCauseUnset = 11,
    EndCauseCount = 12,
};

// The sheet's text of each cause; a monster defeat puts the enemy's name before its text.
extern const WCHAR EndCauseTextTable[EndCauseCount][14];
