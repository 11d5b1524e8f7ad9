// The status of a run from its first frame: runs and playbacks played one after the other in the
// same game object each show their own experience left to the next level ("次まで"), never what
// the run or playback before them left.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EncounterRun.h"
#include "ReplayPlayer.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "scenes/Replay.h"
#include "headless/FixedSeeds.h"
#include "headless/HeadlessGame.h"
#include "support/ScriptedRun.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr DWORD kSeed = 11;
constexpr int kRunFrameLimit = 60000;
constexpr int kQuietFloors = 2;
const char16_t* const kFightingReplay = u"SaveData\\Replay\\fighting.rilorpl";
const char16_t* const kQuietReplay = u"SaveData\\Replay\\quiet.rilorpl";

class RunStartStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::make_unique<TemporaryFolder>("quill-run-start");
        game = std::make_unique<HeadlessGame>(EngineDevice::Fake);
        if (!game->engine.HasGameData()) {
            GTEST_SKIP() << "the game data was not built";
        }
    }

    void TearDown() override
    {
        game.reset();
        folder.reset();
    }

    // A run that fights and leaves her with experience, so with a remainder of her own.
    static int PlayFightingRun(HeadlessGame& game)
    {
        PlayEncounterRun(game, MakeEncounterDungeon(), kRunFrameLimit);
        return g_pCharacter->expToNext;
    }

    // A run without monsters: she gains no experience, so every frame of it shows the remainder of
    // level 1 with no experience. The value seen on the run's first dungeon frame, and the floor ends.
    static std::vector<FloorEndState> PlayQuietRun(HeadlessGame& game, int& firstShown)
    {
        std::vector<FloorEndState> ends;
        firstShown = -1;
        const ScriptedRunPlan plan{0, kRunFrameLimit, [&] {
                                       if (firstShown < 0 && g_gameMode == GAMEMODE_DUNGEON) {
                                           firstShown = g_pCharacter->expToNext;
                                       }
                                       NoteFloorEnd(ends);
                                   }};
        PlayScriptedRun(game, MakeTestDungeon(kQuietFloors), plan);
        return ends;
    }

    std::unique_ptr<TemporaryFolder> folder;
    std::unique_ptr<HeadlessGame> game;
};

}  // namespace

TEST_F(RunStartStatusTest, TwoRunsInARowAndARunFollowedByItsPlaybackShowTheirOwnRemainder)
{
    const FixedSeeds fixedSeeds(kSeed);
    const int levelOneRemainder = CCharacter::ExpForLevel(2);
    const int leftByFighting = PlayFightingRun(*game);
    ASSERT_GT(g_pCharacter->exp, 0);
    ASSERT_NE(leftByFighting, levelOneRemainder) << "the first run must leave a remainder of its own";
    ASSERT_TRUE(g_pReplay->WriteFile(kFightingReplay));

    // The next run shows its own value from its first frame to its end.
    int firstShown = -1;
    const std::vector<FloorEndState> quiet = PlayQuietRun(*game, firstShown);
    ASSERT_EQ(quiet.size(), static_cast<std::size_t>(kQuietFloors));
    EXPECT_EQ(firstShown, levelOneRemainder);
    EXPECT_EQ(g_pCharacter->expToNext, levelOneRemainder);
    ASSERT_TRUE(g_pReplay->WriteFile(kQuietReplay));

    // The quiet run's playback right after it, then again after the fighting run's playback has
    // left that run's remainder: every floor ends as in the run, the remainder included.
    for (const char16_t* before : {static_cast<const char16_t*>(nullptr), kFightingReplay}) {
        SCOPED_TRACE(before == nullptr ? "right after the run" : "after another playback");
        if (before != nullptr) {
            PlayBackFloors(*game, before, kEncounterFloors, true, true);
            g_pReplay->StopPlayback();
            ASSERT_EQ(g_pCharacter->expToNext, leftByFighting);
        }
        ExpectSameFloorEnds(PlayBackFloors(*game, kQuietReplay, kQuietFloors, false, false), quiet);
        g_pReplay->StopPlayback();
    }
}
