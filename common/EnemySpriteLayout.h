// Where each enemy pose lives among the 504 enemy textures: the families' sprite layouts, the
// texture run of every kind, and the cell tables that say which texture and which 64-pixel cell
// of its 4 x 4 grid holds a pose. The enemy drawing and the data builder that draws the textures
// both read this one table, so the pictures and the code that picks them cannot drift apart.
#pragma once

#include <cstdint>

constexpr int kEnemyTextureCount = 504;
// Enemy texture i is data pack entry kEnemyFirstTextureEntry + i.
constexpr int kEnemyFirstTextureEntry = 30;
constexpr int kEnemyTextureSide = 256;
constexpr int kEnemyCellSide = 64;
constexpr int kEnemyCellsPerRow = 4;
constexpr int kEnemyFacingCount = 8;

constexpr int kSpriteLayoutCount = 9;
constexpr int kSmallLayoutCount = 5;
constexpr int kBigLayoutCount = 9;
// Small cells: the walk, three frames a facing (3 * facing + frame), then the sleeping pose.
constexpr int kSmallCellCount = 25;
constexpr int kSmallSleepCell = 24;
// Big cells: attack frames (2 * facing + frame), special-action frames (16 + 2 * facing + frame),
// then the hurt pose that also serves dying and being held (32 + facing).
constexpr int kBigCellCount = 40;
constexpr int kBigSpecialCells = 16;
constexpr int kBigHurtCells = 32;

struct EnemySpriteCell {
    std::int8_t textureOffset;  // added to the kind's texture base
    std::int8_t column;
    std::int8_t row;
};

struct EnemySpriteLayout {
    int smallLayout;
    int bigLayout;
    std::uint8_t mirrored;  // facings 5..7 are drawn as 3..1 flipped
    int reserved;
};

// The sprite layout (0..8) of a family.
int EnemyFamilySpriteLayout(int family);
const EnemySpriteLayout& EnemySpriteLayoutRecord(int layout);
// Textures in a kind's run, by its family's layout.
int EnemyLayoutTextureCount(int layout);
// The first of a kind's textures among the 504 (kind 0 at 0, kind 177 at 500).
int EnemyTextureBase(int kind);
// The texture whose size a layout's coordinates are computed from.
int EnemySmallLayoutReferenceTexture(int smallLayout);
int EnemyBigLayoutReferenceTexture(int bigLayout);

EnemySpriteCell EnemySmallCell(int smallLayout, int cell);
EnemySpriteCell EnemyBigCell(int bigLayout, int cell);

// The facing whose picture a layout keeps for a facing: mirrored layouts keep 0..4 only.
int EnemyDrawnFacing(int layout, int facing);
