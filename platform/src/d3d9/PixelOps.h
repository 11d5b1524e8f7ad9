// The per-pixel arithmetic of the software device on 8-bit channels. Products of two channels are
// rounded to the nearest (x * y / 255), as a unit-range multiply of D3D9 stored back to 8 bits.
#pragma once

#include <cstdint>

#include "platform/d3d9.h"
#include "platform/pixelchannels.h"

namespace pixel {

// Nearest integer to x / 255 for any x >= 0 (x / 255 is never exactly halfway).
constexpr std::uint32_t DivideBy255(std::uint32_t x) { return (x + 127u) / 255u; }

constexpr std::uint32_t Modulate(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        result |= DivideBy255(Channel(a, shift) * Channel(b, shift)) << shift;
    }
    return result;
}

// A D3DBLEND factor for one channel; 255 stands for 1.0.
constexpr std::uint32_t BlendFactor(DWORD factor, std::uint32_t sourceAlpha)
{
    switch (factor) {
    case D3DBLEND_ZERO:
        return 0;
    case D3DBLEND_SRCALPHA:
        return sourceAlpha;
    case D3DBLEND_INVSRCALPHA:
        return 255 - sourceAlpha;
    default:  // D3DBLEND_ONE
        return 255;
    }
}

// source x sourceFactor + destination x destinationFactor (BLENDOP_ADD), saturated, per channel.
constexpr std::uint32_t Blend(std::uint32_t source, std::uint32_t destination, DWORD sourceFactor,
                              DWORD destinationFactor)
{
    std::uint32_t sourceAlpha = source >> 24;
    std::uint32_t fs = BlendFactor(sourceFactor, sourceAlpha);
    std::uint32_t fd = BlendFactor(destinationFactor, sourceAlpha);
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t value = DivideBy255(Channel(source, shift) * fs + Channel(destination, shift) * fd);
        result |= (value > 255 ? 255 : value) << shift;
    }
    return result;
}

constexpr bool DepthPasses(D3DCMPFUNC function, std::uint32_t incoming, std::uint32_t stored)
{
    switch (function) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return incoming < stored;
    case D3DCMP_EQUAL:
        return incoming == stored;
    case D3DCMP_LESSEQUAL:
        return incoming <= stored;
    case D3DCMP_GREATER:
        return incoming > stored;
    case D3DCMP_NOTEQUAL:
        return incoming != stored;
    case D3DCMP_GREATEREQUAL:
        return incoming >= stored;
    default:  // D3DCMP_ALWAYS
        return true;
    }
}

// A depth in 0..1 (saturated) as the integer the depth surface stores, rounded to the nearest.
inline std::uint32_t QuantiseDepth(float z, std::uint32_t depthMax)
{
    double clamped = z > 0.0f ? (z < 1.0f ? static_cast<double>(z) : 1.0) : 0.0;
    return static_cast<std::uint32_t>(clamped * depthMax + 0.5);
}

}  // namespace pixel
