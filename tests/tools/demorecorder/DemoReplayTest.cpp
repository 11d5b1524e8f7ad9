// The demo replay in the built data pack: a real run of the first built-in dungeon that the game's
// replay reader accepts, and the same bytes whenever it is recorded again.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Vemo.h"
#include "common/PackEntries.h"
#include "demorecorder/DemoRecording.h"
#include "frame/Globals.h"
#include "headless/HeadlessGame.h"
#include "scenes/Replay.h"

namespace {

std::vector<BYTE> PackEntry(int entry, bool partial)
{
    int size = 0;
    void* data = g_pFilePack->LoadData(0, entry, &size, partial, nullptr);
    std::vector<BYTE> bytes;
    if (data != nullptr) {
        bytes.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    }
    g_pFilePack->FreeData(data);
    return bytes;
}

TEST(DemoReplayTest, ThePacksDemoIsARunOfTheFirstDungeonDownToItsLastFloor)
{
    std::vector<BYTE> demo;
    {
        HeadlessGame game(EngineDevice::Fake);
        ASSERT_TRUE(game.engine.HasGameData()) << "the game data has not been built";
        demo = PackEntry(kDemoReplayEntry, true);
        ASSERT_FALSE(demo.empty());
        ASSERT_TRUE(g_pReplay->Parse(demo.data(), demo.size()));
        EXPECT_EQ(g_pReplay->LastFloor(), kDemoFloors);
        for (int floor = 1; floor <= kDemoFloors; ++floor) {
            EXPECT_GT(g_pReplay->floorRecords[floor].commandCount, 0) << "floor " << floor;
        }
        EXPECT_EQ(g_pReplay->dungeonImage, PackEntry(kFirstDungeonEntry, false));
    }
    // Recorded again on the same data, the run is the same byte for byte.
    std::vector<BYTE> again;
    ASSERT_TRUE(RecordDemo(GameDataFiles::OfBuiltGame(), again));
    EXPECT_TRUE(again == demo) << "the recording differs from the packed one";
}

}  // namespace
