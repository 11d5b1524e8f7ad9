// A tiny bitmap font for the marks the art draws as pixels (digits, the level badge, the call for
// help) and for the contact sheet's labels. Glyphs are 5 x 7; unknown characters draw nothing.
#pragma once

#include <string_view>

#include "Image.h"

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Draws text with its top-left at (x, y), each glyph pixel `scale` pixels square, one column of
// space between glyphs. Returns the width drawn.
int DrawPixelText(CImage& image, int x, int y, std::string_view text, Rgba colour, int scale = 1);
int PixelTextWidth(std::string_view text, int scale = 1);
// Whether glyph pixel (column, row) of a character is set.
bool GlyphPixel(char c, int column, int row);
