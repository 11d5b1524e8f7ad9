// Glyph outlines of the game's font: metrics, bitmap sizes, gray levels and failures.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "GdiTestSupport.h"

namespace {

using namespace gditest;

// Checks glyph metrics and bitmaps of the game's font, which each test registers beforehand and
// removes afterwards. The tests select it at the helper's default height of 28, so the expected
// numbers come from one cell: 28 high, 24 above the baseline and 4 below, with advances of 28 or
// 14. Bitmaps come through FetchGlyph, which asks for the size and then fills a buffer of that
// size. Blanks and failing calls go to the outline function directly, to control the buffer and
// arguments.
class GdiGlyphOutlineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(AddFontResourceExA(kFontPath, FR_PRIVATE, nullptr), 1); }
    void TearDown() override { RemoveFontResourceExA(kFontPath, FR_PRIVATE, nullptr); }
};

TEST_F(GdiGlyphOutlineTest, MetricsPlaceTheBlackBoxInsideTheCell)
{
    FontDc font(MakeFont(kJapaneseFamily));
    // Without a selected font the metrics below would describe some other face.
    ASSERT_TRUE(font.Selected());
    struct Case {
        WCHAR character;
        short cellAdvance;
    } cases[] = {{u'あ', 28}, {u'腹', 28}, {u'「', 28}, {u'a', 14}, {u'F', 14}, {u'7', 14}};
    for (const Case& c : cases) {
        GLYPHMETRICS metrics{};
        // A metrics request needs no buffer, and GDI_ERROR is the value that signals failure.
        ASSERT_NE(GetGlyphOutlineW(font.Dc(), c.character, GGO_METRICS, &metrics, 0, nullptr, &kIdentity), GDI_ERROR);
        EXPECT_EQ(metrics.gmCellIncX, c.cellAdvance) << int(c.character);
        EXPECT_EQ(metrics.gmCellIncY, 0);
        EXPECT_GE(metrics.gmptGlyphOrigin.x, 0) << int(c.character);
        EXPECT_LE(metrics.gmptGlyphOrigin.x + LONG(metrics.gmBlackBoxX), c.cellAdvance) << int(c.character);
        EXPECT_LE(metrics.gmptGlyphOrigin.y, 24) << "at most the ascent";
        // The origin is the top of the box measured up from the baseline, so its bottom is the
        // origin less the box height. The cast keeps the difference signed; an unsigned one could
        // wrap to a large value and pass.
        EXPECT_GE(metrics.gmptGlyphOrigin.y - LONG(metrics.gmBlackBoxY), -4) << "at least minus the descent";
    }
}

TEST_F(GdiGlyphOutlineTest, BitmapsHaveRowsPaddedToFourBytesAndTheirFormatsLevels)
{
    FontDc font(MakeFont(kJapaneseFamily));
    struct Case {
        UINT format;
        // The highest value a pixel can take, not the number of values: 64 means bytes from 0 to
        // 64.
        unsigned levels;
    } cases[] = {{GGO_BITMAP, 1}, {GGO_GRAY2_BITMAP, 4}, {GGO_GRAY4_BITMAP, 16}, {GGO_GRAY8_BITMAP, 64}};
    for (const Case& c : cases) {
        const GlyphBitmap glyph = FetchGlyph(font.Dc(), u'あ', c.format);
        const UINT width = glyph.metrics.gmBlackBoxX;
        // A width of 26 gives 4 bytes a row at one bit per pixel and 28 bytes at one byte per
        // pixel.
        const DWORD rowBytes = RowBytes(c.format, width);
        // Stops the test on a mismatch, because the loops below index the bytes by this layout.
        ASSERT_EQ(glyph.bytes.size(), rowBytes * glyph.metrics.gmBlackBoxY) << c.format;
        EXPECT_EQ(glyph.result, glyph.bytes.size()) << c.format;
        unsigned highest = 0;
        for (std::size_t row = 0; row < glyph.metrics.gmBlackBoxY; ++row) {
            // Runs over the whole padded row, not just the glyph's width, so the padding is
            // checked as well.
            for (DWORD x = 0; x < rowBytes * (c.format == GGO_BITMAP ? 8 : 1); ++x) {
                // One-bit rows keep the leftmost pixel in the highest bit: x = 10 is in byte 1,
                // shifted right by 5.
                const unsigned value = c.format == GGO_BITMAP ? (glyph.bytes[row * rowBytes + x / 8] >> (7 - x % 8)) & 1
                                                              : glyph.bytes[row * rowBytes + x];
                if (x >= width) {
                    EXPECT_EQ(value, 0u) << "padding, format " << c.format;
                }
                highest = std::max(highest, value);
            }
        }
        EXPECT_EQ(highest, c.levels) << "a solid stroke reaches the top level, format " << c.format;
    }
}

