// Private font files, font lookup by family name with its fallback, text metrics and DCs.
#include <gtest/gtest.h>

#include "GdiTestSupport.h"
#include "platform/window.h"

namespace {

using namespace gditest;

// The gray bitmap of "あ" tells one face from another.
std::vector<BYTE> Signature(const std::string& faceUtf8)
{
    // Each call makes a new font, so the bitmap reflects the font files added at that moment.
    FontDc font(MakeFont(faceUtf8));
    return FetchGlyph(font.Dc(), u'あ', GGO_GRAY8_BITMAP).bytes;
}

TEST(GdiFontTest, AddingAFontFileFailsCleanlyForBadArguments)
{
    int reserved = 0;
    // This file exists and can be opened, so the add must fail on its content, unlike the missing
    // path.
    const std::string notAFont = std::string(QUILL_SOURCE_DIR) + "/CMakeLists.txt";
    struct Case {
        const char* name;
        const char* path;
        DWORD flags;
        void* reserved;
    } cases[] = {
        {"missing file", "Data/no-such-font.ttf", FR_PRIVATE, nullptr},
        {"not a font", notAFont.c_str(), FR_PRIVATE, nullptr},
        {"no path", nullptr, FR_PRIVATE, nullptr},
        {"not private", kFontPath, 0, nullptr},
        {"reserved given", kFontPath, FR_PRIVATE, &reserved},
    };
    for (const Case& c : cases) {
        // The result is the number of faces added, so 0 means failure. A failed add must leave no
        // reference behind, which is why removing with the same arguments fails too.
        EXPECT_EQ(AddFontResourceExA(c.path, c.flags, c.reserved), 0) << c.name;
        EXPECT_FALSE(RemoveFontResourceExA(c.path, c.flags, c.reserved)) << c.name;
    }
}

TEST(GdiFontTest, AddedFacesAreFoundByEveryFamilyNameUntilTheLastReferenceGoes)
{
    const std::vector<BYTE> fallback = Signature("ＭＳ ゴシック");
    ASSERT_FALSE(fallback.empty()) << "an installed Japanese font stands in for an unknown face";

    ASSERT_EQ(AddFontResourceExA(kFontPath, FR_PRIVATE, nullptr), 1);
    const std::vector<BYTE> added = Signature(kJapaneseFamily);
    EXPECT_NE(added, fallback);
    // The file's Latin family name leads to the same face as its Japanese one, whatever the case
    // of the letters.
    EXPECT_EQ(Signature("Ume Gothic C5"), added);
    EXPECT_EQ(Signature("UME GOTHIC c5"), added);
    // Adding a file must not change what an unrelated, unmatched name falls back to.
    EXPECT_EQ(Signature("ＭＳ ゴシック"), fallback);

    // Adds of the same path are counted. The second add makes two references, the first removal
    // leaves one and the face is still found, the second leaves none and the fallback returns, and
    // a third removal has nothing to take.
    EXPECT_EQ(AddFontResourceExA(kFontPath, FR_PRIVATE, nullptr), 1);
    EXPECT_TRUE(RemoveFontResourceExA(kFontPath, FR_PRIVATE, nullptr));
    EXPECT_EQ(Signature(kJapaneseFamily), added);
    EXPECT_TRUE(RemoveFontResourceExA(kFontPath, FR_PRIVATE, nullptr));
    EXPECT_EQ(Signature(kJapaneseFamily), fallback);
    EXPECT_FALSE(RemoveFontResourceExA(kFontPath, FR_PRIVATE, nullptr));
}

// The face's Windows ascent and descent are 3520 and 576 of 4096 units: a positive height is the
// cell, a negative one the em, which for this face is the same size.
TEST(GdiFontTest, TextMetricsFollowTheRequestedHeight)
{
    ASSERT_EQ(AddFontResourceExA(kFontPath, FR_PRIVATE, nullptr), 1);
    // Ascent and descent are rounded shares of the height: 28 * 3520 / 4096 = 24.06 gives 24, and
    // 28 * 576 / 4096 = 3.94 gives 4. At 16 they are 13.75 and 2.25, giving 14 and 2, so the two
    // still add up to the cell.
    struct Case {
        int height;
        LONG cell, ascent, descent;
    } cases[] = {{28, 28, 24, 4}, {-28, 28, 24, 4}, {64, 64, 55, 9}, {16, 16, 14, 2}};
    for (const Case& c : cases) {
        FontDc font(MakeFont(kJapaneseFamily, c.height));
        TEXTMETRICW metrics{};
        ASSERT_TRUE(GetTextMetricsW(font.Dc(), &metrics)) << c.height;
        EXPECT_EQ(metrics.tmHeight, c.cell) << c.height;
        EXPECT_EQ(metrics.tmAscent, c.ascent) << c.height;
        EXPECT_EQ(metrics.tmDescent, c.descent) << c.height;
        // Internal leading is the cell height less the em, which are equal for this face.
        EXPECT_EQ(metrics.tmInternalLeading, 0) << c.height;
        EXPECT_EQ(metrics.tmAveCharWidth, c.cell / 2) << c.height;
    }
    EXPECT_TRUE(RemoveFontResourceExA(kFontPath, FR_PRIVATE, nullptr));
}

TEST(GdiFontTest, ADcStartsWithTheStockFontAndHandsBackWhatWasSelected)
{
    HFONT font = MakeFont("ＭＳ ゴシック");
    ASSERT_NE(font, nullptr);
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    TEXTMETRICW metrics{};
    EXPECT_TRUE(GetTextMetricsW(dc, &metrics)) << "the stock font works";

    // Selecting returns the object it replaces. It must be kept, because the font can be deleted
    // only once something else is selected in its place.
    HGDIOBJ stock = SelectObject(dc, font);
    ASSERT_NE(stock, nullptr);
    EXPECT_FALSE(DeleteObject(font)) << "a selected font stays";
    EXPECT_EQ(SelectObject(dc, stock), font);
    EXPECT_TRUE(DeleteObject(stock)) << "deleting a stock object does nothing";
    EXPECT_TRUE(GetTextMetricsW(dc, &metrics));
    EXPECT_TRUE(DeleteObject(font));
    // The handle is dead after the first deletion, so a second deletion and a later selection both
    // fail.
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(SelectObject(dc, font), nullptr) << "a deleted font cannot be selected";

    // The address of a local variable serves as a non-null handle that no window call ever
    // returned.
    int notAWindow = 0;
    // The refused release must leave the DC alive, which the successful release on the next line
    // proves; after that the handle is no longer accepted.
    EXPECT_EQ(ReleaseDC(reinterpret_cast<HWND>(&notAWindow), dc), 0);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
    EXPECT_FALSE(GetTextMetricsW(dc, &metrics));
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(&notAWindow)), nullptr);
}

}  // namespace
