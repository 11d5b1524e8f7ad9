// The result of one run as the result sheet shows it and the score tables and replays store it:
// 388 bytes, every number also kept as ready-made decimal text.
#pragma once

#include "frame/PlayClock.h"
#include "platform/types.h"

constexpr int kScoreRecordSize = 388;
constexpr int kEquipmentSlots = 3;  // weapon, shield, bracelet
constexpr int kEquipmentNameUnits = 14;
constexpr int kRecordNameUnits = 9;

// The decimal texts of a record, in their stored order.
enum ScoreText : int {
    ScoreTextFloor = 0,
    ScoreTextScore,
    ScoreTextHours,
    ScoreTextMinutes,
    ScoreTextSeconds,
    ScoreTextTurns,
    ScoreTextLevel,
    ScoreTextExperience,
    ScoreTextHp,
    ScoreTextMaxHp,
    ScoreTextGold,
    ScoreTextStrength,
    ScoreTextMaxStrength,
    ScoreTextBelly,
    ScoreTextMaxBelly,
    kScoreTextCount,
};

// The units of each text field, its terminator included.
constexpr int kScoreTextUnits[kScoreTextCount] = {3, 9, 5, 3, 3, 7, 3, 9, 4, 4, 7, 3, 3, 4, 4};

struct ScoreRecord {
    PlayClock clock;
    DWORD runSeeds[2];
    DWORD itemSeed;
    int equipmentColour[kEquipmentSlots];  // item colour classes
    int endCause;                          // EndCause
    int endDetail;                         // the defeating enemy kind for a monster defeat, else 0
    int score;
    int turns;
    int dungeonNameLength;
    int textLengths[kScoreTextCount];
    WCHAR equipmentNames[kEquipmentSlots][kEquipmentNameUnits];
    WCHAR dungeonName[kRecordNameUnits];
    WCHAR dungeonAuthor[kRecordNameUnits];
    WCHAR floorText[3];
    WCHAR scoreText[9];
    WCHAR hoursText[5];
    WCHAR minutesText[3];
    WCHAR secondsText[3];
    WCHAR turnsText[7];
    WCHAR levelText[3];
    WCHAR experienceText[9];
    WCHAR hpText[4];
    WCHAR maxHpText[4];
    WCHAR goldText[7];
    WCHAR strengthText[3];
    WCHAR maxStrengthText[3];
    WCHAR bellyText[4];
    WCHAR maxBellyText[4];
    BYTE equipmentPresent[kEquipmentSlots];
    BYTE hasHours;    // the run took an hour or more
    BYTE hasMinutes;  // the run took a minute or more
    BYTE reserved;
};

// The text field of a ScoreText, kScoreTextUnits of it long.
WCHAR* ScoreTextField(ScoreRecord& record, int text);
const WCHAR* ScoreTextField(const ScoreRecord& record, int text);

// The stored form, little-endian, field by field.
void WriteScoreRecord(const ScoreRecord& record, BYTE* out);
void ReadScoreRecord(const BYTE* in, ScoreRecord& record);

// A record read from a file may hold anything: brings every length, the end detail, the colour
// classes and the run clock into their ranges and terminates every text, so that drawing and ranking
// it stay inside its fields.
void SanitizeScoreRecord(ScoreRecord& record);
