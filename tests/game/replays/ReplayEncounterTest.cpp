// A run that meets monsters and a shop is recorded, saved, read back and played back floor by floor
// and chained, at normal and at the fastest speed: blows both ways, arrows, the monsters' arrows and
// theft, the shop's sale and payment prompts, the stairs and the give-up all come out as in the run.
// A run suspended and resumed on the way holds reseed records, which playback applies at their
// commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "EncounterRun.h"
#include "ReplayPlayer.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "headless/FixedSeeds.h"
#include "headless/HeadlessGame.h"
#include "support/FileBytes.h"
#include "support/TemporaryFolder.h"

namespace {

// The seed decides which chance events the run meets. The thieves steal only now and then, so
// another seed may give a run in which the checks for theft or arrows fail.
constexpr DWORD kSeed = 11;
constexpr int kRunFrameLimit = 60000;
// Bits of a talk command's argument. The test ORs the arguments of the whole run, so both prompts
// answered give 1 | 2 = 3.
constexpr BYTE kPaymentAnswered = 1;
constexpr BYTE kSaleAnswered = 2;
// Both constants name the same file: the first is the path handed to the game, with backslashes,
// and the second is the path the test opens itself. Change them together.
const char16_t* const kReplayPath = u"SaveData\\Replay\\encounter.rilorpl";
const char* const kReplayFile = "SaveData/Replay/encounter.rilorpl";

// The per-user store that keeps the suspend token lives in the temporary folder while the run is
// recorded.
class UserStoreInFolder {
public:
    // Keeps a copy of the old value, since the text getenv points to may change once setenv is
    // called.
    explicit UserStoreInFolder(const std::filesystem::path& folder)
    {
        if (const char* previous = std::getenv("XDG_CONFIG_HOME")) {
            m_previous = previous;
        }
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    }
    // Puts the environment back for the tests that follow. A variable that was set but empty is
    // removed, which the XDG rules treat as the same thing.
    ~UserStoreInFolder()
    {
        if (m_previous.empty()) {
            unsetenv("XDG_CONFIG_HOME");
        } else {
            setenv("XDG_CONFIG_HOME", m_previous.c_str(), 1);
        }
    }
    // A copy would restore the variable a second time, at a moment of its own.
    UserStoreInFolder(const UserStoreInFolder&) = delete;
    UserStoreInFolder& operator=(const UserStoreInFolder&) = delete;

private:
    std::string m_previous;
};

// One recorded encounter run of a test suite, saved as its replay file.
struct RecordedEncounter {
    std::unique_ptr<TemporaryFolder> folder;
    std::unique_ptr<HeadlessGame> game;
    EncounterLog log;
    std::vector<BYTE> result;
    bool saved = false;

    // Declaration order matters here. The folder exists before the game, so that the game's files
    // have a place to go, and the seeds are fixed before the engine is built. Both the fixed seeds
    // and the redirected store end when this returns, so the tests' playbacks come after them.
    void Record(const char* prefix, const std::vector<Suspension>& suspensions)
    {
        folder = std::make_unique<TemporaryFolder>(prefix);
        const FixedSeeds fixedSeeds(kSeed);
        game = std::make_unique<HeadlessGame>(EngineDevice::Fake);
        if (!game->engine.HasGameData()) {
            // The game and folder are kept, so HasGameData can still be asked; saved stays false
            // and the log stays empty.
            return;
        }
        const UserStoreInFolder store(folder->Path());
        const std::vector<BYTE> dungeon = MakeEncounterDungeon();
        log = PlayEncounterRun(*game, dungeon, kRunFrameLimit, suspensions);
        // Taken now because later tests read the file back into g_pReplay and play it, which can
        // overwrite the live result.
        result = StoredScore(g_pReplay->result);
        saved = g_pReplay->WriteFile(kReplayPath);
    }

    // The holder is a static member and would otherwise live until the program exits. The game
    // goes first, while its folder still exists.
    void Release()
    {
        game.reset();
        folder.reset();
    }

    // Needs Record to have run, and Release not yet, because game is dereferenced unchecked.
    bool HasGameData() const { return game->engine.HasGameData(); }

    // Plays the replay back in the four ways and compares every floor's end and the result.
    void ExpectPlaybackAsRecorded()
    {
        ExpectPlaybackInEveryWay(*game, kReplayPath, log.ends, result);
    }

    // Loads the file over the recording in g_pReplay and packs it again, so a field lost in either
    // direction shows as a byte difference. A failed ASSERT leaves only this helper; the calling
    // test goes on.
    void ExpectFileReadsBackToTheSameBytes()
    {
        const std::vector<BYTE> onDisk = ReadFileBytes(kReplayFile);
        std::vector<BYTE> built;
        ASSERT_TRUE(g_pReplay->ReadFile(kReplayPath));
        ASSERT_TRUE(g_pReplay->BuildFileImage(built));
        EXPECT_EQ(built, onDisk);
        EXPECT_EQ(StoredScore(g_pReplay->result), result);
    }
};

}  // namespace

