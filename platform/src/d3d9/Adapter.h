// The one adapter of the software device: its display modes and the desktop's current mode.
#pragma once

#include <vector>

#include "platform/d3d9.h"

struct AdapterDescription {
    std::vector<D3DDISPLAYMODE> modes;  // in enumeration order
    D3DDISPLAYMODE desktop;
};

// The modes in force: the built-in list (the common sizes up to the desktop's, in X8R8G8B8 and
// R5G6B5 at 60 Hz; the desktop from SDL when its video is running, else 1024x768), or what a test set.
AdapterDescription CurrentAdapter();

// Counts down the failures that PlatformFailNextCreateDevices asked for; true while one is due.
bool ConsumeCreateDeviceFailure();
