// How often the heroine or an enemy acts, from the conditions fast and slowed. The class indexes
// the tables of action costs and walking periods, so it is a plain enum in its own namespace.
#pragma once

#include <array>

namespace speed_class {
enum SpeedClass : int {
    Fast = 0,
    Normal = 1,
    Slowed = 2,
};
}  // namespace speed_class
using speed_class::SpeedClass;

constexpr int kSpeedClassCount = 3;

// Ticks of one walking frame, by speed class: the heroine and the enemies walk alike.
inline constexpr std::array<int, kSpeedClassCount> kWalkFramePeriod = {6, 12, 24};

// The speed points the enemies get for one action of the heroine: a fast heroine acts twice while a
// normal enemy acts once, a slowed one runs the enemy phase twice instead.
constexpr int SpeedPointsOfHeroineAction(SpeedClass heroineClass)
{
    return heroineClass == speed_class::Fast ? 1 : 2;
}
