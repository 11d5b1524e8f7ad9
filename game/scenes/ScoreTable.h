// The three rankings of one dungeon and the header of the packed section that stores them.
#pragma once

#include "platform/types.h"
#include "presentation/ScoreRecord.h"

namespace Ranking {
// The rankings of a dungeon; indexes a score table's rankings and counts.
enum Kind : int { HighScore, TimeAttack, TurnCount };
}  // namespace Ranking

constexpr int kRankingCount = Ranking::TurnCount + 1;
constexpr int kRankingLength = 10;

struct ScoreTable {
    ScoreRecord rankings[kRankingCount][kRankingLength];  // best first; slots past the count are zero
    int count[kRankingCount];                             // 0..10
};

constexpr DWORD kScoreTableSize = kRankingCount * kRankingLength * kScoreRecordSize + kRankingCount * 4;
static_assert(kScoreTableSize == 11652);
constexpr DWORD kScoreTableWords = kScoreTableSize / 4;

constexpr int kScoreIdentitySize = 36;  // dungeon name and author, 9 UTF-16 units each

struct ScoreSectionHeader {
    DWORD magic;
    BYTE identity[kScoreIdentitySize];
    DWORD key;         // the scrambling key of the section data
    DWORD sum;         // of the unpacked table's words
    DWORD packedSize;  // bytes of section data after the header
};

constexpr DWORD kScoreSectionMagic = 0x38F2AC87;
constexpr DWORD kScoreSectionHeaderSize = 52;
constexpr DWORD kScorePackedLimit = 13175;
