// The descent by the stairs or a pitfall: the fade, the inventory clean-up, and where the last frame
// of the descent leads (the next floor, the end of the run, the replay's floor end).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "common/DungeonRecords.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"
#include "heroine/ItemData.h"
#include "presentation/EndCause.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "headless/FakeEngine.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

constexpr int kStairsSound = 54;

class StairsTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(W::kSmallRoom);
        Heroine().itemCount = 0;
        Heroine().UpdateEquipment();
    }

    void TearDown() override
    {
        g_gameMode = GAMEMODE_DUNGEON;
        g_pScore->playSettings[PlaySetting::AutoContinue] = 0;
        g_pReplay->head.lastFloor = 0;
        TempFolderTest::TearDown();
    }

    CCharacter& Heroine() { return *g_pCharacter; }

    void GiveArrows(int kind, int count, bool unpaid)
    {
        ItemData item{};
        item.category = ItemArrows;
        item.kind = kind;
        item.count = count;
        item.unpaid = unpaid;
        Heroine().items[Heroine().itemCount++] = item;
    }

    bool SoundPlayed(int sound)
    {
        const std::vector<int>& played = world.Floor().Game().engine.sounds.played;
        return std::find(played.begin(), played.end(), sound) != played.end();
    }

    HeroineTestWorld world;
};

TEST_F(StairsTest, TheStairsFadeOutAndTheNextFloorIsBuilt)
{
    CCharacter& h = Heroine();
    world.Floor().Basic().floorCount = 3;
    GiveArrows(0, 3, true);
    GiveArrows(1, 4, false);
    GiveArrows(0, 2, false);
    h.totalTurns = 57;

    h.TakeStairs(true, true);
    EXPECT_TRUE(SoundPlayed(kStairsSound));
    EXPECT_EQ(h.actionState, StateStairs);
    EXPECT_TRUE(h.fadeActive);
    // Leaving the floor clears the shop marks and joins stacks of one kind into the first.
    ASSERT_EQ(h.itemCount, 2);
    EXPECT_EQ(h.items[0].kind, 0);
    EXPECT_EQ(h.items[0].count, 5);
    EXPECT_FALSE(h.items[0].unpaid);
    EXPECT_EQ(h.items[1].count, 4);

    world.Run(1);
    EXPECT_EQ(h.fadeAlpha, 8);
    world.Run(31);
    EXPECT_EQ(h.fadeAlpha, 255);
    world.Run(27);
    EXPECT_EQ(h.actionState, StateStairs);
    EXPECT_EQ(g_pMap->floorNumber, 1);

    world.Run(1);  // the 60th frame
    EXPECT_EQ(g_pMap->floorNumber, 2);
    EXPECT_EQ(h.actionState, StateFloorEntry);
    EXPECT_FALSE(h.fadeActive);
    EXPECT_EQ(h.fadeAlpha, 0);
    EXPECT_EQ(h.floorTurns, 0);
    EXPECT_EQ(h.totalTurns, 57);
    EXPECT_EQ(h.itemCount, 2);
    EXPECT_EQ(g_pMap->TileAt(g_pMap->stairsX, g_pMap->stairsY), TileStairs);
    EXPECT_TRUE(FloorTestWorld::IsReachable(h.cellX, h.cellY, g_pMap->stairsX, g_pMap->stairsY));
    EXPECT_EQ(world.RunUntilCommand(100), 64);
}

// Where the 60th frame of a descent leads, by floor and mode. In playback the replay drives the
// heroine, so the test runs the descent's frames itself.
TEST_F(StairsTest, TheLastFrameOfTheDescent)
{
    struct Case {
        const char* name;
        int floorCount;
        bool playback;
        bool autoContinue;
        int lastRecordedFloor;
        int state;
        int floor;
    };
    const Case cases[] = {
        {"the last floor is cleared", 1, false, false, 0, StateResult, 1},
        {"the last floor in playback", 1, true, true, 5, StateResult, 1},
        {"playback without going on", 3, true, false, 3, StateReplayEnd, 1},
        {"playback going on without a later floor", 3, true, true, 1, StateReplayEnd, 1},
        // The replay starts the next recorded floor.
        {"playback going on", 3, true, true, 2, StateFloorEntry, 2},
        {"play", 3, false, false, 0, StateFloorEntry, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCharacter& h = Heroine();
        world.Floor().Basic().floorCount = c.floorCount;
        g_pMap->floorNumber = 1;
        g_pScore->playSettings[PlaySetting::AutoContinue] = c.autoContinue;
        g_pReplay->head.lastFloor = c.lastRecordedFloor;
        g_gameMode = c.playback ? GAMEMODE_REPLAY : GAMEMODE_DUNGEON;
        g_pReplay->playingBack = c.playback;
        h.TakeStairs(true, true);
        for (int i = 0; i < 60; ++i) {
            h.UpdateStairs();
        }
        EXPECT_EQ(h.actionState, c.state);
        EXPECT_EQ(g_pMap->floorNumber, c.floor);
        if (c.state == StateResult) {
            EXPECT_EQ(h.resultCause, EndCauseAllFloorsCleared);
            EXPECT_FALSE(h.resultShowsFloor);
            EXPECT_FALSE(h.resultStanding);
            EXPECT_TRUE(h.resultJingle);
        }
        g_gameMode = GAMEMODE_DUNGEON;
        g_pReplay->playingBack = false;
        world.StartOnMap(W::kSmallRoom);
    }
}

TEST_F(StairsTest, TheDescentRecordsNothingOfItsOwn)
{
    // The stairs command is recorded by the menu before the descent; a pitfall's fall is no command.
    CCharacter& h = Heroine();
    world.Floor().Basic().floorCount = 3;
    g_pReplay->playingBack = false;
    g_pReplay->CurrentRecord().commandCount = 0;
    h.TakeStairs(false, false);
    EXPECT_EQ(g_pReplay->CurrentRecord().commandCount, 0);
}

TEST_F(StairsTest, AFallThroughAPitfallIsSilent)
{
    CCharacter& h = Heroine();
    world.Floor().Basic().floorCount = 3;
    h.TakeStairs(false, false);
    EXPECT_FALSE(SoundPlayed(kStairsSound));
    EXPECT_EQ(h.actionState, StateStairs);
    EXPECT_FALSE(h.tookStairs);
    world.Run(60);
    EXPECT_EQ(g_pMap->floorNumber, 2);
}

}  // namespace
