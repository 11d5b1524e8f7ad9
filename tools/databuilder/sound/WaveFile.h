// A WAVE image of 16-bit PCM samples: "RIFF", "WAVE", the 16-byte "fmt " chunk first at offset 12,
// then the "data" chunk, as the engine's effect loader reads it.
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> EncodeWave(const std::vector<std::int16_t>& samples, unsigned sampleRate, unsigned channels);