// Each gray format quantises the same coverage: four levels are the sixty-four divided by 16.
TEST_F(GdiGlyphOutlineTest, GrayFormatsAreTheSameImageAtDifferentDepths)
{
    FontDc font(MakeFont(kJapaneseFamily));
    const GlyphBitmap fine = FetchGlyph(font.Dc(), u'腹', GGO_GRAY8_BITMAP);
    const GlyphBitmap coarse = FetchGlyph(font.Dc(), u'腹', GGO_GRAY2_BITMAP);
    ASSERT_EQ(fine.bytes.size(), coarse.bytes.size());
    // An empty bitmap would let the loop below pass without comparing anything.
    ASSERT_FALSE(fine.bytes.empty());
    for (std::size_t i = 0; i < fine.bytes.size(); ++i) {
        // The tolerance is half a coarse level for rounding, plus 1/32 because the fine value is
        // itself rounded by up to half of its sixteenth. A fine 40 is 2.5, so 2 and 3 both pass.
        EXPECT_LE(std::abs(coarse.bytes[i] - fine.bytes[i] / 16.0), 0.5 + 1.0 / 32) << i;
    }
}

TEST_F(GdiGlyphOutlineTest, ABlankHasAOnePixelBoxAndNoBitmap)
{
    FontDc font(MakeFont(kJapaneseFamily));
    // The ASCII space advances half a cell and the ideographic space a full one.
    for (WCHAR blank : {u' ', u'\u3000'}) {
        GLYPHMETRICS metrics{};
        // Zero is a valid size here, distinct from GDI_ERROR, and stays zero when a buffer is
        // supplied.
        EXPECT_EQ(GetGlyphOutlineW(font.Dc(), blank, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &kIdentity), 0u);
        BYTE buffer[4] = {};
        EXPECT_EQ(GetGlyphOutlineW(font.Dc(), blank, GGO_GRAY8_BITMAP, &metrics, 4, buffer, &kIdentity), 0u);
        EXPECT_EQ(metrics.gmBlackBoxX, 1u);
        EXPECT_EQ(metrics.gmBlackBoxY, 1u);
        EXPECT_EQ(metrics.gmCellIncX, blank == u' ' ? 14 : 28);
    }
}

TEST_F(GdiGlyphOutlineTest, BadCallsReturnGdiError)
{
    FontDc font(MakeFont(kJapaneseFamily));
    // The exact size, so that size - 1 is short by a single byte and the other cases cannot fail
    // for lack of room.
    const DWORD size = FetchGlyph(font.Dc(), u'あ', GGO_GRAY8_BITMAP).bytes.size();
    std::vector<BYTE> buffer(size);
    GLYPHMETRICS metrics{};
    MAT2 doubled = kIdentity;
    // Doubles the horizontal scale and leaves the rest of the identity matrix alone.
    doubled.eM11.value = 2;
    int notADc = 0;
    struct Case {
        const char* name;
        HDC dc;
        UINT format;
        GLYPHMETRICS* metrics;
        DWORD bufferSize;
        const MAT2* transform;
    } cases[] = {
        {"buffer too small", font.Dc(), GGO_GRAY8_BITMAP, &metrics, size - 1, &kIdentity},
        {"no DC", nullptr, GGO_GRAY8_BITMAP, &metrics, size, &kIdentity},
        {"not a DC", reinterpret_cast<HDC>(&notADc), GGO_GRAY8_BITMAP, &metrics, size, &kIdentity},
        {"no metrics", font.Dc(), GGO_GRAY8_BITMAP, nullptr, size, &kIdentity},
        {"no transform", font.Dc(), GGO_GRAY8_BITMAP, &metrics, size, nullptr},
        {"scaling transform", font.Dc(), GGO_GRAY8_BITMAP, &metrics, size, &doubled},
        {"native outline format", font.Dc(), 2, &metrics, size, &kIdentity},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetGlyphOutlineW(c.dc, u'あ', c.format, c.metrics, c.bufferSize, buffer.data(), c.transform),
                  GDI_ERROR)
            << c.name;
    }
}

}  // namespace
