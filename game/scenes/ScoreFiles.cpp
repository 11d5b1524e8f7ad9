// Global.sav, the custom dungeons' score files and the packed sections both of them store.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/FloorData.h"
#include "common/LittleEndian.h"
#include "common/LzoCodec.h"
#include "vemo/CError.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/ReportAndThrow.h"
#include "presentation/MessageFormat.h"
#include "platform/random.h"
#include "scenes/SaveFile.h"
#include "scenes/Score.h"

namespace {

constexpr WCHAR kSaveFolder[] = u"SaveData";
constexpr WCHAR kGlobalSavePath[] = u"SaveData\\Global.sav";
// Largest section: 52 header bytes and 13175 packed bytes, 13227 in all. ReadWholeFile refuses a
// larger score file before any of it is read into memory.
constexpr std::uint64_t kSectionMaxSize = kScoreSectionHeaderSize + kScorePackedLimit;
constexpr std::uint64_t kGlobalSaveMaxSize = kGlobalStatsSize + kBuiltInDungeonCount * kSectionMaxSize;
constexpr DWORD kStatisticsWords = (kGlobalStatsSize - kGlobalStatsScrambledOffset) / 4;
constexpr int kOverLimitLine = 72;
constexpr int kIdentityUnits = kScoreIdentitySize / 2;

// Wraps modulo 2^32. Loading the words as little-endian gives the same sum on every host.
DWORD SumWords(const BYTE* bytes, DWORD words)
{
    DWORD sum = 0;
    for (DWORD i = 0; i < words; ++i) {
        sum += LoadLE32(bytes + 4 * i);
    }
    return sum;
}

// Records lie ranking by ranking: ranking 1, position 2 is record 1 * 10 + 2 = 12 from the start
// of the table.
BYTE* RecordSlot(BYTE* table, int ranking, int position)
{
    return table + (ranking * kRankingLength + position) * kScoreRecordSize;
}

// The three counts follow the 30 records, as the last 12 of the table's 11652 bytes.
constexpr DWORD kCountsOffset = kRankingCount * kRankingLength * kScoreRecordSize;

void EncodeTable(const ScoreTable& table, BYTE* out)
{
    for (int ranking = 0; ranking < kRankingCount; ++ranking) {
        for (int position = 0; position < kRankingLength; ++position) {
            WriteScoreRecord(table.rankings[ranking][position], RecordSlot(out, ranking, position));
        }
        StoreLE32(out + kCountsOffset + 4 * ranking, static_cast<DWORD>(table.count[ranking]));
    }
}

// Counts outside 0..10 are brought into range and every record in use is made safe to draw.
void DecodeTable(BYTE* in, ScoreTable& table)
{
    for (int ranking = 0; ranking < kRankingCount; ++ranking) {
        const auto stored = static_cast<std::int32_t>(LoadLE32(in + kCountsOffset + 4 * ranking));
        // The count is bounded before the loop below uses it to tell records in use from spare
        // slots: a stored 12 becomes 10, a stored -1 becomes 0.
        table.count[ranking] = std::clamp<std::int32_t>(stored, 0, kRankingLength);
        for (int position = 0; position < kRankingLength; ++position) {
            ScoreRecord& record = table.rankings[ranking][position];
            ReadScoreRecord(RecordSlot(in, ranking, position), record);
            if (position < table.count[ranking]) {
                SanitizeScoreRecord(record);
            }
        }
    }
}

// Fields are stored one by one at fixed offsets, so the file does not depend on the struct's
// padding or the host's byte order. The identity fills bytes 4 to 39 and the packed size ends at
// 52, the header size.
void EncodeHeader(const ScoreSectionHeader& header, BYTE* out)
{
    StoreLE32(out, header.magic);
    std::memcpy(out + 4, header.identity, kScoreIdentitySize);
    StoreLE32(out + 40, header.key);
    StoreLE32(out + 44, header.sum);
    StoreLE32(out + 48, header.packedSize);
}

// Mirrors EncodeHeader offset for offset; a change to one needs the same change in the other.
// Nothing is checked here, so callers must test the packed size before using it.
void DecodeHeader(const BYTE* in, ScoreSectionHeader& header)
{
    header.magic = LoadLE32(in);
    std::memcpy(header.identity, in + 4, kScoreIdentitySize);
    header.key = LoadLE32(in + 40);
    header.sum = LoadLE32(in + 44);
    header.packedSize = LoadLE32(in + 48);
}

// Stores 18 UTF-16 units, the dungeon's name followed by its author, in 36 bytes.
void EncodeIdentity(const WCHAR* nameBlock, BYTE* out)
{
    for (int i = 0; i < kIdentityUnits; ++i) {
        StoreLE16(out + 2 * i, nameBlock[i]);
    }
}

// The block with its sum, scrambled with its key.
void StoreStatistics(GlobalStats& stats, BYTE* block)
{
    BYTE* body = block + kGlobalStatsScrambledOffset;
    StoreLE32(body, static_cast<DWORD>(stats.totalPlayClock.hours));
    StoreLE32(body + 4, static_cast<DWORD>(stats.totalPlayClock.minutes));
    StoreLE32(body + 8, static_cast<DWORD>(stats.totalPlayClock.seconds));
    StoreLE32(body + 12, static_cast<DWORD>(stats.totalPlayClock.frames));
    StoreLE32(body + 16, stats.attempts);
    StoreLE32(body + 20, stats.turns);
    std::copy(stats.playSettings, stats.playSettings + kPlaySettingCount, body + 24);
    // The sum must be taken over the clear words, before the scrambling below, because
    // LoadStatistics unscrambles first and then compares. It covers the whole body, including any
    // bytes after the settings, so the caller's block should start zeroed. Key and sum themselves
    // stay unscrambled in front of the body.
    stats.sum = SumWords(body, kStatisticsWords);
    StoreLE32(block, stats.key);
    StoreLE32(block + 4, stats.sum);
    CScore::ScrambleBytes(stats.key, body, kGlobalStatsSize - kGlobalStatsScrambledOffset);
}

// False when the unscrambled words do not add up to the stored sum.
bool LoadStatistics(const BYTE* block, GlobalStats& stats)
{
    BYTE body[kGlobalStatsSize - kGlobalStatsScrambledOffset];
    // Works on a copy, so the caller's block stays scrambled.
    std::memcpy(body, block + kGlobalStatsScrambledOffset, sizeof body);
    stats.key = LoadLE32(block);
    stats.sum = LoadLE32(block + 4);
    CScore::ScrambleBytes(stats.key, body, sizeof body);
    // On a mismatch only the key and sum have been changed in stats; clock, counters and settings
    // keep their values.
    if (SumWords(body, kStatisticsWords) != stats.sum) {
        return false;
    }
    stats.totalPlayClock = {static_cast<int>(LoadLE32(body)), static_cast<int>(LoadLE32(body + 4)),
                            static_cast<int>(LoadLE32(body + 8)), static_cast<int>(LoadLE32(body + 12))};
    stats.attempts = LoadLE32(body + 16);
    stats.turns = LoadLE32(body + 20);
    std::copy(body + 24, body + 24 + kPlaySettingCount, stats.playSettings);
    return true;
}

}  // namespace

