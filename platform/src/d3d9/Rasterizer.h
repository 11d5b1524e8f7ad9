// Draws pre-transformed triangles the way a D3D9 device does: vertices snapped to 1/256 pixel,
// pixel centres on integer coordinates, the top-left fill convention, attributes interpolated
// linearly in screen space (exact for the callers' rhw of 1.0 at every vertex), point sampling.
#pragma once

#include <cstdint>
#include <vector>

#include "Surface.h"
#include "platform/d3d9.h"

class CPixelProgramPass;

struct RasterVertex {
    float x;
    float y;
    float z;
    D3DCOLOR diffuse;
    float u;
    float v;
};

struct StageSetup {
    DWORD colourOp;
    DWORD colourArg1;
    DWORD colourArg2;
    DWORD alphaOp;
    DWORD alphaArg1;
    DWORD alphaArg2;
};

// Memory a draw reuses from one call to the next.
struct RasterScratch {
    std::vector<int> columns;
    std::vector<int> rows;
    std::vector<std::uint32_t> texels;
    std::vector<std::uint32_t> sources;  // a pixel program's colours for one row
};

// Everything a draw needs, resolved from the device's state.
struct PixelPipeline {
    CSurface9* target = nullptr;
    CSurface9* depth = nullptr;  // null: no depth test and no depth write
    D3DCMPFUNC depthFunction = D3DCMP_LESSEQUAL;
    bool depthWrite = true;
    DWORD sourceBlend = D3DBLEND_ONE;
    DWORD destinationBlend = D3DBLEND_ZERO;
    StageSetup stage{};
    CSurface9* texture = nullptr;  // level 0 of the stage-0 texture
    const CPixelProgramPass* program = nullptr;  // replaces the texture stage when set
    RECT clip{};                                 // the pixels that may be written
    RasterScratch* scratch = nullptr;
    D3DCULL cull = D3DCULL_CCW;
};

// The texel at (u, v): floor(u x width), floor(v x height), wrapped (the device's one addressing).
std::uint32_t SamplePoint(CSurface9& texture, double u, double v);

class CRasterizer {
public:
    explicit CRasterizer(const PixelPipeline& pipeline) : m_pipeline(pipeline) {}

    void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
    // The two triangles of a strip quad (top-left, top-right, bottom-left, bottom-right).
    void DrawStripQuad(const RasterVertex quad[4]);

private:
    bool TryDrawRectangle(const RasterVertex quad[4]);

    const PixelPipeline& m_pipeline;
};
