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

}  // namespace

void DrawSpriteQuad(IDirect3DBaseTexture9* texture, const SpriteVertex (&quad)[4])
{
    if (g_currentTexture != texture) {
        g_pDevice->SetTexture(0, texture);
        g_currentTexture = texture;
    }
    UseVertexFormat(kSpriteVertexFormat);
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
