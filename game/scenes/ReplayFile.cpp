// The replay file: the summary, the head, the result record, the dungeon image, the floor table,
// every floor packed on its own and the reseed records, back to back.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "common/LittleEndian.h"
#include "common/LzoCodec.h"
#include "scenes/Interruption.h"
#include "scenes/Replay.h"
#include "scenes/SaveFile.h"

namespace {

// With a 4-byte magic and a 26-byte summary, the head starts at 30. The fixed part ends at 450,
// and the 1200-byte floor table brings the smallest file to 1650 bytes.
constexpr std::size_t kSummaryOffset = 4;
constexpr std::size_t kHeadOffset = kSummaryOffset + kReplaySummarySize;
constexpr std::size_t kResultOffset = kHeadOffset + kReplayHeadSize;
// Three 32-bit fields per floor. The 1200-byte table has room for 100 such entries, and both the
// writer and the parser go through kReplayFloorSlots of them, so the sizes have to change
// together.
constexpr std::size_t kFloorTableEntrySize = 12;
constexpr std::size_t kSmallestFile = kReplayFixedSize + kReplayFloorTableSize;  // with an empty image

static_assert(kResultOffset + kScoreRecordSize == kReplayFixedSize);
// LZO can enlarge data that does not compress, so the pack buffer must hold the worst case and not
// just the record's own size.
static_assert(kReplayPackedSize >= Lzo1xWorstCase(kReplayFloorRecordSize));

// Copies a terminated text of at most units - 1 characters; false when it has no terminator there.
template <std::size_t units>
bool CopyTerminated(WCHAR (&to)[units], const WCHAR* from, std::size_t fromUnits)
{
    // The search covers the smaller of the two arrays, so a 9-unit field accepts up to 8
    // characters and a 3-unit field up to 2. Text that runs to the end of that range without a
    // terminator is refused before the target is touched.
    const WCHAR* end = std::find(from, from + std::min(units, fromUnits), WCHAR{0});
    if (end == from + std::min(units, fromUnits)) {
        return false;
    }
    std::fill(std::begin(to), std::end(to), WCHAR{0});
    std::copy(from, end, to);
    return true;
}

// The name's 9 units fill bytes 0 to 17 and the floor text's 3 units bytes 18 to 23, followed by
// two single bytes, 26 in all. ReadSummary mirrors this layout, so the two must change together.
void WriteSummary(const ReplaySummary& summary, BYTE* out)
{
    for (int i = 0; i < 9; ++i) {
        StoreLE16(out + 2 * i, summary.dungeonName[i]);
    }
    for (int i = 0; i < 3; ++i) {
        StoreLE16(out + 18 + 2 * i, summary.floorText[i]);
    }
    out[24] = summary.floorTextLength;
    out[25] = summary.cleared;
}

void ReadSummary(const BYTE* in, ReplaySummary& summary)
{
    for (int i = 0; i < 9; ++i) {
        summary.dungeonName[i] = LoadLE16(in + 2 * i);
    }
    for (int i = 0; i < 3; ++i) {
        summary.floorText[i] = LoadLE16(in + 18 + 2 * i);
    }
    summary.floorTextLength = in[24];
    summary.cleared = in[25];
}

void AppendBytes(std::vector<BYTE>& out, const BYTE* bytes, std::size_t size)
{
    out.insert(out.end(), bytes, bytes + size);
}

// The bytes left after at, never wrapping.
std::uint64_t Remaining(std::size_t size, std::uint64_t at)
{
    return at <= size ? size - at : 0;
}

// What a parse fills before it replaces the recording, so that a refused file changes nothing.
struct ParsedReplay {
    ReplaySummary summary = {};
    ReplayHead head = {};
    ScoreRecord result = {};
    std::vector<BYTE> image;
    ReplayFloorEntry table[kReplayFloorSlots] = {};
    ReplayFloorRecord floors[kReplayFloorSlots] = {};
    std::vector<ReseedRecord> reseeds;
};

// Floors are found by adding up packed sizes from at, not through the table's offsets, so they
// must lie back to back in floor order. On success at points just past the last floor, where the
// reseed records begin.
bool ParseFloors(const BYTE* bytes, std::size_t size, std::uint64_t& at, BYTE* staging, ParsedReplay& parsed)
{
    for (DWORD floor = 1; floor <= parsed.head.lastFloor; ++floor) {
        const ReplayFloorEntry& entry = parsed.table[floor];
        if (entry.packedSize > Remaining(size, at)) {
            return false;
        }
        std::memset(staging, 0, kReplayStagingSize);
        std::size_t unpacked = 0;
        // The output is limited to the staging buffer and must come to exactly one floor record; a
        // shorter or longer result refuses the file.
        if (!UnpackLzo1x(bytes + at, entry.packedSize, staging, kReplayStagingSize, unpacked) ||
            unpacked != kReplayFloorRecordSize) {
            return false;
        }
        // The sum covers the unpacked bytes and is checked before any field is read from them.
        if (AddChecksum(staging, kReplayFloorRecordSize / 4) != entry.sum) {
            return false;
        }
        ReadFloorRecord(staging, parsed.floors[floor]);
        // A record can match its sum and still hold values that playback cannot use, so its
        // content is checked separately.
        if (!IsFloorRecordPlayable(parsed.floors[floor])) {
            return false;
        }
        at += entry.packedSize;
    }
    return true;
}

bool ParseReseeds(const BYTE* bytes, std::size_t size, std::uint64_t& at, ParsedReplay& parsed)
{
    const std::uint64_t count = parsed.head.reseedCount;
    // Dividing the remaining bytes by the record size bounds the count before the sum reads the
    // records and before the vector is resized, so a huge count in the head cannot cause a huge
    // allocation.
    if (count > Remaining(size, at) / kReseedRecordSize) {
        return false;
    }
    const std::uint64_t length = count * kReseedRecordSize;
    if (AddChecksum(bytes + at, static_cast<std::size_t>(length / 4)) != parsed.head.reseedSum) {
        return false;
    }
    parsed.reseeds.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < parsed.reseeds.size(); ++i) {
        ReadReseedRecord(bytes + at + i * kReseedRecordSize, parsed.reseeds[i]);
    }
    at += length;
    return true;
}

}  // namespace

