/*
 * Renders characters with GDI into one Direct3D texture each, keeps them in a cache, and uses them
 * to measure and draw lines of text. Initialize must succeed first: it stores the style, creates
 * the font and reads the metrics from which the default advances come. Measuring, precaching and
 * drawing then all go through GetGlyph, which returns a cached node or sends it through
 * RenderGlyph: outline, layout, text pixels, edge, shadow. The window's device context is borrowed
 * for each rendering and given back afterwards. Drawing takes the device from the shared library
 * state and records there the vertex format and texture it sets.
 */
#include "TextTextureDerived.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "DllErrorLog.h"
#include "Factory.h"
#include "LibraryState.h"
#include "Vemo.h"
#include "platform/d3d9.h"

namespace {

constexpr const char* kSourceName = "TextTextureDerived";

// Failure sites of the set-up, as written to the log.
constexpr int kLineBuckets = 310;
constexpr int kLineFont = 382;
constexpr int kLineDc = 390;
constexpr int kLineSelectFont = 399;
constexpr int kLineFullWidthMetrics = 413;
constexpr int kLineHalfWidthMetrics = 433;
constexpr int kLineTextMetrics = 452;
constexpr int kLineBracket = 485;

// More buckets than code units cannot spread the glyphs any further.
constexpr int kMaxHashBits = 16;

// XYZRHW vertices are already in screen coordinates, so the device applies no transform to them.
constexpr DWORD kSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

constexpr WCHAR kCarriageReturn = u'\r';
constexpr WCHAR kLineFeed = u'\n';
constexpr WCHAR kTab = u'\t';
constexpr WCHAR kSpace = u' ';
constexpr WCHAR kIdeographicSpace = u'\u3000';
constexpr WCHAR kOpeningBracket = u'「';

// GetGlyphOutlineW requires a matrix. Each FIXED holds its fraction first and its whole part
// second, so {0, 1} is 1.0.
constexpr MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// The fixed character sets of PrecacheSets, in the order they are rendered.
struct CharacterSet {
    // One bit of the flags given to PrecacheSets. The bits can be combined: 5 renders the digits
    // (1) and then the capitals (4).
    unsigned flag;
    const WCHAR* characters;
};
constexpr CharacterSet kCharacterSets[] = {
    {1, u"0953612478"},
    {16, u"ァンドサポカタビョウグズツノヘモレィエキゲシゼチテニバフペミヤラヮアイゥェォオガギクケコゴザジスセソゾダヂッヅデトナヌネ"
         u"ハパヒピブプベホボマムメャュユヨリルロワヲ"},
    {2, u"azmgtdjpwrbcefhiklnoqsuvxy"},
    {8, u"ぁんどさぽかたびょうぐずつのへもれぃえきげしぜちてにばふぺみやらゎあいぅぇぉおがぎくけこござじすせそぞだぢっづでとなぬね"
        u"はぱひぴぶぷべほぼまむめゃゅゆよりるろわを"},
    {4, u"AZMGTDJPWRBCEFHIKLNOQSUVXY"},
};

// A text is read up to count units or up to its terminating 0, whichever comes first.
int TextLength(const WCHAR* text, int count)
{
    // A null text or a count of zero or less gives 0. The count is tested before the character is
    // read, so a text without a terminating 0 is never read past count units.
    int length = 0;
    while (text != nullptr && length < count && text[length] != 0) {
        ++length;
    }
    return length;
}

BYTE Channel(DWORD colour, int shift) { return static_cast<BYTE>((colour >> shift) & 0xFF); }
BYTE AlphaOf(DWORD pixel) { return static_cast<BYTE>(pixel >> 24); }

// The parts are not masked, so each must lie in 0 to 255; a larger one would spill into the
// channel above it.
DWORD Argb(unsigned alpha, unsigned red, unsigned green, unsigned blue)
{
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// front x coverage + back x (1 - coverage), truncated.
BYTE Mix(BYTE front, BYTE back, float coverage)
{
    // With front 255, back 0 and coverage 0.5 the sum is 127.5, stored as 127.
    return static_cast<BYTE>(front * coverage + back * (1.0f - coverage));
}

// Outline rows: GGO_BITMAP is one bit a pixel padded to 32 bits, the gray formats a byte a pixel
// padded to 4 bytes.
DWORD OutlineRowBytes(UINT format, UINT width)
{
    // A bitmap row of 20 pixels takes 4 bytes and one of 33 takes 8; a gray row of 5 pixels takes
    // 8.
    return format == GGO_BITMAP ? (width + 31) / 32 * 4 : (width + 3) & ~3u;
}

// The corners go top left, top right, bottom left, bottom right, the order in which a triangle
// strip forms a rectangle from four vertices. SetQuadV and PresetQuad rely on the same order.
void SetQuadRect(SpriteVertex* quad, float left, float top, float right, float bottom)
{
    quad[0].x = left;
    quad[0].y = top;
    quad[1].x = right;
    quad[1].y = top;
    quad[2].x = left;
    quad[2].y = bottom;
    quad[3].x = right;
    quad[3].y = bottom;
}

void SetQuadV(SpriteVertex* quad, float top, float bottom)
{
    quad[0].v = top;
    quad[1].v = top;
    quad[2].v = bottom;
    quad[3].v = bottom;
}

// Sets what stays the same from glyph to glyph: rhw 1, and u 0 at the left corners and 1 at the
// right ones, which have the odd indices. Position, depth and colour are filled in when drawing.
void PresetQuad(SpriteVertex* quad)
{
    for (int i = 0; i < 4; ++i) {
        quad[i].rhw = 1.0f;
        quad[i].u = (i & 1) != 0 ? 1.0f : 0.0f;
    }
    SetQuadV(quad, 0.0f, 1.0f);
}

void SetDepthAndColour(SpriteVertex* quad, float depth, DWORD colour)
{
    for (int i = 0; i < 4; ++i) {
        quad[i].z = depth;
        quad[i].colour = colour;
    }
}

// Frees a tree without recursion: left children are rotated up until the root has none.
void FreeTree(Vemo::Glyph* root)
{
    while (root != nullptr) {
        if (root->left != nullptr) {
            // With root 5, its left child 3 and 4 to the right of 3, node 3 becomes the root, 5
            // its right child and 4 the left child of 5. No node is lost, and the stack stays flat
            // even for a tree that has grown into one long chain.
            Vemo::Glyph* left = root->left;
            root->left = left->right;
            left->right = root;
            root = left;
            continue;
        }
        Vemo::Glyph* next = root->right;
        // A node whose rendering failed has no texture to release.
        if (root->texture != nullptr) {
            root->texture->Release();
        }
        delete root;
        root = next;
    }
}

}  // namespace

CTextTextureDerived::CTextTextureDerived()
{
    PresetQuad(m_quadA);
    PresetQuad(m_quadB);
}

// ---------------------------------------------------------------------------------------------
// Set-up

bool CTextTextureDerived::Initialize(int height, int weight, const char* face, int hashBits, DWORD textColour,
                                     int outPrecision, bool italic, int glyphFormat, float gradation, int threshold,
                                     int edgeWidth, DWORD edgeColour, int shadowOffset, DWORD shadowColour,
                                     bool proportional, int fullAdvance, int halfAdvance, int spacing,
                                     float alphaFactor, bool measureBracket)
{
    // Everything from an earlier set-up goes first, so the object can be set up again with another
    // font. Glyph pointers obtained before this call are no longer valid.
    FreeResources();
    // The range of hashBits keeps the shift below valid and the bucket array at 65536 entries or
    // fewer. KeepGlyphFormat comes last in the condition, so it stores nothing when one of the
    // numbers is refused.
    if (hashBits < 0 || hashBits > kMaxHashBits || edgeWidth < 0 || shadowOffset < 0 ||
        !KeepGlyphFormat(glyphFormat, gradation)) {
        return FailInitialize(kLineBuckets);
    }
    const unsigned bucketCount = 1u << hashBits;
    // The trailing parentheses set every bucket to null, which is an empty tree.
    m_cache.buckets = new (std::nothrow) Vemo::Glyph*[bucketCount]();
    if (m_cache.buckets == nullptr) {
        return FailInitialize(kLineBuckets);
    }
    // The bucket count is a power of two, so the mask picks the low bits of a code: hashBits 4
    // gives 16 buckets and mask 15, and code 0x3042 falls into bucket 2.
    m_cache.mask = bucketCount - 1;

    m_threshold = static_cast<BYTE>(std::clamp(threshold, 0, 255));
    KeepColours(textColour, edgeColour, shadowColour);
    m_proportional = proportional;
    m_fixedFullAdvance = fullAdvance;
    m_fixedHalfAdvance = halfAdvance;
    m_spacing = spacing;
    m_alphaFactor = alphaFactor;
    m_edgeWidth = edgeWidth;
    // The margin is half the edge width rounded up, the diagonal reach half rounded down: width 3
    // gives margin 2 and reach 1.
    m_edgeMargin = (edgeWidth + 1) / 2;
    m_diagonalReach = edgeWidth / 2;
    m_shadowOffset = shadowOffset;

    m_font = CreateFontA(height, 0, 0, 0, weight, italic, FALSE, FALSE, SHIFTJIS_CHARSET,
                         static_cast<DWORD>(outPrecision), CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH, face);
    if (m_font == nullptr) {
        return FailInitialize(kLineFont);
    }
    if (!BorrowDc()) {
        return FailInitialize(kLineDc);
    }
    if (!SelectFont()) {
        return FailInitialize(kLineSelectFont);
    }
    if (const int failedLine = ReadFontMetrics(); failedLine != 0) {
        return FailInitialize(failedLine);
    }
    GiveBackDc();

    // The frame is what the edge adds on both sides and the shadow on one. Edge width 3 and shadow
    // offset 2 make 2 * 2 + 2 = 6, so a full-width cell of 24 advances by 30. A fixed advance
    // other than -1 is taken as it is, without the frame.
    const int frame = 2 * m_edgeMargin + m_shadowOffset;
    m_fullAdvance = m_fixedFullAdvance != -1 ? m_fixedFullAdvance : m_fullCellAdvance + frame;
    m_halfAdvance = m_fixedHalfAdvance != -1 ? m_fixedHalfAdvance : m_halfCellAdvance + frame;
    // Set before the bracket is measured, because GetGlyph returns null until then and
    // MeasureWidth would report -1. A failed measurement clears it again.
    m_initialised = true;

    m_bracketIndent = 0.0f;
    if (measureBracket) {
        const WCHAR bracket[] = {kOpeningBracket, 0};
        const int width = MeasureWidth(bracket, 1);
        if (width < 0) {
            m_initialised = false;
            return FailInitialize(kLineBracket);
        }
        m_bracketIndent = static_cast<float>(width);
    }
    return true;
}

// Returns false so that a failing step can end in a single statement. The font and the buckets
// made so far stay until the next Initialize or Release frees them; m_initialised is false by
// then, so they are not used.
bool CTextTextureDerived::FailInitialize(int line)
{
    GiveBackDc();
    WriteDllErrorLog(kSourceName, line);
    return false;
}

// The whole colours are kept for writing pixels, the separate channels for blending them.
void CTextTextureDerived::KeepColours(DWORD textColour, DWORD edgeColour, DWORD shadowColour)
{
    m_textColour = textColour;
    m_edgeColour = edgeColour;
    m_shadowColour = shadowColour;
    m_textRgb = {Channel(textColour, 16), Channel(textColour, 8), Channel(textColour, 0)};
    m_edgeRgb = {Channel(edgeColour, 16), Channel(edgeColour, 8), Channel(edgeColour, 0)};
    m_shadowRgb = {Channel(shadowColour, 16), Channel(shadowColour, 8), Channel(shadowColour, 0)};
}

bool CTextTextureDerived::KeepGlyphFormat(int glyphFormat, float gradation)
{
    // The level count is the value of a fully covered pixel in that format, not the number of
    // distinct values: GGO_GRAY4_BITMAP yields 0 to 16. An unsupported format returns before any
    // member changes.
    switch (glyphFormat) {
    case GGO_BITMAP: m_grayLevels = 1; break;
    case GGO_GRAY2_BITMAP: m_grayLevels = 4; break;
    case GGO_GRAY4_BITMAP: m_grayLevels = 16; break;
    case GGO_GRAY8_BITMAP: m_grayLevels = 64; break;
    default: return false;
    }
    m_glyphFormat = static_cast<UINT>(glyphFormat);
    // The alpha lost for each level below full coverage, truncated. With 16 levels, gradation 1
    // gives 15 and gradation 2 gives 31, which makes the rim of a glyph fade faster.
    m_levelScale = static_cast<int>(255.0f / static_cast<float>(m_grayLevels) * gradation);
    return true;
}

// The cell advances of "あ" and "a" and the text metrics; 0, or the line of the step that failed.
int CTextTextureDerived::ReadFontMetrics()
{
    // Needs the font selected into m_dc. GGO_METRICS fills in the metrics without producing an
    // outline, so no buffer is passed.
    GLYPHMETRICS metrics{};
    if (GetGlyphOutlineW(m_dc, u'あ', GGO_METRICS, &metrics, 0, nullptr, &kIdentity) == GDI_ERROR) {
        return kLineFullWidthMetrics;
    }
    m_fullCellAdvance = metrics.gmCellIncX;
    if (GetGlyphOutlineW(m_dc, u'a', GGO_METRICS, &metrics, 0, nullptr, &kIdentity) == GDI_ERROR) {
        return kLineHalfWidthMetrics;
    }
    m_halfCellAdvance = metrics.gmCellIncX;
    if (!GetTextMetricsW(m_dc, &m_textMetrics)) {
        return kLineTextMetrics;
    }
    m_fontHeight = m_textMetrics.tmHeight;
    // This height is also the line step whenever a caller passes a line height of 0.
    m_cellHeight = m_fontHeight + 2 * m_edgeMargin + m_shadowOffset;
    return 0;
}

bool CTextTextureDerived::BorrowDc()
{
    m_dc = GetDC(g_library.window);
    return m_dc != nullptr;
}

bool CTextTextureDerived::SelectFont()
{
    // The previous font is kept because GiveBackDc has to select it again.
    m_oldFont = SelectObject(m_dc, m_font);
    return m_oldFont != nullptr;
}

// Without a borrowed context this does nothing, so the error paths and RenderGlyph can call it at
// any point.
void CTextTextureDerived::GiveBackDc()
{
    if (m_dc == nullptr) {
        return;
    }
    // Our font must leave the context before the context is released; GDI does not delete a font
    // that is still selected, and FreeResources deletes it right after this call.
    if (m_oldFont != nullptr) {
        SelectObject(m_dc, m_oldFont);
        m_oldFont = nullptr;
    }
    ReleaseDC(g_library.window, m_dc);
    m_dc = nullptr;
}

void CTextTextureDerived::FreeOutline()
{
    delete[] m_outline;
    m_outline = nullptr;
}

void CTextTextureDerived::FreeResources()
{
    FreeOutline();
    GiveBackDc();
    if (m_font != nullptr) {
        DeleteObject(m_font);
        m_font = nullptr;
    }
    // The trees are freed before the array, since ClearCache walks the array to find them.
    ClearCache();
    delete[] m_cache.buckets;
    m_cache = GlyphCache{};
    m_initialised = false;
}

// ---------------------------------------------------------------------------------------------
// The glyph cache

bool CTextTextureDerived::PrecacheSets(unsigned flags)
{
    // Stops at the first glyph that cannot be rendered; those rendered before it stay in the
    // cache.
    for (const CharacterSet& set : kCharacterSets) {
        if ((flags & set.flag) == 0) {
            continue;
        }
        for (const WCHAR* c = set.characters; *c != 0; ++c) {
            if (GetGlyph(*c) == nullptr) {
                return false;
            }
        }
    }
    return true;
}

bool CTextTextureDerived::PrecacheString(const WCHAR* text)
{
    // A null or empty text succeeds. Blanks are skipped because the measuring and drawing code
    // moves past spaces and line ends without a texture.
    for (const WCHAR* c = text; c != nullptr && *c != 0; ++c) {
        const bool blank = *c == kCarriageReturn || *c == kLineFeed || *c == kTab || *c == kSpace ||
                           *c == kIdeographicSpace;
        if (!blank && GetGlyph(*c) == nullptr) {
            return false;
        }
    }
    return true;
}

// A glyph whose rendering failed keeps its node without a texture; the next lookup renders it again.
Vemo::Glyph* CTextTextureDerived::GetGlyph(WCHAR code)
{
    if (!m_initialised) {
        return nullptr;
    }
    // The slot is the link itself, not the node, so storing a new node through it also hangs the
    // node into the tree. The cache owns the node; callers may use it until the cache is cleared.
    Vemo::Glyph** slot = FindSlot(code);
    if (*slot != nullptr && (*slot)->texture != nullptr) {
        return *slot;
    }
    if (*slot == nullptr) {
        *slot = new (std::nothrow) Vemo::Glyph{};
        if (*slot == nullptr) {
            return nullptr;
        }
        (*slot)->code = code;
    }
    return RenderGlyph(**slot) ? *slot : nullptr;
}

// The link that holds the code's node, or where it belongs.
Vemo::Glyph** CTextTextureDerived::FindSlot(WCHAR code)
{
    // Each bucket is an unbalanced search tree ordered by code. With mask 15 the codes 0x41 and
    // 0x51 share bucket 1, and 0x51 goes to the right of 0x41 if that came first. The buckets must
    // exist, which GetGlyph ensures by checking m_initialised.
    Vemo::Glyph** link = &m_cache.buckets[code & m_cache.mask];
    while (*link != nullptr && (*link)->code != code) {
        link = code < (*link)->code ? &(*link)->left : &(*link)->right;
    }
    return link;
}

void CTextTextureDerived::ClearCache()
{
    if (m_cache.buckets == nullptr) {
        return;
    }
    // The mask is also the index of the last bucket, hence <=. The array itself stays, so the
    // cache can be filled again.
    for (unsigned i = 0; i <= m_cache.mask; ++i) {
        FreeTree(m_cache.buckets[i]);
        m_cache.buckets[i] = nullptr;
    }
}

// Ends the object's life; the pointer must not be used afterwards.
void CTextTextureDerived::Release()
{
    FreeResources();
    DestroyZeroFilled(this);
}

// ---------------------------------------------------------------------------------------------
// Rendering a glyph

bool CTextTextureDerived::RenderGlyph(Vemo::Glyph& glyph)
{
    FreeOutline();
    GiveBackDc();
    GLYPHMETRICS metrics{};
    DWORD outlineSize = 0;
    UINT outlineWidth = 0;
    // The order matters: the font can only be selected into a borrowed context, and the outline
    // comes from the selected font. The first failure skips the rest, and the clean-up below runs
    // either way.
    bool rendered = BorrowDc() && SelectFont() && FetchOutline(glyph.code, metrics, outlineSize, outlineWidth);
    if (rendered) {
        SetGlyphLayout(glyph, metrics);
        rendered = MakeGlyphTexture(glyph, metrics, outlineSize, outlineWidth);
    }
    FreeOutline();
    GiveBackDc();
    return rendered;
}

// The outline in the glyph format, kept in m_outline when it has data. The metrics come back with a
// black box widened to start at the pen when the glyph reaches left of it, and a cell advance that
// covers the black box; outlineWidth stays the width of the outline's rows.
bool CTextTextureDerived::FetchOutline(WCHAR code, GLYPHMETRICS& metrics, DWORD& outlineSize, UINT& outlineWidth)
{
    // Without a buffer the call returns the number of bytes needed. Zero is not an error: it means
    // a glyph without ink, which still has metrics and gets an empty texture.
    outlineSize = GetGlyphOutlineW(m_dc, code, m_glyphFormat, &metrics, 0, nullptr, &kIdentity);
    if (outlineSize == GDI_ERROR) {
        return false;
    }
    outlineWidth = metrics.gmBlackBoxX;
    if (outlineSize == 0) {
        return true;
    }
    m_outline = new (std::nothrow) BYTE[outlineSize];
    if (m_outline == nullptr ||
        GetGlyphOutlineW(m_dc, code, m_glyphFormat, &metrics, outlineSize, m_outline, &kIdentity) == GDI_ERROR) {
        return false;
    }
    outlineWidth = metrics.gmBlackBoxX;
    // WriteOutline reads this many bytes for each row, so an outline whose rows would not fit the
    // buffer is refused. The product is taken in 64 bits so that it cannot wrap.
    if (static_cast<unsigned long long>(OutlineRowBytes(m_glyphFormat, outlineWidth)) * metrics.gmBlackBoxY >
        outlineSize) {
        return false;
    }
    // An origin of -2 with a box of 10 becomes origin 0 with a box of 12.
    if (metrics.gmptGlyphOrigin.x < 0) {
        metrics.gmBlackBoxX += static_cast<UINT>(-metrics.gmptGlyphOrigin.x);
        metrics.gmptGlyphOrigin.x = 0;
    }
    // An origin of 1 and a box of 12 reach to 13, so a cell advance of 11 is raised to 13.
    const LONG inkRight = metrics.gmptGlyphOrigin.x + static_cast<LONG>(metrics.gmBlackBoxX);
    if (metrics.gmCellIncX < inkRight) {
        metrics.gmCellIncX = static_cast<short>(inkRight);
    }
    return true;
}

void CTextTextureDerived::SetGlyphLayout(Vemo::Glyph& glyph, const GLYPHMETRICS& metrics) const
{
    const int frame = 2 * m_edgeMargin + m_shadowOffset;
    const int cellAdvance = metrics.gmCellIncX;
    // The texture holds the black box plus the frame, so edge and shadow have room around the ink.
    glyph.width = static_cast<short>(static_cast<int>(metrics.gmBlackBoxX) + frame);
    glyph.height = static_cast<short>(static_cast<int>(metrics.gmBlackBoxY) + frame);
    glyph.offsetX = static_cast<short>(std::max<LONG>(metrics.gmptGlyphOrigin.x, 0));
    // The glyph origin is measured up from the baseline, the offset down from the top of the line:
    // ascent 20 and origin 18 put the texture 2 pixels below the line top.
    glyph.offsetY = static_cast<short>(m_textMetrics.tmAscent - metrics.gmptGlyphOrigin.y);
    if (m_fixedFullAdvance != -1) {
        // With a fixed advance only two widths exist. A glyph whose cell is exactly as wide as the
        // font is high counts as full width, any other as half width.
        glyph.advance = static_cast<short>(cellAdvance == m_fontHeight ? m_fullAdvance : m_halfAdvance);
    } else if (m_proportional) {
        // The advance covers at least the framed texture: cell 12, offset 1 and width 16 give 17,
        // so the next glyph does not start on top of this one's edge or shadow.
        glyph.advance = static_cast<short>(std::max(cellAdvance, glyph.offsetX + glyph.width));
    } else {
        glyph.advance = static_cast<short>(cellAdvance + frame);
    }
}

// The glyph receives its texture only at the end, after success. On failure it stays without one,
// which is how GetGlyph knows to try again.
bool CTextTextureDerived::MakeGlyphTexture(Vemo::Glyph& glyph, const GLYPHMETRICS& metrics, DWORD outlineSize,
                                           UINT outlineWidth)
{
    IDirect3DDevice9* device = g_library.device;
    IDirect3DTexture9* texture = nullptr;
    if (device == nullptr || glyph.width <= 0 || glyph.height <= 0 ||
        FAILED(device->CreateTexture(static_cast<UINT>(glyph.width), static_cast<UINT>(glyph.height), 0, 0,
                                     D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)) ||
        texture == nullptr) {
        return false;
    }
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
        texture->Release();
        return false;
    }
    auto* pixels = static_cast<DWORD*>(locked.pBits);
    // The pitch comes in bytes and can exceed the row's own width, so rows are stepped by it and
    // not by glyph.width.
    const int pitch = locked.Pitch / static_cast<int>(sizeof(DWORD));
    // Locked memory has no defined content, and the edge and shadow steps take alpha 0 to mean an
    // empty pixel.
    for (int y = 0; y < glyph.height; ++y) {
        std::memset(pixels + y * pitch, 0, static_cast<std::size_t>(glyph.width) * sizeof(DWORD));
    }
    if (outlineSize != 0) {
        // Each step reads what the one before has written: the edge grows around the text, and the
        // shadow is cast by text and edge together.
        WriteOutline(pixels, pitch, metrics, outlineWidth);
        if (m_edgeWidth != 0) {
            ApplyEdge(pixels, pitch, glyph.width, glyph.height);
        }
        if (m_shadowOffset != 0) {
            ApplyShadow(pixels, pitch, glyph.width, glyph.height);
        }
    }
    texture->UnlockRect(0);
    glyph.texture = texture;
    return true;
}

