// Results for the score tests: a record with the fields the rankings read, named after a dungeon.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "presentation/ScoreRecord.h"
#include "scenes/GlobalStats.h"

using SettingBytes = std::array<BYTE, kPlaySettingCount>;

// The pointer must reach at least kPlaySettingCount bytes.
inline SettingBytes Settings(const BYTE* settings)
{
    SettingBytes bytes;
    std::copy(settings, settings + kPlaySettingCount, bytes.begin());
    return bytes;
}

// Starting from a zeroed record leaves zeros behind both names. The copies have no bound, so each
// name has to fit its array in the record. Only the dungeon name gets a length, counted in UTF-16
// units.
inline ScoreRecord MakeScoreRecord(int score, PlayClock clock = {}, int turns = 0, int endCause = 0,
                                   const std::u16string& dungeon = u"", const std::u16string& author = u"")
{
    ScoreRecord record = {};
    record.score = score;
    record.clock = clock;
    record.turns = turns;
    record.endCause = endCause;
    std::copy(dungeon.begin(), dungeon.end(), record.dungeonName);
    std::copy(author.begin(), author.end(), record.dungeonAuthor);
    record.dungeonNameLength = static_cast<int>(dungeon.size());
    return record;
}

// Compares the records in their written form, so padding between the fields cannot make two equal
// records differ.
inline bool SameRecord(const ScoreRecord& a, const ScoreRecord& b)
{
    BYTE left[kScoreRecordSize];
    BYTE right[kScoreRecordSize];
    WriteScoreRecord(a, left);
    WriteScoreRecord(b, right);
    return std::memcmp(left, right, kScoreRecordSize) == 0;
}
