// What the GDI tests share: the game's font file, font creation by a UTF-8 face name, and glyph bitmaps.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/text.h"

namespace gditest {

inline constexpr const char* kFontPath = "/usr/share/fonts/truetype/horai-umefont/ume-tgc5.ttf";
inline constexpr const char* kJapaneseFamily = "梅ゴシックC5";
inline constexpr MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

inline HFONT MakeFont(const std::string& faceUtf8, int height = 28)
{
    return CreateFontA(height, 0, 0, 0, 200, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH, Utf8ToSjis(faceUtf8).c_str());
}

// A screen DC with a font selected, given back (and the font deleted) at the end of the scope.
class FontDc {
public:
    explicit FontDc(HFONT font) : m_font(font), m_dc(GetDC(nullptr)), m_old(SelectObject(m_dc, font)) {}
    ~FontDc()
    {
        SelectObject(m_dc, m_old);
        ReleaseDC(nullptr, m_dc);
        DeleteObject(m_font);
    }
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;

    HDC Dc() const { return m_dc; }
    bool Selected() const { return m_font != nullptr && m_old != nullptr; }

private:
    HFONT m_font;
    HDC m_dc;
    HGDIOBJ m_old;
};

struct GlyphBitmap {
    GLYPHMETRICS metrics{};
    DWORD result = GDI_ERROR;
    std::vector<BYTE> bytes;
};

inline GlyphBitmap FetchGlyph(HDC dc, WCHAR character, UINT format)
{
    GlyphBitmap glyph;
    const DWORD size = GetGlyphOutlineW(dc, character, format, &glyph.metrics, 0, nullptr, &kIdentity);
    if (size == GDI_ERROR) {
        return glyph;
    }
    glyph.bytes.resize(size);
    glyph.result = GetGlyphOutlineW(dc, character, format, &glyph.metrics, size, glyph.bytes.data(), &kIdentity);
    return glyph;
}

inline DWORD RowBytes(UINT format, UINT width)
{
    return format == GGO_BITMAP ? (width + 31) / 32 * 4 : (width + 3) / 4 * 4;
}

}  // namespace gditest
