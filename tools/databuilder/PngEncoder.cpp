/*
 * Encodes an image as an RGBA PNG in memory with libpng and can save it to disk. libpng hands its
 * output to AppendBytes, which grows the vector that EncodePng returns and WritePngFile stores. An
 * empty vector means failure.
 */
#include "PngEncoder.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> EncodePng(const CImage& image)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return {};
    }
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this setjmp, so a failure in the calls below frees
    // both structs and returns an empty vector.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_compression_level(png, 6);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, image.Width(), image.Height(), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are passed as raw bytes, so Rgba must hold red, green, blue and alpha in that order;
    // the assert checks only the size.
    static_assert(sizeof(Rgba) == 4);
    for (int y = 0; y < image.Height(); ++y) {
        const Rgba* row = &image.Pixels()[static_cast<std::size_t>(y) * image.Width()];
        png_write_row(png, reinterpret_cast<png_const_bytep>(row));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool WritePngFile(const CImage& image, const std::string& path)
{
    // Encoding comes before opening, so a failed encode leaves an existing file untouched.
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; flushing the last
    // bytes can fail too.
    return std::fclose(file) == 0 && written;
}
