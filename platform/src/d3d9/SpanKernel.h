// The inner loop for the common case of one row of a draw: texture x diffuse modulation (or the
// diffuse colour alone), LESSEQUAL depth test, source-alpha or ONE/ZERO blending. Vectorised; the
// results equal the per-pixel arithmetic of PixelOps.h bit for bit.
#pragma once

#include <cstdint>

#include "Rasterizer.h"
#include "SpanTypes.h"

// Whether the pipeline's state is one the fast row loop handles.
bool FastSpanApplies(const PixelPipeline& pipeline);
// Whether its depth test and blending are, for source colours made elsewhere (a pixel program's).
bool FastBlendApplies(const PixelPipeline& pipeline);

// The fast row loop for the spans of one draw that share a colour and a depth.
class CFastSpanShader {
public:
    CFastSpanShader(const SpanConstants& constants, bool textured, bool depthTest);

    // colour and depth point at the row's first pixel (depth null: no depth test or write); texels
    // are the row's texels in pixel order, or null when no texture is bound.
    void Shade(std::uint32_t* colour, std::uint32_t* depth, const std::uint32_t* texels, int count) const;

private:
    SpanConstants m_constants;
    SpanShape m_shape;
    GroupFunction m_wideGroups;    // eight pixels at a time, when the processor can
    GroupFunction m_narrowGroups;  // four pixels at a time
};
