// Glyph textures: the gray levels, the edge and shadow passes, the glyph cache and set-up failures.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "TextTextureTestSupport.h"

namespace {

using GlyphTest = TextTextureTest;

constexpr DWORD kOpaqueWhite = 0xFFFFFFFF;

// The texels of a glyph's texture, row by row.
class Texels {
public:
    // Copies the texture while it is locked, so the object stays usable after the glyph is gone. A
    // missing texture or a failed lock leaves the copy empty; check Read before calling At, which
    // does no range check.
    explicit Texels(const Vemo::Glyph& glyph) : m_width(glyph.width), m_height(glyph.height)
    {
        D3DLOCKED_RECT locked{};
        if (glyph.texture == nullptr || FAILED(glyph.texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
            return;
        }
        for (int y = 0; y < m_height; ++y) {
            // Steps by Pitch, which counts bytes and may include padding after each row; the copy
            // holds the rows without it.
            const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
            m_texels.insert(m_texels.end(), row, row + m_width);
        }
        glyph.texture->UnlockRect(0);
    }

    bool Read() const { return !m_texels.empty(); }
    DWORD At(int x, int y) const { return m_texels[static_cast<std::size_t>(y * m_width + x)]; }

private:
    int m_width;
    int m_height;
    std::vector<DWORD> m_texels;
};

// The alpha that each outline level of a format gives, from the font's own outline: gray levels above
// the threshold become 255 - (levels - level) x truncate(255 / levels).
class Coverage {
public:
    Coverage(WCHAR character, UINT format, int threshold) : m_format(format)
    {
        // The font is needed only while the outline is fetched; the metrics and bytes are kept in
        // m_glyph.
        gditest::FontDc font(gditest::MakeFont(gditest::kJapaneseFamily));
        m_glyph = gditest::FetchGlyph(font.Dc(), character, format);
        // The highest level the format delivers, not the number of distinct values:
        // GGO_GRAY8_BITMAP runs from 0 to 64. One-bit outlines also get 64 here, but Alpha returns
        // before using it.
        const int levels = format == GGO_GRAY2_BITMAP ? 4 : format == GGO_GRAY4_BITMAP ? 16 : 64;
        m_levels = levels;
        // Integer division gives 3 for 64 levels, 15 for 16 and 63 for 4. Alpha counts down from
        // 255 so that the top level is fully opaque in spite of the truncation: level 64 gives 255
        // and level 1 gives 255 - 63 x 3 = 66.
        m_scale = 255 / levels;
        m_threshold = threshold;
    }

    int Width() const { return int(m_glyph.metrics.gmBlackBoxX); }
    int Height() const { return int(m_glyph.metrics.gmBlackBoxY); }

