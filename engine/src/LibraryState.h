// State that every object of the engine library shares.
#pragma once

#include "platform/d3d9_fwd.h"
#include "platform/types.h"

struct LibraryState {
    HWND window = nullptr;                                  // from SetVemoAppData; null in the editor
    void* reserved = nullptr;                               // handed over by the host, never read
    DWORD* currentFVF = nullptr;                            // the host's vertex-format cache
    IDirect3DBaseTexture9** currentTexture = nullptr;       // the host's stage-0 texture cache
    IDirect3DDevice9* device = nullptr;                     // made and released by the graphics object
    bool* errorFlag = nullptr;                              // the host's error flag, from CError::Initialize
};

extern LibraryState g_library;
