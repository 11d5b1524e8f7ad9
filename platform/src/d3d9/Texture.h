// A texture of the software device: a chain of A8R8G8B8 levels, each a surface whose references
// are the texture's.
#pragma once

#include <memory>
#include <vector>

#include "Surface.h"

class CTexture9 final : public IDirect3DTexture9, public CResourceLifetime {
public:
    // Levels 0 makes the full chain down to 1x1. Null when memory runs out.
    static CTexture9* Create(UINT width, UINT height, UINT levels, DWORD usage, D3DPOOL pool,
                             DeviceRegistryPtr registry);
    ~CTexture9() override;

    ULONG AddRef() override { return AddPublicReference(); }
    ULONG Release() override { return ReleasePublicReference(); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return static_cast<DWORD>(m_levels.size()); }
    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
    HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) override;
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;

    // The device's own access to a level, as it stands (levels still pending stay zero).
    CSurface9& Level(UINT level) { return *m_levels[level]; }
    // The levels below the first are to be the averages of the level above, made when an application
    // first asks for any level: the device only ever samples the first.
    void DeferLevelsBelowFirst() { m_levelsPending = true; }

    static UINT FullChainLength(UINT width, UINT height);

private:
    CTexture9(DeviceRegistryPtr registry) : m_registry(std::move(registry)) {}
    void BuildPendingLevels();

    std::vector<std::unique_ptr<CSurface9>> m_levels;
    DeviceRegistryPtr m_registry;
    bool m_levelsPending = false;
};

// The software device's own view of a texture handed to it.
inline CTexture9* AsSoftwareTexture(IDirect3DBaseTexture9* texture)
{
    return static_cast<CTexture9*>(texture);
}
