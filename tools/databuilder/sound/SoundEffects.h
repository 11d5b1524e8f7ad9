// The game's sound effects (common/SoundEffect.h), each synthesised from its recipe as a mono
// 16-bit WAVE image at 44100 Hz; effect n is pack entry kFirstSoundEffectEntry + n.
#pragma once

#include <cstdint>
#include <vector>

#include "common/PackEntries.h"
#include "common/SoundEffect.h"

inline constexpr unsigned kSoundEffectRate = 44100;

// What the game plays effect n for, in a few words.
const char* SoundEffectUse(int effect);

// The samples of effect n (0 to kSoundEffectCount - 1).
std::vector<std::int16_t> SynthesiseSoundEffect(int effect);

// The WAVE image of effect n.
std::vector<std::uint8_t> SoundEffectWave(int effect);
