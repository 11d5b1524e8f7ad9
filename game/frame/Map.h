// The floor map: grids, tiles, water, drawing, camera and the play clocks.
#pragma once

#include "frame/PlayClock.h"

class CMap {
public:
    CMap();
    ~CMap();

    void UpdateWater();
    void Draw();
    void TickClocks();
    // Whether clock a is not shorter than clock b.
    static bool CompareClock(const PlayClock& a, const PlayClock& b);
};
