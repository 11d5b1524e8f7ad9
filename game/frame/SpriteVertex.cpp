/*
 * Fills quads with screen-space corners and draws them straight from the caller's memory, without
 * a vertex buffer. Drawing goes through g_currentTexture and g_currentFVF, which spare the device
 * repeated state calls. Code that sets either state on the device directly must keep these in
 * step, or the next quad may be drawn with the wrong texture or format.
 */
#include "frame/SpriteVertex.h"

#include "frame/Globals.h"
#include "platform/d3d9.h"

namespace {

void UseVertexFormat(DWORD format)
{
    if (g_currentFVF != format) {
        g_pDevice->SetFVF(format);
        g_currentFVF = format;
    }
}

template <typename Vertex>
void PlaceQuad(Vertex (&quad)[4], const QuadRect& rect, float depth, DWORD colour)
{
    for (int corner = 0; corner < 4; ++corner) {
        Vertex& vertex = quad[corner];
        // Bit 0 of the corner picks the right edge and bit 1 the bottom, so corner 2 is
        // bottom-left. A left edge of 288 becomes 287.5.
        vertex.x = ((corner & 1) != 0 ? rect.right : rect.left) - 0.5f;
        vertex.y = ((corner & 2) != 0 ? rect.bottom : rect.top) - 0.5f;
        vertex.z = depth;
        vertex.rhw = 1.0f;
        vertex.colour = colour;
    }
}

}  // namespace

void SetSpriteQuad(SpriteVertex (&quad)[4], const QuadRect& rect, float depth, DWORD colour, const float (&u)[4],
                   const float (&v)[4])
{
    PlaceQuad(quad, rect, depth, colour);
    for (int corner = 0; corner < 4; ++corner) {
        quad[corner].u = u[corner];
        quad[corner].v = v[corner];
    }
}

void SetFlatQuad(FlatVertex (&quad)[4], const QuadRect& rect, float depth, DWORD colour)
{
    PlaceQuad(quad, rect, depth, colour);
}

void DrawSpriteQuad(IDirect3DBaseTexture9* texture, const SpriteVertex (&quad)[4])
{
    if (g_currentTexture != texture) {
        g_pDevice->SetTexture(0, texture);
        g_currentTexture = texture;
    }
    UseVertexFormat(kSpriteVertexFormat);
    // In strip order the four corners give two triangles, 0-1-2 and 1-2-3.
    g_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex));
}

// The quad has no texture coordinates: a texture left bound on stage 0 would be sampled at one
// texel and tint or hide it.
void DrawFlatQuad(const FlatVertex (&quad)[4])
{
    if (g_currentTexture != nullptr) {
        g_pDevice->SetTexture(0, nullptr);
        g_currentTexture = nullptr;
    }
    UseVertexFormat(kFlatVertexFormat);
    g_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(FlatVertex));
}
