/*
 * Owns one texture from the file pack and turns pixel rectangles into texture coordinates,
 * dividing by the size read at load. Load must succeed before SetRect is used, since width and
 * height are 0 until then.
 */
#include "frame/Texture.h"

#include "Vemo.h"
#include "frame/Globals.h"
#include "platform/d3d9.h"

CTexture::~CTexture()
{
    Release();
}

bool CTexture::Load(int pack, int entry)
{
    // The old texture goes first, so a reload does not leak it, even when the new entry fails.
    Release();
    if (!g_pFilePack->LoadTexture(&m_texture, pack, entry)) {
        m_texture = nullptr;
        g_pError->Report("Texture", __LINE__, Vemo::ErrorTextureLoad);
        return false;
    }
    D3DSURFACE_DESC description{};
    if (FAILED(m_texture->GetLevelDesc(0, &description))) {
        g_pError->Report("Texture", __LINE__, Vemo::ErrorTextureLoad);
        return false;
    }
    m_width = static_cast<float>(description.Width);
    m_height = static_cast<float>(description.Height);
    if (m_width <= 0.0f || m_height <= 0.0f) {
        g_pError->Report("Texture", __LINE__, Vemo::ErrorTextureLoad);
        return false;
    }
    return true;
}

void CTexture::Release()
{
    if (m_texture != nullptr) {
        g_pFilePack->ReleaseTexture(m_texture);
        m_texture = nullptr;
    }
}

void CTexture::SetRect(float left, float top, float right, float bottom, float (&u)[4], float (&v)[4]) const
{
    SetRectU(left, right, u);
    SetRectV(top, bottom, v);
}

void CTexture::SetRectU(float left, float right, float (&u)[4]) const
{
    // On a texture 256 pixels wide, left 64 and right 128 give 0.25, 0.5, 0.25, 0.5, in the corner
    // order of a sprite quad.
    u[0] = left / m_width;
    u[1] = right / m_width;
    u[2] = left / m_width;
    u[3] = right / m_width;
}

void CTexture::SetRectV(float top, float bottom, float (&v)[4]) const
{
    v[0] = top / m_height;
    v[1] = top / m_height;
    v[2] = bottom / m_height;
    v[3] = bottom / m_height;
}
