/*
 * Checks that scrambling and unscrambling a pack's entries, directory and entry count undo each
 * other, in whole and partial mode. The entry tests take plain bytes from one helper and scramble
 * a copy with another, so the plain buffer stays available for comparison. No scrambled bytes are
 * stored as expected values: results are compared with the plain data or with a second run.
 */
#include "common/PackScramble.h"

#include <cstdint>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kOffset = 0x1234;

// Byte i holds (7 + i) mod 256, so the values wrap to 0 at index 249; zero bytes give an empty
// vector.
std::vector<std::uint8_t> Counting(std::size_t bytes)
{
    std::vector<std::uint8_t> data(bytes);
    std::iota(data.begin(), data.end(), std::uint8_t{7});
    return data;
}

std::vector<std::uint8_t> Scrambled(std::vector<std::uint8_t> data, std::uint32_t offset, bool partial)
{
    ScrambleEntry(data.data(), data.size(), offset, partial);
    return data;
}

// Indexes of the 32-bit words that differ between two buffers of equal size.
std::vector<std::size_t> ChangedWords(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    // The end of the last word is clamped to the size of a, so a 3-byte buffer counts as one word,
    // index 0. Reading b without a check of its own relies on the equal sizes.
    std::vector<std::size_t> changed;
    for (std::size_t word = 0; word * 4 < a.size(); ++word) {
        if (!std::equal(a.begin() + word * 4, a.begin() + std::min(a.size(), word * 4 + 4), b.begin() + word * 4)) {
            changed.push_back(word);
        }
    }
    return changed;
}

TEST(PackScrambleTest, UnscramblingRestoresEveryEntryInBothModes)
{
    // Sizes around the edges: empty, less than a word, exactly 51 words (204 bytes), one byte
    // more, 64 words, and 257 words with 3 bytes left over.
    for (const std::size_t bytes : {0u, 3u, 204u, 205u, 256u, 1031u}) {
        for (const bool partial : {false, true}) {
            const std::vector<std::uint8_t> plain = Counting(bytes);
            std::vector<std::uint8_t> data = Scrambled(plain, kOffset, partial);
            UnscrambleEntry(data.data(), data.size(), kOffset, partial);
            EXPECT_EQ(data, plain) << bytes << " bytes, partial " << partial;
        }
    }
}

TEST(PackScrambleTest, PartialModeScramblesExactlyTheFirst51Words)
{
    const std::vector<std::uint8_t> plain = Counting(100 * 4);
    std::vector<std::size_t> expected(kPartialScrambleWords);
    std::iota(expected.begin(), expected.end(), std::size_t{0});
    EXPECT_EQ(ChangedWords(plain, Scrambled(plain, kOffset, true)), expected);
}

TEST(PackScrambleTest, AnEntryOf51WordsOrFewerIsScrambledWholeInEitherMode)
{
    for (const std::size_t bytes : {3u, 51u * 4}) {
        const std::vector<std::uint8_t> plain = Counting(bytes);
        EXPECT_EQ(Scrambled(plain, kOffset, true), Scrambled(plain, kOffset, false)) << bytes;
    }
}

// Every word of a whole entry is masked, also past each renewal of the stream word.
TEST(PackScrambleTest, WholeModeMasksEveryWordOfALongEntry)
{
    // 300 words run well past the change after word 63.
    const std::vector<std::uint8_t> zeros(300 * 4, 0);
    const std::vector<std::uint8_t> scrambled = Scrambled(zeros, kOffset, false);
    EXPECT_EQ(ChangedWords(zeros, scrambled).size(), 300u);
    // The stream word changes after word 63, so the key table alone does not repeat.
    EXPECT_FALSE(std::equal(scrambled.begin(), scrambled.begin() + 256, scrambled.begin() + 256));
}

TEST(PackScrambleTest, TheStreamDependsOnlyOnTheEntryOffset)
{
    const std::vector<std::uint8_t> plain = Counting(600);
    EXPECT_EQ(Scrambled(plain, kOffset, false), Scrambled(plain, kOffset, false));
    // Only the offset differs here, so the data cannot account for the difference.
    EXPECT_NE(Scrambled(plain, kOffset, false), Scrambled(plain, kOffset + 4, false));
}

// A stream reader unscrambles the first bytes of an entry on their own, cut anywhere.
TEST(PackScrambleTest, APrefixUnscramblesLikeTheWholeEntry)
{
    const std::vector<std::uint8_t> plain = Counting(400);
    for (const bool partial : {false, true}) {
        std::vector<std::uint8_t> prefix = Scrambled(plain, kOffset, partial);
        // 131 bytes are 32 words and 3 bytes, so the cut falls inside a word. It also lies below
        // the 204 bytes that partial mode scrambles.
        prefix.resize(131);
        UnscrambleEntry(prefix.data(), prefix.size(), kOffset, partial);
        EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), plain.begin())) << "partial " << partial;
    }
}

TEST(PackScrambleTest, DirectoryAndCountRoundTrip)
{
    std::vector<std::uint32_t> words(130);
    std::iota(words.begin(), words.end(), 1u);
    const std::vector<std::uint32_t> plain = words;
    ScrambleDirectory(words.data(), words.size());
    // Without this check, a pair of functions that did nothing would pass the round trip.
    EXPECT_NE(words, plain);
    UnscrambleDirectory(words.data(), words.size());
    EXPECT_EQ(words, plain);
    EXPECT_NE(ScrambleEntryCount(5), 5u);
    EXPECT_EQ(UnscrambleEntryCount(ScrambleEntryCount(5)), 5u);
}

}  // namespace
