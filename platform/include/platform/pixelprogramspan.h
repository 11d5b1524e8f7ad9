// A pixel program run over a row of texels: each texel as the program takes it (channels in 0..1),
// the program's result rounded back to 8 bits a channel. A program's description names
// ShadeSpanOf<&Shade> as its row function to have its pixel function inlined into the row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/d3dx9.h"
#include "platform/pixelchannels.h"

// Each 8-bit level as the fraction of 255 it stands for, divided once rather than for every texel.
inline const std::array<float, 256>& UnitLevels()
{
    static const std::array<float, 256> levels = [] {
        std::array<float, 256> fractions{};
        for (std::size_t level = 0; level < fractions.size(); ++level) {
            fractions[level] = static_cast<float>(level) / 255.0f;
        }
        return fractions;
    }();
    return levels;
}

// `shade` (diffuse, texel, result) for each pixel. Within a span the colour depends on the texel
// alone, so a texel equal to the one before it (a sprite's clear background, a flat patch) takes
// that one's colour without running the program again.
template <typename Shade>
void ShadeTexels(Shade shade, const float diffuse[4], const std::uint32_t* texels, int count, std::uint32_t* colours)
{
    const std::array<float, 256>& levels = UnitLevels();
    std::uint32_t previousTexel = 0;
    std::uint32_t previousColour = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && texels[i] == previousTexel) {
            colours[i] = previousColour;
            continue;
        }
        previousTexel = texels[i];
        float texel[4];
        for (int channel = 0; channel < 4; ++channel) {
            int shift = channel == 3 ? 24 : 16 - 8 * channel;
            texel[channel] = levels[pixel::Channel(previousTexel, shift)];
        }
        float result[4];
        shade(diffuse, texel, result);
        previousColour = pixel::ProgramColour(result);
        colours[i] = previousColour;
    }
}

// The span function of a program, with its pixel function inlined.
template <PixelProgramShade Shade>
void ShadeSpanOf(const PixelProgramContext& context, const float diffuse[4], const std::uint32_t* texels, int count,
                 std::uint32_t* colours)
{
    ShadeTexels([&context](const float* d, const float* t, float* r) { Shade(context, d, t, r); }, diffuse, texels,
                count, colours);
}
