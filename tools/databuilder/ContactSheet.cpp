/*
 * Lays numbered pictures out in rows on one sheet, in two passes. The first pass only measures,
 * moving a pen from left to right and recording where each picture goes; the sheet can be created
 * only after that, when its size is known. The second pass draws label, checkerboard and enlarged
 * picture at the recorded places.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Colour.h"
#include "PixelFont.h"

namespace {

constexpr int kGap = 8;
constexpr int kLabelScale = 2;
constexpr int kLabelHeight = kGlyphHeight * kLabelScale + 4;

struct Placement {
    int number;
    int x;
    int y;
};

void DrawChecker(CImage& sheet, const PixelRect& rect)
{
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            // Squares are counted from the corner of the rectangle, so the pattern starts alike
            // under each picture.
            const bool dark = ((x / 8) + (y / 8)) % 2 != 0;
            sheet.Set(rect.x + x, rect.y + y, dark ? Hex(0x5a5a66) : Hex(0x6c6c78));
        }
    }
}

// Rows about as wide as the sheet will be tall, so the whole sheet can be taken in at once.
int RowWidth(const std::map<int, CImage>& textures, int zoom)
{
    double area = 0;
    int widest = 0;
    for (const auto& [number, picture] : textures) {
        area += static_cast<double>(picture.Width() * zoom + kGap) * (picture.Height() * zoom + kLabelHeight + kGap);
        widest = std::max(widest, picture.Width() * zoom + 2 * kGap);
    }
    // Taking at least the widest picture with a gap on both sides lets it fit in a row.
    return std::max(widest, static_cast<int>(std::sqrt(area) * 1.15));
}

}  // namespace

CImage MakeContactSheet(const std::map<int, CImage>& textures, int zoom)
{
    const int rowWidth = RowWidth(textures, zoom);
    std::vector<Placement> placements;
    int penX = kGap, penY = kGap, rowHeight = 0, sheetWidth = 0;
    for (const auto& [number, picture] : textures) {
        const int width = std::max(picture.Width() * zoom, PixelTextWidth(std::to_string(number), kLabelScale));
        const int height = picture.Height() * zoom + kLabelHeight;
        // The first test stops an empty row from wrapping, which matters when a label is wider
        // than the row.
        if (penX > kGap && penX + width > rowWidth) {
            penX = kGap;
            penY += rowHeight + kGap;
            rowHeight = 0;
        }
        placements.push_back({number, penX, penY});
        penX += width + kGap;
        rowHeight = std::max(rowHeight, height);
        sheetWidth = std::max(sheetWidth, penX);
    }
    // Both sizes already count the gaps. With no textures the sheet is 1 by 16 pixels.
    CImage sheet(std::max(sheetWidth, 1), penY + rowHeight + kGap, Hex(0x24222c));
    for (const Placement& placement : placements) {
        const CImage& picture = textures.at(placement.number);
        DrawPixelText(sheet, placement.x, placement.y, std::to_string(placement.number), Hex(0xf4e8a0), kLabelScale);
        const int top = placement.y + kLabelHeight;
        DrawChecker(sheet, {placement.x, top, picture.Width() * zoom, picture.Height() * zoom});
        sheet.Paste(picture.Enlarged(zoom), placement.x, top, true);
    }
    return sheet;
}