    // 0 outside the black box.
    int Alpha(int x, int y) const
    {
        // The shadow and edge tests ask with shifted coordinates that fall outside the outline, so
        // this check is part of normal use and not just a guard.
        if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
            return 0;
        }
        const DWORD rowBytes = gditest::RowBytes(m_format, m_glyph.metrics.gmBlackBoxX);
        const BYTE* row = m_glyph.bytes.data() + y * rowBytes;
        if (m_format == GGO_BITMAP) {
            // One bit per texel, with the leftmost in the highest bit of each byte. The threshold
            // plays no part in this format.
            return (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
        }
        // A level equal to the threshold counts as empty. With 64 levels and a threshold of 40,
        // level 40 gives 0 and level 41 gives 255 - 23 x 3 = 186.
        return row[x] > m_threshold ? 255 - (m_levels - row[x]) * m_scale : 0;
    }

private:
    UINT m_format;
    gditest::GlyphBitmap m_glyph;
    int m_levels = 0;
    int m_scale = 0;
    int m_threshold = 0;
};

int AlphaOf(DWORD texel) { return int(texel >> 24); }
int RedOf(DWORD texel) { return int((texel >> 16) & 0xFF); }
int GreenOf(DWORD texel) { return int((texel >> 8) & 0xFF); }
int BlueOf(DWORD texel) { return int(texel & 0xFF); }

TEST_F(GlyphTest, APlainGlyphHoldsItsOutlineLevelsInTheTextColour)
{
    struct Case {
        const char* name;
        int format;
        int threshold;
    } cases[] = {
        {"64 levels", GGO_GRAY8_BITMAP, 0},
        {"64 levels above a threshold", GGO_GRAY8_BITMAP, 40},
        {"16 levels", GGO_GRAY4_BITMAP, 0},
        {"4 levels", GGO_GRAY2_BITMAP, 0},
        {"one bit", GGO_BITMAP, 0},
    };
    for (const Case& c : cases) {
        TextSettings settings = TextSettings::Shadowed();
        settings.shadowOffset = 0;
        // The alpha of 0x80 must not reach the texture: the expected texels take their alpha from
        // the outline and only 0x336699 from this colour.
        settings.textColour = 0x80336699;
        settings.glyphFormat = c.format;
        settings.threshold = c.threshold;
        Vemo::CTextTexture* text = Make(settings);
        ASSERT_NE(text, nullptr) << c.name;
        const Vemo::Glyph* glyph = text->GetGlyph(u'腹');
        ASSERT_NE(glyph, nullptr) << c.name;
        const Coverage expected(u'腹', UINT(c.format), c.threshold);
        // Without edge or shadow the texture is exactly as large as the outline's black box; the
        // texel loop depends on that.
        ASSERT_EQ(glyph->width, expected.Width()) << c.name;
        ASSERT_EQ(glyph->height, expected.Height()) << c.name;
        const Texels texels(*glyph);
        ASSERT_TRUE(texels.Read());
        for (int y = 0; y < glyph->height; ++y) {
            for (int x = 0; x < glyph->width; ++x) {
                // Empty texels are expected to carry the text colour too, with an alpha of 0, so
                // the value is 0x00336699 and not plain 0.
                const DWORD wanted = DWORD(expected.Alpha(x, y)) << 24 | 0x336699;
                ASSERT_EQ(texels.At(x, y), wanted) << c.name << " at " << x << "," << y;
            }
        }
    }
}

// A shadow of offset 2 repeats the glyph's alpha down and right in the shadow colour where the glyph
// leaves the texel empty, darkens partly covered texels and leaves solid ones alone.
TEST_F(GlyphTest, TheShadowFollowsTheGlyphAtItsOffset)
{
    TextSettings settings = TextSettings::Shadowed();
    settings.shadowColour = 0xFF204060;
    Vemo::CTextTexture* text = Make(settings);
    ASSERT_NE(text, nullptr);
    const Vemo::Glyph* glyph = text->GetGlyph(u'あ');
    ASSERT_NE(glyph, nullptr);
    const Coverage glyphAlpha(u'あ', GGO_GRAY8_BITMAP, 0);
    // The shadow needs its offset of 2 only on the right and at the bottom, so the glyph itself
    // stays at the texture's origin.
    ASSERT_EQ(glyph->width, glyphAlpha.Width() + 2);
    ASSERT_EQ(glyph->height, glyphAlpha.Height() + 2);
    const Texels texels(*glyph);
    ASSERT_TRUE(texels.Read());
    int shadowTexels = 0;
    for (int y = 0; y < glyph->height; ++y) {
        for (int x = 0; x < glyph->width; ++x) {
            const int own = glyphAlpha.Alpha(x, y);
            // The shadow on this texel was cast by the outline 2 to the left and 2 above; in the
            // first two rows and columns that lies outside and gives 0.
            const int source = glyphAlpha.Alpha(x - 2, y - 2);
            const DWORD texel = texels.At(x, y);
            SCOPED_TRACE(testing::Message() << x << "," << y << " own " << own << " source " << source);
            // Two cases leave the glyph's texel as it was: a solid one hides the shadow, and a
            // partly covered one without shadow beneath has nothing to mix with.
            if (own == 255 || (own > 0 && source == 0)) {
                EXPECT_EQ(texel, DWORD(own) << 24 | 0xFFFFFF);
            } else if (own == 0 && source == 0) {
                EXPECT_EQ(AlphaOf(texel), 0);
            } else if (own == 0) {
                EXPECT_EQ(texel, DWORD(source) << 24 | 0x204060);
                ++shadowTexels;
            } else {
                // Glyph over shadow: at least as opaque as either, coloured between the two.
                EXPECT_GE(AlphaOf(texel), std::max(own, source) - 1);
                EXPECT_GE(RedOf(texel), 0x20);
                EXPECT_GE(GreenOf(texel), 0x40);
                EXPECT_GE(BlueOf(texel), 0x60);
                // The glyph is only partly covered in this branch, so the result can be fully
                // opaque only where the shadow below is.
                EXPECT_EQ(AlphaOf(texel) == 255, source == 255);
            }
        }
    }
    // Makes sure that the shadow branch was really reached; an empty outline would otherwise pass
    // every check in the loop.
    EXPECT_GT(shadowTexels, 20);
}

// An edge of width 4 (margin 2, diagonal reach 2) makes partly covered texels opaque and paints every
// empty texel within the 5x5 square around a glyph texel, less its corners, in the edge colour.
TEST_F(GlyphTest, TheEdgeFramesTheGlyph)
{
    Vemo::CTextTexture* text = Make(TextSettings::Edged());
    ASSERT_NE(text, nullptr);
    const Vemo::Glyph* glyph = text->GetGlyph(u'あ');
    ASSERT_NE(glyph, nullptr);
    const Coverage coverage(u'あ', GGO_GRAY8_BITMAP, 0);
    // Shifts by the margin of 2, so the lambda takes texture coordinates while Coverage counts
    // from the outline's corner.
    auto glyphAlpha = [&](int x, int y) { return coverage.Alpha(x - 2, y - 2); };
    // The margin lies on both sides, hence 4 more in each direction, where a shadow adds only its
    // offset.
    ASSERT_EQ(glyph->width, coverage.Width() + 4);
    ASSERT_EQ(glyph->height, coverage.Height() + 4);
    const Texels texels(*glyph);
    ASSERT_TRUE(texels.Read());
    int edgeTexels = 0;
    for (int y = 0; y < glyph->height; ++y) {
        for (int x = 0; x < glyph->width; ++x) {
            const DWORD texel = texels.At(x, y);
            const int own = glyphAlpha(x, y);
            SCOPED_TRACE(testing::Message() << x << "," << y << " own " << own);
            if (own != 0) {
                EXPECT_EQ(AlphaOf(texel), 255);
                EXPECT_EQ(RedOf(texel), GreenOf(texel));
                EXPECT_EQ(RedOf(texel), BlueOf(texel));
                // With a white glyph over an opaque black edge, the coverage moves from alpha into
                // the gray value: an alpha of 66 becomes a gray of about 66.
                EXPECT_NEAR(RedOf(texel), own, 1) << "white over black by coverage";
                continue;
            }
            bool near = false;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    // Leaving out the four corners keeps 21 of the 25 positions, which rounds the
                    // frame off. The centre is harmless, because own is 0 here.
                    const bool corner = std::abs(dx) == 2 && std::abs(dy) == 2;
                    near = near || (!corner && glyphAlpha(x + dx, y + dy) != 0);
                }
            }
            if (near) {
                // The edge is fully opaque even next to a faint glyph texel: any coverage other
                // than 0 within reach is enough.
                EXPECT_EQ(texel, 0xFF000000);
                ++edgeTexels;
            } else {
                EXPECT_EQ(AlphaOf(texel), 0);
            }
        }
    }
    EXPECT_GT(edgeTexels, 50);
}

