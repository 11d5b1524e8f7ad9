/*
 * Reads pixels from the device's back buffer through a read-only lock and counts or compares them.
 * The top byte is masked off on reading, so colours are compared as 0xRRGGBB. Whole frames come
 * back row by row, the layout CountChangedPixels indexes.
 */
#include "support/BackBufferPixel.h"

#include <algorithm>
#include <cstddef>

#include "frame/Globals.h"
#include "frame/ScreenConstants.h"
#include "platform/d3d9.h"

// Locks the buffer anew for one pixel; for larger areas ReadBackBuffer does it once. The
// coordinates are not clipped and must lie on the surface.
DWORD BackBufferPixel(int x, int y)
{
    IDirect3DSurface9* backBuffer = nullptr;
    g_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    D3DLOCKED_RECT locked{};
    backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    // Pitch is in bytes and may exceed the width of a row, so the row is found on a byte pointer
    // before the cast to DWORD.
    const auto* row = static_cast<const BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch;
    const DWORD pixel = reinterpret_cast<const DWORD*>(row)[x] & 0xFFFFFF;
    backBuffer->UnlockRect();
    // GetBackBuffer added a reference, which is given back here.
    backBuffer->Release();
    return pixel;
}

int CountBackBufferColour(int left, int top, int right, int bottom, DWORD colour)
{
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // The colour must have a zero top byte: white is 0xFFFFFF, and 0xFFFFFFFF would never
            // match.
            count += BackBufferPixel(x, y) == colour;
        }
    }
    return count;
}

int CountBrightBackBufferPixels(int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; y += 2) {
        for (int x = left; x < right; x += 2) {
            const DWORD p = BackBufferPixel(x, y);
            // Each channel must be above 192, so 0xC0C0C0 itself does not count.
            count += (p & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p >> 16 & 0xFF) > 0xC0;
        }
    }
    return count;
}

std::vector<DWORD> ReadBackBuffer(int left, int top, int right, int bottom)
{
    std::vector<DWORD> pixels;
    pixels.reserve(static_cast<std::size_t>((right - left) * (bottom - top)));
    IDirect3DSurface9* backBuffer = nullptr;
    g_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    D3DLOCKED_RECT locked{};
    backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) +
                                                         static_cast<std::ptrdiff_t>(y) * locked.Pitch);
        for (int x = left; x < right; ++x) {
            pixels.push_back(row[x] & 0xFFFFFF);
        }
    }
    backBuffer->UnlockRect();
    backBuffer->Release();
    return pixels;
}

std::vector<DWORD> ReadScreen()
{
    return ReadBackBuffer(0, 0, static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
}

int CountChangedPixels(const std::vector<DWORD>& a, const std::vector<DWORD>& b, const ScreenArea& area)
{
    constexpr int kWidth = static_cast<int>(kScreenWidth);
    constexpr int kHeight = static_cast<int>(kScreenHeight);
    int n = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, kHeight); ++y) {
        for (int x = std::max(area.left, 0); x < std::min(area.right, kWidth); ++x) {
            // Both frames must therefore hold the full kWidth * kHeight pixels.
            const size_t i = static_cast<size_t>(y * kWidth + x);
            n += a[i] != b[i] ? 1 : 0;
        }
    }
    return n;
}
