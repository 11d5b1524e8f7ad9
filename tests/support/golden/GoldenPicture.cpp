/*
 * Turns a drawn picture into a pass or fail against a stored PNG, by way of libpng's simplified
 * API. A picture is first checked for a consistent size, then either written over the golden file,
 * when the environment asks for it, or compared with it pixel by pixel. Both sides of the
 * comparison are flat row-major lists of colour words, so one index serves the drawn picture, the
 * golden one and the diff. A failing comparison leaves its evidence in the output folder before
 * the result with the explanation is returned.
 */
#include "support/golden/GoldenPicture.h"

#include <png.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

// The game's software renderer gives the same pixels on every machine and with every compiler; the
// editor's and the settings program's pictures come from Qt's raster engine, which picks its blending
// routines by processor and may round an anti-aliased edge a step or two differently. A channel within
// this many steps of the golden one counts as equal, and this many pixels may differ beyond that: a
// window drawn over another, a missing line of text or a moved frame changes hundreds.
constexpr int kChannelTolerance = 4;
constexpr int kDifferingPixelsAllowed = 8;

// Dimmed pixels have at most 0x3F in each channel, so full red cannot be mistaken for part of the
// golden picture.
constexpr std::uint32_t kDiffMark = 0xFF0000;

// Just the exact value "1" switches to rewriting; an unset variable, "0" or "true" leaves the
// comparison on.
bool Regenerating()
{
    const char* regenerate = std::getenv("QUILL_REGENERATE_FIXTURES");
    return regenerate != nullptr && std::string(regenerate) == "1";
}

// On failure the picture is left as it was, since its fields are filled after libpng has finished.
bool ReadPng(const std::filesystem::path& path, Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    // The format has to be set before PNG_IMAGE_SIZE, which derives the buffer size from it: three
    // bytes a pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        return false;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(rgb.size() / 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // Bytes 0x12, 0x34, 0x56 become 0x123456, with the top byte zero.
        picture.pixels[i] = static_cast<std::uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
    }
    return true;
}

// The casts to a byte drop whatever stands above each channel, so the unused top byte does not
// reach the file. A missing folder is created first; failing to create it throws instead of
// returning false.
bool WritePng(const std::filesystem::path& path, const Picture& picture)
{
    std::vector<png_byte> rgb;
    rgb.reserve(picture.pixels.size() * 3);
    for (const std::uint32_t pixel : picture.pixels) {
        rgb.push_back(static_cast<png_byte>(pixel >> 16));
        rgb.push_back(static_cast<png_byte>(pixel >> 8));
        rgb.push_back(static_cast<png_byte>(pixel));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    std::filesystem::create_directories(path.parent_path());
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Works channel by channel on ints, so a negative difference does not wrap: 0x10 and 0x14 are
// near, 0x10 and 0x15 are not. The top byte is left out because a picture grabbed from Qt has it
// set while one read from PNG has zero.
bool Near(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > kChannelTolerance) {
            return false;
        }
    }
    return true;
}

struct Comparison {
    int differing = 0;
    // Row-major index of the first differing pixel; it means something only when differing is
    // above zero.
    std::size_t first = 0;
    Picture diff;  // the golden picture dimmed to a quarter, the differing pixels red
};

// Both pictures must have the same number of pixels, as the golden one's length drives the index
// into both.
Comparison Compare(const Picture& picture, const Picture& golden)
{
    Comparison result{0, 0, {golden.width, golden.height, std::vector<std::uint32_t>(golden.pixels.size())}};
    for (std::size_t i = 0; i < golden.pixels.size(); ++i) {
        if (Near(picture.pixels[i], golden.pixels[i])) {
            // The mask removes the two bits each channel shifts into its neighbour: 0x80FF03
            // becomes 0x203FC0, then 0x203F00.
            result.diff.pixels[i] = golden.pixels[i] >> 2 & 0x3F3F3F;
        } else {
            result.diff.pixels[i] = kDiffMark;
            result.first = result.differing == 0 ? i : result.first;
            ++result.differing;
        }
    }
    return result;
}

}  // namespace

testing::AssertionResult MatchesGoldenPicture(const Picture& picture, const std::string& golden,
                                              const std::string& outputFolder)
{
    const std::filesystem::path goldenPath = std::filesystem::path(QUILL_GOLDEN_DIR) / golden;
    // Checked ahead of regeneration, so that a malformed picture cannot replace a golden one.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        return testing::AssertionFailure() << golden << ": the picture to compare is empty or malformed";
    }
    if (Regenerating()) {
        if (!WritePng(goldenPath, picture)) {
            return testing::AssertionFailure() << "could not write " << goldenPath;
        }
        std::cout << "rewrote " << goldenPath.string() << '\n';
        return testing::AssertionSuccess();
    }

    const std::string stem = std::filesystem::path(golden).stem().string();
    const std::filesystem::path actualPath = std::filesystem::path(outputFolder) / (stem + ".actual.png");
    const std::filesystem::path diffPath = std::filesystem::path(outputFolder) / (stem + ".diff.png");
    Picture expected;
    if (!ReadPng(goldenPath, expected)) {
        WritePng(actualPath, picture);
        return testing::AssertionFailure() << "no golden picture " << goldenPath.string() << " (see " << actualPath.string()
                                           << "; QUILL_REGENERATE_FIXTURES=1 writes it)";
    }
    // Pictures of different sizes have no matching pixels, so only the actual picture is written
    // and no diff.
    if (expected.width != picture.width || expected.height != picture.height) {
        WritePng(actualPath, picture);
        return testing::AssertionFailure() << golden << ": the picture is " << picture.width << "x" << picture.height
                                           << ", the golden one " << expected.width << "x" << expected.height << "; see "
                                           << actualPath.string();
    }
    const Comparison comparison = Compare(picture, expected);
    if (comparison.differing <= kDifferingPixelsAllowed) {
        return testing::AssertionSuccess();
    }
    WritePng(actualPath, picture);
    WritePng(diffPath, comparison.diff);
    // Turns the index back into a position: with width 320, index 645 is at (5, 2).
    const auto width = static_cast<std::size_t>(picture.width);
    return testing::AssertionFailure() << golden << ": " << comparison.differing << " pixels differ ("
                                       << kDifferingPixelsAllowed << " allowed), the first at ("
                                       << comparison.first % width << ", " << comparison.first / width << "); see "
                                       << actualPath.string() << " and " << diffPath.string();
}
