// A run of several floors is recorded, saved, read back and played back floor by floor and
// chained, at normal and at the fastest speed; every floor must end as it did in the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <algorithm>
#include <set>

#include "ReplayPlayer.h"
#include "support/FileBytes.h"
#include "support/ScriptedRun.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "headless/FixedSeeds.h"
#include "headless/HeadlessGame.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr int kFloors = 3;
constexpr DWORD kSeed = 7;
constexpr int kRunFrameLimit = 60000;
// A bound on the frames, so that a playback that gets stuck fails its test and does not hang.
constexpr int kPlaybackFrameLimit = 40000;
constexpr int kKeyDecide = 1 << 0;
constexpr int kKeyStepInPlace = 1 << 7;
constexpr int kKeyForce = 1 << 10;
constexpr int kKeyDash = 1 << 1;
const char16_t* const kReplayPath = u"SaveData\\Replay\\run.rilorpl";

}  // namespace

class ReplayRunTest : public ::testing::Test {
protected:
    // Plays and saves the run once for the whole suite. The tests share the game object, the file
    // and the recorded states, so a test that starts a playback also stops it.
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TemporaryFolder>("quill-replays");
        // Holds through the creation of the game and the run, and ends with this function; the
        // playbacks run without it.
        const FixedSeeds fixedSeeds(kSeed);
        game = std::make_unique<HeadlessGame>(EngineDevice::Fake);
        // Leaves `saved` false and the lists empty. SetUp then skips each test before it looks at
        // them.
        if (!game->engine.HasGameData()) {
            return;
        }
        const std::vector<BYTE> dungeon = MakeTestDungeon(kFloors);
        recorded = PlayScriptedRun(*game, dungeon, kRunFrameLimit);
        // Kept as bytes of its own, because reading a replay file later replaces the result in
        // g_pReplay.
        recordedResult = StoredScore(g_pReplay->result);
        saved = g_pReplay->WriteFile(kReplayPath);
    }

    static void TearDownTestSuite()
    {
        // The game goes first: it still writes its save file as it goes, and that has to land in
        // the temporary folder.
        game.reset();
        folder.reset();
    }

    void SetUp() override
    {
        // The skip comes before the check of `saved`, which is also false when there is no game
        // data.
        if (!game->engine.HasGameData()) {
            GTEST_SKIP() << "the game data was not built";
        }
        ASSERT_TRUE(saved);
    }

    static inline std::unique_ptr<TemporaryFolder> folder;
    static inline std::unique_ptr<HeadlessGame> game;
    static inline std::vector<FloorEndState> recorded;
    static inline std::vector<BYTE> recordedResult;
    static inline bool saved = false;
};

TEST_F(ReplayRunTest, TheRunMovesFightsUsesTheMenuTakesTheStairsAndGivesUp)
{
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(kFloors));
    EXPECT_EQ(g_pReplay->head.lastFloor, static_cast<DWORD>(kFloors));
    std::set<int> kinds;
    bool pickedUp = false;
    bool itemMenuUsed = false;
    for (int floor = 1; floor <= kFloors; ++floor) {
        // The records are indexed by floor number, so the first floor is entry 1.
        const ReplayFloorRecord& record = g_pReplay->floorRecords[floor];
        for (int i = 0; i < record.commandCount; ++i) {
            const ReplayCommand& command = record.commands[i];
            kinds.insert(command.kind);
            // Bit 0 of a move's argument tells that an item was picked up on that step. Other
            // kinds use the argument differently, hence the check of the kind.
            pickedUp = pickedUp || (command.kind == CommandMove && (command.argument & 1) != 0);
            itemMenuUsed = itemMenuUsed || command.kind == CommandEquip || command.kind == CommandUnequip;
        }
    }
    for (const int kind : {CommandMove, CommandAttack, CommandStairs, CommandGiveUp}) {
        EXPECT_TRUE(kinds.count(kind)) << "command kind " << kind;
    }
    EXPECT_TRUE(pickedUp);
    EXPECT_TRUE(itemMenuUsed);
}

TEST_F(ReplayRunTest, TheSavedFileReadsBackToTheSameBytes)
{
    const std::vector<BYTE> onDisk = ReadFileBytes("SaveData/Replay/run.rilorpl");
    std::vector<BYTE> built;
    // The first image comes from the recording still in memory, the second from what ReadFile made
    // of the file. A field lost or altered in reading shows up as a different byte in the second.
    ASSERT_TRUE(g_pReplay->BuildFileImage(built));
    EXPECT_EQ(built, onDisk);
    ASSERT_TRUE(g_pReplay->ReadFile(kReplayPath));
    ASSERT_TRUE(g_pReplay->BuildFileImage(built));
    EXPECT_EQ(built, onDisk);
    EXPECT_EQ(StoredScore(g_pReplay->result), recordedResult);
}

TEST_F(ReplayRunTest, PlaybackEndsEveryFloorAsTheRunDidAndShowsTheRecordedResult)
{
    // The playback is asked for as many floors as `recorded` has, so a list cut short would let it
    // pass with fewer.
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(kFloors));
    ExpectPlaybackInEveryWay(*game, kReplayPath, recorded, recordedResult);
}

