// The screen-space vertices every quad of the game is made of, and the one way quads are drawn.
#pragma once

#include "platform/d3d9_fwd.h"
#include "platform/types.h"

// D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1
constexpr DWORD kSpriteVertexFormat = 0x144;
// D3DFVF_XYZRHW | D3DFVF_DIFFUSE
constexpr DWORD kFlatVertexFormat = 0x44;

// Four make a sprite quad: top-left, top-right, bottom-left, bottom-right.
struct SpriteVertex {
    float x;
    float y;
    float z;
    float rhw;
    DWORD colour;  // ARGB
    float u;
    float v;
};
static_assert(sizeof(SpriteVertex) == 28);

struct FlatVertex {
    float x;
    float y;
    float z;
    float rhw;
    DWORD colour;
};
static_assert(sizeof(FlatVertex) == 20);

// A quad's rectangle in screen pixels.
struct QuadRect {
    float left;
    float top;
    float right;
    float bottom;
};

// Texture coordinates of a whole texture, corner by corner.
inline constexpr float kWholeTextureU[4] = {0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr float kWholeTextureV[4] = {0.0f, 0.0f, 1.0f, 1.0f};

// Fills the four corners of a quad over the rectangle, half a pixel up and left so that texel
// centres fall on pixel centres; u and v are per corner, as CTexture::SetRect gives them.
void SetSpriteQuad(SpriteVertex (&quad)[4], const QuadRect& rect, float depth, DWORD colour, const float (&u)[4],
                   const float (&v)[4]);
void SetFlatQuad(FlatVertex (&quad)[4], const QuadRect& rect, float depth, DWORD colour);

// Draws four vertices as a triangle strip, setting the texture and the vertex format on the device
// only when the render-state caches say they differ; a flat quad is drawn with no texture.
void DrawSpriteQuad(IDirect3DBaseTexture9* texture, const SpriteVertex (&quad)[4]);
void DrawFlatQuad(const FlatVertex (&quad)[4]);
