// An RGBA picture with 8 bits a channel, the unit every texture is drawn into.
#pragma once

#include <cstdint>
#include <vector>

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(Rgba, Rgba) = default;
};

constexpr Rgba kClear{0, 0, 0, 0};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class CImage {
public:
    CImage() = default;
    CImage(int width, int height, Rgba fill = kClear);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    Rgba At(int x, int y) const { return m_pixels[Index(x, y)]; }
    Rgba& At(int x, int y) { return m_pixels[Index(x, y)]; }
    // Writes inside the picture only.
    void Set(int x, int y, Rgba colour);
    // Draws colour over the pixel by its alpha (source over).
    void Blend(int x, int y, Rgba colour);

    void Fill(const PixelRect& rect, Rgba colour);
    // Copies a rectangle of source to (x, y), replacing what is there; with blend, draws it over.
    void Paste(const CImage& source, const PixelRect& from, int x, int y, bool blend = false);
    void Paste(const CImage& source, int x, int y, bool blend = false);
    CImage Crop(const PixelRect& rect) const;
    CImage MirroredX() const;
    // Nearest-neighbour enlargement by a whole factor.
    CImage Enlarged(int factor) const;
    bool IsEmpty(const PixelRect& rect) const;

    const std::vector<Rgba>& Pixels() const { return m_pixels; }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }

    int m_width = 0;
    int m_height = 0;
    std::vector<Rgba> m_pixels;
};

// Source-over composition of two colours.
Rgba BlendOver(Rgba under, Rgba over);
