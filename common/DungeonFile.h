// The stored dungeon image: a 52-byte header followed by the LZO1X-1 packed payload.
#pragma once

#include "common/DungeonRecords.h"

#include <cstddef>
#include <cstdint>

constexpr std::uint32_t kDungeonFileMagic = 0xF4E9372Au;
constexpr std::size_t kDungeonHeaderSize = 52;
constexpr std::size_t kDungeonNameBlockUnits = 2 * kDungeonNameUnits;  // name, then author
constexpr std::size_t kDungeonWorkBufferSize = 0x60000;  // room for the unpacked payload
constexpr std::size_t kDungeonPackedBufferSize = 417859;  // the largest packed payload

// Payload layout: three set counts and a reserved byte, then the records in this order.
constexpr std::size_t kPayloadBasicOffset = 4;
constexpr std::size_t kPayloadEnemyOffset = kPayloadBasicOffset + kBasicSettingsSize;
constexpr std::size_t kPayloadFloorOffset = kPayloadEnemyOffset + kEnemyKindCount * kEnemyParamSize;
constexpr std::size_t kPayloadSetsOffset = kPayloadFloorOffset + kFloorSlotCount * kFloorSettingsSize;
static_assert(kPayloadSetsOffset == 34056);

constexpr std::size_t DungeonPayloadSize(int itemSets, int shopSets, int trapSets)
{
    return kPayloadSetsOffset + kItemSetSize * (itemSets + shopSets) + kTrapSetSize * trapSets;
}
static_assert(DungeonPayloadSize(kMaxSetCount, kMaxSetCount, kMaxSetCount) <= kDungeonWorkBufferSize);

struct DungeonFileHeader {
    std::uint32_t magic = kDungeonFileMagic;
    WCHAR nameBlock[kDungeonNameBlockUnits] = {};
    std::uint32_t rawSize = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t checksum = 0;
};

void EncodeDungeonHeader(const DungeonFileHeader& header, BYTE* out);
// Reads the header fields from the first 52 bytes of an image.
DungeonFileHeader DecodeDungeonHeader(const BYTE* in);

// The 32-bit wrapping sum of the payload read as size / 4 little-endian words (a last one to
// three bytes are left out).
std::uint32_t DungeonPayloadChecksum(const BYTE* payload, std::size_t size);
