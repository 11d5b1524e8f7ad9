/*
 * Converts the dungeon header between its struct and its stored bytes, field by field at fixed
 * offsets, and sums the payload for the header's checksum field.
 */
#include "common/DungeonFile.h"

#include "common/LittleEndian.h"

void EncodeDungeonHeader(const DungeonFileHeader& header, BYTE* out)
{
    StoreLE32(out, header.magic);
    for (std::size_t i = 0; i < kDungeonNameBlockUnits; ++i) {
        // The 18 two-byte units fill bytes 4 to 39, which is why rawSize starts at 40.
        StoreLE16(out + 4 + 2 * i, header.nameBlock[i]);
    }
    StoreLE32(out + 40, header.rawSize);
    StoreLE32(out + 44, header.packedSize);
    StoreLE32(out + 48, header.checksum);
}

DungeonFileHeader DecodeDungeonHeader(const BYTE* in)
{
    DungeonFileHeader header;
    header.magic = LoadLE32(in);
    for (std::size_t i = 0; i < kDungeonNameBlockUnits; ++i) {
        header.nameBlock[i] = LoadLE16(in + 4 + 2 * i);
    }
    header.rawSize = LoadLE32(in + 40);
    header.packedSize = LoadLE32(in + 44);
    header.checksum = LoadLE32(in + 48);
    return header;
}

std::uint32_t DungeonPayloadChecksum(const BYTE* payload, std::size_t size)
{
    std::uint32_t sum = 0;
    // With a size of 10, the words at 0 and 4 are added and bytes 8 and 9 are skipped.
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        sum += LoadLE32(payload + i);
    }
    return sum;
}
