#pragma once

#include "platform/d3d9_fwd.h"
#include "platform/types.h"

namespace Vemo {

// One cached character of a text texture.
struct Glyph {
    Glyph* left;  // the cache's search-tree links, ordered by code
    Glyph* right;
    IDirect3DTexture9* texture;  // absent when rendering failed
    WCHAR code;
    short width;    // of the texture: the black box, the edge margins and the shadow offset
    short height;
    short advance;  // how far the pen moves after the glyph
    short offsetX;  // the texture's top-left corner from the pen and the line's top
    short offsetY;
};

// Text drawn from glyph textures rendered from the font on demand.
class CTextTexture {
public:
    virtual bool Initialize(int height, int weight, const char* face, int hashBits, DWORD textColour,
                            int outPrecision, bool italic, int glyphFormat, float gradation, int threshold,
                            int edgeWidth, DWORD edgeColour, int shadowOffset, DWORD shadowColour,
                            bool proportional, int fullAdvance, int halfAdvance, int spacing, float alphaFactor,
                            bool measureBracket) = 0;
    virtual bool PrecacheSets(unsigned flags) = 0;
    virtual Glyph* GetGlyph(WCHAR code) = 0;
    virtual bool PrecacheString(const WCHAR* text) = 0;
    virtual int MeasureWrapped(const WCHAR* text, int count, float* endPosition, float lineHeight,
                               float maxWidth) = 0;
    virtual int MeasureWidth(const WCHAR* text, int count) = 0;
    virtual int MeasureHeight(const WCHAR* text, int count) = 0;
    virtual bool DrawText(float x, float y, float depth, DWORD colour, const WCHAR* text, float* endX, int count,
                          float lineHeight, float maxWidth, float clipTop, float clipBottom, int minAdvance) = 0;
    virtual void ClearCache() = 0;
    virtual void Release() = 0;

protected:
    ~CTextTexture() = default;
};

}  // namespace Vemo
