// The game's 77 sound effects (effect n is pack entry 547 + n), each synthesised from its recipe
// as a mono 16-bit WAVE image at 44100 Hz.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int kSoundEffectCount = 77;
inline constexpr int kFirstSoundEffectEntry = 547;
inline constexpr unsigned kSoundEffectRate = 44100;

// What the game plays effect n for, in a few words.
const char* SoundEffectUse(int effect);

// The samples of effect n (0..76).
std::vector<std::int16_t> SynthesiseSoundEffect(int effect);

// The WAVE image of effect n.
std::vector<std::uint8_t> SoundEffectWave(int effect);