// XORs each byte with the top byte of a linear congruential generator started from the key. The
// same call with the same key therefore both scrambles and unscrambles. The state advances before
// its first use: key 1 gives 1015568748, whose top byte is 0x3C, so a first byte 0x41 becomes 0x7D
// and the second pass turns it back. Changing either constant would make existing files
// unreadable.
void CScore::ScrambleBytes(DWORD key, BYTE* bytes, DWORD length)
{
    DWORD state = key;
    for (DWORD i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] ^= static_cast<BYTE>(state >> 24);
    }
}

// out holds kScorePackedLimit bytes; limit may be lower.
bool CScore::PackSection(const ScoreTable& source, ScoreSectionHeader& sectionHeader, const BYTE* identity,
                         BYTE* out, DWORD limit)
{
    sectionHeader.magic = kScoreSectionMagic;
    std::memcpy(sectionHeader.identity, identity, kScoreIdentitySize);
    BYTE table[kScoreTableSize];
    EncodeTable(source, table);
    // Summed before packing, so the sum checks the table as it comes out of unpacking.
    sectionHeader.sum = SumWords(table, kScoreTableWords);
    unsigned int key = 0;
    if (rand_s(&key) != 0) {
        return false;
    }
    sectionHeader.key = key;
    std::size_t packedSize = 0;
    // The packer is given the full buffer capacity; the caller's possibly lower limit is checked
    // afterwards against the real size.
    if (!PackLzo1x1(table, kScoreTableSize, out, kScorePackedLimit, packedSize)) {
        return false;
    }
    if (packedSize > limit) {
        ReportAndThrow("Score", kOverLimitLine, Vemo::ErrorFileWrite);
    }
    sectionHeader.packedSize = static_cast<DWORD>(packedSize);
    // Scrambling comes after packing, as scrambled bytes would hardly compress. UnpackSection
    // undoes the two steps in reverse order.
    ScrambleBytes(sectionHeader.key, out, sectionHeader.packedSize);
    return true;
}

