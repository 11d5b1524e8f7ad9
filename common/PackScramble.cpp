/*
 * Applies the pack format's masks by exclusive or: one constant for the entry count, the key table
 * for the directory, and the key table mixed with a running stream word for entry data. The stream
 * starts from the entry's offset and changes after each full pass through the table. Reader and
 * writer must therefore agree on the offset and on the partial flag.
 */
#include "common/PackScramble.h"

#include <algorithm>

namespace {

constexpr std::size_t kKeyWords = 64;

// A pack written with other values cannot be read: these are part of the file format.
constexpr std::uint32_t kKeyTable[kKeyWords] = {
    0x074ABC70u, 0x3AAB9B32u, 0xB9BAB552u, 0x98145535u, 0x7EAA3269u, 0xA4CAE5A3u,
    0x1B449884u, 0xCA52DD0Cu, 0x6C9EE176u, 0x6B1AB49Bu, 0x77069071u, 0xE160D4F8u,
    0x4D89177Fu, 0x4E8E8D72u, 0xC2636FFBu, 0xF9BBE19Eu, 0x744B6AD6u, 0x3A299BEDu,
    0x8DD7855Bu, 0xEA17B851u, 0x01649D5Cu, 0xB927E737u, 0x57D0BE14u, 0xA15139E8u,
    0x95836B9Bu, 0x37C89FF8u, 0xE1A135C7u, 0xC4B8AF10u, 0x53DD9FA0u, 0xD32364BAu,
    0x0F61E50Cu, 0x80EB396Fu, 0x0F0C2239u, 0x4F2D9056u, 0xAA538A03u, 0x4DE00B7Bu,
    0xF5154EA8u, 0x44F645DBu, 0xA90829B0u, 0xE77B1B07u, 0x71B48DE7u, 0x1AA8F483u,
    0xADEDAC9Fu, 0xD56715B1u, 0x9D963C19u, 0xD7801AD9u, 0x7FA3AB62u, 0x925F2E73u,
    0x6A9C4269u, 0x9D7D435Bu, 0xF59A851Du, 0xF6232780u, 0x855A10CBu, 0x7F7EDEADu,
    0x267EF9F0u, 0x525899F3u, 0x1DCA0607u, 0x63FB74D8u, 0x542088F8u, 0x3519C599u,
    0x295CD061u, 0x80F145DDu, 0xDD1E892Eu, 0x76A53821u,
};

constexpr std::uint32_t kEntryCountMask = 0x394106BAu;
constexpr std::uint32_t kStreamMultiplier = 0x2C9277B5u;
constexpr std::uint32_t kStreamAddend = 0xAC564B05u;
constexpr std::uint32_t kSecondMultiplier = 0x5851F42Du;
constexpr std::uint32_t kSecondAddend = 0x14057B7Fu;

// Unsigned 32-bit arithmetic wraps, as the format requires.
std::uint32_t RenewStream(std::uint32_t stream)
{
    const std::uint32_t first = stream * kStreamMultiplier + kStreamAddend;
    const std::uint32_t second = stream * kSecondMultiplier + kSecondAddend;
    // The upper halves of both products make the new word: the first moves down to the low half,
    // the second stays on top.
    return (first >> 16) | (second & 0xFFFF0000u);
}

void CombineWord(std::uint8_t* bytes, std::size_t length, std::uint32_t mask)
{
    for (std::size_t i = 0; i < length; ++i) {
        // Byte i takes bits 8i to 8i + 7, the little-endian order on any machine; length must not
        // exceed 4.
        bytes[i] ^= static_cast<std::uint8_t>(mask >> (8 * i));
    }
}

}  // namespace

std::uint32_t UnscrambleEntryCount(std::uint32_t stored)
{
    return stored ^ kEntryCountMask;
}

void UnscrambleDirectory(std::uint32_t* words, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        // The key index restarts with each call, so an array must be passed whole, from its first
        // word.
        words[i] ^= kKeyTable[i % kKeyWords];
    }
}

void UnscrambleEntry(std::uint8_t* data, std::size_t byteCount, std::uint32_t entryOffset, bool partial)
{
    // Rounded up: 5 bytes make two words, the second of one byte.
    std::size_t wordCount = (byteCount + 3) / 4;
    if (partial) {
        wordCount = std::min(wordCount, kPartialScrambleWords);
    }
    std::uint32_t stream = entryOffset * kStreamMultiplier;
    for (std::size_t word = 0; word < wordCount; ++word) {
        const std::size_t start = word * 4;
        CombineWord(data + start, std::min<std::size_t>(4, byteCount - start), kKeyTable[word % kKeyWords] ^ stream);
        // Words 63, 127 and so on end a pass. Partial mode stops at 51 words and keeps its first
        // stream word.
        if ((word + 1) % kKeyWords == 0) {
            stream = RenewStream(stream);
        }
    }
}
