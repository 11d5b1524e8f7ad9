// Every floor setup of the four built-in dungeons, built by the game's floor generator over many
// seeds: each floor builds, the heroine starts on a cell she can stand on, and she can walk to the
// stairs.
#include "ContentPack.h"

#include "common/FloorData.h"
#include "dungeons/DungeonBuilder.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "support/FloorTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSeedsPerFloor = 24;

std::unique_ptr<CFloorData> LoadDungeon(int entry)
{
    auto data = std::make_unique<CFloorData>();
    const std::vector<std::uint8_t>& image = BuiltContent().at(entry).bytes;
    EXPECT_TRUE(data->Load(image.data(), static_cast<std::uint32_t>(image.size())));
    return data;
}

class BuiltInFloorsTest : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { g_pEnemySec->spawnTotalWeight = 0; }

    // Makes floor n of the dungeon the current floor, as the dungeon run does at a floor start:
    // its records and sets published, and the floor's weight tables built from them.
    void MakeCurrent(const CFloorData& data, int n)
    {
        const FloorSettings& floor = data.floors[n];
        world.Basic() = data.basic;
        world.Floor() = floor;
        world.Traps() = data.trapSets[floor.trapSetNumber - 1];
        std::copy(std::begin(data.enemyParams), std::end(data.enemyParams), g_pFloorData->enemyParams);
        g_pFloorData->itemSets[0] = data.itemSets[floor.itemSetNumber - 1];
        g_pFloorData->shopSets[0] = data.shopSets[floor.shopSetNumber - 1];
        g_pFloorData->shopSets[1] = data.shopSets[floor.singleKindShopSetNumber - 1];
        g_curSingleKindShopSet = &g_pFloorData->shopSets[1];
        g_pItem->BuildWeightTables();
        g_pEnemySec->BuildSpawnTable();
        g_pTrap->BuildWeights();
    }

    FloorTestWorld world;
};

TEST_P(BuiltInFloorsTest, EveryFloorBuildsWithItsStairsWithinReach)
{
    const BuiltInDungeon& dungeon = kBuiltInDungeons[GetParam()];
    const auto data = LoadDungeon(dungeon.entry);
    for (int n = 1; n <= data->basic.floorCount; ++n) {
        MakeCurrent(*data, n);
        for (int seed = 0; seed < kSeedsPerFloor; ++seed) {
            SCOPED_TRACE("floor " + std::to_string(n) + " seed " + std::to_string(seed));
            world.BuildFloor(0x9E3779B9u * (seed + 1) + n, 0x85EBCA6Bu * (seed + 1) + dungeon.entry);
            const int startX = g_pCharacter->startCellX;
            const int startY = g_pCharacter->startCellY;
            const CMap& map = *g_pMap;
            ASSERT_TRUE(IsInGrid(startX, startY));
            ASSERT_TRUE(IsInGrid(map.stairsX, map.stairsY));
            EXPECT_TRUE(FloorTestWorld::IsStandable(map.TileAt(startX, startY)));
            EXPECT_EQ(map.TileAt(map.stairsX, map.stairsY), TileStairs);
            ASSERT_TRUE(FloorTestWorld::IsReachable(startX, startY, map.stairsX, map.stairsY))
                << FloorTestWorld::DumpFloor();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllDungeons, BuiltInFloorsTest, ::testing::Range(0, 4));

}  // namespace