// data holds sectionHeader.packedSize bytes and is unscrambled in place.
bool CScore::UnpackSection(ScoreTable& table, const ScoreSectionHeader& sectionHeader, BYTE* data)
{
    // Checked before the data is touched, since the packed size decides how many bytes are
    // unscrambled in place.
    if (sectionHeader.magic != kScoreSectionMagic || sectionHeader.packedSize > kScorePackedLimit) {
        return false;
    }
    ScrambleBytes(sectionHeader.key, data, sectionHeader.packedSize);
    BYTE bytes[kScoreTableSize];
    std::size_t unpacked = 0;
    // The data must unpack to exactly the table size and match the sum. Only then is the caller's
    // table written, so a rejected section leaves it unchanged.
    if (!UnpackLzo1x(data, sectionHeader.packedSize, bytes, kScoreTableSize, unpacked) ||
        unpacked != kScoreTableSize || SumWords(bytes, kScoreTableWords) != sectionHeader.sum) {
        return false;
    }
    DecodeTable(bytes, table);
    return true;
}

bool CScore::AppendSection(const ScoreTable& table, const BYTE* identity, std::vector<BYTE>& out)
{
    // Uses the shared header and packed members as working space, so whatever section they
    // described before is lost. On failure nothing has been appended to out.
    header = {};
    try {
        if (!PackSection(table, header, identity, packed, kScorePackedLimit)) {
            return false;
        }
    } catch (Vemo::ErrorCode) {
        return false;
    }
    BYTE headerBytes[kScoreSectionHeaderSize];
    // The header goes first in the file but is encoded last, because its key, sum and packed size
    // are known only after packing.
    EncodeHeader(header, headerBytes);
    out.insert(out.end(), headerBytes, headerBytes + kScoreSectionHeaderSize);
    out.insert(out.end(), packed, packed + header.packedSize);
    return true;
}

void CScore::ResetStatistics()
{
    totalPlayClock = {};
    attempts = 0;
    turns = 0;
    std::copy(kDefaultPlaySettings, kDefaultPlaySettings + kPlaySettingCount, playSettings);
}

void CScore::EncodeStatistics(DWORD key, BYTE* block)
{
    // The sum starts as 0 and is filled in by StoreStatistics.
    fileCopy = {key, 0, totalPlayClock, attempts, turns, {}};
    std::copy(playSettings, playSettings + kPlaySettingCount, fileCopy.playSettings);
    StoreStatistics(fileCopy, block);
}

// Values outside their ranges are brought into them: a clock field or a setting never leaves what
// the game itself could have stored.
bool CScore::ReadStatistics(const BYTE* block)
{
    // The live statistics are assigned only after the sum has matched.
    if (!LoadStatistics(block, fileCopy)) {
        return false;
    }
    totalPlayClock = BoundedClock(fileCopy.totalPlayClock, CMap::kTotalClockHourCap);
    attempts = fileCopy.attempts;
    turns = fileCopy.turns;
    for (int i = 0; i < kPlaySettingCount; ++i) {
        playSettings[i] = std::min(fileCopy.playSettings[i], kPlaySettingMaxima[i]);
    }
    return true;
}

// Walks the file as the statistics block followed by one header and data pair per built-in
// dungeon, in table order. A failure midway leaves the earlier tables and the statistics filled,
// so the caller must reset them, as Load does.
bool CScore::ReadGlobalFile(std::vector<BYTE>& file)
{
    const std::uint64_t size = file.size();
    if (size < kGlobalStatsSize || !ReadStatistics(file.data())) {
        return false;
    }
    std::uint64_t offset = kGlobalStatsSize;
    for (ScoreTable& table : builtIn) {
        if (offset + kScoreSectionHeaderSize > size) {
            return false;
        }
        DecodeHeader(file.data() + offset, header);
        offset += kScoreSectionHeaderSize;
        // The data must lie wholly within the file before UnpackSection gets a pointer to it, as
        // that method cannot check this itself. The 64-bit offset keeps the addition from
        // wrapping.
        if (header.packedSize > kScorePackedLimit || offset + header.packedSize > size ||
            !UnpackSection(table, header, file.data() + offset)) {
            return false;
        }
        offset += header.packedSize;
    }
    // Bytes left over after the last section also make the file count as damaged.
    return offset == size;
}

