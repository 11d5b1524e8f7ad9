/*
 * Turns a height and a family name into a sized FreeType face with precomputed GDI text metrics,
 * and manages the life of the resulting font handle. CreateFontA resolves the family to a file,
 * opens the face, converts the height to an em size and registers the font as live. The metrics
 * are worked out once at that point, so GetTextMetricsW only copies them. DeleteObject closes the
 * face, but only when no device context has the font selected.
 */
#include "Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdint>
#include <filesystem>
#include <optional>

#include "PrivateFonts.h"
#include "platform/text.h"

namespace gdi {
namespace {

constexpr int kDefaultCellHeight = 16;
constexpr LONG kDigitizedAspect = 96;

// Installed Japanese gothic faces from Debian's font packages, tried in this order for a family
// that no private face carries: IPA Gothic shares the common Japanese system gothic's metrics.
const FaceLocation kFallbackFaces[] = {
    {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 0},
    {"/usr/share/fonts/truetype/horai-umefont/ume-tgo4.ttf", 0},
    {"/usr/share/fonts/truetype/takao-gothic/TakaoGothic.ttf", 0},
    {"/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf", 0},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0},
};

std::optional<FaceLocation> ResolveFace(std::u16string_view family)
{
    // A face added by the program wins over an installed one, even if both carry the family.
    if (auto face = FindPrivateFace(family)) {
        return face;
    }
    for (const FaceLocation& fallback : kFallbackFaces) {
        std::error_code error;
        // The error_code overload reports a missing or unreadable path as false instead of
        // throwing.
        if (std::filesystem::is_regular_file(fallback.path, error)) {
            return fallback;
        }
    }
    // Last resort when no fallback is installed: a private face whose name did not match, or
    // nothing.
    return FirstPrivateFace();
}

FT_Face OpenFace(const FaceLocation& location)
{
    FT_Library library = FreeType();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, location.path.c_str(), location.index, &face) != 0) {
        return nullptr;
    }
    // Bitmap-only faces are refused because the sizes here come from scaling font units.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

// The face's ascent and descent in font units as GDI takes them: the Windows metrics of the
// OS/2 table, or the horizontal header's when the face has no OS/2 table.
struct VerticalExtent {
    std::int64_t ascent;
    std::int64_t descent;
};

VerticalExtent ExtentOf(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. Windows metrics that add up to zero
    // are passed over too, as they would give no cell height to divide by.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        return {os2->usWinAscent, os2->usWinDescent};
    }
    // FreeType's descender is negative below the baseline, while GDI's descent is a positive
    // distance.
    return {face->ascender, -static_cast<std::int64_t>(face->descender)};
}

// Pixels of a length in font units at an em size given in 26.6 pixels, rounded.
LONG ToPixels(std::int64_t units, std::int64_t emSize26_6, std::int64_t unitsPerEm)
{
    // With 880 units, an em of 1024 (16 pixels) and 1000 units per em: 880 * 1024 / 1000 = 901,
    // and (901 + 32) / 64 = 14 pixels.
    return static_cast<LONG>((units * emSize26_6 / unitsPerEm + 32) / 64);
}

// A positive height is the cell (ascent + descent), a negative one the em.
std::int64_t EmSize26_6(FT_Face face, int height)
{
    if (height < 0) {
        // The em is taken directly, so -12 gives 12 * 64 = 768.
        return -static_cast<std::int64_t>(height) * 64;
    }
    const int cell = height == 0 ? kDefaultCellHeight : height;
    const VerticalExtent extent = ExtentOf(face);
    const std::int64_t extentUnits = extent.ascent + extent.descent;
    if (extentUnits <= 0) {
        return static_cast<std::int64_t>(cell) * 64;
    }
    // Scales the em so that ascent plus descent fills the cell; adding half the divisor rounds. A
    // cell of 20 with an extent of 1250 and 1000 units per em gives (1280000 + 625) / 1250 = 1024,
    // a 16 pixel em.
    return (static_cast<std::int64_t>(cell) * face->units_per_EM * 64 + extentUnits / 2) / extentUnits;
}

