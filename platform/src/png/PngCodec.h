// PNG images in and out, as 32-bit ARGB words (rows without padding), through libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PngImage {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint32_t> pixels;
};

// Decodes exactly `size` bytes; false for anything that is not a complete PNG image of at most
// `maxSide` pixels a side.
bool DecodePng(const void* data, std::size_t size, unsigned maxSide, PngImage& image);

// Reads only the size from the header; false when the data is not a PNG.
bool ReadPngSize(const void* data, std::size_t size, unsigned& width, unsigned& height);

// Writes RGBA, 8 bits a channel; `pitch` is the distance between rows in pixels.
bool EncodePngFile(const char* path, const std::uint32_t* pixels, unsigned width, unsigned height, unsigned pitch);
bool EncodePngMemory(std::vector<unsigned char>& png, const std::uint32_t* pixels, unsigned width, unsigned height,
                     unsigned pitch);
