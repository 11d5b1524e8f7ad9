// The dungeon run: starting from each built-in dungeon and from a custom dungeon file, the floor's
// sets and seeds, rebuilding a floor from its recorded seeds, and the starts that must fail.
#include "frame/PlayDungeon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FloorDrawTestWorld.h"
#include "common/FloorData.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "scenes/Replay.h"
#include "support/FloorTestWorld.h"
#include "support/TempFolder.h"

namespace {

// Runs the dungeon code in a world built for each test. The run pointer is borrowed from the
// global and is valid only while that world exists.
class PlayDungeonTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The world comes before the global is read, and TearDown removes it before the base class
        // cleans up.
        world = std::make_unique<FloorDrawTestWorld>(FloorDrawTestWorld::Pack::Built);
        run = g_pPlayDungeon;
    }

    void TearDown() override
    {
        world.reset();
        TempFolderTest::TearDown();
    }

    bool StartBuiltIn(int index)
    {
        // A null path makes Start read the image from memory. The vector lives until the call has
        // returned.
        const std::vector<BYTE> image = world->DungeonImage(index);
        return run->Start(nullptr, image.data(), static_cast<DWORD>(image.size()), index, false);
    }

    // Binary mode matters because text mode on Windows would turn each 0x0A byte into two and
    // damage the image. The stream is a temporary, so the file is closed before the function
    // returns.
    static void WriteBytes(const char* path, const std::vector<BYTE>& bytes)
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    std::unique_ptr<FloorDrawTestWorld> world;
    CPlayDungeon* run = nullptr;
};

// The seeds recorded at the start must be enough to build the same floor again.
TEST_F(PlayDungeonTest, EachBuiltInDungeonStartsOnFloorOneAndItsRecordedSeedsRebuildIt)
{
    for (int index = 0; index < kBuiltInDungeonCount; ++index) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(StartBuiltIn(index));
        EXPECT_EQ(run->dungeonIndex, index);
        EXPECT_EQ(run->pathLength, 0);
        EXPECT_EQ(g_pMap->floorNumber, 1);
        // Settings are indexed by floor number, so floor 1 uses slot 1, not slot 0.
        EXPECT_EQ(g_curFloorSettings, &g_pFloorData->floors[1]);
        EXPECT_EQ(run->nameWidth, 32 * g_pFloorData->nameLength);
        // The floor's seeds are the generator's and, on a new run, the run's.
        EXPECT_EQ(g_pRandom->GetSeed(0), run->seed0);
        EXPECT_EQ(g_pRandom->GetSeed(1), run->seed1);
        EXPECT_EQ(g_pMap->runSeeds[0], run->seed0);
        EXPECT_EQ(g_pMap->runSeeds[1], run->seed1);
        // Guards the comparison below, which two floors without rooms could also pass.
        EXPECT_GT(g_pMap->roomCount, 0);
        // Taken before the rebuild, which replaces the floor on the map.
        const std::string floor = FloorTestWorld::DumpFloor();
        world->BuildFloor(g_pMap->runSeeds[0], g_pMap->runSeeds[1]);
        EXPECT_EQ(FloorTestWorld::DumpFloor(), floor);
    }
    EXPECT_TRUE(world->Engine().error.reports.empty());
}

TEST_F(PlayDungeonTest, ACustomDungeonFileStartsARunAndPlayingAgainKeepsIt)
{
    WriteBytes("迷宮.dng", world->DungeonImage(1));
    // The index is kept as given: 5 is stored although the file holds the image of dungeon 1. The
    // path length counts UTF-16 units without the terminator, two for the name and four for the
    // extension.
    ASSERT_TRUE(run->Start(u"迷宮.dng", nullptr, 0, 5, false));
    EXPECT_EQ(run->dungeonIndex, 5);
    EXPECT_EQ(run->pathLength, 6);
    EXPECT_EQ(std::u16string(run->path), u"迷宮.dng");
    EXPECT_EQ(g_pMap->floorNumber, 1);
    const std::string floor = FloorTestWorld::DumpFloor();
    world->BuildFloor(run->seed0, run->seed1);
    EXPECT_EQ(FloorTestWorld::DumpFloor(), floor);

    // Play again: the definition already loaded, without reading the file, on fresh seeds.
    std::remove("迷宮.dng");
    // Cleared so that the comparison with the run's seeds below shows that Start has written them
    // again.
    g_pMap->runSeeds[0] = g_pMap->runSeeds[1] = 0;
    // The last argument asks for the same dungeon again. The index 0 passed here is ignored, and
    // the index 5 and the path stay.
    ASSERT_TRUE(run->Start(nullptr, nullptr, 0, 0, true));
    EXPECT_EQ(run->dungeonIndex, 5);
    EXPECT_EQ(run->pathLength, 6);
    EXPECT_EQ(g_pMap->runSeeds[0], run->seed0);
    EXPECT_EQ(g_pMap->runSeeds[1], run->seed1);
}

TEST_F(PlayDungeonTest, DungeonsThatCannotBeReadFailTheStart)
{
    std::vector<BYTE> image = world->DungeonImage(0);
    // One byte under the smallest accepted size of 52.
    WriteBytes("short.dng", std::vector<BYTE>(image.begin(), image.begin() + 51));
    std::vector<BYTE> damaged = image;
    // An exclusive or with a value other than 0 always changes the byte. The size stays right, so
    // the start fails because of the contents.
    damaged[60] ^= 0x5A;
    WriteBytes("damaged.dng", damaged);
    const std::u16string tooLong(261, u'a');
    const std::u16string longest(260, u'a');
    struct Case {
        const char* name;
        std::u16string path;
    };
    const Case cases[] = {
        {"missing file", u"missing.dng"},
        {"under 52 bytes", u"short.dng"},
        {"damaged image", u"damaged.dng"},
        {"a path of 261 characters", tooLong},
        {"a path of 260 characters to no file", longest},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(run->Start(c.path.c_str(), nullptr, 0, 4, false)) << c.name;
    }
    // The same damaged bytes are refused from memory too, not just from a file.
    EXPECT_FALSE(run->Start(nullptr, damaged.data(), static_cast<DWORD>(damaged.size()), 0, false));
}

