// The replay file with its framing made right: the fuzzer's bytes are the file's fixed part (magic,
// summary, head, result), the dungeon image, the floor records unpacked and the reseed records.
// The target counts the floors and reseeds, packs each floor, makes the floor table and the sums,
// as the replay writer does, so that every mutation reaches the records' field checks.
#include <algorithm>
#include <vector>

#include "FuzzReplayPlaying.h"
#include "common/LittleEndian.h"
#include "common/LzoCodec.h"
#include "frame/Globals.h"
#include "scenes/Replay.h"

namespace {

constexpr std::size_t kHeadOffset = 4 + kReplaySummarySize;
constexpr std::size_t kTableEntrySize = 12;

void Append(std::vector<BYTE>& out, const BYTE* bytes, std::size_t size)
{
    out.insert(out.end(), bytes, bytes + size);
}

// The file image; empty when the input holds no whole floor record.
std::vector<BYTE> BuildReplayFile(const std::uint8_t* data, std::size_t size)
{
    std::vector<BYTE> file;
    if (size < kReplayFixedSize || !InitLzo()) {
        return file;
    }
    ReplayHead head{};
    ReadReplayHead(data + kHeadOffset, head);
    std::size_t at = kReplayFixedSize;
    head.imageSize = static_cast<DWORD>(std::min<std::size_t>(head.imageSize, size - at));
    const BYTE* image = data + at;
    at += head.imageSize;
    const std::size_t floors = std::min<std::size_t>((size - at) / kReplayFloorRecordSize, kReplayMaxFloor);
    if (floors == 0) {
        return file;
    }
    const BYTE* records = data + at;
    at += floors * kReplayFloorRecordSize;
    head.lastFloor = static_cast<DWORD>(floors);
    head.reseedCount = static_cast<DWORD>((size - at) / kReseedRecordSize);
    const BYTE* reseeds = data + at;
    head.reseedSum = AddChecksum(reseeds, head.reseedCount * kReseedRecordSize / 4);

    std::vector<BYTE> packed;
    BYTE table[kReplayFloorTableSize] = {};
    DWORD offset = static_cast<DWORD>(kReplayFixedSize + head.imageSize + kReplayFloorTableSize);
    for (std::size_t floor = 1; floor <= floors; ++floor) {
        const BYTE* record = records + (floor - 1) * kReplayFloorRecordSize;
        const std::size_t before = packed.size();
        packed.resize(before + kReplayPackedSize);
        std::size_t packedSize = 0;
        if (!PackLzo1x1(record, kReplayFloorRecordSize, packed.data() + before, kReplayPackedSize, packedSize)) {
            return file;
        }
        packed.resize(before + packedSize);
        BYTE* entry = table + floor * kTableEntrySize;
        StoreLE32(entry, offset);
        StoreLE32(entry + 4, static_cast<DWORD>(packedSize));
        StoreLE32(entry + 8, AddChecksum(record, kReplayFloorRecordSize / 4));
        offset += static_cast<DWORD>(packedSize);
    }
    Append(file, data, kReplayFixedSize);
    StoreLE32(file.data(), kReplayMagic);
    WriteReplayHead(head, file.data() + kHeadOffset);
    Append(file, image, head.imageSize);
    Append(file, table, sizeof table);
    Append(file, packed.data(), packed.size());
    Append(file, reseeds, head.reseedCount * kReseedRecordSize);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BeginGameInput();
    const std::vector<BYTE> file = BuildReplayFile(data, size);
    if (!file.empty() && g_pReplay->StartPlayback(nullptr, true, file.data(), file.size(), false)) {
        PlayReplayFloors();
    }
    return 0;
}
