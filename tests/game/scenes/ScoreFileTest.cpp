/*
 * Tests how the scores, statistics and settings are stored on disk, both in the global save and in
 * the score file beside a custom dungeon's map. The fixture starts a headless game, and helpers
 * put a dungeon and a finished run into the game's globals, as AddResult reads its input from
 * there. The tests then save, damage or reload the files and check both the score object in memory
 * and the bytes on disk. Two rules recur: a file that cannot be read is refused whole and moved
 * aside under a ".bad" name, and a failed write leaves the previous file as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/FloorData.h"
#include "common/LittleEndian.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "presentation/MessageWindow.h"
#include "scenes/Score.h"
#include "headless/HeadlessGame.h"
#include "support/TempFolder.h"
#include "ScoreTestRecords.h"

namespace {

namespace fs = std::filesystem;

const std::string kGlobal = "SaveData/Global.sav";
const std::string kGlobalAside = "SaveData/Global.sav.bad";
const std::u16string kDungeonName = u"試練の塔";
const std::u16string kAuthor = u"作者";

using Bytes = std::string;

class ScoreFileTest : public TempFolderTest {
protected:
    // The base class prepares the folder before the game is created. The loaded dungeon is named
    // here because the custom dungeon tests compare that name with the one in their score files.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_game = std::make_unique<HeadlessGame>();
        SetLoadedDungeon(kDungeonName, kAuthor);
    }

    // The reverse of SetUp: the game is destroyed while the folder still exists, so anything it
    // writes on its way out still has its place there.
    void TearDown() override
    {
        m_game.reset();
        TempFolderTest::TearDown();
    }

    static CScore& Score() { return *g_pScore; }

    // The name block holds the name from unit 0 and the author from unit kRecordNameUnits.
    // Clearing it first keeps the tail of a longer earlier name from surviving behind a shorter
    // one. Neither length is checked, so both strings must fit their part of the block.
    static void SetLoadedDungeon(const std::u16string& name, const std::u16string& author)
    {
        std::memset(g_pFloorData->nameBlock, 0, sizeof g_pFloorData->nameBlock);
        std::copy(name.begin(), name.end(), g_pFloorData->nameBlock);
        std::copy(author.begin(), author.end(), g_pFloorData->nameBlock + kRecordNameUnits);
    }

    // Chooses where the next Enter stores its result: the tests use 0 and 2 for built-in dungeons,
    // whose results go to the global save, and 4 together with a map path for a custom one.
    static void PlayDungeon(int index, const std::u16string& path = u"")
    {
        g_pPlayDungeon->dungeonIndex = index;
        g_pPlayDungeon->pathLength = static_cast<int>(path.size());
        std::memset(g_pPlayDungeon->path, 0, sizeof g_pPlayDungeon->path);
        std::copy(path.begin(), path.end(), g_pPlayDungeon->path);
    }

    // Takes the path of a finished run: AddResult has no parameter and finds the record in the
    // message window. The result is false when nothing was written, be it a failed write or a map
    // path that has no score file.
    static bool Enter(const ScoreRecord& record)
    {
        g_pMessageWindow->runRecord = record;
        return Score().AddResult();
    }

    // Statistics, settings and every ranking in use, so that a saved file holds all of them.
    static void FillEverything()
    {
        CScore& score = Score();
        score.totalPlayClock = {1234, 56, 7, 8};
        score.attempts = 77;
        score.turns = 123456;
        const SettingBytes settings = {0, 2, 4, 0, 0, 0, 1, 1};
        std::copy(settings.begin(), settings.end(), score.playSettings);
        for (int dungeon = 0; dungeon < kBuiltInDungeonCount; ++dungeon) {
            // Dungeon 0 is offered 4 records, dungeon 1 gets 7 and dungeon 2 gets 10, so the
            // sections differ in content. The end cause i % 3 is 0 for i = 0, 3, 6 and so on, and
            // those cleared runs also enter the time and turn rankings.
            for (int i = 0; i < 4 + dungeon * 3; ++i) {
                ScoreRecord record = MakeScoreRecord(1000 * dungeon + i * 37, {0, i, 3, 4}, 50 + i, i % 3);
                record.runSeeds[0] = 0x9E3779B9u * (i + 1);
                CScore::InsertRecord(score.builtIn[dungeon], record);
            }
        }
    }

    // Section offsets and sizes of a valid Global.sav: {header offset, packed size} for each.
    static std::vector<std::pair<std::size_t, std::size_t>> Sections(const Bytes& file)
    {
        std::vector<std::pair<std::size_t, std::size_t>> sections;
        std::size_t offset = kGlobalStatsSize;
        for (int i = 0; i < kBuiltInDungeonCount; ++i) {
            // Section headers are not scrambled, so the packed size at offset 48 can be read
            // directly. A section's start is known only from the sizes before it: the second
            // header lies at kGlobalStatsSize + kScoreSectionHeaderSize + the first packed size.
            // The sizes are used unchecked, so pass only a valid file.
            const std::size_t packedSize = LoadLE32(reinterpret_cast<const BYTE*>(file.data()) + offset + 48);
            sections.emplace_back(offset, packedSize);
            offset += kScoreSectionHeaderSize + packedSize;
        }
        return sections;
    }

    // The file with its keys zeroed and everything unscrambled: equal for two writes of the same
    // contents, whatever keys each drew.
    static Bytes Unscrambled(Bytes file)
    {
        BYTE* bytes = reinterpret_cast<BYTE*>(file.data());
        // Scrambling starts at byte 8 of the statistics, after the key in bytes 0 to 3 and four
        // more plain bytes. The key has to be used before it is zeroed below, and the same order
        // holds for the key at offset 40 of a section.
        CScore::ScrambleBytes(LoadLE32(bytes), bytes + 8, kGlobalStatsSize - 8);
        StoreLE32(bytes, 0);
        for (const auto& [offset, size] : Sections(file)) {
            CScore::ScrambleBytes(LoadLE32(bytes + offset + 40), bytes + offset + kScoreSectionHeaderSize,
                                  static_cast<DWORD>(size));
            StoreLE32(bytes + offset + 40, 0);
        }
        return file;
    }

    // The state after a refused global save. It proves something only if the score object held
    // other values before Load, which is why the caller fills it first.
    static void ExpectEmptyDefaults()
    {
        const CScore& score = Score();
        EXPECT_EQ(Settings(score.playSettings), Settings(kDefaultPlaySettings));
        EXPECT_EQ(score.attempts, 0u);
        EXPECT_EQ(score.turns, 0u);
        EXPECT_EQ(score.totalPlayClock.hours, 0);
        for (const ScoreTable& table : score.builtIn) {
            for (int count : table.count) {
                EXPECT_EQ(count, 0);
            }
        }
    }

    std::unique_ptr<HeadlessGame> m_game;
};

TEST_F(ScoreFileTest, GlobalSaveRoundTripsByteForByte)
{
    FillEverything();
    ASSERT_TRUE(Score().Save()) << "SaveData is created when it is missing";
    const Bytes first = ReadFile(kGlobal);
    // The last section must end exactly at the end of the file, so nothing trails it.
    ASSERT_EQ(first.size(), Sections(first).back().first + kScoreSectionHeaderSize + Sections(first).back().second);

    auto before = std::make_unique<ScoreTable[]>(kBuiltInDungeonCount);
    // Load overwrites the tables in place, so the expected contents are copied out first.
    std::copy(Score().builtIn, Score().builtIn + kBuiltInDungeonCount, before.get());
    Score().Load();
    EXPECT_EQ(Score().attempts, 77u);
    EXPECT_EQ(Score().turns, 123456u);
    EXPECT_EQ(Score().totalPlayClock.hours, 1234);
    EXPECT_EQ(Score().totalPlayClock.frames, 8);
    EXPECT_EQ(Settings(Score().playSettings), (SettingBytes{0, 2, 4, 0, 0, 0, 1, 1}));
    for (int dungeon = 0; dungeon < kBuiltInDungeonCount; ++dungeon) {
        for (int ranking = 0; ranking < kRankingCount; ++ranking) {
            ASSERT_EQ(Score().builtIn[dungeon].count[ranking], before[dungeon].count[ranking]);
            // Runs over all slots of a ranking, not just those below its count, so the unused ones
            // must survive the round trip too.
            for (int i = 0; i < kRankingLength; ++i) {
                EXPECT_TRUE(SameRecord(Score().builtIn[dungeon].rankings[ranking][i],
                                       before[dungeon].rankings[ranking][i]));
            }
        }
    }

    // Saves what was just loaded. The two files differ in their keys and scrambled bytes, so they
    // are compared only after Unscrambled has removed both differences.
    ASSERT_TRUE(Score().Save());
    const Bytes second = ReadFile(kGlobal);
    EXPECT_NE(first.substr(0, 4), second.substr(0, 4)) << "every write draws a fresh key";
    EXPECT_EQ(Unscrambled(first), Unscrambled(second));
    EXPECT_FALSE(fs::exists(kGlobal + ".tmp"));
}

TEST_F(ScoreFileTest, ABuiltInResultIsSavedWhenEntered)
{
    PlayDungeon(2);
    ASSERT_TRUE(Enter(MakeScoreRecord(4321)));
    ASSERT_TRUE(fs::exists(kGlobal));
    // A second score object has nothing in memory, so the record it finds can only have come from
    // the file that AddResult wrote.
    auto reader = std::make_unique<CScore>();
    reader->Load();
    EXPECT_EQ(reader->builtIn[2].count[Ranking::HighScore], 1);
    EXPECT_EQ(reader->builtIn[2].rankings[Ranking::HighScore][0].score, 4321);
    EXPECT_EQ(reader->builtIn[2].count[Ranking::TimeAttack], 1) << "a cleared run enters all three rankings";
}

TEST_F(ScoreFileTest, ValuesOutOfRangeAreBroughtIntoRange)
{
    CScore& score = Score();
    std::fill(score.playSettings, score.playSettings + kPlaySettingCount, 0xFF);
    // After the round trip -5 hours become 0, 75 minutes become 59 and 1000 frames become 59. The
    // counts below go from 11 to 10, from -1 to 0 and from 0x7FFFFFFF to 10, so a loop up to a
    // count stays inside the ten slots.
    score.totalPlayClock = {-5, 75, 60, 1000};
    score.builtIn[1].count[Ranking::HighScore] = 11;
    score.builtIn[1].count[Ranking::TimeAttack] = -1;
    score.builtIn[1].count[Ranking::TurnCount] = 0x7FFFFFFF;
    ASSERT_TRUE(score.Save());
    score.Load();
    EXPECT_EQ(Settings(score.playSettings), Settings(kPlaySettingMaxima));
    EXPECT_EQ(score.totalPlayClock.hours, 0);
    EXPECT_EQ(score.totalPlayClock.minutes, 59);
    EXPECT_EQ(score.totalPlayClock.frames, 59);
    EXPECT_EQ(score.builtIn[1].count[Ranking::HighScore], 10);
    EXPECT_EQ(score.builtIn[1].count[Ranking::TimeAttack], 0);
    EXPECT_EQ(score.builtIn[1].count[Ranking::TurnCount], 10);
    EXPECT_TRUE(fs::exists(kGlobal)) << "a clamped file is no damaged file";
}

// One way to spoil a file: damage edits a copy of a valid file in place, and name labels the case
// in a failure message.
struct BadFile {
    std::string name;
    std::function<void(Bytes&)> damage;
};

// Builds the damage cases for the whole file and then for each section. The "cut inside the data"
// cases keep a reference to sections, so the caller's vector must outlive the returned list.
std::vector<BadFile> BadGlobalFiles(const std::vector<std::pair<std::size_t, std::size_t>>& sections)
{
    std::vector<BadFile> cases = {
        {"empty", [](Bytes& f) { f.clear(); }},
        {"shorter than the statistics", [](Bytes& f) { f.resize(kGlobalStatsSize - 1); }},
        {"statistics only", [](Bytes& f) { f.resize(kGlobalStatsSize); }},
        {"one byte appended", [](Bytes& f) { f.push_back('\0'); }},
        {"one byte missing", [](Bytes& f) { f.pop_back(); }},
        {"statistics sum", [](Bytes& f) { f[20] ^= 0x01; }},
        {"statistics key", [](Bytes& f) { f[0] ^= 0x40; }},
    };
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::size_t at = sections[i].first;
        const std::size_t data = at + kScoreSectionHeaderSize;
        const std::string n = " of section " + std::to_string(i);
        cases.push_back({"cut inside the header" + n, [at](Bytes& f) { f.resize(at + kScoreSectionHeaderSize - 1); }});
        cases.push_back({"cut after the header" + n, [data](Bytes& f) { f.resize(data); }});
        cases.push_back({"cut inside the data" + n, [data, i, &sections](Bytes& f) {
                             f.resize(data + sections[i].second - 1);
                         }});
        cases.push_back({"magic" + n, [at](Bytes& f) { f[at] ^= 0x01; }});
        cases.push_back({"scrambled data" + n, [data](Bytes& f) { f[data + 5] ^= 0x10; }});
        cases.push_back({"section key" + n, [at](Bytes& f) { f[at + 40] ^= 0x01; }});
        cases.push_back({"section sum" + n, [at](Bytes& f) { f[at + 44] ^= 0x01; }});
        // The size is chosen so that a 32-bit sum overflows: section start + header + size comes
        // to kScoreSectionHeaderSize - 1 after wrapping. A bounds check that added in 32 bits
        // would take that small end for one inside the file.
        cases.push_back({"packed size wraps" + n, [at](Bytes& f) {
                             StoreLE32(reinterpret_cast<BYTE*>(f.data()) + at + 48,
                                       0xFFFFFFFFu - static_cast<DWORD>(at));
                         }});
        cases.push_back({"packed size over the limit" + n, [at](Bytes& f) {
                             StoreLE32(reinterpret_cast<BYTE*>(f.data()) + at + 48, kScorePackedLimit + 1);
                         }});
    }
    return cases;
}

TEST_F(ScoreFileTest, ADamagedGlobalSaveIsRefusedWholeAndKeptAside)
{
    FillEverything();
    ASSERT_TRUE(Score().Save());
    const Bytes valid = ReadFile(kGlobal);
    const auto sections = Sections(valid);
    for (const BadFile& bad : BadGlobalFiles(sections)) {
        SCOPED_TRACE(bad.name);
        Bytes damaged = valid;
        bad.damage(damaged);
        // The name must be free again for each case, because a damaged file goes to ".bad2" when
        // ".bad" is taken.
        fs::remove(kGlobalAside);
        WriteFile(kGlobal, damaged);

        // Puts values other than the defaults in memory, so that the defaults seen after Load show
        // that it reset everything and kept no part read before the damage was found.
        FillEverything();
        Score().Load();
        ExpectEmptyDefaults();
        EXPECT_FALSE(fs::exists(kGlobal));
        EXPECT_EQ(ReadFile(kGlobalAside), damaged);

        ASSERT_TRUE(Score().Save());
        EXPECT_EQ(ReadFile(kGlobalAside), damaged) << "the next write leaves the damaged file alone";
    }
}

// The five bytes "newer" are no valid save, so Load moves them aside. The file already kept there
// must not be overwritten, and the new one gets a "2" appended to its name.
TEST_F(ScoreFileTest, AnotherDamagedFileDoesNotReplaceTheOneKeptAside)
{
    fs::create_directories("SaveData");
    WriteFile(kGlobalAside, "older");
    WriteFile(kGlobal, "newer");
    Score().Load();
    EXPECT_EQ(ReadFile(kGlobalAside), "older");
    EXPECT_EQ(ReadFile(kGlobalAside + "2"), "newer");
}

TEST_F(ScoreFileTest, AFailedWriteLosesNothing)
{
    FillEverything();
    ASSERT_TRUE(Score().Save());
    const Bytes saved = ReadFile(kGlobal);
    // A directory under the temporary file's name makes the write fail before the real file is
    // touched. The score 99999 still takes first place in memory, as the best that FillEverything
    // gives dungeon 0 is 3 * 37 = 111. Once the directory is gone, Save succeeds.
    fs::create_directory(kGlobal + ".tmp");  // the temporary file cannot be made

    PlayDungeon(0);
    EXPECT_FALSE(Enter(MakeScoreRecord(99999)));
    EXPECT_FALSE(Score().Save());
    EXPECT_EQ(ReadFile(kGlobal), saved);
    EXPECT_EQ(Score().builtIn[0].rankings[Ranking::HighScore][0].score, 99999)
        << "the result stays for the write at exit";

    fs::remove(kGlobal + ".tmp");
    EXPECT_TRUE(Score().Save());
}

TEST_F(ScoreFileTest, AScoreObjectThatNeverReadTheFileDoesNotWriteIt)
{
    FillEverything();
    ASSERT_TRUE(Score().Save());
    const Bytes saved = ReadFile(kGlobal);
    auto unread = std::make_unique<CScore>();  // a game that ends before its set-up reached the scores
    unread.reset();
    EXPECT_EQ(ReadFile(kGlobal), saved);
}

// Allows only 8 bytes for the packed table, which it cannot fit. The error is both reported to the
// engine and thrown. The report list is asserted to be non-empty first, because back() on an empty
// vector is undefined.
TEST_F(ScoreFileTest, APackedSectionOverItsLimitIsAWriteError)
{
    auto score = std::make_unique<CScore>();
    ScoreSectionHeader header = {};
    const BYTE identity[kScoreIdentitySize] = {};
    EXPECT_THROW(score->PackSection(score->custom, header, identity, score->packed, 8), Vemo::ErrorCode);
    ASSERT_FALSE(m_game->engine.error.reports.empty());
    EXPECT_EQ(m_game->engine.error.reports.back().file, "Score");
    EXPECT_EQ(m_game->engine.error.reports.back().code, 14);
}

// ---- Custom dungeons

const std::u16string kDungeonPath = u"Dungeon\\Tower.rilomap";
// The same place as the map path above with the final "map" turned into "scr".
const std::string kScorePath = "Dungeon/Tower.riloscr";

// Runs the same fixture with a custom dungeon selected, so that Enter writes to the score file
// beside the map instead of the global save.
class CustomScoreFileTest : public ScoreFileTest {
protected:
    void SetUp() override
    {
        ScoreFileTest::SetUp();
        fs::create_directory("Dungeon");
        PlayDungeon(4, kDungeonPath);
    }

    // Carries the name and author that SetUp loaded, so the score file is accepted as this
    // dungeon's. The clock of 3 minutes matters to the clock test below.
    static ScoreRecord Result(int score, int endCause = 0)
    {
        return MakeScoreRecord(score, {0, 3, 0, 0}, 100, endCause, kDungeonName, kAuthor);
    }

    // Reads through a new score object, so the table comes from the file and not from the game's
    // memory. It uses EXPECT_TRUE because the fatal ASSERT macros work only in functions that
    // return void; after a failure the caller still gets a table.
    static std::unique_ptr<ScoreTable> ReadBack(bool checkIdentity = true)
    {
        auto table = std::make_unique<ScoreTable>();
        ScoreSectionHeader header = {};
        auto reader = std::make_unique<CScore>();
        EXPECT_TRUE(reader->LoadCustom(u"Dungeon\\Tower.riloscr", *table, header, checkIdentity));
        return table;
    }
};

TEST_F(CustomScoreFileTest, ResultsGoToTheDungeonsScoreFileAtOnce)
{
    ASSERT_TRUE(Enter(Result(300)));
    // End cause 1 marks a run that did not clear: it leads the high scores with 500 but stays out
    // of the time ranking, which therefore counts one record.
    ASSERT_TRUE(Enter(Result(500, 1)));
    const Bytes file = ReadFile(kScorePath);
    ASSERT_EQ(file.size(), kScoreSectionHeaderSize + LoadLE32(reinterpret_cast<const BYTE*>(file.data()) + 48));
    // After four bytes of magic the header holds the name as UTF-16. The name has four units, so
    // these 8 bytes cover all of it.
    EXPECT_EQ(file.compare(4, 8, std::string(reinterpret_cast<const char*>(kDungeonName.data()), 8)), 0)
        << "the section names the dungeon";

    const auto table = ReadBack();
    EXPECT_EQ(table->count[Ranking::HighScore], 2);
    EXPECT_EQ(table->rankings[Ranking::HighScore][0].score, 500);
    EXPECT_EQ(table->count[Ranking::TimeAttack], 1);
    EXPECT_TRUE(SameRecord(table->rankings[Ranking::HighScore][1], Score().custom.rankings[Ranking::HighScore][1]));
    EXPECT_FALSE(fs::exists(kScorePath + ".tmp"));
}

TEST_F(CustomScoreFileTest, OnlyALowerCaseMapExtensionHasAScoreFile)
{
    // An extension in capitals, a path shorter than the extension itself and a map extension that
    // is not at the end.
    for (const std::u16string path : {u"Dungeon\\Tower.riloMAP", u"ap", u"Dungeon\\Tower.rilomap.bak"}) {
        PlayDungeon(4, path);
        EXPECT_FALSE(Enter(Result(10)));
    }
    EXPECT_TRUE(fs::is_empty("Dungeon"));
}

TEST_F(CustomScoreFileTest, AScoreFileOfAnotherDungeonIsKeptAsideAndReplaced)
{
    SetLoadedDungeon(u"別の迷宮", kAuthor);
    ASSERT_TRUE(Enter(MakeScoreRecord(700, {}, 0, 0, u"別の迷宮", kAuthor)));
    const Bytes other = ReadFile(kScorePath);

    // The path stays the same while the loaded dungeon changes, as when a map is replaced by
    // another under its file name. The count of 1 below shows that the 700 of the other dungeon
    // was carried over neither from the file nor from memory.
    SetLoadedDungeon(kDungeonName, kAuthor);
    ASSERT_TRUE(Enter(Result(20)));
    const auto table = ReadBack();
    EXPECT_EQ(table->count[Ranking::HighScore], 1);
    EXPECT_EQ(table->rankings[Ranking::HighScore][0].score, 20);
    EXPECT_EQ(ReadFile(kScorePath + ".bad"), other);
}

TEST_F(CustomScoreFileTest, ADamagedScoreFileIsRefusedAndKeptAside)
{
    ASSERT_TRUE(Enter(Result(300)));
    const Bytes valid = ReadFile(kScorePath);
    const std::size_t packedSize = valid.size() - kScoreSectionHeaderSize;
    const BadFile cases[] = {
        {"cut inside the header", [](Bytes& f) { f.resize(kScoreSectionHeaderSize - 1); }},
        {"header only", [](Bytes& f) { f.resize(kScoreSectionHeaderSize); }},
        {"cut inside the data", [packedSize](Bytes& f) { f.resize(kScoreSectionHeaderSize + packedSize / 2); }},
        {"one byte appended", [](Bytes& f) { f.push_back('\0'); }},
        {"packed size wraps", [](Bytes& f) {
             // Header size plus this value is exactly 2^32, which is 0 in 32 bits, so a wrapped
             // end would seem to lie inside the file.
             StoreLE32(reinterpret_cast<BYTE*>(f.data()) + 48, 0xFFFFFFFFu - kScoreSectionHeaderSize + 1);
         }},
        {"scrambled data", [](Bytes& f) { f[kScoreSectionHeaderSize + 3] ^= 0x20; }},
        {"section key", [](Bytes& f) { f[40] ^= 0x01; }},
        {"magic", [](Bytes& f) { f[0] ^= 0x01; }},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.name);
        Bytes damaged = valid;
        bad.damage(damaged);
        fs::remove(kScorePath + ".bad");
        WriteFile(kScorePath, damaged);
        {
            auto table = std::make_unique<ScoreTable>();
            ScoreSectionHeader header = {};
            // The identity check is off, so the refusal comes from the damage alone. Moving the
            // file aside is left to Enter below, which then starts a new table with the one
            // result.
            EXPECT_FALSE(Score().LoadCustom(u"Dungeon\\Tower.riloscr", *table, header, false));
            EXPECT_EQ(table->count[Ranking::HighScore], 0);
            EXPECT_EQ(ReadFile(kScorePath), damaged) << "reading alone changes nothing";
        }
        ASSERT_TRUE(Enter(Result(40)));
        EXPECT_EQ(ReadFile(kScorePath + ".bad"), damaged);
        EXPECT_EQ(ReadBack()->count[Ranking::HighScore], 1);
    }
}

TEST_F(CustomScoreFileTest, CountsReadFromAScoreFileAreClamped)
{
    Score().custom = {};
    Score().custom.rankings[Ranking::HighScore][0] = Result(1);
    Score().custom.count[Ranking::HighScore] = 12;
    Score().custom.count[Ranking::TimeAttack] = -3;
    ASSERT_TRUE(Score().SaveCustom(u"Dungeon\\Tower.riloscr"));
    const auto table = ReadBack();
    EXPECT_EQ(table->count[Ranking::HighScore], 10);
    EXPECT_EQ(table->count[Ranking::TimeAttack], 0);
}

// A time-attack record read from a score file has its clock brought into range, so a cleared run
// entered after it is ranked by a sound comparison.
TEST_F(CustomScoreFileTest, ClocksReadFromAScoreFileAreBoundedBeforeTheyAreCompared)
{
    struct Case {
        PlayClock stored;
        PlayClock read;
    };
    // Each part is bounded by itself, with no carry: 0x7FFFFFFF minutes become 59 and leave the
    // hours at 0. Hours stop at 9999, negative parts become 0, and a clock already in range stays
    // as it is.
    const Case cases[] = {
        {{0, 0x7FFFFFFF, 0, 0}, {0, 59, 0, 0}},
        {{-1, -7, 60, 0x7FFFFFFF}, {0, 0, 59, 59}},
        {{0x7FFFFFFF, 0, 0, -0x7FFFFFFF - 1}, {9999, 0, 0, 0}},
        {{12, 34, 56, 7}, {12, 34, 56, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored.hours << ":" << c.stored.minutes << ":" << c.stored.seconds
                                          << ":" << c.stored.frames);
        Score().custom = {};
        ScoreRecord stored = Result(1);
        stored.clock = c.stored;
        Score().custom.rankings[Ranking::HighScore][0] = stored;  // names the dungeon
        Score().custom.rankings[Ranking::TimeAttack][0] = stored;
        Score().custom.count[Ranking::HighScore] = Score().custom.count[Ranking::TimeAttack] = 1;
        ASSERT_TRUE(Score().SaveCustom(u"Dungeon\\Tower.riloscr"));
        const PlayClock read = ReadBack()->rankings[Ranking::TimeAttack][0].clock;
        EXPECT_EQ(read.hours, c.read.hours);
        EXPECT_EQ(read.minutes, c.read.minutes);
        EXPECT_EQ(read.seconds, c.read.seconds);
        EXPECT_EQ(read.frames, c.read.frames);

        ASSERT_TRUE(Enter(MakeScoreRecord(5, {0, 3, 0, 0}, 100, 0, kDungeonName, kAuthor)));
        const auto table = ReadBack();
        ASSERT_EQ(table->count[Ranking::TimeAttack], 2);
        // The new run took 3 minutes. It comes first against 0:59, 9999 hours and 12:34, but
        // second against the case that reads back as 0 minutes, 59 seconds and 59 frames.
        const bool newFirst = c.read.hours > 0 || c.read.minutes > 3;
        EXPECT_EQ(table->rankings[Ranking::TimeAttack][newFirst ? 0 : 1].score, 5);
    }
}

TEST_F(CustomScoreFileTest, AFailedWriteLosesNothing)
{
    ASSERT_TRUE(Enter(Result(300)));
    const Bytes saved = ReadFile(kScorePath);
    fs::create_directory(kScorePath + ".tmp");
    EXPECT_FALSE(Enter(Result(900)));
    EXPECT_EQ(ReadFile(kScorePath), saved);
    // A failed write says nothing against the existing file, so it must not be moved aside as a
    // damaged one.
    EXPECT_FALSE(fs::exists(kScorePath + ".bad"));
}

}  // namespace
