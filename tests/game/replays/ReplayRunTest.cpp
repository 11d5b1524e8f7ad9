// A run of several floors is recorded, saved, read back and played back floor by floor and
// chained, at normal and at the fastest speed; every floor must end as it did in the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <algorithm>
#include <set>

#include "support/ScriptedRun.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "headless/HeadlessGame.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr int kFloors = 3;
constexpr int kRunFrameLimit = 60000;
constexpr int kPlaybackFrameLimit = 40000;
constexpr int kKeyDecide = 1 << 0;
constexpr int kKeyStepInPlace = 1 << 7;
constexpr int kKeyForce = 1 << 10;
constexpr int kAutoContinueSetting = 7;
const char16_t* const kReplayPath = u"SaveData\\Replay\\run.rilorpl";

std::vector<BYTE> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<BYTE> Stored(const ScoreRecord& record)
{
    std::vector<BYTE> bytes(kScoreRecordSize);
    WriteScoreRecord(record, bytes.data());
    return bytes;
}

}  // namespace

class ReplayRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TemporaryFolder>("quill-replays");
        game = std::make_unique<HeadlessGame>(EngineDevice::Fake);
        if (!game->engine.HasGameData()) {
            return;
        }
        const std::vector<BYTE> dungeon = MakeTestDungeon(kFloors);
        recorded = PlayScriptedRun(*game, dungeon, kRunFrameLimit);
        recordedResult = Stored(g_pReplay->result);
        saved = g_pReplay->WriteFile(kReplayPath);
    }

    static void TearDownTestSuite()
    {
        game.reset();
        folder.reset();
    }

    void SetUp() override
    {
        if (!game->engine.HasGameData()) {
            GTEST_SKIP() << "the game data was not built";
        }
        ASSERT_TRUE(saved);
    }

    // Plays floors of the saved replay until the run's end or the last floor's end; the states
    // seen at every floor end. Floor by floor, each floor is started from the floor selection.
    static std::vector<FloorEndState> PlayBack(bool chained, bool fastest)
    {
        std::vector<FloorEndState> ends;
        g_pScore->playSettings[kAutoContinueSetting] = chained ? 1 : 0;
        if (!g_pReplay->StartPlayback(kReplayPath, true, nullptr, 0, false)) {
            return ends;
        }
        g_gameMode = GAMEMODE_REPLAY;
        const int held = fastest ? kKeyStepInPlace | kKeyForce : 0;
        RunFrameWithKeys(*game, kKeyDecide, 0);  // the first floor from the selection
        for (int frame = 0; frame < kPlaybackFrameLimit && !g_hasError; ++frame) {
            if (g_pReplay->screen == ReplayScreenFloorSelect && g_pReplay->selectState == FloorSelectChoose) {
                if (static_cast<int>(ends.size()) >= kFloors) {
                    break;
                }
                g_pReplay->StartFloor(static_cast<int>(ends.size()) + 1, false, false);
            }
            RunFrameWithKeys(*game, held, 0);
            if (g_pReplay->screen != ReplayScreenPlayback) {
                continue;
            }
            NoteFloorEnd(ends);
            if (g_pCharacter->actionState == StateResult) {
                break;
            }
        }
        return ends;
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
        const ReplayFloorRecord& record = g_pReplay->floorRecords[floor];
        for (int i = 0; i < record.commandCount; ++i) {
            const ReplayCommand& command = record.commands[i];
            kinds.insert(command.kind);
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
    const std::vector<BYTE> onDisk = ReadBytes("SaveData/Replay/run.rilorpl");
    std::vector<BYTE> built;
    ASSERT_TRUE(g_pReplay->BuildFileImage(built));
    EXPECT_EQ(built, onDisk);
    ASSERT_TRUE(g_pReplay->ReadFile(kReplayPath));
    ASSERT_TRUE(g_pReplay->BuildFileImage(built));
    EXPECT_EQ(built, onDisk);
    EXPECT_EQ(Stored(g_pReplay->result), recordedResult);
}

TEST_F(ReplayRunTest, PlaybackEndsEveryFloorAsTheRunDidAndShowsTheRecordedResult)
{
    struct Case {
        const char* name;
        bool chained;
        bool fastest;
    };
    const Case cases[] = {
        {"floor by floor at normal speed", false, false},
        {"floor by floor at the fastest speed", false, true},
        {"chained at normal speed", true, false},
        {"chained at the fastest speed", true, true},
    };
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(kFloors));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FloorEndState> played = PlayBack(c.chained, c.fastest);
        ASSERT_EQ(played.size(), recorded.size());
        for (std::size_t i = 0; i < played.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(played[i].heroine, recorded[i].heroine);
            EXPECT_EQ(played[i].inventory, recorded[i].inventory);
            EXPECT_EQ(played[i].enemies, recorded[i].enemies);
            EXPECT_EQ(played[i].items, recorded[i].items);
            EXPECT_EQ(played[i].ident, recorded[i].ident);
            EXPECT_EQ(played[i].nextDraws, recorded[i].nextDraws);
        }
        EXPECT_EQ(g_pCharacter->actionState, StateResult);
        EXPECT_EQ(Stored(g_pMessageWindow->runRecord), recordedResult);
        g_pReplay->StopPlayback();
    }
}

TEST_F(ReplayRunTest, TheAutoStopHoldsBeforeItsCommandUntilDecideIsPressed)
{
    ASSERT_TRUE(g_pReplay->StartPlayback(kReplayPath, true, nullptr, 0, false));
    g_gameMode = GAMEMODE_REPLAY;
    g_pReplay->StartFloor(1, false, false);
    const int stop = std::min(5, g_pReplay->CurrentRecord().commandCount - 1);
    g_pReplay->SetAutoStopStep(stop);
    for (int frame = 0; frame < kPlaybackFrameLimit && !g_pCharacter->IsReplayStopped(); ++frame) {
        RunFrameWithKeys(*game, kKeyStepInPlace | kKeyForce, 0);
    }
    ASSERT_TRUE(g_pCharacter->IsReplayStopped());
    EXPECT_EQ(g_pReplay->playStep, stop);
    EXPECT_EQ(g_pReplay->GetFramesPerUpdate(), 1);  // no fast-forward while stopped
    RunFrameWithKeys(*game, 0, 0);
    EXPECT_EQ(g_pReplay->playStep, stop);
    RunFrameWithKeys(*game, kKeyDecide, 0);
    EXPECT_EQ(g_pReplay->playStep, stop + 1);
    EXPECT_FALSE(g_pReplay->autoStopSet);
    g_pReplay->StopPlayback();
}

TEST_F(ReplayRunTest, AFloorWithoutCommandsEndsAtItsFirstStep)
{
    ASSERT_TRUE(g_pReplay->StartPlayback(kReplayPath, true, nullptr, 0, false));
    g_gameMode = GAMEMODE_REPLAY;
    g_pReplay->floorRecords[2].commandCount = 0;
    g_pReplay->StartFloor(2, false, false);
    for (int frame = 0; frame < kPlaybackFrameLimit && g_pReplay->pauseState == ReplayPlaying; ++frame) {
        RunFrameWithKeys(*game, 0, 0);
    }
    EXPECT_EQ(g_pReplay->pauseState, ReplayFloorEndFade);
    EXPECT_EQ(g_pCharacter->actionState, StateReplayEnd);
    EXPECT_EQ(g_pReplay->playStep, 0);
    for (int frame = 0; frame < 60; ++frame) {
        RunFrameWithKeys(*game, 0, 0);
    }
    EXPECT_EQ(g_pReplay->screen, ReplayScreenFloorSelect);
    g_pReplay->StopPlayback();
}
