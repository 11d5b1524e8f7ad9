// Rewriting a written pack with one entry replaced, as the data build puts the recorded demo into
// the pack: the result must be the very file the pack writer makes of the final entries, whatever
// the entries' modes and however far the replacement moves the entries after it.
#include <vector>

#include "common/LittleEndian.h"
#include "common/PackScramble.h"
#include "packwriter/PackWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Wraps modulo 256, so seed 3 gives 21, 34, 47. Because 13 is odd, the bytes repeat only after 256
// positions, and each seed used here starts at a different value, so swapped or shifted entries
// show up in a comparison.
Bytes Pattern(std::size_t bytes, std::uint8_t seed)
{
    Bytes data(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        data[i] = static_cast<std::uint8_t>(seed * 7 + i * 13);
    }
    return data;
}

struct Entry {
    Bytes data;
    PackScrambleMode mode;
};

// Past 51 words a partial entry is stored plain and a whole one is not; past 64 words the stream
// word is renewed; an empty entry and a part of a word.
std::vector<Entry> OriginalEntries()
{
    // 1031 bytes are 257 words and 3 bytes, so the first two entries pass both limits, one in each
    // mode, and end in a part of a word. The tests below pick entries by index and rely on these
    // sizes: entry 2 is empty, entry 4 has 300 bytes and entry 5 is the last.
    return {
        {Pattern(1031, 1), PackScrambleMode::Partial}, {Pattern(1031, 2), PackScrambleMode::Whole},
        {{}, PackScrambleMode::Whole},                  {Pattern(3, 3), PackScrambleMode::Partial},
        {Pattern(300, 4), PackScrambleMode::Whole},     {Pattern(700, 5), PackScrambleMode::Partial},
    };
}

// Must equal the number of entries in OriginalEntries, since the directory positions are computed
// from it.
constexpr std::size_t kEntryCount = 6;
// The values are the order of the arrays in the directory, and SetDirectoryWord multiplies by
// them.
enum DirectoryArray { kOffsets, kByteSizes, kWordCounts };

// Stores one directory word of the original entries' pack.
void SetDirectoryWord(Bytes& image, DirectoryArray array, std::size_t entry, std::uint32_t value)
{
    // Scrambles a stand-alone run that ends at the wanted word. This relies on each array being
    // scrambled from its own start and on a word's result depending only on its index and value,
    // so the zeros before it do not matter.
    std::vector<std::uint32_t> words(entry + 1);
    words[entry] = value;
    ScrambleDirectory(words.data(), words.size());
    // The arrays follow four leading bytes. Word count 4, for example, lies at 4 + 4 * (2 * 6 + 4)
    // = 68.
    StoreLE32(image.data() + 4 + 4 * (array * kEntryCount + entry), words[entry]);
}

Bytes Image(const std::vector<Entry>& entries)
{
    CPackWriter writer;
    for (const Entry& entry : entries) {
        writer.Add(entry.data, entry.mode);
    }
    Bytes image;
    // An ASSERT would not compile here, as it returns without a value; after a failure the image
    // is still returned.
    EXPECT_TRUE(writer.Build(image));
    return image;
}

std::vector<PackScrambleMode> ModesOf(const std::vector<Entry>& entries)
{
    std::vector<PackScrambleMode> modes;
    for (const Entry& entry : entries) {
        modes.push_back(entry.mode);
    }
    return modes;
}

TEST(PackRewriteTest, AReplacedEntryGivesThePackOfTheFinalEntries)
{
    struct Case {
        std::size_t number;
        Entry replacement;
    };
    const Case cases[] = {
        {2, {Pattern(777, 9), PackScrambleMode::Partial}},  // an empty entry filled: every later one moves
        {0, {Pattern(5, 9), PackScrambleMode::Whole}},      // the first shrinks and changes its mode
        {5, {Pattern(2000, 9), PackScrambleMode::Whole}},   // the last grows
        {1, {{}, PackScrambleMode::Partial}},
    };
    const std::vector<Entry> original = OriginalEntries();
    for (const Case& test : cases) {
        CPackWriter writer;
        // The modes are passed beside the image, in entry order.
        ASSERT_TRUE(writer.AddPackEntries(Image(original), ModesOf(original))) << "entry " << test.number;
        ASSERT_TRUE(writer.Replace(test.number, test.replacement.data, test.replacement.mode));
        Bytes rewritten;
        ASSERT_TRUE(writer.Build(rewritten));

        std::vector<Entry> expected = original;
        expected[test.number] = test.replacement;
        // The expected pack is built through Add alone, so it does not depend on AddPackEntries or
        // Replace.
        EXPECT_EQ(rewritten, Image(expected)) << "entry " << test.number;
    }
}

