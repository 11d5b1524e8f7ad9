/*
 * Lays a packed definition out as one block of bytes. Pack has to succeed first, because the size
 * of the image, the header's sizes and its checksum are all taken from the fields of the
 * definition afterwards.
 */
#include "common/DungeonFileWriter.h"

#include <algorithm>
#include <iterator>

DungeonFileHeader PackedDungeonHeader(const CFloorData& data)
{
    DungeonFileHeader header;
    std::copy(std::begin(data.nameBlock), std::end(data.nameBlock), header.nameBlock);
    header.rawSize = data.rawSize;
    header.packedSize = data.packedSize;
    header.checksum = data.checksum;
    return header;
}

bool BuildDungeonImage(CFloorData& data, std::vector<BYTE>& image)
{
    image.clear();
    if (!data.Pack()) {
        return false;
    }
    image.resize(kDungeonHeaderSize + data.packedSize);
    EncodeDungeonHeader(PackedDungeonHeader(data), image.data());
    std::copy(data.packedBuffer, data.packedBuffer + data.packedSize, image.begin() + kDungeonHeaderSize);
    return true;
}
