/*
 * Draws text from a built-in table of glyph rows, one filled square for each '#'. DrawPixelText
 * asks GlyphPixel about each position of a character's grid, and GlyphPixel finds the character
 * through FindGlyph. PixelTextWidth reckons the same advance without drawing, so the two must
 * change together.
 */
#include "PixelFont.h"

#include <cstring>

namespace {

// Each row needs kGlyphWidth characters, because GlyphPixel indexes it without checking its
// length.
struct Glyph {
    char c;
    const char* rows[kGlyphHeight];
};

const Glyph kGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
};

// Upper and lower case differ: 'v' has a glyph, 'V' gives null.
const Glyph* FindGlyph(char c)
{
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.c == c) {
            return &glyph;
        }
    }
    return nullptr;
}

}  // namespace

// The null and range tests come before the table access, so callers may ask for any column or row.
bool GlyphPixel(char c, int column, int row)
{
    const Glyph* glyph = FindGlyph(c);
    return glyph != nullptr && column >= 0 && row >= 0 && column < kGlyphWidth && row < kGlyphHeight &&
           glyph->rows[row][column] == '#';
}

// Each character takes a glyph and a gap, and the last gap is dropped: two characters at scale 2
// give 2 * 6 * 2 - 2 = 22.
int PixelTextWidth(std::string_view text, int scale)
{
    return text.empty() ? 0 : static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

int DrawPixelText(CImage& image, int x, int y, std::string_view text, Rgba colour, int scale)
{
    int pen = x;
    for (const char c : text) {
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                if (GlyphPixel(c, column, row)) {
                    image.Fill({pen + column * scale, y + row * scale, scale, scale}, colour);
                }
            }
        }
        // Unknown characters advance the pen too and leave a blank space.
        pen += (kGlyphWidth + 1) * scale;
    }
    // Empty text has no trailing gap to take off; without the test its width would be negative.
    return pen - x - (text.empty() ? 0 : scale);
}