TEXTMETRICW MetricsOf(FT_Face face, std::int64_t emSize)
{
    const std::int64_t unitsPerEm = face->units_per_EM;
    const VerticalExtent extent = ExtentOf(face);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* header = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));

    TEXTMETRICW metrics{};
    metrics.tmAscent = ToPixels(extent.ascent, emSize, unitsPerEm);
    metrics.tmDescent = ToPixels(extent.descent, emSize, unitsPerEm);
    // Summed from the rounded parts so that height is exactly ascent plus descent, which can
    // differ by a pixel from the cell asked for.
    metrics.tmHeight = metrics.tmAscent + metrics.tmDescent;
    // The part of the cell beyond the em: a height of 20 with a 16 pixel em leaves 4.
    metrics.tmInternalLeading = metrics.tmHeight - static_cast<LONG>((emSize + 32) / 64);
    if (header != nullptr) {
        // The line gap beyond what the Windows ascent and descent already cover.
        const std::int64_t gap = header->Line_Gap - ((extent.ascent + extent.descent) -
                                                     (header->Ascender - header->Descender));
        // With a line gap of 100, a Windows extent of 1250 and a header extent of 1200, 50 units
        // remain; a gap already covered gives 0.
        metrics.tmExternalLeading = gap > 0 ? ToPixels(gap, emSize, unitsPerEm) : 0;
    }
    metrics.tmMaxCharWidth = ToPixels(face->max_advance_width, emSize, unitsPerEm);
    metrics.tmDigitizedAspectX = kDigitizedAspect;
    metrics.tmDigitizedAspectY = kDigitizedAspect;
    metrics.tmBreakChar = u' ';
    // The bit reads opposite to its name: GDI sets TMPF_FIXED_PITCH for variable-pitch fonts.
    metrics.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | (FT_IS_FIXED_WIDTH(face) ? 0 : TMPF_FIXED_PITCH);
    metrics.tmCharSet = static_cast<BYTE>(SHIFTJIS_CHARSET);
    if (os2 != nullptr && os2->version != 0xFFFF) {
        metrics.tmAveCharWidth = ToPixels(os2->xAvgCharWidth, emSize, unitsPerEm);
        metrics.tmWeight = os2->usWeightClass;
        metrics.tmFirstChar = static_cast<WCHAR>(os2->usFirstCharIndex);
        metrics.tmLastChar = static_cast<WCHAR>(os2->usLastCharIndex);
        // The default character field exists only from version 2 of the OS/2 table.
        metrics.tmDefaultChar = static_cast<WCHAR>(os2->version >= 2 ? os2->usDefaultChar : 0);
    }
    return metrics;
}

}  // namespace

PlatformFont* MakeFont(int height, std::u16string_view family)
{
    const std::optional<FaceLocation> location = ResolveFace(family);
    if (!location) {
        return nullptr;
    }
    FT_Face face = OpenFace(*location);
    if (face == nullptr) {
        return nullptr;
    }
    const std::int64_t emSize = EmSize26_6(face, height);
    // Zero resolutions tell FreeType that the height is already in 26.6 pixels, and a zero width
    // makes it follow the height.
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_NOMINAL, 0, static_cast<FT_Long>(emSize), 0, 0};
    if (emSize <= 0 || FT_Request_Size(face, &request) != 0) {
        // The face is not owned by a font yet, so a failure has to close it here.
        FT_Done_Face(face);
        return nullptr;
    }
    return new PlatformFont{face, MetricsOf(face, emSize), 0, false};
}

}  // namespace gdi

HFONT CreateFontA(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int /*weight*/,
                  DWORD /*italic*/, DWORD /*underline*/, DWORD /*strikeOut*/, DWORD /*charSet*/,
                  DWORD /*outPrecision*/, DWORD /*clipPrecision*/, DWORD /*quality*/, DWORD /*pitchAndFamily*/,
                  const char* faceName)
{
    const std::u16string family = SjisToUtf16(faceName != nullptr ? faceName : "");
    auto lock = gdi::Lock();
    PlatformFont* font = gdi::MakeFont(height, family);
    if (font != nullptr) {
        gdi::AddLiveFont(font);
    }
    return font;
}

BOOL DeleteObject(HGDIOBJ object)
{
    auto lock = gdi::Lock();
    if (!gdi::IsLiveFont(object)) {
        return FALSE;
    }
    auto* font = static_cast<PlatformFont*>(object);
    // A stock font reports success but stays alive, since new device contexts keep starting with
    // it.
    if (font->stock) {
        return TRUE;
    }
    // Deleting now would leave a device context with a dangling font pointer; the caller must
    // select another font or release the context first.
    if (font->selections > 0) {
        return FALSE;
    }
    // Leaves the live set before the memory is freed, so a later call with this handle is rejected
    // by lookup.
    gdi::RemoveLiveFont(font);
    FT_Done_Face(font->face);
    delete font;
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics)
{
    auto lock = gdi::Lock();
    // A stock font made without a face has no metrics to report.
    if (!gdi::IsLiveDeviceContext(dc) || metrics == nullptr || dc->font->face == nullptr) {
        return FALSE;
    }
    *metrics = dc->font->metrics;
    return TRUE;
}
