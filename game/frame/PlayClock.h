// A play time counted in hours, minutes, seconds and frames.
#pragma once

struct PlayClock {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
};
