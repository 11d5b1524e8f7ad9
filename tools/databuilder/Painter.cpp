/*
 * Paints simple shapes pixel by pixel into a CImage and computes a repeating noise. The shape
 * fills walk a bounding box or scan rows and pass each pixel they cover to Set or Blend. Larger
 * jobs build on smaller ones: DrawThickLine lays down discs with FillEllipse, DrawOutlined runs
 * AddOutline on a scratch layer, and TiledNoise mixes values from Hash01. Nothing is remembered
 * between calls.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

void FillEllipse(CImage& image, float cx, float cy, float rx, float ry, Rgba colour, bool blend)
{
    if (rx <= 0 || ry <= 0) {
        return;
    }
    const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1) {
                blend ? image.Blend(x, y, colour) : image.Set(x, y, colour);
            }
        }
    }
}

// Vertical offsets are stretched back to a circle before the distance is measured, so squashY must
// be above 0. Both radii belong to the ring, and an inner radius of 0 gives a full disc.
void FillRing(CImage& image, float cx, float cy, float outer, float inner, Rgba colour, float squashY)
{
    const int x0 = static_cast<int>(std::floor(cx - outer)), x1 = static_cast<int>(std::ceil(cx + outer));
    const int y0 = static_cast<int>(std::floor(cy - outer * squashY)), y1 = static_cast<int>(std::ceil(cy + outer * squashY));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float dx = x + 0.5f - cx, dy = (y + 0.5f - cy) / squashY;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d <= outer && d >= inner) {
                image.Set(x, y, colour);
            }
        }
    }
}

// Fills row by row by the even-odd rule, so an area that the outline encloses twice stays empty.
void FillPolygon(CImage& image, const std::vector<Vec2>& points, Rgba colour, bool blend)
{
    if (points.size() < 3) {
        return;
    }
    float minY = points[0].y, maxY = points[0].y;
    for (const Vec2 p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        const float sy = y + 0.5f;
        std::vector<float> crossings;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vec2 a = points[i], b = points[j];
            // A level edge adds no crossing and so no division by zero, and a closed outline gives
            // an even number of crossings on each row.
            if ((a.y > sy) != (b.y > sy)) {
                crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        // Edges arrive in outline order; once sorted, each pair of crossings bounds one filled
        // run.
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Starts at the first pixel whose centre is not left of the crossing. Between
            // crossings 1.2 and 4.6 it fills columns 1 to 4, with centres 1.5 to 4.5.
            for (int x = static_cast<int>(std::ceil(crossings[k] - 0.5f)); x + 0.5f <= crossings[k + 1]; ++x) {
                blend ? image.Blend(x, y, colour) : image.Set(x, y, colour);
            }
        }
    }
}

void FillRoundRect(CImage& image, const PixelRect& rect, int radius, Rgba colour)
{
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            // Distances to the nearer sides; only where both are below the radius does the corner
            // circle decide. At radius 3 the corner pixel has offsets 2.5 and 2.5, whose squares
            // add to 12.5, above 9, so it is left out; the next one has 1.5 and 2.5, adding to
            // 8.5, and stays.
            const int ix = std::min(x - rect.x, rect.x + rect.width - 1 - x);
            const int iy = std::min(y - rect.y, rect.y + rect.height - 1 - y);
            if (ix < radius && iy < radius) {
                const float dx = radius - ix - 0.5f, dy = radius - iy - 0.5f;
                if (dx * dx + dy * dy > radius * radius) {
                    continue;
                }
            }
            image.Set(x, y, colour);
        }
    }
}

// Bresenham's line in whole numbers with both ends drawn; equal ends give a single pixel. dy is
// kept negative so that one error term serves both axes.
void DrawLine(CImage& image, int x0, int y0, int x1, int y1, Rgba colour)
{
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (true) {
        image.Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) {
            break;
        }
        // Taken before either step, since both may happen in one round as a diagonal move. From
        // (0, 0) to (3, 1) the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void DrawThickLine(CImage& image, float x0, float y0, float x1, float y1, float radius, Rgba colour)
{
    const float length = std::hypot(x1 - x0, y1 - y0);
    // Places discs at most half a pixel apart; the minimum of one step keeps t defined for a line
    // of no length.
    const int steps = std::max(1, static_cast<int>(std::ceil(length * 2)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // Set rather than blended, so overlapping discs do not build up a translucent colour.
        FillEllipse(image, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, radius, colour);
    }
}

// Treats the disc as half a ball: the offset from the centre gives x and y of the normal, and z
// follows from its unit length. Light and thresholds mirror those of ShadedColour in
// ModelRenderer.cpp, so change them together to keep both kinds of art lit alike.
void ShadeDisc(CImage& image, float cx, float cy, float r, const Ramp& ramp, float squashY)
{
    const Vec3 light = Normalize({-0.5f, -0.62f, 0.6f});  // image y grows downwards
    for (int y = static_cast<int>(std::floor(cy - r * squashY)); y <= static_cast<int>(std::ceil(cy + r * squashY)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - r)); x <= static_cast<int>(std::ceil(cx + r)); ++x) {
            const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / (r * squashY);
            const float d2 = dx * dx + dy * dy;
            if (d2 > 1) {
                continue;
            }
            const float d = Dot({dx, dy, std::sqrt(1 - d2)}, light);
            const int step = d > 0.8f ? kRampHighlight : d > 0.42f ? kRampLight : d > -0.1f ? kRampBase : kRampShadow;
            image.Set(x, y, ramp[step]);
        }
    }
}

void AddOutline(CImage& image, const PixelRect& rect, Rgba colour, bool darkenOwn)
{
    // Neighbours are read from this copy; read from the image itself, fresh outline pixels would
    // count as shape and the line would spread.
    const CImage before = image;
    static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            if (!before.Contains(x, y) || before.At(x, y).a != 0) {
                continue;
            }
            for (const auto& step : kSteps) {
                const int nx = x + step[0], ny = y + step[1];
                // Pixels outside the rectangle cause no outline inside it, and neither do those
                // with an alpha below 128.
                if (nx < rect.x || ny < rect.y || nx >= rect.x + rect.width || ny >= rect.y + rect.height ||
                    !before.Contains(nx, ny) || before.At(nx, ny).a < 128) {
                    continue;
                }
                image.At(x, y) = darkenOwn ? MakeRamp(WithAlpha(before.At(nx, ny), 255))[kRampOutline] : colour;
                break;
            }
        }
    }
}

// Drawing goes to a separate layer because AddOutline looks for transparent pixels, which the
// image's own background would hide. The layer has the image's full size, so draw works in image
// coordinates.
void DrawOutlined(CImage& image, const PixelRect& box, const std::function<void(CImage&)>& draw, Rgba outline)
{
    CImage layer(image.Width(), image.Height());
    draw(layer);
    CImage clipped(image.Width(), image.Height());
    clipped.Paste(layer, box, box.x, box.y);
    AddOutline(clipped, box, outline);
    image.Paste(clipped, box, box.x, box.y, true);
}

// Unsigned arithmetic wraps, so negative coordinates and overflow have defined results. The low 24
// bits fit a float exactly, and the divisor 2^24 - 1 lets the range include 1 itself.
float Hash01(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / 16777215.0f;
}

// Interpolates between the hashes at the four corners of the unit cell around the point; period
// must be above 0.
float TiledNoise(float x, float y, int period, std::uint32_t seed)
{
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    auto corner = [&](int cx, int cy) {
        // Adding the period handles negative cells: with period 4, cell -1 becomes 3, so
        // neighbouring tiles meet without a seam.
        return Hash01(((cx % period) + period) % period, ((cy % period) + period) % period, seed);
    };
    // Smoothstep flattens the slope at cell borders, where plain linear weights would show
    // creases; 0.25 becomes about 0.16.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * sx;
    const float bottom = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}
