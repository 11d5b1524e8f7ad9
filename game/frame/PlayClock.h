// A play time counted in hours, minutes, seconds and frames.
#pragma once

#include <algorithm>

struct PlayClock {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
};

// Minutes, seconds and frames each count 0..59 before they carry.
constexpr int kPlayClockFieldMax = 59;

// A clock read from a file, brought into what the game itself could have counted.
inline PlayClock BoundedClock(const PlayClock& clock, int hourCap)
{
    return {std::clamp(clock.hours, 0, hourCap), std::clamp(clock.minutes, 0, kPlayClockFieldMax),
            std::clamp(clock.seconds, 0, kPlayClockFieldMax), std::clamp(clock.frames, 0, kPlayClockFieldMax)};
}
