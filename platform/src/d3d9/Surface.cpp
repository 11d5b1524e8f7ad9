/*
 * Creates pixel surfaces, describes them and lends out their memory under a lock. A standalone
 * surface counts its own references and joins the registry it is given, while one built with an
 * owner passes AddRef and Release to that owner and has no registry. A single flag allows one lock
 * at a time, even for separate rectangles.
 */
#include "Surface.h"

#include <new>

CSurface9* CSurface9::CreateStandalone(const Shape& shape, DeviceRegistryPtr registry)
{
    try {
        return new CSurface9(shape, std::move(registry));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CSurface9::CSurface9(const Shape& shape, DeviceRegistryPtr registry)
    : m_shape(shape),
      m_pixels(static_cast<std::size_t>(shape.width) * shape.height),
      m_lifetime(this),
      m_registry(std::move(registry))
{
    if (m_registry) {
        m_registry->Add(this);
    }
}

CSurface9::CSurface9(const Shape& shape, CResourceLifetime* owner)
    : m_shape(shape), m_pixels(static_cast<std::size_t>(shape.width) * shape.height), m_lifetime(owner)
{
}

CSurface9::~CSurface9()
{
    if (m_registry) {
        m_registry->Remove(this);
    }
}

HRESULT CSurface9::GetDesc(D3DSURFACE_DESC* pDesc)
{
    if (pDesc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *pDesc = D3DSURFACE_DESC{m_shape.format, D3DRTYPE_SURFACE, m_shape.usage, m_shape.pool,
                             D3DMULTISAMPLE_NONE, 0, m_shape.width, m_shape.height};
    return D3D_OK;
}

// Every 32-bit colour surface can be locked (the software device keeps them all in memory);
// depth surfaces and the 16-bit format cannot.
HRESULT CSurface9::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD)
{
    if (pLockedRect == nullptr || m_locked || IsDepth() || m_shape.format == D3DFMT_R5G6B5) {
        return D3DERR_INVALIDCALL;
    }
    LONG left = 0;
    LONG top = 0;
    if (pRect != nullptr) {
        // Right and bottom are exclusive, so they may equal the surface's size; empty or reversed
        // rectangles are refused.
        bool inside = pRect->left >= 0 && pRect->top >= 0 && pRect->left < pRect->right &&
                      pRect->top < pRect->bottom && pRect->right <= static_cast<LONG>(m_shape.width) &&
                      pRect->bottom <= static_cast<LONG>(m_shape.height);
        if (!inside) {
            return D3DERR_INVALIDCALL;
        }
        left = pRect->left;
        top = pRect->top;
    }
    m_locked = true;
    // The pitch is the full row in bytes even for a partial lock. For a width of 64 and a
    // rectangle starting at left 3, top 2, the pitch is 256 and pBits starts 2 x 64 + 3 = 131
    // pixels in.
    pLockedRect->Pitch = static_cast<int>(m_shape.width * 4);
    pLockedRect->pBits = m_pixels.data() + static_cast<std::size_t>(top) * m_shape.width + left;
    return D3D_OK;
}

HRESULT CSurface9::UnlockRect()
{
    if (!m_locked) {
        return D3DERR_INVALIDCALL;
    }
    m_locked = false;
    return D3D_OK;
}
