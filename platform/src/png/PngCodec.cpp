#include "PngCodec.h"

#include <png.h>

#include <cstdio>
#include <new>

namespace {

// Frees libpng's state on every way out.
class CPngImageScope {
public:
    CPngImageScope() { m_image.version = PNG_IMAGE_VERSION; }
    ~CPngImageScope() { png_image_free(&m_image); }
    png_image& Get() { return m_image; }

private:
    png_image m_image{};
};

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
    if (!BeginRead(png, data, size) || png.width == 0 || png.height == 0 || png.width > maxSide ||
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
    if (png_image_write_to_file(&png, path, 0, pixels, static_cast<png_int_32>(pitch * 4), nullptr) == 0) {
        std::remove(path);
        return false;
    }
    return true;
}