bool CReplay::FillSummary()
{
    summary = {};
    // Both texts come from the result record, so SetResult's data must be in place before the file
    // is built. A text too long for its summary field makes the whole build fail.
    if (!CopyTerminated(summary.dungeonName, result.dungeonName, kRecordNameUnits) ||
        !CopyTerminated(summary.floorText, result.floorText, std::size(result.floorText))) {
        return false;
    }
    summary.floorTextLength = static_cast<BYTE>(result.textLengths[ScoreTextFloor]);
    summary.cleared = result.endCause == 0 ? 1 : 0;
    return true;
}

bool CReplay::PackFloors()
{
    const DWORD last = std::min<DWORD>(head.lastFloor, kReplayMaxFloor);
    // Clearing the table first leaves slot 0 and the slots past the last floor at zero, with
    // nothing left over from an earlier, longer recording.
    std::fill(std::begin(floorTable), std::end(floorTable), ReplayFloorEntry{});
    // The first floor follows the fixed part, the image and the table. With a 1000-byte image it
    // starts at 1650 + 1000 = 2650, and if it packs to 300 bytes the second starts at 2950.
    DWORD offset = static_cast<DWORD>(kSmallestFile + dungeonImage.size());
    for (DWORD floor = 1; floor <= last; ++floor) {
        // Staging is shared by all floors, so it is zeroed to keep one floor's bytes out of the
        // next floor's record and sum.
        std::memset(staging, 0, sizeof staging);
        WriteFloorRecord(floorRecords[floor], staging);
        ReplayFloorEntry& entry = floorTable[floor];
        entry.offset = offset;
        entry.sum = AddChecksum(staging, kReplayFloorRecordSize / 4);
        std::vector<BYTE>& packed = packedFloors[floor];
        // The buffer is opened to its worst-case size for packing and then cut to the bytes really
        // produced, because BuildFileImage appends the vector whole.
        packed.assign(kReplayPackedSize, 0);
        std::size_t packedSize = 0;
        if (!PackLzo1x1(staging, kReplayFloorRecordSize, packed.data(), packed.size(), packedSize)) {
            return false;
        }
        packed.resize(packedSize);
        entry.packedSize = static_cast<DWORD>(packedSize);
        offset += entry.packedSize;
    }
    return true;
}

