/*
 * Builds a whole WAVE image in one buffer: a 44-byte header written field by field at fixed
 * offsets, then the samples as little-endian 16-bit words, in the order given.
 */
#include "sound/WaveFile.h"

#include "common/LittleEndian.h"

#include <cstring>

std::vector<std::uint8_t> EncodeWave(const std::vector<std::int16_t>& samples, unsigned sampleRate, unsigned channels)
{
    constexpr std::uint32_t kHeaderBytes = 44;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> image(kHeaderBytes + dataBytes);
    std::uint8_t* p = image.data();
    std::memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, the tag and this field: 100 samples make 200
    // data bytes, so 236 is stored.
    StoreLE32(p + 4, kHeaderBytes - 8 + dataBytes);
    std::memcpy(p + 8, "WAVE", 4);
    std::memcpy(p + 12, "fmt ", 4);
    StoreLE32(p + 16, 16);
    StoreLE16(p + 20, 1);  // PCM
    StoreLE16(p + 22, static_cast<std::uint16_t>(channels));
    StoreLE32(p + 24, sampleRate);
    StoreLE32(p + 28, sampleRate * channels * 2);
    StoreLE16(p + 32, static_cast<std::uint16_t>(channels * 2));
    StoreLE16(p + 34, 16);
    std::memcpy(p + 36, "data", 4);
    StoreLE32(p + 40, dataBytes);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        StoreLE16(p + kHeaderBytes + 2 * i, static_cast<std::uint16_t>(samples[i]));
    }
    return image;
}
