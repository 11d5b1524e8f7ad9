// The score tables of every dungeon and the global statistics with the play settings: the rankings
// of the four built-in dungeons and the statistics live in "SaveData\Global.sav", the rankings of a
// custom dungeon in a score file beside its dungeon file.
#pragma once

#include <vector>

#include "common/PackEntries.h"
#include "frame/PlayClock.h"
#include "frame/PlayDungeon.h"
#include "platform/types.h"
#include "scenes/GlobalStats.h"
#include "scenes/ScoreTable.h"

class CScore {
public:
    static constexpr int kPlaySettingCount = ::kPlaySettingCount;

    CScore();
    ~CScore();
    CScore(const CScore&) = delete;
    CScore& operator=(const CScore&) = delete;

    // Reads Global.sav; any failure leaves empty built-in rankings and default statistics, and a
    // file that exists but does not load is kept aside under another name.
    void Load();
    // Writes Global.sav through a temporary file, creating "SaveData" when it is missing.
    bool Save();

    void CountAttempt();
    void CountTurn();

    // Enters the finished run's record into the rankings of the dungeon being played and saves them.
    bool AddResult();
    static void InsertRecord(ScoreTable& table, const ScoreRecord& added);
    static bool IsBefore(const ScoreRecord& existing, const ScoreRecord& added, int ranking);

    // The custom score file's path from the dungeon file's path: "...map" becomes "...scr".
    bool MakeCustomPath();
    bool LoadCustom(const WCHAR* filePath, ScoreTable& table, ScoreSectionHeader& sectionHeader, bool checkIdentity);
    bool SaveCustom(const WCHAR* filePath);

    // One section each way. Packing past the limit reports a file write error and throws an int.
    bool PackSection(const ScoreTable& source, ScoreSectionHeader& sectionHeader, const BYTE* identity, BYTE* out,
                     DWORD limit);
    bool UnpackSection(ScoreTable& table, const ScoreSectionHeader& sectionHeader, BYTE* data);
    static void ScrambleBytes(DWORD key, BYTE* bytes, DWORD length);

    ScoreTable builtIn[kBuiltInDungeonCount];
    ScoreTable custom;

    // The live statistics.
    PlayClock totalPlayClock;  // all play time, advanced once a frame
    DWORD attempts;
    DWORD turns;
    PlaySettings playSettings;  // the in-game settings menu's choices

    GlobalStats fileCopy;       // the statistics block being written or read
    ScoreSectionHeader header;  // the section being packed or unpacked
    WCHAR path[CPlayDungeon::kPathUnits];  // the custom score file's
    BYTE packed[kScorePackedLimit];

private:
    void ResetStatistics();
    bool ReadGlobalFile(std::vector<BYTE>& file);  // sections are unscrambled in place
    bool ReadStatistics(const BYTE* block);
    void EncodeStatistics(DWORD key, BYTE* block);
    bool AppendSection(const ScoreTable& table, const BYTE* identity, std::vector<BYTE>& out);
    bool IsLoadedDungeon(const ScoreRecord& first) const;

    bool m_loadRan;  // Global.sav is written only over what Load has read
};
