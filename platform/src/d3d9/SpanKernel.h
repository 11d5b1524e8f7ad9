// The inner loop for the common case of one row of a draw: texture x diffuse modulation (or the
// diffuse colour alone), LESSEQUAL depth test, source-alpha or ONE/ZERO blending. Vectorised; the
// results equal the per-pixel arithmetic of PixelOps.h bit for bit.
#pragma once

#include <cstdint>

#include "Rasterizer.h"

struct SpanConstants {
    std::uint32_t diffuse;
    std::uint32_t depthValue;
    bool depthWrite;
    bool alphaBlend;           // SRCALPHA / INVSRCALPHA, else ONE / ZERO
    std::uint32_t alphaMask;   // 0xFF000000 for targets without alpha, else 0
};

// Whether the pipeline's state is one the fast row loop handles.
bool FastSpanApplies(const PixelPipeline& pipeline);

// colour and depth point at the row's first pixel (depth null: no depth test or write); texels are
// the row's texels in pixel order, or null when no texture is bound.
void ShadeSpanFast(const SpanConstants& constants, std::uint32_t* colour, std::uint32_t* depth,
                   const std::uint32_t* texels, int count);
