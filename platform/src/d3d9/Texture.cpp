/*
 * Builds a texture as a chain of surfaces, each half the size of the one above, and fills the
 * smaller levels by averaging. The levels name the texture as their lifetime owner, so a reference
 * to any level keeps the whole chain alive. Smaller levels are computed only when the pending flag
 * is set and a level is about to be handed out or locked.
 */
#include "Texture.h"

#include <algorithm>
#include <new>

// Halves the larger side until it reaches 1, counting the first level too: 256 x 64 gives 9.
UINT CTexture9::FullChainLength(UINT width, UINT height)
{
    UINT levels = 1;
    for (UINT size = std::max(width, height); size > 1; size /= 2) {
        ++levels;
    }
    return levels;
}

CTexture9* CTexture9::Create(UINT width, UINT height, UINT levels, DWORD usage, D3DPOOL pool,
                             DeviceRegistryPtr registry)
{
    UINT fullChain = FullChainLength(width, height);
    // Zero asks for the full chain, and a larger request is cut to it.
    UINT count = (levels == 0) ? fullChain : std::min(levels, fullChain);
    CTexture9* texture = new (std::nothrow) CTexture9(pool == D3DPOOL_DEFAULT ? std::move(registry) : nullptr);
    if (texture == nullptr) {
        return nullptr;
    }
    try {
        for (UINT level = 0; level < count; ++level) {
            // The shorter side stops at 1 while the longer one goes on shrinking: 8 x 2 is
            // followed by 4 x 1, 2 x 1 and 1 x 1.
            CSurface9::Shape shape{std::max(width >> level, 1u), std::max(height >> level, 1u), D3DFMT_A8R8G8B8,
                                   usage, pool};
            texture->m_levels.push_back(std::make_unique<CSurface9>(shape, texture));
        }
    } catch (const std::bad_alloc&) {
        delete texture;
        return nullptr;
    }
    // Registration waits until every level exists, so the registry is not handed a half-built
    // texture.
    if (texture->m_registry) {
        texture->m_registry->Add(texture);
    }
    return texture;
}

CTexture9::~CTexture9()
{
    if (m_registry) {
        m_registry->Remove(this);
    }
}

HRESULT CTexture9::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc)
{
    if (Level >= m_levels.size()) {
        return D3DERR_INVALIDCALL;
    }
    return m_levels[Level]->GetDesc(pDesc);
}

HRESULT CTexture9::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel)
{
    if (Level >= m_levels.size() || ppSurfaceLevel == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Pending levels are built before the caller gets access, as a later build would overwrite
    // what the caller wrote to them.
    BuildPendingLevels();
    // The reference is counted on the texture, and the caller's Release on the surface gives it
    // back there.
    AddPublicReference();
    *ppSurfaceLevel = m_levels[Level].get();
    return D3D_OK;
}

HRESULT CTexture9::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    if (Level >= m_levels.size()) {
        return D3DERR_INVALIDCALL;
    }
    BuildPendingLevels();
    return m_levels[Level]->LockRect(pLockedRect, pRect, Flags);
}

HRESULT CTexture9::UnlockRect(UINT Level)
{
    if (Level >= m_levels.size()) {
        return D3DERR_INVALIDCALL;
    }
    return m_levels[Level]->UnlockRect();
}

// Each level below the first: the rounded average of the 2x2 texels above it (edges repeated).
void CTexture9::BuildPendingLevels()
{
    if (!m_levelsPending) {
        return;
    }
    m_levelsPending = false;
    // Runs from large to small because each level reads the one just finished.
    for (std::size_t level = 1; level < m_levels.size(); ++level) {
        CSurface9& above = *m_levels[level - 1];
        CSurface9& target = *m_levels[level];
        for (UINT y = 0; y < target.Height(); ++y) {
            for (UINT x = 0; x < target.Width(); ++x) {
                // The limits matter once a side of the level above is 1: for x = 0, columns 0 and
                // 1 both become 0.
                UINT x0 = std::min(2 * x, above.Width() - 1);
                UINT x1 = std::min(2 * x + 1, above.Width() - 1);
                UINT y0 = std::min(2 * y, above.Height() - 1);
                UINT y1 = std::min(2 * y + 1, above.Height() - 1);
                std::uint32_t samples[4] = {above.Row(y0)[x0], above.Row(y0)[x1], above.Row(y1)[x0], above.Row(y1)[x1]};
                std::uint32_t result = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    // Starting at 2 rounds to nearest: 1, 1, 2 and 2 give (6 + 2) / 4 = 2. Four
                    // samples of 255 give 1022 / 4 = 255, so a channel cannot spill into the next.
                    std::uint32_t sum = 2;
                    for (std::uint32_t sample : samples) {
                        sum += (sample >> shift) & 0xFF;
                    }
                    result |= (sum / 4) << shift;
                }
                target.Row(y)[x] = result;
            }
        }
    }
}
