// A half-open rectangle of cells: x0 <= x < x1, y0 <= y < y1.
#pragma once

struct CellRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    constexpr bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    constexpr int Width() const { return x1 - x0; }
    constexpr int Height() const { return y1 - y0; }
    constexpr CellRect Widened(int n) const { return {x0 - n, y0 - n, x1 + n, y1 + n}; }
    constexpr bool operator==(const CellRect&) const = default;
};
