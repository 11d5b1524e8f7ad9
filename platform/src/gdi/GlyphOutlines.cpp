/*
 * Answers GetGlyphOutlineW by loading one character's outline, measuring its black box and, if a
 * buffer is given, drawing it as a 1-bit or gray bitmap. The glyph lives in the face's single
 * glyph slot, which the next load overwrites, so loading, measuring and rendering happen under one
 * hold of the GDI lock. Metrics come before rendering, because rendering shifts the outline in
 * place. The pixel box found at load time sets both the reported metrics and the bitmap size,
 * which keeps the two in step.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <cstring>
#include <vector>

#include "GdiState.h"

namespace {

constexpr FT_Pos kPixel = 64;  // one pixel in 26.6

// Masking with -64 clears the fraction and rounds towards minus infinity, also below zero:
// Floor(70) is 64 and Floor(-10) is -64, while Ceil(70) is 128 and Ceil(-10) is 0.
FT_Pos Floor(FT_Pos value) { return value & -kPixel; }
FT_Pos Ceil(FT_Pos value) { return (value + kPixel - 1) & -kPixel; }
FT_Pos Round(FT_Pos value) { return (value + kPixel / 2) & -kPixel; }

bool IsIdentity(const MAT2& m)
{
    auto is = [](const FIXED& f, short value) { return f.value == value && f.fract == 0; };
    return is(m.eM11, 1) && is(m.eM12, 0) && is(m.eM21, 0) && is(m.eM22, 1);
}

// The highest gray level of a gray format, 0 for the others.
unsigned GrayLevels(UINT format)
{
    switch (format) {
    case GGO_GRAY2_BITMAP: return 4;
    case GGO_GRAY4_BITMAP: return 16;
    case GGO_GRAY8_BITMAP: return 64;
    default: return 0;
    }
}

bool IsKnownFormat(UINT format) { return format == GGO_METRICS || format == GGO_BITMAP || GrayLevels(format) != 0; }

// A glyph loaded and hinted in the face's slot, with its black box on whole pixels (26.6).
struct LoadedGlyph {
    FT_Outline* outline;
    FT_BBox box;
    bool hasInk;
};

bool LoadGlyph(FT_Face face, UINT character, UINT format, LoadedGlyph& glyph)
{
    // The hinting follows the output: mono hinting for 1-bit bitmaps, normal hinting for gray ones
    // and for plain metrics, so the box can differ between formats.
    const FT_Int32 target = format == GGO_BITMAP ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    // An unmapped character yields index 0, which loads the font's missing-glyph shape instead of
    // failing.
    const FT_UInt index = FT_Get_Char_Index(face, character);
    // Embedded bitmaps are skipped because only an outline can be measured and rendered below.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | target) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return false;
    }
    glyph.outline = &face->glyph->outline;
    glyph.hasInk = glyph.outline->n_contours > 0 && glyph.outline->n_points > 0;
    glyph.box = FT_BBox{0, 0, kPixel, kPixel};  // a glyph without ink has a 1x1 black box at the pen
    if (glyph.hasInk) {
        FT_BBox ink;
        FT_Outline_Get_BBox(glyph.outline, &ink);
        glyph.box = FT_BBox{Floor(ink.xMin), Floor(ink.yMin), Ceil(ink.xMax), Ceil(ink.yMax)};
        // Ink with no extent on a pixel edge, such as xMin = xMax = 64, would give an empty box;
        // it is widened to one pixel.
        glyph.box.xMax = std::max(glyph.box.xMax, glyph.box.xMin + kPixel);
        glyph.box.yMax = std::max(glyph.box.yMax, glyph.box.yMin + kPixel);
    }
    return true;
}

GLYPHMETRICS MetricsOf(const LoadedGlyph& glyph, FT_Face face)
{
    GLYPHMETRICS metrics{};
    metrics.gmBlackBoxX = static_cast<UINT>((glyph.box.xMax - glyph.box.xMin) / kPixel);
    metrics.gmBlackBoxY = static_cast<UINT>((glyph.box.yMax - glyph.box.yMin) / kPixel);
    if (glyph.hasInk) {
        metrics.gmptGlyphOrigin.x = static_cast<LONG>(glyph.box.xMin / kPixel);
        // The origin is the top left corner of the box, with y counted upwards from the baseline,
        // hence yMax.
        metrics.gmptGlyphOrigin.y = static_cast<LONG>(glyph.box.yMax / kPixel);
    }
    // An advance of 530 (about 8.3 pixels) rounds to 512, so the pen moves 8 pixels.
    metrics.gmCellIncX = static_cast<short>(Round(face->glyph->advance.x) / kPixel);
    metrics.gmCellIncY = 0;
    return metrics;
}

DWORD RowBytes(UINT format, UINT width)
{
    // Rows are padded to four bytes: 33 mono pixels take 8 bytes, and 5 gray pixels, one byte
    // apiece, also take 8.
    return format == GGO_BITMAP ? (width + 31) / 32 * 4 : (width + 3) & ~3u;
}

// Renders the outline moved so that the black box's bottom-left corner is the bitmap's.
bool Render(LoadedGlyph& glyph, FT_Bitmap& bitmap)
{
    // Changes the outline in the slot, so the box no longer matches it afterwards; render a loaded
    // glyph once only.
    FT_Outline_Translate(glyph.outline, -glyph.box.xMin, -glyph.box.yMin);
    return FT_Outline_Get_Bitmap(gdi::FreeType(), glyph.outline, &bitmap) == 0;
}

bool RenderMono(LoadedGlyph& glyph, const GLYPHMETRICS& metrics, DWORD rowBytes, BYTE* out)
{
    FT_Bitmap bitmap{};
    bitmap.rows = metrics.gmBlackBoxY;
    bitmap.width = metrics.gmBlackBoxX;
    // A positive pitch makes FreeType store the top row first.
    bitmap.pitch = static_cast<int>(rowBytes);
    bitmap.buffer = out;
    bitmap.num_grays = 2;
    bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    return Render(glyph, bitmap);
}

// Coverage 0..255 becomes a level 0..levels, rounded.
bool RenderGray(LoadedGlyph& glyph, const GLYPHMETRICS& metrics, unsigned levels, DWORD rowBytes, BYTE* out)
{
    const UINT width = metrics.gmBlackBoxX;
    const UINT height = metrics.gmBlackBoxY;
    // FreeType draws 256 grays into tightly packed rows here; the caller's buffer has fewer levels
    // and padded rows, so the values are converted afterwards.
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height);
    FT_Bitmap bitmap{};
    bitmap.rows = height;
    bitmap.width = width;
    bitmap.pitch = static_cast<int>(width);
    bitmap.buffer = coverage.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (!Render(glyph, bitmap)) {
        return false;
    }
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            const unsigned value = coverage[static_cast<std::size_t>(y) * width + x];
            // With 4 levels, a coverage of 100 gives (400 + 127) / 255 = 2, and 255 gives the full
            // 4.
            out[y * rowBytes + x] = static_cast<BYTE>((value * levels + 127) / 255);
        }
    }
    return true;
}

}  // namespace

DWORD GetGlyphOutlineW(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize, void* buffer,
                       const MAT2* transform)
{
    auto lock = gdi::Lock();
    if (!gdi::IsLiveDeviceContext(dc) || metrics == nullptr || transform == nullptr || !IsIdentity(*transform) ||
        !IsKnownFormat(format)) {
        return GDI_ERROR;
    }
    FT_Face face = dc->font->face;
    LoadedGlyph glyph{};
    if (face == nullptr || !LoadGlyph(face, character, format, glyph)) {
        return GDI_ERROR;
    }
    *metrics = MetricsOf(glyph, face);
    if (format == GGO_METRICS) {
        return 1;
    }
    const DWORD rowBytes = RowBytes(format, metrics->gmBlackBoxX);
    // A glyph without ink, such as a space, needs no bitmap even though its metrics report a 1x1
    // box.
    const DWORD size = glyph.hasInk ? rowBytes * metrics->gmBlackBoxY : 0;
    // Without a usable buffer the call is a size query; the metrics are already filled in.
    if (buffer == nullptr || bufferSize == 0 || size == 0) {
        return size;
    }
    if (bufferSize < size) {
        return GDI_ERROR;
    }
    auto* out = static_cast<BYTE*>(buffer);
    // FreeType draws onto what is there, and the row padding is not written later, so both rely on
    // this clearing.
    std::memset(out, 0, size);
    const bool rendered = format == GGO_BITMAP ? RenderMono(glyph, *metrics, rowBytes, out)
                                               : RenderGray(glyph, *metrics, GrayLevels(format), rowBytes, out);
    return rendered ? size : GDI_ERROR;
}