BYTE CTextTextureDerived::AlphaOfLevel(BYTE level) const
{
    if (m_glyphFormat == GGO_BITMAP) {
        return level != 0 ? 255 : 0;
    }
    // Levels up to the threshold vanish, which trims faint rims.
    if (level <= m_threshold) {
        return 0;
    }
    // With 16 levels and a scale of 15, level 16 gives 255, level 8 gives 255 - 8 * 15 = 135 and
    // level 1 gives 30. The clamp is needed for steep scales: at 31, level 7 would come out as
    // -24.
    return static_cast<BYTE>(std::clamp(255 - (m_grayLevels - level) * m_levelScale, 0, 255));
}

// The outline goes into the black box from (edge margin, edge margin), its columns from the box's left.
void CTextTextureDerived::WriteOutline(DWORD* pixels, int pitch, const GLYPHMETRICS& metrics, UINT outlineWidth) const
{
    const DWORD rowBytes = OutlineRowBytes(m_glyphFormat, outlineWidth);
    // The alpha of the text colour is dropped; coverage alone decides it here.
    const DWORD colour = m_textColour & 0x00FFFFFF;
    for (UINT y = 0; y < metrics.gmBlackBoxY; ++y) {
        const BYTE* row = m_outline + y * rowBytes;
        DWORD* out = pixels + (static_cast<int>(y) + m_edgeMargin) * pitch + m_edgeMargin;
        for (UINT x = 0; x < outlineWidth; ++x) {
            // The leftmost pixel of a bitmap byte is its highest bit: x = 10 reads byte 1 shifted
            // right by 5.
            const BYTE level = m_glyphFormat == GGO_BITMAP ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x];
            out[x] = (static_cast<DWORD>(AlphaOfLevel(level)) << 24) | colour;
        }
    }
}