TEST_F(GlyphTest, ACharacterIsRenderedOnceAndKeptUntilTheCacheIsCleared)
{
    Vemo::CTextTexture* shadowed = Make(TextSettings::Shadowed());
    Vemo::CTextTexture* edged = Make(TextSettings::Edged());
    Vemo::CTextTexture* large = Make(TextSettings::Large());
    ASSERT_TRUE(shadowed && edged && large);
    // The pointers are kept as well as the contents, because the later checks ask for the same
    // glyph object and not for an equal one.
    Vemo::Glyph* const glyphs[] = {shadowed->GetGlyph(u'あ'), edged->GetGlyph(u'あ'), large->GetGlyph(u'あ')};
    for (const Vemo::Glyph* glyph : glyphs) {
        ASSERT_NE(glyph, nullptr);
        ASSERT_NE(glyph->texture, nullptr);
        EXPECT_EQ(glyph->code, u'あ');
    }
    // Each text object renders with its own settings, so the same character must not share a
    // texture between them.
    EXPECT_NE(glyphs[0]->texture, glyphs[1]->texture);
    EXPECT_NE(glyphs[1]->texture, glyphs[2]->texture);
    EXPECT_GT(glyphs[2]->height, glyphs[0]->height);
    EXPECT_EQ(shadowed->GetGlyph(u'あ'), glyphs[0]);
    // Drawing uses the same cache, so the glyph fetched earlier must still be there afterwards
    // with its texture unchanged.
    ASSERT_TRUE(shadowed->DrawText(0, 0, 0, kOpaqueWhite, u"ああ", nullptr, 2, 0, 65536, -1024, 65536, 0));
    EXPECT_EQ(shadowed->GetGlyph(u'あ'), glyphs[0]);
    EXPECT_EQ(glyphs[0]->texture, shadowed->GetGlyph(u'あ')->texture);

    // Clearing one object's cache gives back its textures and leaves the others' glyphs alone.
    IDirect3DTexture9* cleared = glyphs[1]->texture;
    // The extra reference keeps the texture alive across ClearCache. Release returns the count
    // that is left, so 0 proves that the cache gave up its own reference.
    cleared->AddRef();
    edged->ClearCache();
    EXPECT_EQ(cleared->Release(), 0u);
    EXPECT_EQ(shadowed->GetGlyph(u'あ'), glyphs[0]);
    EXPECT_EQ(large->GetGlyph(u'あ'), glyphs[2]);
    // A cleared cache remains usable: the next lookup renders the character again. The new address
    // isn't compared with the old one, since freed memory may be reused.
    const Vemo::Glyph* again = edged->GetGlyph(u'あ');
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->texture, nullptr);
    EXPECT_EQ(again->code, u'あ');
}

