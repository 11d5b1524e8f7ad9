// Reading what the last frame drew, for screenshot tests.
#pragma once

#include "platform/types.h"

// The colour of a pixel of the device's back buffer, without alpha.
DWORD BackBufferPixel(int x, int y);
