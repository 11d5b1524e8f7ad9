// Renders a composed track to stereo samples that loop without a seam. The intro is played once
// and the loop twice after it, with a room reverb; the file keeps the intro and the second pass of
// the loop, whose beginning holds the ringing-out of the first pass: exactly what follows the
// loop's end when the player jumps back. The intro's last moment is blended into the same
// ringing-out, so the way into the loop is seamless too.
#pragma once

#include "music/Score.h"

#include <cstdint>
#include <vector>

struct StereoSamples {
    std::vector<float> left;
    std::vector<float> right;
};

// loopStart and loopEnd in samples (both 0 for a track played once, which keeps its ringing-out).
// The loudest sample of the result is 0.89 of full scale.
StereoSamples RenderTrack(const TrackPlan& plan, const Score& score, std::uint64_t loopStart, std::uint64_t loopEnd,
                          unsigned sampleRate);