// Every character of the game's sets is found under its own code, with one bucket or with 64.
TEST_F(GlyphTest, PrecachedCharactersAreFoundUnderTheirCodes)
{
    std::u16string characters = u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ/腹";
    for (char16_t c = u'ぁ'; c <= u'を'; ++c) {
        characters += c;
    }
    for (char16_t c = u'ァ'; c <= u'ヲ'; ++c) {
        characters += c;
    }
    // With 0 bits all characters share one bucket, so lookups must compare codes rather than trust
    // the bucket. With 6 bits they are spread over 64.
    for (int hashBits : {0, 6}) {
        TextSettings settings = TextSettings::Shadowed();
        settings.hashBits = hashBits;
        Vemo::CTextTexture* text = Make(settings);
        ASSERT_NE(text, nullptr);
        // The sets are bits of one mask, and the sum of 31 asks for five of them at once.
        ASSERT_TRUE(text->PrecacheSets(1 | 2 | 4 | 8 | 16));
        // Repeats characters and mixes in blanks and control characters; none of these may make
        // the call fail.
        ASSERT_TRUE(text->PrecacheString(u"73L159v/02468FHP腹 \r\n\t\u3000"));
        std::vector<const Vemo::Glyph*> first;
        for (char16_t c : characters) {
            const Vemo::Glyph* glyph = text->GetGlyph(c);
            ASSERT_NE(glyph, nullptr) << int(c);
            EXPECT_EQ(glyph->code, c);
            first.push_back(glyph);
        }
        // The second pass runs when all the glyphs are in the cache. Equal pointers show that
        // adding glyphs neither moves nor replaces earlier ones, which callers holding a pointer
        // depend on.
        for (std::size_t i = 0; i < characters.size(); ++i) {
            EXPECT_EQ(text->GetGlyph(characters[i]), first[i]) << hashBits << " " << int(characters[i]);
        }
    }
}

