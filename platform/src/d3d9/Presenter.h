// Showing the device's image in the host window's SDL window.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct PresentedImage {
    const std::uint32_t* pixels;  // ARGB, rows without padding
    UINT width;
    UINT height;
    bool hasAlpha;
};

// Scales the image into the window, keeping its aspect ratio (black bars around it). Nothing
// happens for a window without an SDL window (tests, headless tools).
void ShowInWindow(HWND window, const PresentedImage& image);

// Where the window's client area lies on the screen; (0, 0) without an SDL window.
POINT ClientOriginOnScreen(HWND window);
