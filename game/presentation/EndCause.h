// Why a run ended, as kept in its score record.
#pragma once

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
    EndCauseUnset = 11
};
