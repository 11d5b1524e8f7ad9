// The dungeon definition with its framing made right: the fuzzer's bytes are the header's name
// block followed by the unpacked payload, which the target packs and sums as the dungeon writer
// does, so that every mutation reaches the payload's field checks.
#include <cstring>
#include <vector>

#include "FuzzGame.h"
#include "common/DungeonFile.h"
#include "common/LzoCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kNameBytes = sizeof(WCHAR) * kDungeonNameBlockUnits;
    if (size < kNameBytes || size - kNameBytes > kDungeonWorkBufferSize) {
        return 0;
    }
    const std::uint8_t* payload = data + kNameBytes;
    const std::size_t payloadSize = size - kNameBytes;
    std::vector<std::uint8_t> image(kDungeonHeaderSize + Lzo1xWorstCase(payloadSize));
    std::size_t packedSize = 0;
    if (!InitLzo() || !PackLzo1x1(payload, payloadSize, image.data() + kDungeonHeaderSize,
                                  image.size() - kDungeonHeaderSize, packedSize)) {
        return 0;
    }
    DungeonFileHeader header;
    for (std::size_t unit = 0; unit < kDungeonNameBlockUnits; ++unit) {
        header.nameBlock[unit] = static_cast<WCHAR>(data[2 * unit] | data[2 * unit + 1] << 8);
    }
    header.rawSize = static_cast<std::uint32_t>(payloadSize);
    header.packedSize = static_cast<std::uint32_t>(packedSize);
    header.checksum = DungeonPayloadChecksum(payload, payloadSize);
    EncodeDungeonHeader(header, image.data());
    PlayDungeonImage(image.data(), kDungeonHeaderSize + packedSize);
    return 0;
}
