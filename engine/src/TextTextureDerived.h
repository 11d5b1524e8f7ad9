#pragma once

#include "platform/gdi.h"
#include "vemo/CTextTexture.h"

// A screen vertex of a textured quad: position with rhw, diffuse colour, one texture coordinate.
struct SpriteVertex {
    float x, y, z, rhw;
    DWORD colour;
    float u, v;
};
static_assert(sizeof(SpriteVertex) == 28);

// Text textures: each character rendered once from the font's outline into a texture of its own
// (with an optional edge and drop shadow), cached by code, and drawn as one quad per character.
class CTextTextureDerived final : public Vemo::CTextTexture {
public:
    CTextTextureDerived();

    bool Initialize(int height, int weight, const char* face, int hashBits, DWORD textColour, int outPrecision,
                    bool italic, int glyphFormat, float gradation, int threshold, int edgeWidth, DWORD edgeColour,
                    int shadowOffset, DWORD shadowColour, bool proportional, int fullAdvance, int halfAdvance,
                    int spacing, float alphaFactor, bool measureBracket) override;
    bool PrecacheSets(unsigned flags) override;
    Vemo::Glyph* GetGlyph(WCHAR code) override;
    bool PrecacheString(const WCHAR* text) override;
    int MeasureWrapped(const WCHAR* text, int count, float* endPosition, float lineHeight, float maxWidth) override;
    int MeasureWidth(const WCHAR* text, int count) override;
    int MeasureHeight(const WCHAR* text, int count) override;
    bool DrawText(float x, float y, float depth, DWORD colour, const WCHAR* text, float* endX, int count,
                  float lineHeight, float maxWidth, float clipTop, float clipBottom, int minAdvance) override;
    void ClearCache() override;
    void Release() override;

private:
    struct GlyphCache {
        Vemo::Glyph** buckets;
        unsigned mask;  // bucket count - 1
    };
    struct Rgb {
        BYTE red, green, blue;
    };

    bool FailInitialize(int line);
    void KeepColours(DWORD textColour, DWORD edgeColour, DWORD shadowColour);
    bool KeepGlyphFormat(int glyphFormat, float gradation);
    int ReadFontMetrics();
    bool BorrowDc();
    bool SelectFont();
    void GiveBackDc();
    void FreeOutline();
    void FreeResources();

    Vemo::Glyph** FindSlot(WCHAR code);
    bool RenderGlyph(Vemo::Glyph& glyph);
    bool FetchOutline(WCHAR code, GLYPHMETRICS& metrics, DWORD& outlineSize, UINT& outlineWidth);
    void SetGlyphLayout(Vemo::Glyph& glyph, const GLYPHMETRICS& metrics) const;
    bool MakeGlyphTexture(Vemo::Glyph& glyph, const GLYPHMETRICS& metrics, DWORD outlineSize, UINT outlineWidth);
    BYTE AlphaOfLevel(BYTE level) const;
    void WriteOutline(DWORD* pixels, int pitch, const GLYPHMETRICS& metrics, UINT outlineWidth) const;
    void ApplyEdge(DWORD* pixels, int pitch, int width, int height) const;
    void ApplyShadow(DWORD* pixels, int pitch, int width, int height) const;
    bool IsNearGlyph(const DWORD* pixels, int pitch, int width, int height, int x, int y) const;

    float LineIndent(const WCHAR* text) const;
    void SetVertexFormat();
    void SetGlyphTexture(IDirect3DTexture9* texture);
    void DrawGlyphQuad(const Vemo::Glyph& glyph, float x, float top, float clipTop, float clipBottom);

    GlyphCache m_cache{};
    SpriteVertex m_quadA[4]{};  // whole glyphs
    SpriteVertex m_quadB[4]{};  // glyphs cut at a clipping line
    TEXTMETRICW m_textMetrics{};
    BYTE* m_outline{};   // only while a glyph is rendered
    HDC m_dc{};          // only while rendering or measuring the font
    HGDIOBJ m_oldFont{};
    HFONT m_font{};
    UINT m_glyphFormat{GGO_GRAY8_BITMAP};
    DWORD m_textColour{};
    DWORD m_edgeColour{};
    DWORD m_shadowColour{};
    float m_alphaFactor{};  // accepted, unused
    int m_spacing{};         // accepted, unused
    float m_bracketIndent{};
    int m_fullCellAdvance{};
    int m_halfCellAdvance{};
    int m_fontHeight{};
    int m_grayLevels{};
    int m_levelScale{};
    int m_edgeWidth{};
    int m_edgeMargin{};
    int m_diagonalReach{};
    int m_shadowOffset{};
    int m_cellHeight{};
    int m_fixedFullAdvance{-1};  // -1: not fixed
    int m_fixedHalfAdvance{-1};
    int m_fullAdvance{};  // U+3000
    int m_halfAdvance{};  // space
    Rgb m_textRgb{};
    Rgb m_edgeRgb{};
    Rgb m_shadowRgb{};
    BYTE m_threshold{};
    bool m_initialised{};
    bool m_proportional{};
};
