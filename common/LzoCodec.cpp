/*
 * Wraps liblzo2 so that callers get a bool and a length instead of library codes; in both
 * directions one variable takes the destination's capacity in and brings the produced length out.
 */
#include "common/LzoCodec.h"

#include <lzo/lzo1x.h>

#include <memory>

bool InitLzo()
{
    return lzo_init() == LZO_E_OK;
}

bool PackLzo1x1(const std::uint8_t* source, std::size_t sourceSize, std::uint8_t* destination,
                std::size_t destinationCapacity, std::size_t& packedSize)
{
    packedSize = 0;
    // The compressor itself checks no capacity, so the worst case must fit beforehand: 1600 bytes
    // need 1600 + 100 + 67 = 1767.
    if (destinationCapacity < Lzo1xWorstCase(sourceSize)) {
        return false;
    }
    const std::unique_ptr<lzo_align_t[]> work(
        new (std::nothrow) lzo_align_t[(LZO1X_1_MEM_COMPRESS + sizeof(lzo_align_t) - 1) / sizeof(lzo_align_t)]);
    if (!work) {
        return false;
    }
    lzo_uint outLength = destinationCapacity;
    const int result = lzo1x_1_compress(source, sourceSize, destination, &outLength, work.get());
    if (result != LZO_E_OK) {
        return false;
    }
    packedSize = outLength;
    return true;
}

bool UnpackLzo1x(const std::uint8_t* source, std::size_t sourceSize, std::uint8_t* destination,
                 std::size_t destinationCapacity, std::size_t& unpackedSize)
{
    lzo_uint outLength = destinationCapacity;
    const int result = lzo1x_decompress_safe(source, sourceSize, destination, &outLength, nullptr);
    // Set on failure too, so only the return value tells whether the data is whole.
    unpackedSize = outLength;
    return result == LZO_E_OK;
}
