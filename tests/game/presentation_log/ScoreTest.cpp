/*
 * Covers the end-of-run score and the record that carries it: computing the points, filling the
 * record from the running game or from a replay, storing it as bytes, and bringing loaded values
 * into range. SetUp zeroes the heroine's experience, gold and items and the replay's reseed count,
 * so a test sets only the values it wants to count. MakeResult fills RunRecord and, outside
 * playback, hands a copy to the replay. Two small display helpers, the floor label and colour
 * mixing, are tested at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "LogTestSupport.h"
#include "common/MessageTables.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "presentation/EndCause.h"
#include "scenes/Replay.h"
#include "support/TempFolder.h"

namespace {

// Turns a record into its stored bytes so that two records can be compared whole. Comparing the
// structs directly would need an operator, and comparing their memory could trip over padding.
std::vector<BYTE> Stored(const ScoreRecord& record)
{
    std::vector<BYTE> bytes(kScoreRecordSize);
    WriteScoreRecord(record, bytes.data());
    return bytes;
}

class ScoreTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(HeroineTestWorld::kSmallRoom);
        CCharacter& heroine = *g_pCharacter;
        heroine.itemCount = 0;
        heroine.exp = 0;
        heroine.gold = 0;
        g_pReplay->head.reseedCount = 0;
    }

    HeroineTestWorld world;
};

TEST_F(ScoreTest, TheScoreCountsFloorsExperienceAndGoldClampsAndLosesPointsForReseeds)
{
    struct Case {
        const char* label;
        EndCause cause;
        int floor, exp, gold, reseeds, expected;
    };
    // A cleared run earns 10000 per floor, other endings 2000 per floor after the first;
    // experience adds a hundredth and gold half. Negative sums become 0 and the sum is cut to
    // whole hundreds. On top come 10000 points less the square-like penalty of 99 per reseed: one
    // leaves 9901, and 100 count as 99, so 99 x 99 = 9801 is taken off. Floor 11 then gives 20000
    // + 199 = 20199.
    const Case cases[] = {
        {"cleared", EndCauseAllFloorsCleared, 5, 12345, 1001, 0, 60600},  // 50000 + 123 + 500, cut to 50600
        {"died on floor 1", EndCauseMonster, 1, 0, 0, 0, 10000},
        {"blown away on floor 3", EndCauseWind, 3, 0, 0, 0, 14000},  // floor term (3 - 1) x 2000
        {"one reseed", EndCauseGaveUp, 1, 0, 0, 1, 9901},
        {"100 reseeds count as 99", EndCauseGaveUp, 11, 0, 0, 100, 20000 + 10000 - 9801},
        {"the sum is capped", EndCauseAllFloorsCleared, 1, 0, 400000000, 0, 99990000},
        {"a negative sum is 0", EndCauseGaveUp, 1, 0, -5000, 0, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g_pMap->floorNumber = c.floor;
        g_pCharacter->exp = c.exp;
        g_pCharacter->gold = c.gold;
        g_pReplay->head.reseedCount = c.reseeds;
        EXPECT_EQ(g_pMessageWindow->ComputeScore(c.cause), c.expected);
    }
}

TEST_F(ScoreTest, EndCausesHaveTheirSheetTexts)
{
    // Listed in the enum's order, since the cause is the index. A cause added to the enum without
    // a text here leaves an empty string, which fails against a filled table entry. The second
    // text starts with a particle because a name has to come before it.
    const std::u16string expected[EndCauseCount] = {
        u"全ての階層をクリアした", u"に倒された",     u"罠の矢で倒れた",             u"爆発で倒れた",
        u"窒息ダメージで倒れた",   u"加熱床で倒れた", u"ぶつかったダメージで倒れた", u"杖の効果で倒れた",
        u"空腹で倒れた",           u"風で飛ばされた", u"冒険を諦めた",               u"未設定の結果",
    };
    for (int cause = 0; cause < EndCauseCount; ++cause) {
        EXPECT_EQ(std::u16string(EndCauseTextTable[cause]), expected[cause]) << cause;
    }
}

TEST_F(ScoreTest, TheResultRecordHoldsTheRunAsNumbersAndTexts)
{
    CCharacter& heroine = *g_pCharacter;
    g_pMap->floorNumber = 7;
    // One hour and zero minutes: hasHours must be 1 and hasMinutes 0, so each flag follows its own
    // value and not that of the larger unit.
    g_pMap->runClock = {1, 0, 5, 30};
    heroine.totalTurns = 1234;
    heroine.level = 12;
    heroine.exp = 9999999;
    heroine.gold = 999999;
    heroine.hp = heroine.maxHp = 88;
    g_pMessageWindow->MakeResult(EndCauseMonster, 5);
    const ScoreRecord& record = g_pMessageWindow->RunRecord();
    EXPECT_EQ(record.endCause, EndCauseMonster);
    EXPECT_EQ(record.endDetail, 5);
    EXPECT_EQ(std::u16string(record.floorText), u"7");
    EXPECT_EQ(std::u16string(record.turnsText), u"1234");
    EXPECT_EQ(std::u16string(record.experienceText), u"9999999");
    EXPECT_EQ(record.textLengths[ScoreTextExperience], 7);
    EXPECT_EQ(std::u16string(record.goldText), u"999999");
    EXPECT_EQ(record.hasHours, 1);
    EXPECT_EQ(record.hasMinutes, 0);
    EXPECT_EQ(record.score, g_pMessageWindow->ComputeScore(EndCauseMonster));
    EXPECT_EQ(Stored(g_pReplay->result), Stored(record));  // handed to the replay

    // A number too long for its field leaves the text empty.
    WCHAR field[4];
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int length = -1;
    // 1000 has four digits, which would fill the field and leave no unit for the terminator.
    CMessageWindow::FormatNumber(field, 4, 1000, &length);
    EXPECT_EQ(length, 0);
}

TEST_F(ScoreTest, InPlaybackTheClockSeedsAndTurnsComeFromTheRecordedResult)
{
    ScoreRecord recorded{};
    recorded.clock = {3, 4, 5, 6};
    recorded.runSeeds[0] = 11;
    recorded.runSeeds[1] = 22;
    recorded.itemSeed = 33;
    recorded.turns = 4444;
    // Must be in place before MakeResult, which reads the clock, seeds and turns from it during
    // playback.
    g_pReplay->result = recorded;
    g_pReplay->playingBack = true;
    // Differs from the recorded 4444, so the turns text shows which of the two sources was used.
    g_pCharacter->totalTurns = 1;
    g_pMessageWindow->MakeResult(EndCauseGaveUp, 0);
    g_pReplay->playingBack = false;
    const ScoreRecord& record = g_pMessageWindow->RunRecord();
    EXPECT_EQ(record.clock.hours, 3);
    EXPECT_EQ(record.runSeeds[1], 22u);
    EXPECT_EQ(record.itemSeed, 33u);
    EXPECT_EQ(std::u16string(record.turnsText), u"4444");
    EXPECT_EQ(g_pReplay->result.turns, 4444);  // the recording keeps its own result
}

TEST_F(ScoreTest, TheStoredRecordIs388BytesLaidOutFieldByField)
{
    ScoreRecord record{};
    record.clock = {2, 3, 4, 5};
    record.endCause = EndCauseStaff;
    record.score = 123456;
    record.textLengths[ScoreTextMaxBelly] = 3;
    // Eight characters fill the longest name the record allows. copy writes no terminator, but the
    // record was zeroed first, so any units after the name are 0.
    std::u16string(u"ゴールドドラゴン").copy(record.dungeonName, 8);
    std::u16string(u"200").copy(record.maxBellyText, 3);
    record.equipmentPresent[2] = 1;
    record.hasMinutes = 1;
    BYTE stored[kScoreRecordSize] = {};
    WriteScoreRecord(record, stored);
    // The clock fields take four bytes each, so byte 4 is the low byte of the second one, which
    // was set to 3.
    EXPECT_EQ(stored[4], 3);
    EXPECT_EQ(stored[40], EndCauseStaff);
    // Numbers are stored low byte first: 123456 is 0x01E240, so the bytes are 40, E2, 01.
    EXPECT_EQ(stored[48] | stored[49] << 8 | stored[50] << 16, 123456);
    EXPECT_EQ(stored[116], 3);  // the last text length
    EXPECT_EQ(stored[204] | stored[205] << 8, u'ゴ');
    EXPECT_EQ(stored[374], u'2');  // the maximum belly's text
    EXPECT_EQ(stored[384], 1);
    EXPECT_EQ(stored[386], 1);
    // Reading back is checked by storing again: a field lost on either way would change the bytes.
    ScoreRecord back{};
    ReadScoreRecord(stored, back);
    EXPECT_EQ(Stored(back), Stored(record));
}

TEST_F(ScoreTest, AStoredRecordIsBroughtIntoItsRangesBeforeItIsDrawn)
{
    ScoreRecord record{};
    BYTE hostile[kScoreRecordSize];
    // Every four-byte number read from this pattern is 0xEEEEEEEE, negative as a signed int, which
    // tests the lower bounds of the lengths.
    std::memset(hostile, 0xEE, sizeof(hostile));
    ReadScoreRecord(hostile, record);
    // Set after reading, because the detail is limited to the monster names only when it is used
    // as one.
    record.endCause = EndCauseMonster;
    record.endDetail = 100000;
    SanitizeScoreRecord(record);
    EXPECT_EQ(record.endDetail, kMonsterNameCount - 1);
    EXPECT_EQ(record.dungeonNameLength, 0);  // negative
    for (int text = 0; text < kScoreTextCount; ++text) {
        EXPECT_EQ(record.textLengths[text], 0) << text;
        // The last unit of each text must be 0, so the text ends inside its field whatever was
        // loaded.
        EXPECT_EQ(ScoreTextField(record, text)[kScoreTextUnits[text] - 1], 0) << text;
    }
    // The second round tests the upper bounds. Lengths that are too large are cut to the field's
    // limit, 8 in both cases here, while the negative ones above became 0.
    record.textLengths[ScoreTextScore] = 500;
    record.equipmentColour[0] = 77;
    record.dungeonNameLength = 40;
    SanitizeScoreRecord(record);
    EXPECT_EQ(record.textLengths[ScoreTextScore], 8);
    EXPECT_EQ(record.equipmentColour[0], 5);
    EXPECT_EQ(record.dungeonNameLength, 8);
    EXPECT_EQ(record.equipmentNames[1][kEquipmentNameUnits - 1], 0);

    // Drawing the hostile record as it came stays inside its fields.
    ReadScoreRecord(hostile, record);
    // Below the table this time, where 100000 was above it. Nothing is compared afterwards; the
    // test only needs the drawing call to return.
    record.endDetail = -7;
    g_pMessageWindow->DrawScoreRecord(record, 0xFFFFFFFF);
}

TEST_F(ScoreTest, TheFloorLabelHasAtMostTwoDigits)
{
    g_pMessageWindow->SetFloorLabel(5);
    EXPECT_EQ(std::u16string(g_pMessageWindow->floorLabel), u"5F");
    // The length includes the F, so floor 5 gives 2.
    EXPECT_EQ(g_pMessageWindow->floorLabelLength, 2);
    g_pMessageWindow->SetFloorLabel(99);
    EXPECT_EQ(std::u16string(g_pMessageWindow->floorLabel), u"99F");
    // The label still holds 99F from the call before, so a rejected number must clear both the
    // text and the length.
    g_pMessageWindow->SetFloorLabel(100);
    EXPECT_EQ(g_pMessageWindow->floorLabelLength, 0);
    EXPECT_EQ(std::u16string(g_pMessageWindow->floorLabel), u"");
}

TEST_F(ScoreTest, ModulatedColoursKeepTheBaseAlpha)
{
    // Red, green and blue are multiplied channel by channel, with 255 counting as one: FF with E8
    // gives E8, and 80 with FF stays 80. Dividing by 256 instead would turn that 80 into 7F. The
    // alpha 80 is the first argument's.
    EXPECT_EQ(CMessageWindow::ModulateColour(0x80FFFFFF, 0xFFE89040), 0x80E89040u);
    EXPECT_EQ(CMessageWindow::ModulateColour(0xFF808080, 0xFFFFFFFF), 0xFF808080u);
    EXPECT_EQ(CMessageWindow::ModulateColour(0xFF000000, 0xFFFFFFFF), 0xFF000000u);
}

}  // namespace