void CScore::Load()
{
    // Set before reading, so a failed load counts too: the destructor then saves the defaults and
    // whatever was played since.
    m_loadRan = true;
    for (ScoreTable& table : builtIn) {
        table = {};
    }
    totalPlayClock = {};
    attempts = 0;
    turns = 0;
    std::fill(playSettings, playSettings + kPlaySettingCount, 0);
    fileCopy = {};
    header = {};
    const std::string file = SaveFilePath(kGlobalSavePath);
    std::vector<BYTE> bytes;
    const ReadResult result = ReadWholeFile(file, kGlobalSaveMaxSize, bytes);
    if (result == ReadResult::Read && ReadGlobalFile(bytes)) {
        return;
    }
    // Cleared a second time because ReadGlobalFile may have filled some tables before it failed.
    for (ScoreTable& table : builtIn) {
        table = {};
    }
    ResetStatistics();
    // A missing file is the normal first start. One that is unreadable, too large or damaged is
    // renamed, so the next Save does not replace it.
    if (result != ReadResult::Missing) {
        SetAsideDamagedFile(file);
    }
}

bool CScore::Save()
{
    std::vector<BYTE> file(kGlobalStatsSize);
    unsigned int key = 0;
    if (rand_s(&key) != 0) {
        return false;
    }
    // A new key for each save scrambles even unchanged statistics differently.
    EncodeStatistics(key, file.data());
    // Built-in sections carry an all-zero identity, as their place in the file tells which dungeon
    // they belong to.
    static constexpr BYTE kNoIdentity[kScoreIdentitySize] = {};
    for (const ScoreTable& table : builtIn) {
        if (!AppendSection(table, kNoIdentity, file)) {
            return false;
        }
    }
    std::error_code ignored;
    // The error can be ignored: if the folder is really missing, ReplaceFile cannot open its
    // temporary file and returns false.
    std::filesystem::create_directories(SaveFilePath(kSaveFolder), ignored);
    return ReplaceFile(SaveFilePath(kGlobalSavePath), file.data(), file.size());
}

// Compares name and author in the table's top high-score record with the loaded floor data, so a
// score file left beside a different dungeon of the same file name is rejected. InsertRecord
// enters every run into the high-score ranking first, so that slot is filled once any run was
// recorded.
bool CScore::IsLoadedDungeon(const ScoreRecord& first) const
{
    const WCHAR* nameBlock = g_pFloorData->nameBlock;
    return SameText(first.dungeonName, nameBlock, kRecordNameUnits) &&
           SameText(first.dungeonAuthor, nameBlock + kRecordNameUnits, kRecordNameUnits);
}

bool CScore::LoadCustom(const WCHAR* filePath, ScoreTable& table, ScoreSectionHeader& sectionHeader,
                        bool checkIdentity)
{
    table = {};
    sectionHeader = {};
    std::vector<BYTE> bytes;
    bool loaded = ReadWholeFile(SaveFilePath(filePath), kSectionMaxSize, bytes) == ReadResult::Read &&
                  bytes.size() >= kScoreSectionHeaderSize;
    if (loaded) {
        DecodeHeader(bytes.data(), sectionHeader);
        // The size must match exactly: with a packed size of 500 the file must have 552 bytes.
        // This test comes first because UnpackSection relies on that many bytes being there. The
        // sum is formed in 64 bits, so a huge stored size cannot wrap into a match.
        loaded = std::uint64_t{kScoreSectionHeaderSize} + sectionHeader.packedSize == bytes.size() &&
                 UnpackSection(table, sectionHeader, bytes.data() + kScoreSectionHeaderSize) &&
                 (!checkIdentity || IsLoadedDungeon(table.rankings[Ranking::HighScore][0]));
    }
    if (!loaded) {
        // The identity check runs after the table is filled, so a table of another dungeon has to
        // be emptied again.
        table = {};
    }
    return loaded;
}

// Writes the custom member under the identity of the currently loaded floor data, so both must
// belong to the dungeon that filePath names.
bool CScore::SaveCustom(const WCHAR* filePath)
{
    BYTE identity[kScoreIdentitySize];
    EncodeIdentity(g_pFloorData->nameBlock, identity);
    std::vector<BYTE> file;
    if (!AppendSection(custom, identity, file)) {
        return false;
    }
    return ReplaceFile(SaveFilePath(filePath), file.data(), file.size());
}
