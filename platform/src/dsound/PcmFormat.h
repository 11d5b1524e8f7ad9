// The PCM formats a buffer may hold, and reading one frame of them as two float channels.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/dsound.h"

namespace dsound {

// 8 or 16 bits, one or two channels, a rate the mixer can convert, a consistent block align.
inline bool IsSupportedPcm(const WAVEFORMATEX& format)
{
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
           format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

// The byte that is silence in the format: 8-bit samples are unsigned around 128.
inline BYTE SilenceByte(const WAVEFORMATEX& format)
{
    return format.wBitsPerSample == 8 ? 0x80 : 0x00;
}

// Samples scaled to the 16-bit range.
template <int Bits>
inline float ReadSample(const BYTE* at)
{
    if constexpr (Bits == 8) {
        return static_cast<float>((static_cast<int>(*at) - 128) * 256);
    } else {
        std::int16_t value;
        std::memcpy(&value, at, sizeof(value));
        return static_cast<float>(value);
    }
}

struct StereoFrame {
    float left;
    float right;
};

template <int Bits, int Channels>
inline StereoFrame ReadFrame(const BYTE* data, std::uint32_t frame)
{
    constexpr int kBlock = Bits / 8 * Channels;
    const BYTE* at = data + static_cast<std::size_t>(frame) * kBlock;
    const float left = ReadSample<Bits>(at);
    if constexpr (Channels == 1) {
        return {left, left};
    } else {
        return {left, ReadSample<Bits>(at + Bits / 8)};
    }
}

}  // namespace dsound
