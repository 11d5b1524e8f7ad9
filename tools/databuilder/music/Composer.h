// Composes a track from its plan: a chord progression in the plan's key and mode, a melody made of
// repeated and varied four-bar phrases over it, and bass, harmony and drums in the patterns of
// the plan's style. The loop's last bar leads back to its first, so it can repeat for ever. All
// choices come from a generator seeded by the plan.
#pragma once

#include "music/Score.h"

// False when the style is unknown.
bool IsKnownStyle(const std::string& style);

Score ComposeTrack(const TrackPlan& plan);
