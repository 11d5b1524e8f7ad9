// Builds data pack files exactly as the engine reads them: the scrambled entry count, the three
// scrambled directory arrays, then each entry's words, scrambled whole or partially.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How an entry is scrambled. It must match how the engine reads the entry, which its use fixes:
// textures, sounds and the demo replay are read partially, tables, dungeons and effects whole.
enum class PackScrambleMode { Whole, Partial };

// The modes as the pack writer's lists spell them: "whole" and "partial".
const char* PackScrambleModeWord(PackScrambleMode mode);
bool ParsePackScrambleMode(const std::string& word, PackScrambleMode* mode);

// A pack's modes, one word a line in entry order (a pack file does not say how its entries were
// scrambled, so rewriting one needs them). Reading fails on any other line.
bool WritePackScrambleModes(const std::string& path, const std::vector<PackScrambleMode>& modes);
bool ReadPackScrambleModes(const std::string& path, std::vector<PackScrambleMode>& modes);

class CPackWriter {
public:
    // Appends the next entry; entries are numbered in the order they are added.
    void Add(std::vector<std::uint8_t> data, PackScrambleMode mode);

    // Appends every entry of a pack file's image, unscrambled with the modes it was written in (one
    // a entry). False, adding nothing, when the image is no pack of that many entries.
    bool AddPackEntries(const std::vector<std::uint8_t>& image, const std::vector<PackScrambleMode>& modes);

    // Puts data in place of an added entry; false when no entry has that number.
    bool Replace(std::size_t number, std::vector<std::uint8_t> data, PackScrambleMode mode);

    std::size_t EntryCount() const { return m_entries.size(); }
    std::vector<PackScrambleMode> Modes() const;

    // The whole pack file; false when it would not fit the format's 32-bit offsets.
    bool Build(std::vector<std::uint8_t>& image) const;

    // Writes the pack to path (through a temporary file, so a failed write leaves no pack behind).
    bool Write(const std::string& path) const;

private:
    struct Entry {
        std::vector<std::uint8_t> data;
        PackScrambleMode mode;
    };

    std::vector<Entry> m_entries;
};
