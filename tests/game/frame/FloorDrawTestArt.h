// Test art and test dungeons for a small data pack, for when the data builder's pack is missing or
// does not hold the art yet; and PNG images through the software device.
#pragma once

#include <vector>

#include "platform/d3d9_fwd.h"
#include "platform/types.h"

struct Image {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;  // ARGB, rows from the top

    DWORD& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The map sheet (kMapSheetEntry, 512 by 256): tile kinds in row 0, stairs, water and the edge
// pieces where the map's drawing reads them, each in a colour of its own.
Image PaintMapSheet();

// A PNG image of the pixels, through a texture of the device; empty on failure.
std::vector<BYTE> EncodePng(IDirect3DDevice9* device, const Image& image);
// The pixels of a PNG image; an empty image on failure.
Image DecodePng(IDirect3DDevice9* device, const std::vector<BYTE>& png);

// Dungeon images for pack entries 3..6: a few floors each, from gentle to watery, all within the
// limits the reader checks.
std::vector<BYTE> TestDungeonImage(int index);