// Set numbers count from 1 and are read as signed bytes. The index is the number less 1, held
// between 0 and the count less 1.
TEST_F(PlayDungeonTest, SetNumbersAreClampedIntoTheirSets)
{
    ASSERT_TRUE(StartBuiltIn(0));
    CFloorData& data = *g_pFloorData;
    // Three different counts show that each kind is held to its own: number 50 gives 2, 1 and 3,
    // and number 3 gives 2, 1 and 2 because there are only two shop sets.
    data.itemSetCount = 3;
    data.shopSetCount = 2;
    data.trapSetCount = 4;
    struct Case {
        BYTE number;
        int itemIndex, shopIndex, trapIndex;
    };
    const Case cases[] = {
        {1, 0, 0, 0}, {2, 1, 1, 1}, {3, 2, 1, 2}, {0, 0, 0, 0},
        {0xFF, 0, 0, 0},  // -1 as a signed byte
        {0x80, 0, 0, 0},  // -128
        {50, 2, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.number));
        // A reference into the loaded data, so SetFloor reads the numbers written here and its
        // settings pointer can be compared with this address.
        FloorSettings& floor = data.floors[2];
        floor.itemSetNumber = floor.shopSetNumber = floor.trapSetNumber = floor.singleKindShopSetNumber = c.number;
        run->SetFloor(2);
        EXPECT_EQ(g_pMap->floorNumber, 2);
        EXPECT_EQ(g_curFloorSettings, &floor);
        EXPECT_EQ(g_curItemSet, &data.itemSets[c.itemIndex]);
        EXPECT_EQ(g_curShopSet, &data.shopSets[c.shopIndex]);
        // The single-kind shop takes a shop set.
        EXPECT_EQ(g_curSingleKindShopSet, &data.shopSets[c.shopIndex]);
        EXPECT_EQ(g_curTrapSet, &data.trapSets[c.trapIndex]);
    }

    // A definition without sets (never written by the editor) still points at the first.
    data.itemSetCount = data.shopSetCount = data.trapSetCount = 0;
    run->SetFloor(2);
    EXPECT_EQ(g_curItemSet, &data.itemSets[0]);
    EXPECT_EQ(g_curTrapSet, &data.trapSets[0]);
    // A floor number from a replay or a save beyond the slots reads the last slot.
    run->SetFloor(150);
    EXPECT_EQ(g_curFloorSettings, &data.floors[kFloorSlotCount - 1]);
}

TEST_F(PlayDungeonTest, TheNextFloorKeepsTheRunsSeeds)
{
    ASSERT_TRUE(StartBuiltIn(0));
    // Copied before the move, so that a change made by GoToFloor would show.
    const DWORD runSeed0 = g_pMap->runSeeds[0];
    const DWORD runSeed1 = g_pMap->runSeeds[1];
    run->GoToFloor(2, false);
    EXPECT_EQ(g_pMap->floorNumber, 2);
    EXPECT_EQ(g_curFloorSettings, &g_pFloorData->floors[2]);
    EXPECT_EQ(g_pMap->runSeeds[0], runSeed0);
    EXPECT_EQ(g_pMap->runSeeds[1], runSeed1);
    // The generator runs on the seeds of the new floor, which are held apart from the run's seeds
    // on the map.
    EXPECT_EQ(g_pRandom->GetSeed(0), run->seed0);
}

// In playback the seeds are those of the replay's record of the floor.
TEST_F(PlayDungeonTest, PlaybackBuildsTheFloorFromTheReplaysSeeds)
{
    ASSERT_TRUE(StartBuiltIn(2));
    // A reference, so the seeds go straight into the replay's record. They must be there before
    // StartFloor, and three different values show up any mix-up between them.
    ReplayFloorRecord& record = g_pReplay->CurrentRecord();
    record.seed0 = 11;
    record.seed1 = 22;
    record.musicSeed = 33;
    run->StartFloor(true, true);
    EXPECT_EQ(run->seed0, 11u);
    EXPECT_EQ(run->seed1, 22u);
    EXPECT_EQ(run->musicSeed, 33u);
    const std::string floor = FloorTestWorld::DumpFloor();
    world->BuildFloor(11, 22);
    EXPECT_EQ(FloorTestWorld::DumpFloor(), floor);
}

TEST_F(PlayDungeonTest, ANameThatCannotBeMeasuredLeavesTheWidthZero)
{
    ASSERT_TRUE(StartBuiltIn(0));
    // A width above 0 first, so that the 0 below must come from the failed measurement.
    EXPECT_GT(run->nameWidth, 0);
    world->LargeText().failMeasure = true;
    run->MeasureName();
    EXPECT_EQ(run->nameWidth, 0);
}

// The lower bound is applied first and the upper one last. With bounds 0 and -1, the value 2
// passes the lower bound and is then cut to -1; in the other order the result would be 0.
TEST(PlayDungeonClampTest, TheUpperBoundWins)
{
    EXPECT_EQ(CPlayDungeon::ClampSetIndex(-3, 0, 5), 0);
    EXPECT_EQ(CPlayDungeon::ClampSetIndex(9, 0, 5), 5);
    EXPECT_EQ(CPlayDungeon::ClampSetIndex(2, 0, 5), 2);
    EXPECT_EQ(CPlayDungeon::ClampSetIndex(2, 0, -1), -1);
}

}  // namespace
