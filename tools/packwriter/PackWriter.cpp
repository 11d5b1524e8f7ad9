/*
 * Assembles data packs and takes existing ones apart. Entries are held in memory unscrambled, each
 * with its mode, because the scrambling of an entry depends on its offset, which is not settled
 * until Build lays out the whole file. AddPackEntries goes the opposite way, from an image back to
 * plain entries, and needs the modes from outside. Write builds the image and stores it.
 */
#include "packwriter/PackWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

#include "common/LittleEndian.h"
#include "common/PackScramble.h"

namespace {

// Keeping the whole file within this size makes every offset, byte size and word count fit 32
// bits.
constexpr std::uint64_t kMaxPackBytes = std::numeric_limits<std::uint32_t>::max();

std::uint64_t PaddedSize(std::size_t bytes)
{
    // Rounds up to whole 32-bit words: 5 becomes 8, 8 stays 8 and 0 stays 0. Widening first keeps
    // the addition from wrapping where size_t has 32 bits.
    return (static_cast<std::uint64_t>(bytes) + 3) / 4 * 4;
}

// Takes the words by value, since they are scrambled in place and Build still needs its plain
// offsets and word counts afterwards.
void StoreDirectoryArray(std::vector<std::uint32_t> words, std::uint8_t* out)
{
    ScrambleDirectory(words.data(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        StoreLE32(out + i * 4, words[i]);
    }
}

// One of the directory's three arrays, unscrambled; the caller has checked that it lies in the image.
std::vector<std::uint32_t> LoadDirectoryArray(const std::uint8_t* stored, std::size_t count)
{
    std::vector<std::uint32_t> words(count);
    for (std::size_t i = 0; i < count; ++i) {
        words[i] = LoadLE32(stored + i * 4);
    }
    UnscrambleDirectory(words.data(), count);
    return words;
}

}  // namespace

const char* PackScrambleModeWord(PackScrambleMode mode)
{
    return mode == PackScrambleMode::Partial ? "partial" : "whole";
}

bool ParsePackScrambleMode(const std::string& word, PackScrambleMode* mode)
{
    // The word must match exactly; on failure the output is left as it was.
    for (const PackScrambleMode candidate : {PackScrambleMode::Whole, PackScrambleMode::Partial}) {
        if (word == PackScrambleModeWord(candidate)) {
            *mode = candidate;
            return true;
        }
    }
    return false;
}

bool WritePackScrambleModes(const std::string& path, const std::vector<PackScrambleMode>& modes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (const PackScrambleMode mode : modes) {
        file << PackScrambleModeWord(mode) << '\n';
    }
    // Closing flushes the buffer, so the test after it also catches late write errors, as well as
    // a file that never opened.
    file.close();
    return !file.fail();
}

bool ReadPackScrambleModes(const std::string& path, std::vector<PackScrambleMode>& modes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    // The caller's list is emptied once the file is open, and a bad line leaves the modes read
    // before it in the list.
    modes.clear();
    std::string line;
    while (std::getline(file, line)) {
        PackScrambleMode mode;
        if (!ParsePackScrambleMode(line, &mode)) {
            return false;
        }
        modes.push_back(mode);
    }
    // Reaching the end of the file sets the fail state too, so only bad() tells a read error from
    // a normal end. An empty file gives an empty list and true.
    return !file.bad();
}

void CPackWriter::Add(std::vector<std::uint8_t> data, PackScrambleMode mode)
{
    m_entries.push_back({std::move(data), mode});
}

bool CPackWriter::AddPackEntries(const std::vector<std::uint8_t>& image, const std::vector<PackScrambleMode>& modes)
{
    const std::size_t count = modes.size();
    // Four bytes of count and three 4-byte arrays make 12 bytes an entry, so two entries need at
    // least 28 bytes. The size test comes first so that the count and the arrays can be read
    // within the image.
    if (image.size() < 4 + 12 * static_cast<std::uint64_t>(count) ||
        UnscrambleEntryCount(LoadLE32(image.data())) != count) {
        return false;
    }
    const std::vector<std::uint32_t> offsets = LoadDirectoryArray(image.data() + 4, count);
    const std::vector<std::uint32_t> byteSizes = LoadDirectoryArray(image.data() + 4 + 4 * count, count);
    const std::vector<std::uint32_t> wordCounts = LoadDirectoryArray(image.data() + 4 + 8 * count, count);
    // Collected apart from m_entries, so that a bad entry halfway through adds nothing.
    std::vector<Entry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t storedEnd = offsets[i] + std::uint64_t{wordCounts[i]} * 4;
        // The word count must be exactly the padded byte size, so 5 bytes need 2 words. The 64-bit
        // arithmetic keeps a huge offset or count from wrapping past the size test.
        if (wordCounts[i] * std::uint64_t{4} != PaddedSize(byteSizes[i]) || storedEnd > image.size()) {
            return false;
        }
        const auto stored = image.begin() + offsets[i];
        std::vector<std::uint8_t> data(stored, stored + byteSizes[i]);
        // Uses the offset from the old image; Build will scramble the entry anew for its new
        // place.
        UnscrambleEntry(data.data(), data.size(), offsets[i], modes[i] == PackScrambleMode::Partial);
        entries.push_back({std::move(data), modes[i]});
    }
    m_entries.insert(m_entries.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    return true;
}

bool CPackWriter::Replace(std::size_t number, std::vector<std::uint8_t> data, PackScrambleMode mode)
{
    if (number >= m_entries.size()) {
        return false;
    }
    m_entries[number] = {std::move(data), mode};
    return true;
}

std::vector<PackScrambleMode> CPackWriter::Modes() const
{
    std::vector<PackScrambleMode> modes;
    for (const Entry& entry : m_entries) {
        modes.push_back(entry.mode);
    }
    return modes;
}

// Lays out all entries before touching the image, so a pack that is too large leaves the caller's
// buffer unchanged. Two entries of 5 and 8 bytes start at 28 and 36, take 2 words each and end the
// file at 44.
bool CPackWriter::Build(std::vector<std::uint8_t>& image) const
{
    const std::size_t count = m_entries.size();
    std::vector<std::uint32_t> offsets(count);
    std::vector<std::uint32_t> byteSizes(count);
    std::vector<std::uint32_t> wordCounts(count);
    std::uint64_t end = 4 + 12 * static_cast<std::uint64_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t padded = PaddedSize(m_entries[i].data.size());
        if (end + padded > kMaxPackBytes) {
            return false;
        }
        offsets[i] = static_cast<std::uint32_t>(end);
        byteSizes[i] = static_cast<std::uint32_t>(m_entries[i].data.size());
        wordCounts[i] = static_cast<std::uint32_t>(padded / 4);
        end += padded;
    }

    // Filling with zeros also supplies the padding bytes after entries that end inside a word.
    image.assign(static_cast<std::size_t>(end), 0);
    StoreLE32(image.data(), ScrambleEntryCount(static_cast<std::uint32_t>(count)));
    StoreDirectoryArray(offsets, image.data() + 4);
    StoreDirectoryArray(byteSizes, image.data() + 4 + 4 * count);
    StoreDirectoryArray(wordCounts, image.data() + 4 + 8 * count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* stored = image.data() + offsets[i];
        std::copy(m_entries[i].data.begin(), m_entries[i].data.end(), stored);
        // The padding up to the whole word is scrambled with the entry, as the reader unscrambles it.
        ScrambleEntry(stored, std::size_t{wordCounts[i]} * 4, offsets[i], m_entries[i].mode == PackScrambleMode::Partial);
    }
    return true;
}

bool CPackWriter::Write(const std::string& path) const
{
    std::vector<std::uint8_t> image;
    if (!Build(image)) {
        return false;
    }
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    // Closed even after a short write, and checked because buffered data may fail only here.
    const bool closed = std::fclose(file) == 0;
    // The rename comes last, so path is not touched until the temporary file is complete; on
    // failure that file is removed.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
