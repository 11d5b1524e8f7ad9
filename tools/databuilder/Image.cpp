/*
 * Implements the pixel operations of CImage on one row-major array. Set and Blend drop coordinates
 * outside the picture, and Fill and Paste go through them, so shapes may hang over an edge. At has
 * no such check, so code calling it directly must stay in range.
 */
#include "Image.h"

#include <algorithm>

CImage::CImage(int width, int height, Rgba fill)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, fill)
{
}

void CImage::Set(int x, int y, Rgba colour)
{
    if (Contains(x, y)) {
        At(x, y) = colour;
    }
}

void CImage::Blend(int x, int y, Rgba colour)
{
    if (Contains(x, y)) {
        At(x, y) = BlendOver(At(x, y), colour);
    }
}

void CImage::Fill(const PixelRect& rect, Rgba colour)
{
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            Set(x, y, colour);
        }
    }
}

// Clips at both ends: source pixels outside the source are skipped, and Set or Blend drops those
// outside the target.
void CImage::Paste(const CImage& source, const PixelRect& from, int x, int y, bool blend)
{
    for (int sy = 0; sy < from.height; ++sy) {
        for (int sx = 0; sx < from.width; ++sx) {
            if (!source.Contains(from.x + sx, from.y + sy)) {
                continue;
            }
            const Rgba colour = source.At(from.x + sx, from.y + sy);
            if (blend) {
                Blend(x + sx, y + sy, colour);
            } else {
                Set(x + sx, y + sy, colour);
            }
        }
    }
}

void CImage::Paste(const CImage& source, int x, int y, bool blend)
{
    Paste(source, {0, 0, source.Width(), source.Height()}, x, y, blend);
}

// Parts of the rectangle beyond the picture stay kClear in the result.
CImage CImage::Crop(const PixelRect& rect) const
{
    CImage result(rect.width, rect.height);
    result.Paste(*this, rect, 0, 0);
    return result;
}

CImage CImage::MirroredX() const
{
    CImage result(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            result.At(m_width - 1 - x, y) = At(x, y);
        }
    }
    return result;
}

CImage CImage::Enlarged(int factor) const
{
    CImage result(m_width * factor, m_height * factor);
    for (int y = 0; y < result.Height(); ++y) {
        for (int x = 0; x < result.Width(); ++x) {
            // Integer division repeats each source pixel: at factor 3, columns 3 to 5 read source
            // column 1.
            result.At(x, y) = At(x / factor, y / factor);
        }
    }
    return result;
}

// Pixels outside the picture count as empty.
bool CImage::IsEmpty(const PixelRect& rect) const
{
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            if (Contains(x, y) && At(x, y).a != 0) {
                return false;
            }
        }
    }
    return true;
}

Rgba BlendOver(Rgba under, Rgba over)
{
    if (over.a == 255 || under.a == 0) {
        return over.a == 0 ? under : over;
    }
    if (over.a == 0) {
        return under;
    }
    // Integer source-over, so the result never depends on floating-point rounding.
    const int sa = over.a;
    // The lower colour counts only where the upper lets it through: alpha 128 over 255 gives da
    // 127 and outA 255, and channel 200 over 100 becomes 150.
    const int da = under.a * (255 - sa) / 255;
    const int outA = sa + da;
    // outA is at least 1 here, since a zero over.a has already returned; half of it is added to
    // round to nearest.
    auto channel = [&](int s, int d) { return static_cast<std::uint8_t>((s * sa + d * da + outA / 2) / outA); };
    return {channel(over.r, under.r), channel(over.g, under.g), channel(over.b, under.b),
            static_cast<std::uint8_t>(outA)};
}
