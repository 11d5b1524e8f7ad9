// 8-bit colour channels and the unit-range values pixel programs compute with: shared by the
// software device and the programs registered with it, so that both read and round alike.
#pragma once

#include <cstdint>

namespace pixel {

constexpr std::uint32_t Channel(std::uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

// The nearest of 0..255 to a value on that scale, halves rounded up. Truncation is the floor here,
// as the sum is positive (and it spares a per-pixel call of floor).
inline std::uint32_t RoundChannel(double value)
{
    double halfUp = value + 0.5;
    if (!(halfUp >= 1.0)) {
        return 0u;
    }
    return halfUp >= 255.0 ? 255u : static_cast<std::uint32_t>(halfUp);
}

// A pixel program's result (red, green, blue, alpha in 0..1) as an 8-bit ARGB colour.
inline std::uint32_t ProgramColour(const float result[4])
{
    std::uint32_t colour = 0;
    for (int channel = 0; channel < 4; ++channel) {
        int shift = channel == 3 ? 24 : 16 - 8 * channel;
        colour |= RoundChannel(static_cast<double>(result[channel]) * 255.0) << shift;
    }
    return colour;
}

}  // namespace pixel
