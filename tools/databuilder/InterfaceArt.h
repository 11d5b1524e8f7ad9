// Interface art shared with other sheets.
#pragma once

#include "Image.h"

// One of the nine 64-pixel tiles of the title and replay background (8: the plain one).
void DrawTitleTile(CImage& image, const PixelRect& cell, int tile);
