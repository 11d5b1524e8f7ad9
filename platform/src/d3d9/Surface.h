// A surface of the software device: 32 bits a pixel, rows without padding. Colour surfaces hold
// ARGB words (R5G6B5 ones too, kept at 8 bits a channel); depth surfaces hold the depth as an
// unsigned integer of the format's width (16 or 24 bits).
#pragma once

#include <cstdint>
#include "DeviceRegistry.h"
#include "PixelStore.h"
#include "ResourceLifetime.h"
#include "platform/d3d9.h"

class CSurface9 final : public IDirect3DSurface9, public CResourceLifetime {
public:
    struct Shape {
        UINT width;
        UINT height;
        D3DFORMAT format;
        DWORD usage;
        D3DPOOL pool;
    };

    // A surface that counts its own references; `registry` is set for D3DPOOL_DEFAULT.
    static CSurface9* CreateStandalone(const Shape& shape, DeviceRegistryPtr registry);
    // A surface of the device's swap chain or of a texture level, whose count lives in `owner`.
    CSurface9(const Shape& shape, CResourceLifetime* owner);
    ~CSurface9() override;

    ULONG AddRef() override { return m_lifetime->AddPublicReference(); }
    ULONG Release() override { return m_lifetime->ReleasePublicReference(); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect() override;

    // The lifetime that bindings of this surface must hold.
    CResourceLifetime* Lifetime() { return m_lifetime; }
    // Marks a surface of the swap chain: the device destroys it, not its count.
    void KeepForDevice() { MarkOwnedByDevice(); }

    UINT Width() const { return m_shape.width; }
    UINT Height() const { return m_shape.height; }
    D3DFORMAT Format() const { return m_shape.format; }
    DWORD Usage() const { return m_shape.usage; }
    bool IsDepth() const { return IsDepthFormat(m_shape.format); }
    bool HasAlpha() const { return m_shape.format == D3DFMT_A8R8G8B8; }
    // The largest stored depth value: depth 1.0.
    std::uint32_t DepthMax() const { return m_shape.format == D3DFMT_D16 ? 0xFFFFu : 0xFFFFFFu; }
    std::uint32_t* Pixels() { return m_pixels.data(); }
    const std::uint32_t* Pixels() const { return m_pixels.data(); }
    std::uint32_t* Row(UINT y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_shape.width; }

    static bool IsDepthFormat(D3DFORMAT format) { return format == D3DFMT_D16 || format == D3DFMT_D24S8; }
    static bool IsColourFormat(D3DFORMAT format)
    {
        return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5;
    }

private:
    CSurface9(const Shape& shape, DeviceRegistryPtr registry);

    Shape m_shape;
    CPixelStore m_pixels;
    CResourceLifetime* m_lifetime;
    DeviceRegistryPtr m_registry;
    bool m_locked = false;
};