// Without a device no glyph can be rendered: lookups fail, measuring gives -1, drawing false; blanks
// need no glyph. A failed character renders once the device is back.
TEST_F(GlyphTest, AGlyphThatCannotBeRenderedFailsEveryOperationUntilItCan)
{
    Vemo::CTextTexture* text = Make(TextSettings::Shadowed());
    ASSERT_NE(text, nullptr);
    // The text was set up while the device existed; only the rendering of new glyphs is cut off
    // from here on.
    g_library.device = nullptr;
    float end[2] = {};
    EXPECT_EQ(text->GetGlyph(u'あ'), nullptr);
    // The narrow letter comes first, and a failure on either character makes the whole result -1
    // instead of a partial width.
    EXPECT_EQ(text->MeasureWidth(u"aあ", 2), -1);
    EXPECT_EQ(text->MeasureHeight(u"aあ", 2), -1);
    EXPECT_EQ(text->MeasureWrapped(u"aあ", 2, end, 0, 65536), -1);
    EXPECT_FALSE(text->PrecacheSets(1));
    EXPECT_FALSE(text->PrecacheString(u"a"));
    // The blank advances 14 and the ideographic space 28, together 42, and neither needs a
    // texture.
    EXPECT_EQ(text->MeasureWidth(u" \u3000", 2), 42);
    EXPECT_FALSE(text->DrawText(0, 0, 0, kOpaqueWhite, u"a", nullptr, 1, 0, 65536, -1024, 65536, 0));

    // The failed lookup must not be remembered as a result, or the character would stay missing
    // after the device returns.
    g_library.device = m_device;
    const Vemo::Glyph* glyph = text->GetGlyph(u'あ');
    ASSERT_NE(glyph, nullptr);
    EXPECT_NE(glyph->texture, nullptr);
    EXPECT_EQ(text->MeasureWidth(u"aあ", 2), 42);
}

TEST_F(GlyphTest, SetUpFailuresAreLoggedWithTheirSite)
{
    // Its address serves as a window handle that belongs to no window, so no device context can be
    // had from it.
    int notAWindow = 0;
    struct Case {
        const char* name;
        TextSettings settings;
        IDirect3DDevice9* device;
        HWND window;
        // The line number expected in the log entry. It is part of the checked text, so the first
        // two cases, which share a site, share the number.
        int line;
    };
    TextSettings badHash = TextSettings::Shadowed();
    badHash.hashBits = -1;
    TextSettings badFormat = TextSettings::Shadowed();
    badFormat.glyphFormat = 2;
    TextSettings bracket = TextSettings::Shadowed();
    bracket.measureBracket = true;
    const Case cases[] = {
        {"bucket count", badHash, m_device, nullptr, 310},
        {"glyph format", badFormat, m_device, nullptr, 310},
        {"window without a DC", TextSettings::Shadowed(), m_device, reinterpret_cast<HWND>(&notAWindow), 390},
        {"bracket not measurable", bracket, nullptr, nullptr, 485},
    };
    for (const Case& c : cases) {
        // Device and window are globals read during set-up, so they are changed for each case
        // before Make.
        g_library.device = c.device;
        g_library.window = c.window;
        EXPECT_EQ(Make(c.settings), nullptr) << c.name;
        // The log grows with each case, so only its end is compared; the size is checked first
        // because substr would throw on a shorter text.
        const std::string log = ReadFile("DLLErrorLog.txt");
        const std::string entry = "File : TextTextureDerived\r\nLine : " + std::to_string(c.line) + "\r\n";
        ASSERT_GE(log.size(), entry.size()) << c.name;
        EXPECT_EQ(log.substr(log.size() - entry.size()), entry) << c.name;
        // Make returns null, but the object itself stays in m_texts. Drawing with it must report
        // failure.
        EXPECT_FALSE(m_texts.back()->DrawText(0, 0, 0, kOpaqueWhite, u"a", nullptr, 1, 0, 65536, -1024, 65536, 0));
    }
    // Puts the globals back before the retry, which needs a working device.
    g_library.device = m_device;
    g_library.window = nullptr;
    // The object left by the last failing case, so the retry runs on one that stopped partway
    // through its set-up.
    Vemo::CTextTexture* retried = m_texts.back();
    EXPECT_TRUE(retried->Initialize(28, 200, Utf8ToSjis(gditest::kJapaneseFamily).c_str(), 0, kOpaqueWhite, 0, false,
                                    GGO_GRAY8_BITMAP, 1.0f, 0, 0, 0, 0, 0, false, 28, 14, 0, 0.0f, true))
        << "a failed object can be set up again";
    // Passes null for the end position, so the retry also covers a caller who wants only the
    // return value.
    EXPECT_EQ(retried->MeasureWrapped(u"「あ\nい", 4, nullptr, 0, 65536), 84);
}

}  // namespace
