// The synthesised instruments of the music: every note is rendered on its own into a mono buffer
// (its release tail included) and mixed by the track renderer.
#pragma once

#include <cstdint>
#include <vector>

enum class Instrument {
    Lead,       // soft square lead with vibrato
    Flute,      // breathy sine lead
    Brass,      // bright saw with an opening filter
    Pluck,      // plucked string, decaying harmonics
    Bell,       // struck bell (FM)
    Marimba,    // wooden bar
    Pad,        // slow detuned strings
    Organ,      // drawbar organ
    Bass,       // round bass
    SynthBass,  // punchy filtered saw bass
    Kick,
    Snare,
    HiHat,
    Tom,
};

// A note of `held` seconds at `frequency` (drums ignore it, except the tom), at 0..1 velocity.
// The noise of the drums comes from `seed`, so the same note always sounds the same.
std::vector<float> RenderNote(Instrument instrument, double frequency, double held, double velocity,
                              unsigned sampleRate, std::uint32_t seed);