// Column by column from the left, each from the top; pixels changed earlier are seen by later ones.
void CTextTextureDerived::ApplyEdge(DWORD* pixels, int pitch, int width, int height) const
{
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            DWORD& pixel = pixels[y * pitch + x];
            const BYTE alpha = AlphaOf(pixel);
            if (alpha == 255) {
                continue;
            }
            if (alpha != 0) {
                // A partly covered pixel becomes opaque, its coverage now the share of text colour
                // against edge colour: alpha 51 means one fifth text and four fifths edge.
                const float coverage = alpha / 255.0f;
                pixel = Argb(255, Mix(m_textRgb.red, m_edgeRgb.red, coverage),
                             Mix(m_textRgb.green, m_edgeRgb.green, coverage),
                             Mix(m_textRgb.blue, m_edgeRgb.blue, coverage));
            } else if (IsNearGlyph(pixels, pitch, width, height, x, y)) {
                pixel = m_edgeColour;
            }
        }
    }
}

// A glyph pixel within the edge margin straight left, right, up or down, or within the diagonal reach.
bool CTextTextureDerived::IsNearGlyph(const DWORD* pixels, int pitch, int width, int height, int x, int y) const
{
    auto isGlyph = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= width || py >= height) {
            return false;
        }
        const DWORD pixel = pixels[py * pitch + px];
        // Pixels already given the edge colour do not count. Otherwise each new edge pixel would
        // draw in its neighbour, and the edge would run on across the texture.
        return AlphaOf(pixel) != 0 && pixel != m_edgeColour;
    };
    auto anyOfFour = [&](int dx, int dy) {
        return isGlyph(x - dx, y - dy) || isGlyph(x + dx, y - dy) || isGlyph(x - dx, y + dy) ||
               isGlyph(x + dx, y + dy);
    };
    for (int d = 1; d <= m_edgeMargin; ++d) {
        if (isGlyph(x - d, y) || isGlyph(x + d, y) || isGlyph(x, y - d) || isGlyph(x, y + d)) {
            return true;
        }
    }
    // For each k this tests the offsets (k, 1), (k - 1, 2) up to (1, k), mirrored into four
    // quadrants. Reach 2 tests (1, 1), then (2, 1) and (1, 2), which rounds the corners of the
    // edge.
    for (int k = 1; k <= m_diagonalReach; ++k) {
        for (int l = 0; l < k; ++l) {
            if (anyOfFour(k - l, l + 1)) {
                return true;
            }
        }
    }
    return false;
}

