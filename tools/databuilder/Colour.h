// Colours of the art: hex literals, mixing, and the five-step shading ramps every shaded shape
// is painted with (shadows lean towards blue, lights towards yellow).
#pragma once

#include <array>
#include <cstdint>

#include "Image.h"

// 0xRRGGBB, opaque.
constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t alpha = 255)
{
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
            alpha};
}

// The near-black of outlines and marks.
constexpr Rgba kInk = Hex(0x1a1420);

Rgba Mix(Rgba a, Rgba b, float t);
Rgba WithAlpha(Rgba colour, std::uint8_t alpha);
Rgba Darker(Rgba colour, float amount);
Rgba Lighter(Rgba colour, float amount);

// Ramp steps: the outline, shadow, base, light and highlight of one colour.
enum RampStep { kRampOutline = 0, kRampShadow = 1, kRampBase = 2, kRampLight = 3, kRampHighlight = 4 };
using Ramp = std::array<Rgba, 5>;

Ramp MakeRamp(Rgba base);