TEST_F(ReplayRunTest, TheAutoStopHoldsBeforeItsCommandUntilDecideIsPressed)
{
    ASSERT_TRUE(g_pReplay->StartPlayback(kReplayPath, true, nullptr, 0, false));
    g_gameMode = GAMEMODE_REPLAY;
    g_pReplay->StartFloor(1, false, false);
    // Step 5, or the last command on a shorter floor: with 3 commands it is min(5, 2) = 2.
    const int stop = std::min(5, g_pReplay->CurrentRecord().commandCount - 1);
    g_pReplay->SetAutoStopStep(stop);
    // The loop also ends at the frame limit, so the check after it tells a real stop from a
    // timeout.
    for (int frame = 0; frame < kPlaybackFrameLimit && !g_pCharacter->IsReplayStopped(); ++frame) {
        RunFrameWithKeys(*game, kKeyStepInPlace | kKeyForce, 0);
    }
    ASSERT_TRUE(g_pCharacter->IsReplayStopped());
    // The step still equals the stop, so the command there has not been carried out yet.
    EXPECT_EQ(g_pReplay->playStep, stop);
    EXPECT_EQ(g_pReplay->GetFramesPerUpdate(), 1);  // no fast-forward while stopped
    RunFrameWithKeys(*game, 0, 0);
    EXPECT_EQ(g_pReplay->playStep, stop);
    // One press carries out exactly the held command and uses up the stop, so the playback does
    // not halt there again.
    RunFrameWithKeys(*game, kKeyDecide, 0);
    EXPECT_EQ(g_pReplay->playStep, stop + 1);
    EXPECT_FALSE(g_pReplay->autoStopSet);
    g_pReplay->StopPlayback();
}

TEST_F(ReplayRunTest, AFloorWithoutCommandsEndsAtItsFirstStep)
{
    ASSERT_TRUE(g_pReplay->StartPlayback(kReplayPath, true, nullptr, 0, false));
    g_gameMode = GAMEMODE_REPLAY;
    // Empties only the record in memory, after the file was loaded. The file keeps its commands
    // for the other tests.
    g_pReplay->floorRecords[2].commandCount = 0;
    g_pReplay->StartFloor(2, false, false);
    for (int frame = 0; frame < kPlaybackFrameLimit && g_pReplay->pauseState == ReplayPlaying; ++frame) {
        RunFrameWithKeys(*game, 0, 0);
    }
    EXPECT_EQ(g_pReplay->pauseState, ReplayFloorEndFade);
    EXPECT_EQ(g_pCharacter->actionState, StateReplayEnd);
    EXPECT_EQ(g_pReplay->playStep, 0);
    // Time enough for the fade to finish and the floor selection to come back.
    for (int frame = 0; frame < 60; ++frame) {
        RunFrameWithKeys(*game, 0, 0);
    }
    EXPECT_EQ(g_pReplay->screen, ReplayScreenFloorSelect);
    g_pReplay->StopPlayback();
}

TEST_F(ReplayRunTest, AReplayedStepDashesWhenFastWithAutoDashAndNoFoeNearOrWithTheArmedDashKey)
{
    struct Case {
        const char* name;
        bool demo, fast, autoDash, foeNear, armed, dashHeld;
        bool dash;
    };
    // A demo overrules everything else. Fast-forwarding dashes even beside a foe, while auto-dash
    // needs the cells around her free. The dash key counts only when it is both armed and held,
    // and then a foe does not matter.
    const Case cases[] = {
        {"a demo never", true, true, true, false, true, true, false},
        {"fast-forwarding", false, true, false, true, false, false, true},
        {"auto-dash with no foe near", false, false, true, false, false, false, true},
        {"auto-dash with a foe near", false, false, true, true, false, false, false},
        {"the armed dash key beside a foe", false, false, true, true, true, true, true},
        {"the dash key not yet armed", false, false, false, false, false, true, false},
        {"armed but not held", false, false, false, false, true, false, false},
    };
    ASSERT_TRUE(g_pReplay->StartPlayback(kReplayPath, true, nullptr, 0, false));
    g_gameMode = GAMEMODE_REPLAY;
    g_pReplay->StartFloor(1, false, false);
    const CCharacter& h = *g_pCharacter;
    EnemyData foe{};
    // A reference to the grid's own pointer, so that each case can put the foe beside her or take
    // it away by assignment. The cell must be empty at first, because it is set back to null at
    // the end.
    EnemyData*& foeCell = g_pEnemy->grid[h.cellX + 1][h.cellY];
    ASSERT_EQ(foeCell, nullptr);
    FakeKeyInput& keys = game->engine.keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReplay& replay = *g_pReplay;
        replay.demoPlayback = c.demo;
        replay.fast = c.fast;
        replay.dashArmed = c.armed;
        g_pScore->playSettings[PlaySetting::AutoDash] = c.autoDash ? 1 : 0;
        foeCell = c.foeNear ? &foe : nullptr;
        // Sizes the script so that its last entry is the one the next Update reads: after 100
        // updates that is entry 100 of 101.
        keys.script.resize(static_cast<std::size_t>(keys.updates) + 1);
        keys.script.back() = {c.dashHeld ? kKeyDash : 0, 0};
        keys.Update();
        EXPECT_EQ(replay.IsPlaybackDash(), c.dash);
    }
    // The foe is a local variable, so the grid must not point to it once the test returns. The
    // setting is shared with the other tests and goes back to off.
    foeCell = nullptr;
    g_pScore->playSettings[PlaySetting::AutoDash] = 0;
    g_pReplay->StopPlayback();
}
