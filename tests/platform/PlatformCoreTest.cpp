/*
 * Exercises four platform services through their public calls: path separators, conversion between
 * Shift-JIS, UTF-8 and UTF-16, random values, and shared-library loading. The tests do not depend
 * on each other's results. The library test changes the working directory, which belongs to the
 * whole process, and puts it back itself.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/library.h"
#include "platform/path.h"
#include "platform/random.h"
#include "platform/text.h"

namespace {

TEST(PathTest, BackslashesBecomeSlashes)
{
    EXPECT_EQ(PlatformPath("SaveData\\Replay\\Demo\\a.rilorpl"), "SaveData/Replay/Demo/a.rilorpl");
    EXPECT_EQ(PlatformPath(nullptr), "");
}

TEST(TextTest, ShiftJisUtf8AndUtf16RoundTrip)
{
    const std::string utf8 = "リロの幻想迷路 ABC";
    const std::string sjis = Utf8ToSjis(utf8);
    EXPECT_EQ(sjis.size(), 18u);  // seven two-byte characters and four single bytes
    EXPECT_EQ(SjisToUtf8(sjis), utf8);
    EXPECT_EQ(Utf16ToUtf8(SjisToUtf16(sjis)), utf8);
    EXPECT_EQ(Utf16ToSjis(Utf8ToUtf16(utf8)), sjis);
}

TEST(TextTest, UnconvertibleInputKeepsWhatCameBefore)
{
    // 0x81 opens a two-byte Shift-JIS character whose second byte is absent, so the result is the
    // converted "AB", not an empty string.
    EXPECT_EQ(SjisToUtf8(std::string("AB\x81", 3)), "AB");
}

TEST(RandomSourceTest, FillsTheValue)
{
    unsigned int first = 0;
    unsigned int second = 0;
    ASSERT_EQ(rand_s(&first), 0);
    ASSERT_EQ(rand_s(&second), 0);
    EXPECT_NE(first, second);  // a 2^-32 chance of a false alarm
    EXPECT_NE(rand_s(nullptr), 0);
}

TEST(LibraryTest, ADllNameOpensTheSharedLibraryAndMissingExportsAreNull)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(QUILL_GAME_DIR);
    HMODULE engine = LoadLibraryA("Data\\Vemo.dll");
    // Restored before the assertion, because a failing ASSERT_NE returns at once and would leave
    // later tests in the game folder.
    std::filesystem::current_path(previous);
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(GetProcAddress(engine, "CreateError"), nullptr);
    EXPECT_EQ(GetProcAddress(engine, "CreateNothing"), nullptr);
    EXPECT_TRUE(FreeLibrary(engine));
    EXPECT_EQ(LoadLibraryA("Data/Missing.dll"), nullptr);
}

}  // namespace