TEST(PackRewriteTest, AnImageThatIsNoPackOfTheModesIsRefusedWholly)
{
    struct Case {
        const char* name;
        void (*corrupt)(Bytes& image, std::vector<PackScrambleMode>& modes);
    };
    // The directory ends at byte 4 + 12 * 6 = 76, so the short one has 75. The wrapping offset
    // plus the 1031 bytes of entry 1 is 1027 in 32 bits, which a plain end check would accept.
    // Entry 4 has 300 bytes, which is 75 words, not 74.
    const Case cases[] = {
        {"empty file", [](Bytes& image, std::vector<PackScrambleMode>&) { image.clear(); }},
        {"one mode too few", [](Bytes&, std::vector<PackScrambleMode>& modes) { modes.pop_back(); }},
        {"one mode too many",
         [](Bytes&, std::vector<PackScrambleMode>& modes) { modes.push_back(PackScrambleMode::Whole); }},
        {"directory cut short", [](Bytes& image, std::vector<PackScrambleMode>&) { image.resize(4 + 12 * kEntryCount - 1); }},
        {"last entry cut short", [](Bytes& image, std::vector<PackScrambleMode>&) { image.resize(image.size() - 4); }},
        {"offset past the end",
         [](Bytes& image, std::vector<PackScrambleMode>&) {
             SetDirectoryWord(image, kOffsets, 5, static_cast<std::uint32_t>(image.size()));
         }},
        {"offset wraps around",
         [](Bytes& image, std::vector<PackScrambleMode>&) { SetDirectoryWord(image, kOffsets, 1, 0xFFFFFFFCu); }},
        {"word count disagrees with the size",
         [](Bytes& image, std::vector<PackScrambleMode>&) { SetDirectoryWord(image, kWordCounts, 4, 74); }},
    };
    const std::vector<Entry> original = OriginalEntries();
    const Bytes good = Image(original);
    for (const Case& test : cases) {
        Bytes image = good;
        std::vector<PackScrambleMode> modes = ModesOf(original);
        test.corrupt(image, modes);
        CPackWriter writer;
        // An entry added beforehand shows that a refused image neither leaves some of its entries
        // behind nor clears what was there.
        writer.Add(Pattern(8, 0), PackScrambleMode::Whole);
        EXPECT_FALSE(writer.AddPackEntries(image, modes)) << test.name;
        EXPECT_EQ(writer.EntryCount(), 1u) << test.name;
    }
}

TEST(PackRewriteTest, OnlyAnAddedEntryCanBeReplaced)
{
    CPackWriter writer;
    writer.Add(Pattern(8, 0), PackScrambleMode::Whole);
    // Index 1 equals the entry count, the first one out of range.
    EXPECT_FALSE(writer.Replace(1, Pattern(8, 1), PackScrambleMode::Whole));
    EXPECT_TRUE(writer.Replace(0, Pattern(8, 1), PackScrambleMode::Partial));
    EXPECT_EQ(writer.Modes(), std::vector<PackScrambleMode>{PackScrambleMode::Partial});
}

class PackModesFileTest : public TempFolderTest {};

TEST_F(PackModesFileTest, ModesReadBackAsWritten)
{
    const std::vector<PackScrambleMode> written = ModesOf(OriginalEntries());
    ASSERT_TRUE(WritePackScrambleModes("modes.txt", written));
    EXPECT_EQ(ReadFile("modes.txt"), "partial\nwhole\nwhole\npartial\nwhole\npartial\n");
    // Starts non-empty so that a reader that appended would return seven modes and fail.
    std::vector<PackScrambleMode> read = {PackScrambleMode::Whole};
    ASSERT_TRUE(ReadPackScrambleModes("modes.txt", read));
    EXPECT_EQ(read, written);
}

TEST_F(PackModesFileTest, AnyOtherLineOrAMissingFileIsRefused)
{
    std::vector<PackScrambleMode> modes;
    EXPECT_FALSE(ReadPackScrambleModes("missing.txt", modes));
    for (const char* content : {"whole\nWhole\n", "whole\n\npartial\n", "partial \n", "whole\r\n"}) {
        WriteFile("modes.txt", content);
        EXPECT_FALSE(ReadPackScrambleModes("modes.txt", modes)) << content;
    }
}

}  // namespace
