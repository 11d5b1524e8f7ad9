/*
 * Hands out device contexts and keeps the selection counts of their fonts balanced, so that a font
 * in use by a live context cannot be deleted.
 */
#include "GdiState.h"
#include "platform/window.h"

HDC GetDC(HWND window)
{
    if (window != nullptr && !IsWindow(window)) {
        return nullptr;
    }
    auto lock = gdi::Lock();
    PlatformFont* stock = gdi::StockFont();
    auto* dc = new PlatformDeviceContext{window, stock};
    ++stock->selections;
    gdi::AddLiveDeviceContext(dc);
    return dc;
}

int ReleaseDC(HWND window, HDC dc)
{
    auto lock = gdi::Lock();
    if (!gdi::IsLiveDeviceContext(dc) || dc->window != window) {
        return 0;
    }
    --dc->font->selections;
    gdi::RemoveLiveDeviceContext(dc);
    delete dc;
    return 1;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    auto lock = gdi::Lock();
    if (!gdi::IsLiveDeviceContext(dc) || !gdi::IsLiveFont(object)) {
        return nullptr;
    }
    // Moves one selection from the old font to the new one; selecting the same font again leaves
    // its count unchanged.
    PlatformFont* previous = dc->font;
    --previous->selections;
    dc->font = static_cast<PlatformFont*>(object);
    ++dc->font->selections;
    return previous;
}
