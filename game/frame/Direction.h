// The eight directions of the floor, counter-clockwise from up. Odd directions are diagonal.
#pragma once

namespace Direction {
// A direction indexes the step tables below; turning and reversing are arithmetic modulo eight.
enum Kind : int { Up, UpLeft, Left, DownLeft, Down, DownRight, Right, UpRight };
}  // namespace Direction

constexpr int kDirectionCount = Direction::UpRight + 1;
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