// From the bottom-right towards the top-left, so that every source pixel is read before it changes.
void CTextTextureDerived::ApplyShadow(DWORD* pixels, int pitch, int width, int height) const
{
    const int offset = m_shadowOffset;
    // The loops stop at the offset, since pixels nearer the left or top have no source pixel
    // inside the texture.
    for (int x = width - 1; x >= offset; --x) {
        for (int y = height - 1; y >= offset; --y) {
            DWORD& pixel = pixels[y * pitch + x];
            const BYTE alpha = AlphaOf(pixel);
            const BYTE sourceAlpha = AlphaOf(pixels[(y - offset) * pitch + (x - offset)]);
            // An opaque pixel hides the shadow completely, and an empty source casts none.
            if (alpha == 255 || sourceAlpha == 0) {
                continue;
            }
            if (alpha == 0) {
                pixel = Argb(sourceAlpha, m_shadowRgb.red, m_shadowRgb.green, m_shadowRgb.blue);
                continue;
            }
            const float e = alpha / 255.0f;
            // Over a solid shadow the result is opaque, so a plain mix by the text's coverage is
            // enough.
            if (sourceAlpha == 255) {
                pixel = Argb(255, Mix(m_textRgb.red, m_shadowRgb.red, e), Mix(m_textRgb.green, m_shadowRgb.green, e),
                             Mix(m_textRgb.blue, m_shadowRgb.blue, e));
                continue;
            }
            const float g = sourceAlpha / 255.0f;
            // The combined alpha of text lying over a half-transparent shadow. With both at 0.5 it
            // is 0.75, and text 255 over shadow 0 gives 255 * 0.5 / 0.75 = 170; the division is
            // needed because the stored colour is not multiplied by alpha.
            const float h = 1.0f - (1.0f - e) * (1.0f - g);
            auto blend = [&](BYTE text, BYTE shadow) {
                return static_cast<BYTE>((shadow * g * (1.0f - e) + text * e) / h);
            };
            pixel = Argb(static_cast<BYTE>(255.0f * h), blend(m_textRgb.red, m_shadowRgb.red),
                         blend(m_textRgb.green, m_shadowRgb.green), blend(m_textRgb.blue, m_shadowRgb.blue));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Measuring

// Lines after the first start at the bracket indent when the text opens with "「".
float CTextTextureDerived::LineIndent(const WCHAR* text) const
{
    return text != nullptr && text[0] == kOpeningBracket ? m_bracketIndent : 0.0f;
}

int CTextTextureDerived::MeasureWrapped(const WCHAR* text, int count, float* endPosition, float lineHeight,
                                        float maxWidth)
{
    // Positions are relative to a start at (0, 0). The return value is the sum of all advances
    // over all lines, without indents, or -1 if a glyph cannot be had; endPosition is then left
    // unwritten.
    const float step = lineHeight == 0.0f ? static_cast<float>(m_cellHeight) : lineHeight;
    const float indent = LineIndent(text);
    float x = 0.0f;
    float y = 0.0f;
    int sum = 0;
    const int length = TextLength(text, count);
    for (int i = 0; i < length; ++i) {
        int advance = 0;
        switch (text[i]) {
        case kCarriageReturn: continue;
        case kLineFeed:
            x = indent;
            y += step;
            continue;
        case kSpace: advance = m_halfAdvance; break;
        case kIdeographicSpace: advance = m_fullAdvance; break;
        default: {
            const Vemo::Glyph* glyph = GetGlyph(text[i]);
            if (glyph == nullptr) {
                return -1;
            }
            advance = glyph->advance;
            // At x = 90 with a limit of 100, an advance of 24 would reach 114, so the glyph moves
            // to the next line. Only glyphs cause a wrap; spaces just push the position on.
            if (x + static_cast<float>(advance) > maxWidth) {
                x = indent;
                y += step;
            }
        }
        }
        x += static_cast<float>(advance);
        sum += advance;
    }
    if (endPosition != nullptr) {
        endPosition[0] = x;
        endPosition[1] = y;
    }
    return sum;
}

int CTextTextureDerived::MeasureWidth(const WCHAR* text, int count)
{
    // The width of the widest line, broken at line feeds only. The last line has no line feed
    // behind it, so the final max takes it in.
    int widest = 0;
    int line = 0;
    const int length = TextLength(text, count);
    for (int i = 0; i < length; ++i) {
        switch (text[i]) {
        case kCarriageReturn: break;
        case kLineFeed:
            widest = std::max(widest, line);
            line = 0;
            break;
        case kSpace: line += m_halfAdvance; break;
        case kIdeographicSpace: line += m_fullAdvance; break;
        default: {
            const Vemo::Glyph* glyph = GetGlyph(text[i]);
            if (glyph == nullptr) {
                return -1;
            }
            line += glyph->advance;
        }
        }
    }
    return std::max(widest, line);
}

int CTextTextureDerived::MeasureHeight(const WCHAR* text, int count)
{
    int height = 0;
    const int length = TextLength(text, count);
    for (int i = 0; i < length; ++i) {
        const WCHAR c = text[i];
        if (c == kLineFeed || c == kCarriageReturn || c == kSpace || c == kIdeographicSpace) {
            continue;
        }
        const Vemo::Glyph* glyph = GetGlyph(c);
        if (glyph == nullptr) {
            return -1;
        }
        // The lowest bottom edge of the glyphs, measured from the top of their line: offset 2 and
        // height 24 give 26. Line feeds add nothing, so this is the height of one line however
        // many the text has.
        height = std::max(height, glyph->offsetY + glyph->height);
    }
    return height;
}

// ---------------------------------------------------------------------------------------------
// Drawing

bool CTextTextureDerived::DrawText(float x, float y, float depth, DWORD colour, const WCHAR* text, float* endX,
                                   int count, float lineHeight, float maxWidth, float clipTop, float clipBottom,
                                   int minAdvance)
{
    if (!m_initialised || g_library.device == nullptr) {
        return false;
    }
    // Both quads are prepared because each glyph may use either, depending on whether a clipping
    // line cuts it.
    SetDepthAndColour(m_quadA, depth, colour);
    SetDepthAndColour(m_quadB, depth, colour);
    SetVertexFormat();

    const float step = lineHeight == 0.0f ? static_cast<float>(m_cellHeight) : lineHeight;
    const float lineStart = x + LineIndent(text);
    float penX = x;
    float penY = y;
    const int length = TextLength(text, count);
    for (int i = 0; i < length; ++i) {
        const WCHAR c = text[i];
        if (c == kCarriageReturn) {
            continue;
        }
        if (c == kLineFeed) {
            penX = lineStart;
            penY += step;
            continue;
        }
        if (c == kSpace || c == kIdeographicSpace) {
            // The minimum advance widens spaces and glyphs alike. The measuring methods do not
            // know of it, so their results match only when it is no larger than the advances in
            // use.
            penX += static_cast<float>(std::max(c == kSpace ? m_halfAdvance : m_fullAdvance, minAdvance));
            continue;
        }
        const Vemo::Glyph* glyph = GetGlyph(c);
        // What was drawn before the failure stays on the screen, and endX is not written.
        if (glyph == nullptr) {
            return false;
        }
        // Nothing from here on could show above the lower clipping line. The call still succeeds,
        // and endX receives the pen position reached so far.
        if (penY >= clipBottom) {
            break;
        }
        SetGlyphTexture(glyph->texture);
        const int advance = std::max(static_cast<int>(glyph->advance), minAdvance);
        // The limit counts from x, not from the screen's edge: x = 10 and maxWidth = 100 give 110,
        // so a glyph of 24 at 95 wraps.
        if (penX + static_cast<float>(advance) > x + maxWidth) {
            penX = lineStart;
            penY += step;
        }
        DrawGlyphQuad(*glyph, penX, penY + static_cast<float>(glyph->offsetY), clipTop, clipBottom);
        penX += static_cast<float>(advance);
    }
    if (endX != nullptr) {
        *endX = penX;
    }
    return true;
}

void CTextTextureDerived::SetVertexFormat()
{
    // The record spares the device a repeated call. It holds only as long as other code that
    // changes the vertex format updates it too; without a record the format is set every time.
    DWORD* current = g_library.currentFVF;
    if (current == nullptr || *current != kSpriteFvf) {
        g_library.device->SetFVF(kSpriteFvf);
        if (current != nullptr) {
            *current = kSpriteFvf;
        }
    }
}

void CTextTextureDerived::SetGlyphTexture(IDirect3DTexture9* texture)
{
    // Works like SetVertexFormat, for texture stage 0: a run of the same character sets its
    // texture once.
    IDirect3DBaseTexture9** current = g_library.currentTexture;
    if (current == nullptr || *current != texture) {
        g_library.device->SetTexture(0, texture);
        if (current != nullptr) {
            *current = texture;
        }
    }
}

// Half a pixel up and left puts each texel on one screen pixel. A glyph crossing a clipping line is
// drawn cut there, its texture coordinates cut in proportion.
void CTextTextureDerived::DrawGlyphQuad(const Vemo::Glyph& glyph, float x, float top, float clipTop, float clipBottom)
{
    const float height = glyph.height;
    const float bottom = top + height;
    const float left = x + glyph.offsetX - 0.5f;
    const float right = x + glyph.offsetX + glyph.width - 0.5f;
    SpriteVertex* quad = m_quadA;
    // An uncut glyph uses m_quadA, whose v stays at the preset 0 to 1. The cut ones use m_quadB,
    // so their changed v never has to be restored.
    if (clipTop <= top && bottom <= clipBottom) {
        SetQuadRect(m_quadA, left, top - 0.5f, right, bottom - 0.5f);
    } else if (top < clipBottom && clipTop < bottom) {
        const float cutTop = top < clipTop ? clipTop : top;
        const float cutBottom = clipBottom < bottom ? clipBottom : bottom;
        SetQuadRect(m_quadB, left, cutTop - 0.5f, right, cutBottom - 0.5f);
        // A glyph 20 high with its top at 90 and clipTop 95 starts at v = 5 / 20 = 0.25; with
        // clipBottom 100 it ends at v = (20 - 10) / 20 = 0.5.
        SetQuadV(m_quadB, top < clipTop ? (clipTop - top) / height : 0.0f,
                 clipBottom < bottom ? (height - (bottom - clipBottom)) / height : 1.0f);
        quad = m_quadB;
    } else {
        // Wholly outside the clipping lines, which can also happen right after a wrap in DrawText.
        return;
    }
    // The vertices are consumed during the call, so the same quad can be refilled for the next
    // glyph.
    g_library.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex));
}

// The object comes back without a font or cache and draws nothing until Initialize succeeds. It is
// to be ended with Release, which matches the way it is created here.
VEMO_EXPORT Vemo::CTextTexture* CreateTextTexture()
{
    return CreateZeroFilled<CTextTextureDerived>();
}
