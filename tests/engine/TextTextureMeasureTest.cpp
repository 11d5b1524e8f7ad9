// Measuring texts: widths, heights, wrapping, the bracket indent and the advance modes.
#include <algorithm>
#include <string>

#include "TextTextureTestSupport.h"

namespace {

using MeasureTest = TextTextureTest;

constexpr float kNoLimit = 65536.0f;

// With the game's fixed advances a full-width character (cell advance 28, the font height) moves the
// pen 28 and every other 14; a space is the half advance, U+3000 the full one.
TEST_F(MeasureTest, WidthIsTheWidestLineOfFixedAdvances)
{
    Vemo::CTextTexture* text = Make(TextSettings::Shadowed());
    ASSERT_NE(text, nullptr);
    struct Case {
        std::u16string text;
        int count;
        int width;
    } cases[] = {
        {u"", 0, 0},
        {u"あいう", 3, 84},
        {u"abc", 3, 42},
        {u"あ a\u3000", 4, 84},
        {u"「腹」", 3, 84},
        {u"あい\r\nabcd", 8, 56},
        {u"abc\nあいう", 7, 84},
        {u"あいう", 2, 56},
        {std::u16string(u"あ\0いう", 4), 4, 28},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text->MeasureWidth(c.text.c_str(), c.count), c.width) << Utf16ToUtf8(c.text);
    }
}

TEST_F(MeasureTest, HeightIsTheLowestGlyphBottomIgnoringBlanks)
{
    Vemo::CTextTexture* text = Make(TextSettings::Shadowed());
    ASSERT_NE(text, nullptr);
    const Vemo::Glyph* a = text->GetGlyph(u'a');
    const Vemo::Glyph* j = text->GetGlyph(u'j');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(j, nullptr);
    const int bottomOfJ = j->offsetY + j->height;
    EXPECT_GT(bottomOfJ, a->offsetY + a->height) << "the descender reaches lower";
    EXPECT_EQ(text->MeasureHeight(u"aj a", 4), bottomOfJ);
    EXPECT_EQ(text->MeasureHeight(u" \r\n\u3000", 4), 0);
}

TEST_F(MeasureTest, WrappingBreaksBeforeTheGlyphThatCrossesTheWidth)
{
    Vemo::CTextTexture* text = Make(TextSettings::Shadowed());  // cell height 28 + 2 (shadow)
    ASSERT_NE(text, nullptr);
    struct Case {
        const char16_t* text;
        float lineHeight;
        float maxWidth;
        int sum;
        float endX, endY;
    } cases[] = {
        {u"あいうえお", 0, kNoLimit, 140, 140, 0},
        {u"あいうえお", 0, 60, 140, 28, 60},
        {u"あいうえお", 36, 60, 140, 28, 72},
        {u"あいう", 0, 84, 84, 84, 0},  // exactly reaching the width does not wrap
        {u"abcdef", 0, 50, 84, 42, 30},  // in the middle of a word
        {u"ああ   ", 0, 60, 98, 98, 0},  // spaces never wrap
        {u"ああ\u3000\u3000", 0, 60, 112, 112, 0},
        {u"あ\r\nい", 32, kNoLimit, 56, 28, 32},
    };
    for (const Case& c : cases) {
        float end[2] = {-1, -1};
        const std::u16string source = c.text;
        EXPECT_EQ(text->MeasureWrapped(c.text, int(source.size()), end, c.lineHeight, c.maxWidth), c.sum)
            << Utf16ToUtf8(source) << " in " << c.maxWidth;
        EXPECT_EQ(end[0], c.endX) << Utf16ToUtf8(source) << " in " << c.maxWidth;
        EXPECT_EQ(end[1], c.endY) << Utf16ToUtf8(source) << " in " << c.maxWidth;
    }
}

// Lines after the first of a text opening with "「" start at the bracket's width, when it was measured.
TEST_F(MeasureTest, ATextOpeningWithABracketIndentsItsFollowingLines)
{
    TextSettings withBracket = TextSettings::Shadowed();
    withBracket.measureBracket = true;
    Vemo::CTextTexture* indented = Make(withBracket);
    Vemo::CTextTexture* plain = Make(TextSettings::Shadowed());
    ASSERT_NE(indented, nullptr);
    ASSERT_NE(plain, nullptr);
    struct Case {
        Vemo::CTextTexture* text;
        const char16_t* source;
        float maxWidth;
        float endX, endY;
    } cases[] = {
        {indented, u"「あ\nい", kNoLimit, 56, 30},
        {indented, u"「ああああ", 100, 84, 30},  // a wrapped line is indented too
        {indented, u"あ\nい", kNoLimit, 28, 30},  // only texts that open with the bracket
        {plain, u"「あ\nい", kNoLimit, 28, 30},   // the game's textures measure no indent
    };
    for (const Case& c : cases) {
        float end[2] = {};
        const std::u16string source = c.source;
        EXPECT_GE(c.text->MeasureWrapped(c.source, int(source.size()), end, 0, c.maxWidth), 0);
        EXPECT_EQ(end[0], c.endX) << Utf16ToUtf8(source);
        EXPECT_EQ(end[1], c.endY) << Utf16ToUtf8(source);
    }
}

// Without fixed advances a glyph moves the pen its cell advance plus its frame (edge margins and
// shadow); a proportional texture moves at least past the glyph's texture.
TEST_F(MeasureTest, AdvancesWithoutFixedValuesComeFromTheCellAndTheFrame)
{
    TextSettings cellSettings = TextSettings::Edged();  // edge margin 2 on each side
    cellSettings.fullAdvance = -1;
    cellSettings.halfAdvance = -1;
    TextSettings proportionalSettings = cellSettings;
    proportionalSettings.proportional = true;
    Vemo::CTextTexture* cell = Make(cellSettings);
    Vemo::CTextTexture* proportional = Make(proportionalSettings);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(proportional, nullptr);

    gditest::FontDc font(gditest::MakeFont(gditest::kJapaneseFamily));
    for (WCHAR c : {u'あ', u'a', u'W', u'「'}) {
        GLYPHMETRICS metrics{};
        ASSERT_NE(GetGlyphOutlineW(font.Dc(), c, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &gditest::kIdentity),
                  GDI_ERROR);
        const WCHAR one[] = {c, 0};
        EXPECT_EQ(cell->MeasureWidth(one, 1), metrics.gmCellIncX + 4) << int(c);
        const int textureRight = metrics.gmptGlyphOrigin.x + int(metrics.gmBlackBoxX) + 4;
        EXPECT_EQ(proportional->MeasureWidth(one, 1), std::max<int>(metrics.gmCellIncX, textureRight)) << int(c);
    }
    EXPECT_EQ(cell->MeasureWidth(u" \u3000", 2), (14 + 4) + (28 + 4));
}

}  // namespace
