#include "support/BackBufferPixel.h"

#include <cstddef>

#include "frame/Globals.h"
#include "platform/d3d9.h"

DWORD BackBufferPixel(int x, int y)
{
    IDirect3DSurface9* backBuffer = nullptr;
    g_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    D3DLOCKED_RECT locked{};
    backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    const auto* row = static_cast<const BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch;
    const DWORD pixel = reinterpret_cast<const DWORD*>(row)[x] & 0xFFFFFF;
    backBuffer->UnlockRect();
    backBuffer->Release();
    return pixel;
}
