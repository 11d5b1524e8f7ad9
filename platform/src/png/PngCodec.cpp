/*
 * Converts between PNG data and 32-bit pixel words with libpng's simplified API. Each public
 * function keeps its png_image in a CPngImageScope, so early returns need no cleanup of their own.
 * Both readers start with BeginRead, which parses the header; DecodePng then checks completeness
 * and size before it allocates pixels. The encoders describe the caller's pixels in the same BGRA
 * layout, so words from DecodePng can be written back unchanged.
 */
#include "PngCodec.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Frees libpng's state on every way out.
class CPngImageScope {
public:
    // libpng refuses a png_image whose version is not set. The other fields start at zero, so
    // freeing is harmless even if no read or write began.
    CPngImageScope() { m_image.version = PNG_IMAGE_VERSION; }
    ~CPngImageScope() { png_image_free(&m_image); }
    png_image& Get() { return m_image; }

private:
    png_image m_image{};
};

std::uint32_t BigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// Walks the chunks after the signature: a stream cut before its IEND chunk is not an image, even
// when the cut leaves every pixel readable.
bool EndsWithCompleteChunks(const unsigned char* bytes, std::size_t size)
{
    // The first chunk follows the 8-byte signature. A chunk takes 12 bytes besides its data:
    // length, type and checksum, 4 each. With an empty IEND directly after the signature, size 20
    // passes (8 <= 20 - 12) and size 19 fails.
    std::size_t offset = 8;
    while (size >= 12 && offset <= size - 12) {
        std::uint32_t length = BigEndian32(bytes + offset);
        // The loop condition keeps this subtraction from wrapping. Comparing with what is left,
        // rather than adding length to offset, also avoids overflow for huge lengths.
        if (length > size - 12 - offset) {
            return false;
        }
        if (std::memcmp(bytes + offset + 4, "IEND", 4) == 0) {
            return true;
        }
        offset += 12 + std::size_t{length};
    }
    return false;
}

bool BeginRead(png_image& image, const void* data, std::size_t size)
{
    return data != nullptr && size > 0 && png_image_begin_read_from_memory(&image, data, size) != 0;
}

}  // namespace

bool ReadPngSize(const void* data, std::size_t size, unsigned& width, unsigned& height)
{
    CPngImageScope scope;
    if (!BeginRead(scope.Get(), data, size)) {
        return false;
    }
    width = scope.Get().width;
    height = scope.Get().height;
    return true;
}

bool DecodePng(const void* data, std::size_t size, unsigned maxSide, PngImage& image)
{
    CPngImageScope scope;
    png_image& png = scope.Get();
    // The order matters: BeginRead rejects null data before the chunk walk reads it, and the side
    // limit is applied before memory is reserved for the pixels.
    if (!BeginRead(png, data, size) || !EndsWithCompleteChunks(static_cast<const unsigned char*>(data), size) ||
        png.width == 0 || png.height == 0 || png.width > maxSide ||
        png.height > maxSide) {
        return false;
    }
    // BGRA bytes are ARGB words on a little-endian machine.
    png.format = PNG_FORMAT_BGRA;
    try {
        image.pixels.assign(static_cast<std::size_t>(png.width) * png.height, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The stride is in bytes here, since a BGRA component is one byte: 4 a pixel, with no padding.
    // Width and height are stored in the result only after this succeeds.
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), static_cast<png_int_32>(png.width * 4), nullptr) ==
            0 ||
        PNG_IMAGE_FAILED(png)) {
        image.pixels.clear();
        return false;
    }
    image.width = png.width;
    image.height = png.height;
    return true;
}

bool EncodePngFile(const char* path, const std::uint32_t* pixels, unsigned width, unsigned height, unsigned pitch)
{
    CPngImageScope scope;
    png_image& png = scope.Get();
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_BGRA;
    // The pitch becomes bytes: a width of 100 with a pitch of 128 gives a stride of 512, of which
    // 400 bytes a row are written. A failed write leaves no partial file behind.
    if (png_image_write_to_file(&png, path, 0, pixels, static_cast<png_int_32>(pitch * 4), nullptr) == 0) {
        std::remove(path);
        return false;
    }
    return true;
}

bool EncodePngMemory(std::vector<unsigned char>& png, const std::uint32_t* pixels, unsigned width, unsigned height,
                     unsigned pitch)
{
    CPngImageScope scope;
    png_image& image = scope.Get();
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    auto stride = static_cast<png_int_32>(pitch * 4);
    // This first pass has no buffer and only finds the size needed; the second pass below writes
    // into a vector of that size.
    if (png_image_write_get_memory_size(image, size, 0, pixels, stride, nullptr) == 0) {
        return false;
    }
    try {
        png.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (png_image_write_to_memory(&image, png.data(), &size, 0, pixels, stride, nullptr) == 0) {
        png.clear();
        return false;
    }
    // The write stores the byte count it really used in size, so the vector is cut to match.
    png.resize(size);
    return true;
}
