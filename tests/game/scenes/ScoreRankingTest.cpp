/*
 * Tests the order and limits of the three rankings on score objects in memory, without a game or a
 * file. InsertRecord offers one record to the rankings of a table, and the tests read the order
 * back by score, which serves as a label even where clock or turns decide. The last test covers
 * the counters for attempts and turns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scenes/Score.h"
#include "ScoreTestRecords.h"

namespace {

// An end cause other than the cleared one, which is 0 and the default of MakeScoreRecord.
constexpr int kNotCleared = 1;

// The scores (or other values) of a ranking, best first.
std::vector<int> Scores(const ScoreTable& table, int ranking)
{
    std::vector<int> scores;
    for (int i = 0; i < table.count[ranking]; ++i) {
        scores.push_back(table.rankings[ranking][i].score);
    }
    return scores;
}

TEST(ScoreRankingTest, AnEqualValueGoesBeforeTheOlderRecordInEveryRanking)
{
    auto table = std::make_unique<ScoreTable>();
    const ScoreRecord older = MakeScoreRecord(500, {0, 12, 30, 5}, 400);
    // Score, clock and turns are all equal, so each ranking has to settle a tie. Only endDetail, 7
    // against 0, shows which record came first.
    ScoreRecord added = older;
    added.endDetail = 7;  // tells the two apart
    CScore::InsertRecord(*table, older);
    CScore::InsertRecord(*table, added);
    for (int ranking = 0; ranking < kRankingCount; ++ranking) {
        ASSERT_EQ(table->count[ranking], 2);
        EXPECT_EQ(table->rankings[ranking][0].endDetail, 7) << ranking;
        EXPECT_EQ(table->rankings[ranking][1].endDetail, 0) << ranking;
    }
}

TEST(ScoreRankingTest, EachRankingHasItsOwnOrder)
{
    auto table = std::make_unique<ScoreTable>();
    CScore::InsertRecord(*table, MakeScoreRecord(100, {0, 20, 0, 0}, 900));
    CScore::InsertRecord(*table, MakeScoreRecord(300, {0, 30, 0, 0}, 500));
    CScore::InsertRecord(*table, MakeScoreRecord(200, {0, 10, 0, 0}, 700));
    EXPECT_EQ(Scores(*table, 0), (std::vector<int>{300, 200, 100}));  // higher score first
    EXPECT_EQ(Scores(*table, 1), (std::vector<int>{200, 100, 300}));  // shorter clock first
    EXPECT_EQ(Scores(*table, 2), (std::vector<int>{300, 200, 100}));  // fewer turns first
}

TEST(ScoreRankingTest, ARunThatDidNotClearEntersOnlyTheHighScores)
{
    auto table = std::make_unique<ScoreTable>();
    CScore::InsertRecord(*table, MakeScoreRecord(100, {0, 20, 0, 0}, 900));
    // With 1 minute and 10 turns the two runs that did not clear would lead the other rankings if
    // they were let in.
    CScore::InsertRecord(*table, MakeScoreRecord(500, {0, 1, 0, 0}, 10, kNotCleared));
    CScore::InsertRecord(*table, MakeScoreRecord(50, {0, 1, 0, 0}, 10, kNotCleared));
    EXPECT_EQ(Scores(*table, 0), (std::vector<int>{500, 100, 50}));
    EXPECT_EQ(Scores(*table, 1), (std::vector<int>{100}));
    EXPECT_EQ(Scores(*table, 2), (std::vector<int>{100}));
}

TEST(ScoreRankingTest, AFullRankingKeepsItsTenBest)
{
    auto table = std::make_unique<ScoreTable>();
    // Fills the ranking with 1000 down to 100. None of these runs cleared, so only the high scores
    // are involved.
    for (int score = 10; score >= 1; --score) {
        CScore::InsertRecord(*table, MakeScoreRecord(score * 100, {}, 0, kNotCleared));
    }
    ASSERT_EQ(table->count[Ranking::HighScore], 10);

    CScore::InsertRecord(*table, MakeScoreRecord(50, {}, 0, kNotCleared));
    EXPECT_EQ(Scores(*table, 0).back(), 100) << "a record below the tenth does not place";

    CScore::InsertRecord(*table, MakeScoreRecord(100, {}, 0, kNotCleared));
    std::vector<int> scores = Scores(*table, 0);
    EXPECT_EQ(scores.back(), 100) << "an equal tenth takes the place of the older one";

    // The new best moves the others down one place and pushes the last 100 out, while the count
    // stays at 10.
    CScore::InsertRecord(*table, MakeScoreRecord(5000, {}, 0, kNotCleared));
    scores = Scores(*table, 0);
    EXPECT_EQ(scores, (std::vector<int>{5000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}));
    EXPECT_EQ(table->count[Ranking::HighScore], 10);
}

TEST(ScoreRankingTest, ClocksCompareByHoursFirst)
{
    const ScoreRecord hour = MakeScoreRecord(1, {1, 0, 0, 0});
    const ScoreRecord almostHour = MakeScoreRecord(2, {0, 59, 59, 59});
    // True means that the second record goes before the first. The 59 minutes are shorter than the
    // hour although their minutes, seconds and frames are all larger, so hours must decide first.
    // In the last check the second run is shorter still but did not clear, so it does not go
    // ahead.
    EXPECT_TRUE(CScore::IsBefore(hour, almostHour, 1));
    EXPECT_FALSE(CScore::IsBefore(almostHour, hour, 1));
    EXPECT_FALSE(CScore::IsBefore(hour, MakeScoreRecord(2, {0, 1, 0, 0}, 0, kNotCleared), 1));
}

TEST(ScoreRankingTest, CountersStopAtTheirLimit)
{
    auto score = std::make_unique<CScore>();
    EXPECT_EQ(Settings(score->playSettings), SettingBytes{}) << "before the statistics are read every setting is 0";
    // The first attempt reaches 0xFFFFFFFF and the second must stay there instead of wrapping to
    // 0. The turns start at the limit already.
    score->attempts = 0xFFFFFFFE;
    score->turns = 0xFFFFFFFF;
    score->CountAttempt();
    score->CountAttempt();
    score->CountTurn();
    EXPECT_EQ(score->attempts, 0xFFFFFFFFu);
    EXPECT_EQ(score->turns, 0xFFFFFFFFu);
}

}  // namespace
