// The eight directions of the floor, counter-clockwise from up: 0 up, 1 up-left, 2 left,
// 3 down-left, 4 down, 5 down-right, 6 right, 7 up-right. Odd directions are diagonal.
#pragma once

constexpr int kDirectionCount = 8;
inline constexpr int kDirectionDx[kDirectionCount] = {0, -1, -1, -1, 0, 1, 1, 1};
inline constexpr int kDirectionDy[kDirectionCount] = {-1, -1, 0, 1, 1, 1, 0, -1};

constexpr int ReverseDirection(int direction) { return (direction + 4) % kDirectionCount; }
constexpr bool IsDiagonal(int direction) { return (direction & 1) != 0; }

// One step of a cell position in the direction.
inline void StepCell(int& x, int& y, int direction)
{
    x += kDirectionDx[direction];
    y += kDirectionDy[direction];
}
