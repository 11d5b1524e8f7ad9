// What the fast row loop is told about a span.
#pragma once

#include <cstdint>

struct SpanConstants {
    std::uint32_t diffuse;
    std::uint32_t depthValue;
    bool depthWrite;
    bool alphaBlend;          // SRCALPHA / INVSRCALPHA, else ONE / ZERO
    std::uint32_t alphaMask;  // 0xFF000000 for targets without alpha, else 0
};

// Which variant of the row loop a span needs.
struct SpanShape {
    bool textured;
    bool modulate;
    bool blend;
    bool depthTest;
    bool depthWrite;
};

// Shades whole groups of pixels of a span; returns how many pixels it did.
using GroupFunction = int (*)(const SpanConstants& constants, std::uint32_t* colour, std::uint32_t* depth,
                              const std::uint32_t* texels, int count);
