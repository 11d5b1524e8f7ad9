// The shared enemy sprite table against the facts the enemy drawing relies on.
#include <gtest/gtest.h>

#include "common/EnemyFamilies.h"
#include "common/EnemySpriteLayout.h"

namespace {

// Both ends are inclusive, and the runs must follow one another without gaps, since the test adds
// up textures from kind 0 onwards.
struct KindRun {
    int firstKind;
    int lastKind;
    int texturesPerKind;
};

// Textures per kind, run by run.
const KindRun kRuns[] = {
    {0, 13, 2},    {14, 21, 4},   {22, 25, 2},   {26, 29, 4},   {30, 33, 2},   {34, 41, 4},   {42, 45, 2},
    {46, 53, 4},   {54, 57, 5},   {58, 61, 4},   {62, 65, 2},   {66, 69, 4},   {70, 73, 3},   {74, 89, 2},
    {90, 101, 3},  {102, 105, 2}, {106, 109, 3}, {110, 117, 4}, {118, 129, 3}, {130, 157, 2}, {158, 161, 3},
    {162, 165, 2}, {166, 169, 3}, {170, 173, 2}, {174, 177, 4},
};

TEST(EnemySpriteLayoutTest, KindRunsFillTheEnemyTexturesInOrder)
{
    int base = 0;
    // The expected base is the sum of the textures of all earlier kinds. Kinds 0..13 take 2 each,
    // so kind 14 must start at texture 28 and kind 15 at 32.
    for (const KindRun& run : kRuns) {
        for (int kind = run.firstKind; kind <= run.lastKind; ++kind) {
            EXPECT_EQ(EnemyTextureBase(kind), base) << "kind " << kind;
            EXPECT_EQ(EnemyLayoutTextureCount(EnemyFamilySpriteLayout(FamilyOfKind(kind))), run.texturesPerKind)
                << "kind " << kind;
            base += run.texturesPerKind;
        }
    }
    EXPECT_EQ(base, kEnemyTextureCount);
}

TEST(EnemySpriteLayoutTest, FamiliesGroupTheKinds)
{
    // The cases sit on family borders. Families 1 and 2 have five kinds each (4..8 and 9..13);
    // from kind 14 the checked values follow (kind - 2) / 4, so 17 gives 3, 18 gives 4 and 177
    // gives 43.
    const int cases[][2] = {{0, 0}, {3, 0}, {4, 1}, {8, 1}, {9, 2}, {13, 2}, {14, 3}, {17, 3}, {18, 4}, {174, 43}, {177, 43}};
    for (const auto& c : cases) {
        EXPECT_EQ(FamilyOfKind(c[0]), c[1]) << "kind " << c[0];
    }
}

TEST(EnemySpriteLayoutTest, FixedCellsAreWhereTheDrawingExpectsThem)
{
    const EnemySpriteCell first = EnemySmallCell(0, 0);
    EXPECT_EQ(first.textureOffset, 0);
    EXPECT_EQ(first.column, 0);
    EXPECT_EQ(first.row, 0);
    const EnemySpriteCell sleep = EnemySmallCell(0, kSmallSleepCell);
    EXPECT_EQ(sleep.textureOffset, 0);
    EXPECT_EQ(sleep.column, 3);
    EXPECT_EQ(sleep.row, 3);
    for (int cell = kBigSpecialCells; cell < kBigHurtCells; ++cell) {
        EXPECT_EQ(EnemyBigCell(7, cell).textureOffset, 4) << "cell " << cell;
    }
    // The hurt pictures fill two rows of four from row 2: facing 5 is expected at column 1, row 3.
    for (int facing = 0; facing < 8; ++facing) {
        const EnemySpriteCell hurt = EnemyBigCell(6, kBigHurtCells + facing);
        EXPECT_EQ(hurt.textureOffset, 1);
        EXPECT_EQ(hurt.column, facing % 4);
        EXPECT_EQ(hurt.row, 2 + facing / 4);
    }
}

// Mirrored layouts draw facings 5..7 flipped from 3..1, so their cells hold those facings; the
// eight-facing layouts need a picture of their own for every facing.
TEST(EnemySpriteLayoutTest, EachLayoutKeepsAPictureForEveryFacingItDraws)
{
    for (int layout = 0; layout < kSpriteLayoutCount; ++layout) {
        const EnemySpriteLayout& record = EnemySpriteLayoutRecord(layout);
        EXPECT_EQ(record.mirrored != 0, layout <= 5);
        for (int facing = 0; facing < 8; ++facing) {
            const int drawn = EnemyDrawnFacing(layout, facing);
            // Facings 5, 6 and 7 become 3, 2 and 1 in a mirrored layout; 0..4 stay as they are.
            EXPECT_EQ(drawn, record.mirrored && facing > 4 ? 8 - facing : facing);
            // Small walking cells are numbered facing * 3 + step. In a mirrored layout facing 6,
            // step 1 is cell 19 and must be the same picture as cell 7, which is facing 2, step 1.
            for (int step = 0; step < 3; ++step) {
                const EnemySpriteCell a = EnemySmallCell(record.smallLayout, facing * 3 + step);
                const EnemySpriteCell b = EnemySmallCell(record.smallLayout, drawn * 3 + step);
                EXPECT_TRUE(a.textureOffset == b.textureOffset && a.column == b.column && a.row == b.row);
            }
            if (!record.mirrored) {
                // Distinct facings walk in distinct cells.
                for (int other = 0; other < facing; ++other) {
                    const EnemySpriteCell a = EnemySmallCell(record.smallLayout, facing * 3);
                    const EnemySpriteCell b = EnemySmallCell(record.smallLayout, other * 3);
                    EXPECT_FALSE(a.textureOffset == b.textureOffset && a.column == b.column && a.row == b.row);
                }
            }
        }
    }
}

}  // namespace
