// Private font files, fonts and glyph outlines for the text textures, backed by FreeType.
#pragma once

#include "platform/types.h"

constexpr DWORD FR_PRIVATE = 0x10;

// Adds the faces of a font file for this process; the number of faces added, 0 on failure.
int AddFontResourceExA(const char* path, DWORD flags, void* reserved);
BOOL RemoveFontResourceExA(const char* path, DWORD flags, void* reserved);
