#include "common/EnemySpriteLayout.h"

#include "common/DungeonRecords.h"
#include "common/EnemyFamilies.h"

#include <array>

namespace {

constexpr std::array<int, kEnemyFamilyCount> kFamilyLayout = {
    0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 6, 7, 1, 0, 8, 2, 0, 0, 0, 0,
    3, 4, 2, 0, 2, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 4, 0, 5, 0, 1,
};

constexpr std::array<EnemySpriteLayout, kSpriteLayoutCount> kLayouts = {{
    {0, 0, 1, 0},
    {0, 1, 1, 0},
    {0, 2, 1, 0},
    {1, 3, 1, 0},
    {1, 4, 1, 0},
    {2, 5, 1, 0},
    {3, 6, 0, 0},
    {3, 7, 0, 0},
    {4, 8, 0, 0},
}};

constexpr std::array<int, kSpriteLayoutCount> kLayoutTextures = {2, 4, 3, 3, 3, 3, 4, 5, 4};
constexpr std::array<int, kSmallLayoutCount> kSmallReference = {0, 268, 468, 148, 208};
constexpr std::array<int, kBigLayoutCount> kBigReference = {0, 28, 224, 268, 280, 468, 148, 164, 208};

// Small layouts 0..2 belong to mirrored layouts, 3 and 4 to the eight-facing ones.
constexpr bool SmallLayoutMirrored(int smallLayout)
{
    return smallLayout <= 2;
}

constexpr int SourceFacing(bool mirrored, int facing)
{
    return mirrored && facing > 4 ? 8 - facing : facing;
}

// Cells are packed row by row: index i of a run of textures is texture i / 16, column i % 4, row
// (i % 16) / 4.
constexpr EnemySpriteCell PackedCell(int firstTexture, int index)
{
    return {static_cast<std::int8_t>(firstTexture + index / 16), static_cast<std::int8_t>(index % 4),
            static_cast<std::int8_t>(index % 16 / 4)};
}

constexpr EnemySpriteCell MakeSmallCell(int smallLayout, int cell)
{
    const bool mirrored = SmallLayoutMirrored(smallLayout);
    if (cell == kSmallSleepCell) {
        // Mirrored layouts keep the sleeping pose after the 15 walk cells of texture 0; the
        // eight-facing ones keep it in texture 3, beside the special-action strikes.
        return mirrored ? PackedCell(0, 15) : PackedCell(3, 8);
    }
    const int facing = SourceFacing(mirrored, cell / 3);
    return PackedCell(0, facing * 3 + cell % 3);
}

// Mirrored big layouts: texture 1 holds the attack frames (0..9) and the hurt poses (10..14);
// texture 2 the special-action frames, which layout 0 (two textures only) shares with the attack.
constexpr EnemySpriteCell MakeMirroredBigCell(int bigLayout, int cell)
{
    if (cell >= kBigHurtCells) {
        return PackedCell(1, 10 + SourceFacing(true, cell - kBigHurtCells));
    }
    const bool special = cell >= kBigSpecialCells;
    const int local = cell % kBigSpecialCells;
    const int index = SourceFacing(true, local / 2) * 2 + local % 2;
    return PackedCell(special && bigLayout != 0 ? 2 : 1, index);
}

// Eight-facing big layouts: the walk fills texture 0 and the first half of texture 1, the hurt
// poses the second half of texture 1, the attack texture 2. Layout 7 has a texture of its own for
// the special action (texture 4); layouts 6 and 8 share the attack's wind-up and keep only the
// special strike, in texture 3.
constexpr EnemySpriteCell MakeEightFacingBigCell(int bigLayout, int cell)
{
    if (cell >= kBigHurtCells) {
        return PackedCell(1, 8 + cell - kBigHurtCells);
    }
    if (cell < kBigSpecialCells) {
        return PackedCell(2, cell);
    }
    const int local = cell - kBigSpecialCells;
    if (bigLayout == 7) {
        return PackedCell(4, local);
    }
    return local % 2 == 0 ? PackedCell(2, local) : PackedCell(3, local / 2);
}

constexpr EnemySpriteCell MakeBigCell(int bigLayout, int cell)
{
    return bigLayout <= 5 ? MakeMirroredBigCell(bigLayout, cell) : MakeEightFacingBigCell(bigLayout, cell);
}

template <int Layouts, int Cells, EnemySpriteCell (*Make)(int, int)>
constexpr std::array<std::array<EnemySpriteCell, Cells>, Layouts> BuildCellTable()
{
    std::array<std::array<EnemySpriteCell, Cells>, Layouts> table{};
    for (int layout = 0; layout < Layouts; ++layout) {
        for (int cell = 0; cell < Cells; ++cell) {
            table[layout][cell] = Make(layout, cell);
        }
    }
    return table;
}

constexpr auto kSmallCells = BuildCellTable<kSmallLayoutCount, kSmallCellCount, MakeSmallCell>();
constexpr auto kBigCells = BuildCellTable<kBigLayoutCount, kBigCellCount, MakeBigCell>();

constexpr std::array<int, kEnemyKindCount + 1> BuildTextureBases()
{
    std::array<int, kEnemyKindCount + 1> bases{};
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        bases[kind + 1] = bases[kind] + kLayoutTextures[kFamilyLayout[FamilyOfKind(kind)]];
    }
    return bases;
}

constexpr auto kTextureBases = BuildTextureBases();
static_assert(kTextureBases[kEnemyKindCount] == kEnemyTextureCount, "the kinds' runs fill the enemy textures");
static_assert(kTextureBases[kEnemyKindCount - 1] == 500);
static_assert(kSmallCells[0][0].textureOffset == 0 && kSmallCells[0][0].column == 0 && kSmallCells[0][0].row == 0);
static_assert(kSmallCells[0][kSmallSleepCell].column == 3 && kSmallCells[0][kSmallSleepCell].row == 3);
static_assert(kBigCells[7][kBigSpecialCells].textureOffset == 4 && kBigCells[7][31].textureOffset == 4);
static_assert(kBigCells[6][32].textureOffset == 1 && kBigCells[6][32].column == 0 && kBigCells[6][32].row == 2);
static_assert(kBigCells[6][39].textureOffset == 1 && kBigCells[6][39].column == 3 && kBigCells[6][39].row == 3);

}  // namespace

int EnemyFamilySpriteLayout(int family)
{
    return kFamilyLayout[family];
}

const EnemySpriteLayout& EnemySpriteLayoutRecord(int layout)
{
    return kLayouts[layout];
}

int EnemyLayoutTextureCount(int layout)
{
    return kLayoutTextures[layout];
}

int EnemyTextureBase(int kind)
{
    return kTextureBases[kind];
}

int EnemySmallLayoutReferenceTexture(int smallLayout)
{
    return kSmallReference[smallLayout];
}

int EnemyBigLayoutReferenceTexture(int bigLayout)
{
    return kBigReference[bigLayout];
}

EnemySpriteCell EnemySmallCell(int smallLayout, int cell)
{
    return kSmallCells[smallLayout][cell];
}

EnemySpriteCell EnemyBigCell(int bigLayout, int cell)
{
    return kBigCells[bigLayout][cell];
}

int EnemyDrawnFacing(int layout, int facing)
{
    return SourceFacing(kLayouts[layout].mirrored != 0, facing);
}