bool CReplay::BuildFileImage(std::vector<BYTE>& out)
{
    out.clear();
    // The floor range is checked before packing, and the summary and packed floors must exist
    // before anything is appended. On failure out stays empty.
    if (head.lastFloor < 1 || head.lastFloor > kReplayMaxFloor || !FillSummary() || !PackFloors()) {
        return false;
    }
    // OpenFloorSelect shows its version warning for any value other than 0.
    head.version = 0;
    // The sizes are taken from the vectors just before the head is written, since Parse relies on
    // them to find the parts. The reseed sum is not computed here and must already match the
    // records.
    head.imageSize = static_cast<DWORD>(dungeonImage.size());
    head.reseedCount = static_cast<DWORD>(reseeds.size());
    BYTE fixed[kReplayFixedSize] = {};
    StoreLE32(fixed, kReplayMagic);
    WriteSummary(summary, fixed + kSummaryOffset);
    WriteReplayHead(head, fixed + kHeadOffset);
    WriteScoreRecord(result, fixed + kResultOffset);
    AppendBytes(out, fixed, sizeof fixed);
    AppendBytes(out, dungeonImage.data(), dungeonImage.size());
    BYTE table[kReplayFloorTableSize] = {};
    // Every slot is written, used or not, so the table has a fixed size and the floor number
    // serves directly as its index.
    for (int floor = 0; floor < kReplayFloorSlots; ++floor) {
        BYTE* at = table + floor * kFloorTableEntrySize;
        StoreLE32(at, floorTable[floor].offset);
        StoreLE32(at + 4, floorTable[floor].packedSize);
        StoreLE32(at + 8, floorTable[floor].sum);
    }
    AppendBytes(out, table, sizeof table);
    for (DWORD floor = 1; floor <= head.lastFloor; ++floor) {
        AppendBytes(out, packedFloors[floor].data(), packedFloors[floor].size());
    }
    for (const ReseedRecord& reseed : reseeds) {
        BYTE record[kReseedRecordSize];
        WriteReseedRecord(reseed, record);
        AppendBytes(out, record, sizeof record);
    }
    return true;
}

bool CReplay::WriteFile(const WCHAR* path)
{
    std::vector<BYTE> image;
    // The folders are made and the whole image is built in memory first, so a recording that
    // cannot be packed never reaches the disk.
    if (!CInterruption::MakeSaveFolders(true) || !BuildFileImage(image)) {
        return false;
    }
    return CreateNewFile(SaveFilePath(path), image.data(), image.size());
}

bool CReplay::ReadFile(const WCHAR* path)
{
    std::vector<BYTE> bytes;
    if (ReadWholeFile(SaveFilePath(path), std::numeric_limits<DWORD>::max(), bytes) != ReadResult::Read ||
        bytes.size() < kSmallestFile) {
        return false;
    }
    return Parse(bytes.data(), bytes.size());
}

bool CReplay::Parse(const BYTE* bytes, std::size_t size)
{
    // This admits anything that holds the fixed part and the magic; each later part is measured
    // against the remaining bytes just before it is read.
    if (bytes == nullptr || size < kReplayFixedSize || LoadLE32(bytes) != kReplayMagic) {
        return false;
    }
    // Allocated on the heap because it holds a record for every floor slot.
    auto parsed = std::make_unique<ParsedReplay>();
    ReadSummary(bytes + kSummaryOffset, parsed->summary);
    ReadReplayHead(bytes + kHeadOffset, parsed->head);
    ReadScoreRecord(bytes + kResultOffset, parsed->result);
    std::uint64_t at = kReplayFixedSize;
    const std::uint64_t imageSize = parsed->head.imageSize;
    if (imageSize > Remaining(size, at)) {
        return false;
    }
    parsed->image.assign(bytes + at, bytes + at + imageSize);
    at += imageSize;
    if (kReplayFloorTableSize > Remaining(size, at)) {
        return false;
    }
    for (int floor = 0; floor < kReplayFloorSlots; ++floor) {
        const BYTE* entry = bytes + at + floor * kFloorTableEntrySize;
        parsed->table[floor] = {LoadLE32(entry), LoadLE32(entry + 4), LoadLE32(entry + 8)};
    }
    at += kReplayFloorTableSize;
    // The floor count has to be checked first, as ParseFloors uses it to index the table. Floors
    // come before reseeds because both move at along, and at must finish exactly at the end: one
    // spare byte refuses the file. The member staging is used as scratch here and changes even
    // when the file is refused.
    if (parsed->head.lastFloor < 1 || parsed->head.lastFloor > kReplayMaxFloor ||
        !ParseFloors(bytes, size, at, staging, *parsed) || !ParseReseeds(bytes, size, at, *parsed) || at != size) {
        return false;
    }
    // No check remains past this point, so the old recording is replaced as a whole.
    summary = parsed->summary;
    head = parsed->head;
    result = parsed->result;
    dungeonImage = std::move(parsed->image);
    std::copy(std::begin(parsed->table), std::end(parsed->table), floorTable);
    std::copy(std::begin(parsed->floors), std::end(parsed->floors), floorRecords);
    reseeds = std::move(parsed->reseeds);
    return true;
}
