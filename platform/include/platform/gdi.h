// Private font files, fonts, device contexts and glyph outlines for the text textures, backed by
// FreeType. Fonts are TrueType/OpenType faces looked up by family name: the private faces first,
// then, for a name no private face carries, an installed Japanese gothic face (a list of known
// Debian font paths), then the first private face.
//
// Limits of this subset: the weight, italic, width, escapement, orientation, underline, strike-out,
// precision, quality and pitch arguments of CreateFontA are kept nowhere (no synthetic bold or
// italic); GetGlyphOutlineW takes only the identity transform.
#pragma once

#include "platform/types.h"

struct PlatformFont;
struct PlatformDeviceContext;
using HFONT = PlatformFont*;
using HDC = PlatformDeviceContext*;
using HGDIOBJ = void*;

constexpr DWORD FR_PRIVATE = 0x10;

// CreateFontA.
constexpr DWORD SHIFTJIS_CHARSET = 128;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD PROOF_QUALITY = 2;
constexpr DWORD FIXED_PITCH = 1;

// TEXTMETRICW::tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable-pitch font).
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

// GetGlyphOutlineW formats.
constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_BITMAP = 1;
constexpr UINT GGO_GRAY2_BITMAP = 4;
constexpr UINT GGO_GRAY4_BITMAP = 5;
constexpr UINT GGO_GRAY8_BITMAP = 6;

constexpr DWORD GDI_ERROR = 0xFFFFFFFFu;

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

struct GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;  // top-left of the black box from the pen, y upwards from the baseline
    short gmCellIncX;
    short gmCellIncY;
};

// A 16.16 fixed-point number.
struct FIXED {
    WORD fract;
    short value;
};

struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};

// Adds the faces of a font file for this process; the number of faces added, 0 on failure.
// Adding the same file again counts one more reference to it.
int AddFontResourceExA(const char* path, DWORD flags, void* reserved);
// Takes back one reference to a file added with AddFontResourceExA; its faces go with the last.
BOOL RemoveFontResourceExA(const char* path, DWORD flags, void* reserved);

// A positive height is the cell height (ascent + descent), a negative one the em height, 0 a
// default of 16 pixels. The face name is Shift-JIS. Null when no face can be found or opened.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const char* faceName);
// Fails for an unknown object and for a font still selected into a DC; the stock font stays.
BOOL DeleteObject(HGDIOBJ object);

// A DC for the window (null: the screen), starting with the stock font selected.
HDC GetDC(HWND window);
// 1 when the DC was given back, 0 when it is unknown or not the window's.
int ReleaseDC(HWND window, HDC dc);
// Selects a font; the previously selected one, null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);

// GGO_METRICS fills the metrics and returns a value other than GDI_ERROR. The bitmap formats fill
// the metrics too and return the bitmap's size (also when asked with a null buffer or a size of 0);
// rows are padded to 4 bytes; GGO_BITMAP is 1 bit a pixel, most significant first; the gray formats
// are a byte a pixel of 0..4, 0..16 or 0..64. A glyph without ink (a space) has a 1x1 black box and
// a bitmap size of 0. GDI_ERROR on failure, also when the buffer is too small.
DWORD GetGlyphOutlineW(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize, void* buffer,
                       const MAT2* transform);
