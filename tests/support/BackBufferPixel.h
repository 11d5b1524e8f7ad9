// Reading what the last frame drew, for screenshot tests.
#pragma once

#include <vector>

#include "platform/types.h"

// The colour of a pixel of the device's back buffer, without alpha.
DWORD BackBufferPixel(int x, int y);

// How many pixels of the rectangle (right and bottom excluded) have this colour, without alpha.
int CountBackBufferColour(int left, int top, int right, int bottom, DWORD colour);

// How many of every second pixel in each direction of the rectangle are near white.
int CountBrightBackBufferPixels(int left, int top, int right, int bottom);

// The whole screen, row by row, without alpha.
std::vector<DWORD> ReadScreen();

// A rectangle of the screen in pixels, right and bottom excluded.
struct ScreenArea {
    int left, top, right, bottom;
};

// How many pixels of the area, clipped to the screen, differ between two frames of the whole screen
// (as ReadScreen gives them).
int CountChangedPixels(const std::vector<DWORD>& a, const std::vector<DWORD>& b, const ScreenArea& area);

// The colours of a rectangle of the back buffer (right and bottom excluded), row by row, without alpha;
// one lock for the whole rectangle.
std::vector<DWORD> ReadBackBuffer(int left, int top, int right, int bottom);
