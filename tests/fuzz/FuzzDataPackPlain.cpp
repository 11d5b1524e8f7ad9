// The data pack with its scrambling made right: the fuzzer's bytes are a plain pack (entry count,
// offsets, byte sizes and word counts, then the entries), which the target scrambles as the pack
// writer does before the game opens it, so that mutations reach the directory's checks.
#include <cstring>
#include <vector>

#include "FuzzInputFile.h"
#include "FuzzPackReading.h"
#include "common/LittleEndian.h"
#include "common/PackScramble.h"

namespace {

void ScrambleWords(std::vector<std::uint8_t>& pack, std::size_t at, std::size_t count)
{
    std::vector<std::uint32_t> words(count);
    for (std::size_t i = 0; i < count; ++i) {
        words[i] = LoadLE32(pack.data() + at + 4 * i);
    }
    ScrambleDirectory(words.data(), count);
    for (std::size_t i = 0; i < count; ++i) {
        StoreLE32(pack.data() + at + 4 * i, words[i]);
    }
}

// Scrambles what the plain directory describes; parts it does not describe stay as they are.
void Scramble(std::vector<std::uint8_t>& pack)
{
    if (pack.size() < 4) {
        return;
    }
    const std::uint64_t count = LoadLE32(pack.data());
    StoreLE32(pack.data(), ScrambleEntryCount(static_cast<std::uint32_t>(count)));
    if (4 + 12 * count > pack.size()) {
        return;
    }
    std::vector<std::uint32_t> offsets(count);
    std::vector<std::uint32_t> wordCounts(count);
    for (std::size_t i = 0; i < count; ++i) {
        offsets[i] = LoadLE32(pack.data() + 4 + 4 * i);
        wordCounts[i] = LoadLE32(pack.data() + 4 + 8 * count + 4 * i);
    }
    for (int array = 0; array < 3; ++array) {
        ScrambleWords(pack, 4 + 4 * count * array, count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t bytes = 4 * static_cast<std::uint64_t>(wordCounts[i]);
        if (offsets[i] + bytes <= pack.size()) {
            ScrambleEntry(pack.data() + offsets[i], bytes, offsets[i], false);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> pack(data, data + size);
    Scramble(pack);
    ReadEveryPackEntry(WriteFuzzInput("Data/Pack.dat", pack.data(), pack.size()));
    return 0;
}
