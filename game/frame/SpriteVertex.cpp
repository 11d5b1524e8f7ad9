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

void DrawFlatQuad(const FlatVertex (&quad)[4])
{
    UseVertexFormat(kFlatVertexFormat);
    g_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(FlatVertex));
}
