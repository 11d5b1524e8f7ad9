// The scrambling of the data pack, shared by the engine's reader and the pack writer. Every step
// is an exclusive or, so one operation both scrambles and unscrambles; the Scramble names are
// there so that the writer reads as what it does.
#pragma once

#include <cstddef>
#include <cstdint>

// In partial mode only an entry's first words are scrambled; the rest is stored plain.
constexpr std::size_t kPartialScrambleWords = 51;

// The entry count at the head of a pack file.
std::uint32_t UnscrambleEntryCount(std::uint32_t stored);

// One of the directory's three arrays (offsets, byte sizes or word counts), as 32-bit values.
void UnscrambleDirectory(std::uint32_t* words, std::size_t count);

// An entry's data from its first byte on, as stored (little-endian words). entryOffset is the
// entry's position in the pack file, which seeds the stream word. A trailing part of a word is
// combined with the low bytes of its mask, so a reader may unscramble any prefix of an entry.
void UnscrambleEntry(std::uint8_t* data, std::size_t byteCount, std::uint32_t entryOffset, bool partial);

inline std::uint32_t ScrambleEntryCount(std::uint32_t count)
{
    return UnscrambleEntryCount(count);
}

inline void ScrambleDirectory(std::uint32_t* words, std::size_t count)
{
    UnscrambleDirectory(words, count);
}

inline void ScrambleEntry(std::uint8_t* data, std::size_t byteCount, std::uint32_t entryOffset, bool partial)
{
    UnscrambleEntry(data, byteCount, entryOffset, partial);
}