// The run is recorded once for the suite and shared by its tests, which then work on the same
// g_pReplay. Without game data each test is skipped; a run that could not be saved fails them in
// SetUp, before their bodies start.
class ReplayEncounterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run.Record("quill-replay-encounter", {}); }
    static void TearDownTestSuite() { run.Release(); }

    void SetUp() override
    {
        if (!run.HasGameData()) {
            GTEST_SKIP() << "the game data was not built";
        }
        ASSERT_TRUE(run.saved);
    }

    static inline RecordedEncounter run;
};

TEST_F(ReplayEncounterTest, TheRunFightsShootsIsRobbedTradesInTheShopAndGivesUp)
{
    const EncounterLog& log = run.log;
    ASSERT_EQ(log.ends.size(), static_cast<std::size_t>(kEncounterFloors));
    EXPECT_TRUE(log.heroineStruck);
    EXPECT_TRUE(log.arrowShotAtHer);
    EXPECT_TRUE(log.itemStolen);
    EXPECT_TRUE(log.shopGreeted);
    std::set<int> kinds;
    bool arrowsEquippedFromTheMenu = false;
    BYTE shopAnswers = 0;
    // Floor records are indexed by floor number, so counting starts at 1.
    for (int floor = 1; floor <= kEncounterFloors; ++floor) {
        const ReplayFloorRecord& record = g_pReplay->floorRecords[floor];
        for (int i = 0; i < record.commandCount; ++i) {
            const ReplayCommand& command = record.commands[i];
            kinds.insert(command.kind);
            // The mask 0x7C takes bits 2 to 6 of the note. One command with any of them set is
            // enough for the whole run.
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
    // Equality, not a bit test: it fails when a prompt went unanswered and also when a talk
    // command carried any other bit.
    EXPECT_EQ(shopAnswers, kPaymentAnswered | kSaleAnswered);
    // No suspension was asked for, so a reseed here would have been recorded without a resume.
    EXPECT_TRUE(g_pReplay->reseeds.empty());
}

TEST_F(ReplayEncounterTest, TheSavedFileReadsBackToTheSameBytes)
{
    run.ExpectFileReadsBackToTheSameBytes();
}

TEST_F(ReplayEncounterTest, PlaybackEndsEveryFloorAsTheRunDidAndShowsTheRecordedResult)
{
    ASSERT_EQ(run.log.ends.size(), static_cast<std::size_t>(kEncounterFloors));
    run.ExpectPlaybackAsRecorded();
}

// The same run, suspended and resumed on floors 1 and 2.
class ReplayResumedRunTest : public ::testing::Test {
protected:
    static constexpr int kSuspensions = 2;
    // Listed in the order the run reaches them, because the test compares them with the reseed
    // records index by index. kSuspensions must equal the number of entries.
    static inline const std::vector<Suspension> suspensions{{1, 6}, {2, 9}};

    static void SetUpTestSuite()
    {
        run.Record("quill-replay-resumed", suspensions);
    }
    static void TearDownTestSuite() { run.Release(); }

    void SetUp() override
    {
        if (!run.HasGameData()) {
            GTEST_SKIP() << "the game data was not built";
        }
        ASSERT_TRUE(run.saved);
    }

    static inline RecordedEncounter run;
};

TEST_F(ReplayResumedRunTest, TheReplayHoldsOneReseedForEachResumeAndReadsBackToTheSameBytes)
{
    // A failed save or resume ends the run early, so the counts are checked first; they also keep
    // the indexing in the loop within bounds.
    ASSERT_EQ(run.log.resumed, kSuspensions);
    ASSERT_EQ(g_pReplay->reseeds.size(), static_cast<std::size_t>(kSuspensions));
    ASSERT_EQ(run.log.resumeSeeds.size(), static_cast<std::size_t>(kSuspensions));
    for (std::size_t i = 0; i < suspensions.size(); ++i) {
        const ReseedRecord& reseed = g_pReplay->reseeds[i];
        EXPECT_EQ(reseed.floor, static_cast<DWORD>(suspensions[i].floor));
        // The step is the index of the command the suspension came before: {2, 9} must give floor
        // 2, step 9.
        EXPECT_EQ(reseed.step, static_cast<DWORD>(suspensions[i].command));
        EXPECT_EQ(reseed.seed0, run.log.resumeSeeds[i].first);
        EXPECT_EQ(reseed.seed1, run.log.resumeSeeds[i].second);
    }
    EXPECT_EQ(g_pReplay->head.reseedCount, static_cast<DWORD>(kSuspensions));
    run.ExpectFileReadsBackToTheSameBytes();
    // Checked again because the helper has just replaced the recording with what the file holds.
    EXPECT_EQ(g_pReplay->reseeds.size(), static_cast<std::size_t>(kSuspensions));
}

TEST_F(ReplayResumedRunTest, PlaybackReseedsAtTheRecordedCommandsAndEndsEveryFloorAsTheRunDid)
{
    ASSERT_EQ(run.log.resumed, kSuspensions);
    // Playback is compared only with the floor ends in the log, so a run cut short must not pass
    // with fewer floors.
    ASSERT_EQ(run.log.ends.size(), static_cast<std::size_t>(kEncounterFloors));
    run.ExpectPlaybackAsRecorded();
}
