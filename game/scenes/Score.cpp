/*
 * Ranks finished runs and keeps the live counters. A result goes from the message window's run
 * record into the table of the dungeon being played. For a built-in dungeon that table is already
 * in memory and Global.sav is rewritten; for a custom one the score file's path is made first, its
 * table loaded into the shared member, extended and written back.
 */
#include "scenes/Score.h"

#include <algorithm>
#include <cstring>

#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "presentation/MessageWindow.h"
#include "scenes/SaveFile.h"

namespace {

constexpr DWORD kCounterCap = 0xFFFFFFFF;
constexpr int kCustomExtensionUnits = 3;
constexpr WCHAR kDungeonExtension[kCustomExtensionUnits] = {u'm', u'a', u'p'};
constexpr WCHAR kScoreExtension[kCustomExtensionUnits] = {u's', u'c', u'r'};

// Stops at the 32-bit maximum, where a plain increment would wrap to 0.
void CountSaturating(DWORD& counter)
{
    if (counter != kCounterCap) {
        ++counter;
    }
}

}  // namespace

CScore::CScore()
    : builtIn{}, custom{}, totalPlayClock{}, attempts(0), turns(0), playSettings{}, fileCopy{}, header{}, path{},
      packed{}, m_loadRan(false)
{
}

CScore::~CScore()
{
    // Without a Load the tables are still empty, and saving them would wipe the stored rankings.
    if (m_loadRan) {
        Save();
    }
}

void CScore::CountAttempt() { CountSaturating(attempts); }

void CScore::CountTurn() { CountSaturating(turns); }

// On equal scores or turns the added record goes first, so a newer run ranks above an older equal
// one.
bool CScore::IsBefore(const ScoreRecord& existing, const ScoreRecord& added, int ranking)
{
    switch (ranking) {
    case Ranking::HighScore:
        return added.score >= existing.score;
    case Ranking::TimeAttack:
        return CMap::CompareClock(existing.clock, added.clock) && added.endCause == 0;
    default:
        return added.turns <= existing.turns && added.endCause == 0;
    }
}

void CScore::InsertRecord(ScoreTable& table, const ScoreRecord& added)
{
    for (int ranking = 0; ranking < kRankingCount; ++ranking) {
        if (ranking != Ranking::HighScore && added.endCause != 0) {
            continue;  // only cleared runs race against the clock and the turns
        }
        ScoreRecord* records = table.rankings[ranking];
        const int count = std::clamp(table.count[ranking], 0, kRankingLength);
        int place = 0;
        while (place < count && !IsBefore(records[place], added, ranking)) {
            ++place;
        }
        if (place >= kRankingLength) {
            continue;
        }
        // Shifts from the end so no record is overwritten before it is copied. With 10 records and
        // place 3, slots 8 down to 3 move to 9 down to 4 and the old tenth drops out.
        for (int i = std::min(count - 1, kRankingLength - 2); i >= place; --i) {
            records[i + 1] = records[i];
        }
        records[place] = added;
        table.count[ranking] = std::min(count + 1, kRankingLength);
    }
}

bool CScore::AddResult()
{
    const ScoreRecord& record = g_pMessageWindow->RunRecord();
    const int index = g_pPlayDungeon->dungeonIndex;
    if (index >= 0 && index < kBuiltInDungeonCount) {
        InsertRecord(builtIn[index], record);
        return Save();
    }
    if (!MakeCustomPath()) {
        return false;
    }
    if (!LoadCustom(path, custom, header, true)) {
        // Also reached when the file is missing, where this does nothing. The failed load left the
        // table empty, so the new record starts a fresh one.
        SetAsideDamagedFile(SaveFilePath(path));
    }
    InsertRecord(custom, record);
    return SaveCustom(path);
}

bool CScore::MakeCustomPath()
{
    const int length = g_pPlayDungeon->pathLength;
    // The upper bound leaves room for the terminating zero.
    if (length < kCustomExtensionUnits || length >= CPlayDungeon::kPathUnits) {
        return false;
    }
    std::memcpy(path, g_pPlayDungeon->path, length * sizeof(WCHAR));
    path[length] = 0;
    WCHAR* extension = path + length - kCustomExtensionUnits;
    if (!std::equal(extension, extension + kCustomExtensionUnits, kDungeonExtension)) {
        return false;
    }
    std::copy(kScoreExtension, kScoreExtension + kCustomExtensionUnits, extension);
    return true;
}
