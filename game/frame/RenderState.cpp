#include "frame/Globals.h"

// Reset at the start of every frame's render; the engine writes them when it draws text.
DWORD g_currentFVF = 0xFFFFFFFF;
IDirect3DBaseTexture9* g_currentTexture = nullptr;
