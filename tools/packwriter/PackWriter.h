// Builds data pack files exactly as the engine reads them: the scrambled entry count, the three
// scrambled directory arrays, then each entry's words, scrambled whole or partially.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How an entry is scrambled. It must match how the engine reads the entry, which its use fixes:
// textures, sounds and the demo replay are read partially, tables, dungeons and effects whole.
enum class PackScrambleMode { Whole, Partial };

class CPackWriter {
public:
    // Appends the next entry; entries are numbered in the order they are added.
    void Add(std::vector<std::uint8_t> data, PackScrambleMode mode);

    std::size_t EntryCount() const { return m_entries.size(); }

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
