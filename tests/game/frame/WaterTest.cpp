/*
 * Checks the dungeon's water generator over many seeds against rules instead of stored maps.
 * CreateLayout fills floorGrid, CreateWaterway places the lakes and fills waterGrid, and
 * SetWaterway merges the water into a tile array. The generator draws from g_pRandom, which the
 * fixture points at its own CRandom, so seeding that object before a call fixes the result.
 */
#include "frame/Dungeon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "frame/Globals.h"
#include "frame/Random.h"

namespace {

class WaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global outlives the fixture, so the old pointer is kept for TearDown.
        m_previousRandom = g_pRandom;
        g_pRandom = &m_random;
    }
    void TearDown() override { g_pRandom = m_previousRandom; }

    CRandom m_random;
    CRandom* m_previousRandom = nullptr;
    std::unique_ptr<CDungeon> m_dungeon = std::make_unique<CDungeon>();
};

int Squared(int n)
{
    return n * n;
}

TEST_F(WaterTest, LakesKeepTheirSizesAndTheOuterRingIsNeverWater)
{
    // Indexed directly by lake count, 1 to 3; slot 0 stays unused.
    bool sawCount[4] = {};
    for (DWORD seed = 0; seed < 3000; ++seed) {
        SCOPED_TRACE(seed);
        m_random.Seed(seed, 99);
        m_dungeon->CreateWaterway();
        const CDungeon& d = *m_dungeon;
        ASSERT_GE(d.lakeCount, 1);
        ASSERT_LE(d.lakeCount, 3);
        sawCount[d.lakeCount] = true;
        // A single lake may be larger than each of two or three.
        const int lo = d.lakeCount == 1 ? 16 : 11;
        const int hi = d.lakeCount == 1 ? 28 : 23;
        for (int i = 0; i < d.lakeCount; ++i) {
            const DungeonLake& lake = d.lakes[i];
            EXPECT_TRUE(lake.width >= lo && lake.width <= hi) << "lake " << i << " width " << lake.width;
            EXPECT_TRUE(lake.height >= lo && lake.height <= hi) << "lake " << i << " height " << lake.height;
            EXPECT_TRUE(lake.x0 >= 1 && lake.x1 <= 56 && lake.y0 >= 1 && lake.y1 <= 36) << "lake " << i;
            // The limit is the largest squared edge distance scaled by 0.8 to 1.2.
            const int largest = std::max({Squared(lake.centreX - lake.x0), Squared(lake.centreY - lake.y0),
                                          Squared(lake.x1 - lake.centreX - 1), Squared(lake.y1 - lake.centreY - 1)});
            // The far edges x1 and y1 are exclusive, hence the - 1 above. With x0 = 10, x1 = 30, a
            // centre at 20 and shorter vertical distances, the largest square is 100, so the limit
            // lies between 80 and 120.
            EXPECT_GE(lake.limit, static_cast<int>(largest * 0.8f)) << "lake " << i;
            EXPECT_LE(lake.limit, static_cast<int>(largest * 1.2f)) << "lake " << i;
            EXPECT_EQ(d.waterGrid[CellIndex(lake.centreX, lake.centreY)], 1) << "lake " << i << " centre";
        }
        for (int x = 0; x < kMapWidth; ++x) {
            for (int y = 0; y < kMapHeight; ++y) {
                if (!IsInInterior(x, y)) {
                    ASSERT_EQ(d.waterGrid[CellIndex(x, y)], 0) << x << "," << y;
                }
            }
        }
    }
    EXPECT_TRUE(sawCount[1] && sawCount[2] && sawCount[3]);
}

TEST_F(WaterTest, WaterGoesOnlyWhereWallsWereAndLeavesEveryFloorCellWalkable)
{
    for (DWORD seed = 0; seed < 500; ++seed) {
        SCOPED_TRACE(seed);
        m_random.Seed(seed, 4);
        m_dungeon->CreateLayout();
        m_dungeon->CreateWaterway();
        BYTE tiles[kMapCells];
        // SetWaterway works on a copy, so floorGrid still tells which cells were walls.
        std::copy(m_dungeon->floorGrid, m_dungeon->floorGrid + kMapCells, tiles);
        m_dungeon->SetWaterway(tiles);
        for (int cell = 0; cell < kMapCells; ++cell) {
            const bool wall = m_dungeon->floorGrid[cell] == 0;
            const BYTE expected = wall && m_dungeon->waterGrid[cell] != 0 ? BYTE{TileWater} : m_dungeon->floorGrid[cell];
            // Cells are stored column by column, so dividing by kMapHeight gives x and the
            // remainder gives y.
            ASSERT_EQ(tiles[cell], expected) << "cell " << cell / kMapHeight << "," << cell % kMapHeight;
        }
    }
}

TEST_F(WaterTest, TheSameSeedsGiveTheSameWaterAndTheWaterLayoutReadsNothingOfTheFloor)
{
    m_random.Seed(8, 8);
    m_dungeon->CreateWaterway();
    const std::vector<BYTE> first(m_dungeon->waterGrid, m_dungeon->waterGrid + kMapCells);
    m_random.Seed(9, 9);
    // Changes the floor between the two runs; equal water afterwards shows that it depends on the
    // seeds alone.
    m_dungeon->CreateLayout();
    m_random.Seed(8, 8);
    m_dungeon->CreateWaterway();
    EXPECT_EQ(std::vector<BYTE>(m_dungeon->waterGrid, m_dungeon->waterGrid + kMapCells), first);
}

}  // namespace
