#pragma once

#include "platform/d3d9_fwd.h"

// A texture of the data pack with its size; released with its owner.
class CTexture {
public:
    CTexture() = default;
    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Reports error 10 and returns false when the entry cannot be made a texture.
    bool Load(int pack, int entry);
    void Release();

    IDirect3DTexture9* GetTexture() const { return m_texture; }
    int GetWidth() const { return static_cast<int>(m_width); }
    int GetHeight() const { return static_cast<int>(m_height); }

    // Texture coordinates of a pixel rectangle for the four corners of a quad.
    void SetRect(float left, float top, float right, float bottom, float (&u)[4], float (&v)[4]) const;
    void SetRectU(float left, float right, float (&u)[4]) const;
    void SetRectV(float top, float bottom, float (&v)[4]) const;

private:
    IDirect3DTexture9* m_texture = nullptr;
    float m_width = 0.0f;
    float m_height = 0.0f;
};
