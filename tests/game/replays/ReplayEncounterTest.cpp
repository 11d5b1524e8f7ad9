// A run that meets monsters and a shop is recorded, saved, read back and played back floor by floor
// and chained, at normal and at the fastest speed: blows both ways, arrows, the monsters' arrows and
// theft, the shop's sale and payment prompts, the stairs and the give-up all come out as in the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "EncounterRun.h"
#include "ReplayPlayer.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "support/HeadlessGame.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr DWORD kSeed = 12;
constexpr int kRunFrameLimit = 60000;
constexpr BYTE kPaymentAnswered = 1;
constexpr BYTE kSaleAnswered = 2;
const char16_t* const kReplayPath = u"SaveData\\Replay\\encounter.rilorpl";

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

class ReplayEncounterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TemporaryFolder>("quill-replay-encounter");
        game = std::make_unique<HeadlessGame>(EngineDevice::Fake);
        if (!game->engine.HasGameData()) {
            return;
        }
        const std::vector<BYTE> dungeon = MakeEncounterDungeon();
        log = PlayEncounterRun(*game, dungeon, kSeed, kRunFrameLimit);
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

    static inline std::unique_ptr<TemporaryFolder> folder;
    static inline std::unique_ptr<HeadlessGame> game;
    static inline EncounterLog log;
    static inline std::vector<BYTE> recordedResult;
    static inline bool saved = false;
};

TEST_F(ReplayEncounterTest, TheRunFightsShootsIsRobbedTradesInTheShopAndGivesUp)
{
    ASSERT_EQ(log.ends.size(), static_cast<std::size_t>(kEncounterFloors));
    EXPECT_TRUE(log.heroineStruck);
    EXPECT_TRUE(log.arrowShotAtHer);
    EXPECT_TRUE(log.itemStolen);
    EXPECT_TRUE(log.shopGreeted);
    std::set<int> kinds;
    bool arrowsEquippedFromTheMenu = false;
    BYTE shopAnswers = 0;
    for (int floor = 1; floor <= kEncounterFloors; ++floor) {
        const ReplayFloorRecord& record = g_pReplay->floorRecords[floor];
        for (int i = 0; i < record.commandCount; ++i) {
            const ReplayCommand& command = record.commands[i];
            kinds.insert(command.kind);
            arrowsEquippedFromTheMenu = arrowsEquippedFromTheMenu || (command.note & 0x7C) != 0;
            if (command.kind == CommandTalk) {
                shopAnswers |= command.argument;
            }
        }
    }
    for (const int kind : {CommandMove, CommandAttack, CommandThrow, CommandPut, CommandTalk, CommandStairs,
                           CommandGiveUp}) {
        EXPECT_TRUE(kinds.count(kind)) << "command kind " << kind;
    }
    EXPECT_TRUE(arrowsEquippedFromTheMenu);
    EXPECT_EQ(shopAnswers, kPaymentAnswered | kSaleAnswered);
}

TEST_F(ReplayEncounterTest, TheSavedFileReadsBackToTheSameBytes)
{
    const std::vector<BYTE> onDisk = ReadBytes("SaveData/Replay/encounter.rilorpl");
    std::vector<BYTE> built;
    ASSERT_TRUE(g_pReplay->ReadFile(kReplayPath));
    ASSERT_TRUE(g_pReplay->BuildFileImage(built));
    EXPECT_EQ(built, onDisk);
    EXPECT_EQ(Stored(g_pReplay->result), recordedResult);
}

TEST_F(ReplayEncounterTest, PlaybackEndsEveryFloorAsTheRunDidAndShowsTheRecordedResult)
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
    ASSERT_EQ(log.ends.size(), static_cast<std::size_t>(kEncounterFloors));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameFloorEnds(PlayBackFloors(*game, kReplayPath, kEncounterFloors, c.chained, c.fastest), log.ends);
        EXPECT_EQ(g_pCharacter->actionState, StateResult);
        EXPECT_EQ(Stored(g_pMessageWindow->runRecord), recordedResult);
        g_pReplay->StopPlayback();
    }
}
