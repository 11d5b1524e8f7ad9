// The flags that hold for the rest of a floor (the trap and missile guards of scrolls, a start
// inside a monster house) end with it: a run, and the playback of a run, in a game object whose
// last run left them set play as in a fresh one.
#include <gtest/gtest.h>

#include <vector>

#include "ReplayPlayer.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "scenes/Replay.h"
#include "headless/FixedSeeds.h"
#include "headless/HeadlessGame.h"
#include "headless/ScriptedPlayer.h"
#include "support/ScriptedRun.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr int kFloors = 3;
constexpr DWORD kSeed = 11;
constexpr int kRunFrameLimit = 60000;
const char16_t* const kReplayPath = u"SaveData\\Replay\\flags.rilorpl";

// What a run that read both guard scrolls on its last floor and started it inside a monster house
// leaves behind.
void LeaveFloorFlagsSet()
{
    CCharacter& heroine = *g_pCharacter;
    heroine.trapGuard = heroine.missileGuard = heroine.startedInMonsterHouse = 1;
}

// The floors started so far, each seen at its first command with the flags it had there.
struct FirstCommands {
    std::vector<int> floorsWithFlags;
    int floorsSeen = 0;

    void Note()
    {
        const CCharacter& heroine = *g_pCharacter;
        if (heroine.actionState != StateCommand || g_pMap->floorNumber == floorsSeen) {
            return;
        }
        floorsSeen = g_pMap->floorNumber;
        if (heroine.trapGuard || heroine.missileGuard || heroine.startedInMonsterHouse) {
            floorsWithFlags.push_back(floorsSeen);
        }
    }
};

std::vector<FloorEndState> PlayRun(HeadlessGame& game, const std::vector<BYTE>& dungeon, FirstCommands& firsts)
{
    const FixedSeeds fixedSeeds(kSeed);
    std::vector<FloorEndState> ends;
    PlayScriptedRun(game, dungeon, ScriptedRunPlan{0, kRunFrameLimit, [&] {
                                                       firsts.Note();
                                                       NoteFloorEnd(ends);
                                                   }});
    return ends;
}

}  // namespace

TEST(ReplayFloorFlagsTest, ARunAndItsPlaybackAfterARunThatLeftTheFloorFlagsSetPlayAsInAFreshGame)
{
    const TemporaryFolder folder("quill-replays");
    HeadlessGame game(EngineDevice::Fake);
    if (!game.engine.HasGameData()) {
        GTEST_SKIP() << "the game data was not built";
    }
    const std::vector<BYTE> dungeon = MakeTestDungeon(kFloors);
    FirstCommands freshFirsts;
    const std::vector<FloorEndState> fresh = PlayRun(game, dungeon, freshFirsts);
    ASSERT_EQ(fresh.size(), static_cast<std::size_t>(kFloors));
    ASSERT_TRUE(g_pReplay->WriteFile(kReplayPath));

    LeaveFloorFlagsSet();
    FirstCommands againFirsts;
    const std::vector<FloorEndState> again = PlayRun(game, dungeon, againFirsts);
    EXPECT_EQ(againFirsts.floorsSeen, kFloors);
    EXPECT_TRUE(againFirsts.floorsWithFlags.empty()) << "the first floor with a flag set: "
                                                     << againFirsts.floorsWithFlags.front();
    ExpectSameFloorEnds(again, fresh);

    for (const bool chained : {false, true}) {
        SCOPED_TRACE(chained ? "chained" : "floor by floor");
        LeaveFloorFlagsSet();
        ExpectSameFloorEnds(PlayBackFloors(game, kReplayPath, kFloors, chained, true), fresh);
        g_pReplay->StopPlayback();
    }
}
