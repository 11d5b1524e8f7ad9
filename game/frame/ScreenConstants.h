// The screen's fixed measures, shared by everything that draws.
#pragma once

constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;

struct ScreenPosition {
    float x;
    float y;
    float depth;
};
constexpr ScreenPosition kTextTextureOrigin = {0.0f, 1.0f, 0.0f};

constexpr int kChipWidth = 64;  // a map cell
constexpr int kChipHeight = 64;
constexpr int kSpriteWidth = 64;  // a character sprite
constexpr int kSpriteHeight = 64;

// The heroine is always drawn here; the floor scrolls under her.
constexpr float kHeroineScreenX = kScreenWidth / 2 - kChipWidth / 2;
constexpr float kHeroineScreenY = kScreenHeight / 2 - kChipHeight / 2;

constexpr float kLayoutMargin = 10.0f + 20.0f;
// The larger of the cell's width and height, as a float.
constexpr float kChipSize = kChipWidth > kChipHeight ? kChipWidth : kChipHeight;

constexpr int CeilDivide(int value, int divisor) { return (value + divisor - 1) / divisor; }
// The cells drawn on each side of the heroine's cell.
constexpr int kViewHalfColumns = CeilDivide((640 - kChipWidth) / 2, kChipWidth);
constexpr int kViewHalfRows = CeilDivide((480 - kChipHeight) / 2, kChipHeight);

constexpr float kMiniMapCellSize = 8.0f;

static_assert(kHeroineScreenX == 288.0f && kHeroineScreenY == 208.0f);
static_assert(kViewHalfColumns == 5 && kViewHalfRows == 4);
