// The title screen and its menus: the title menu with the demo and the resume, the dungeon select,
// the high-score browser, the replay browser, the sound settings and the play information.
#pragma once

#include <vector>

#include "common/PackEntries.h"
#include "frame/PlayDungeon.h"
#include "platform/files.h"
#include "platform/types.h"
#include "presentation/ScoreRecord.h"
#include "presentation/YesNo.h"
#include "scenes/Replay.h"
#include "scenes/ScoreTable.h"

enum TitleState : int {
    TitleMenu = 0,
    TitleDungeonSelect = 1,
    TitleHighScores = 2,
    TitleReplays = 3,
    TitleSettings = 4,
    TitleInformation = 5,
};

constexpr int kTitleNameUnits = 9;  // a dungeon name or author with its terminator

// One line of the dungeon list or of the score-file list.
struct TitleListEntry {
    WCHAR name[kTitleNameUnits];
    WCHAR author[kTitleNameUnits];
    WCHAR fileName[MAX_PATH];  // without folder; empty for a built-in entry
    bool headerRead;
};

struct ReplayListEntry {
    ReplaySummary summary;
    WCHAR fileName[MAX_PATH];
    bool summaryRead;
};

// A paged list of ten rows: its size, the cursor and the page-number box.
struct TitlePagedList {
    int entryCount;
    int pageCount;
    int row;
    int page;
    int displayedPage;  // 1-based, the number the page text holds; 0 to rebuild it
    int digits;         // of the page count
    float frame[4];     // the page-number box: left, top, right, bottom
    float textX, textY, textDepth;
    WCHAR pageCountText[4];
    WCHAR pageText[4];
};

class CTitle {
public:
    static constexpr int kRowsPerPage = 10;
    static constexpr int kMaxCustomFiles = 996;
    static constexpr int kMaxReplayFiles = 1000;
    static constexpr int kMaxDemoFiles = 100;
    static constexpr int kIdleFramesBeforeDemo = 720;
    static constexpr DWORD kDungeonFileMagic = 0xF4E9372A;
    static constexpr int kReplayHeadBytes = 62;  // magic, summary and replay head

    // The title menu: its fade-in, the choice, and the fade-out before the demo, the resume or the end.
    enum class MenuStep : int { FadeIn, Choose, Demo, Resume, Quit };
    // The dungeon select: the choice, the fade-out into the run, the fade-in when a run has ended.
    enum class SelectStep : int { Choose, FadeOut, FadeInAfterRun };
    enum class HighScoreScreen : int { List, Rankings, RecordSheet, RecordMenu, NotFound };
    enum class ReplayBrowserScreen : int { List, FileMenu, ResultSheet, DeleteConfirmation, DeleteFailed };
    enum class SettingsScreen : int { Choose, MusicGauge, SoundGauge };
    // The rows of the sound settings.
    enum class VolumeRow : int { Music, SoundEffects };

    CTitle();
    ~CTitle();
    CTitle(const CTitle&) = delete;
    CTitle& operator=(const CTitle&) = delete;

    // ---- States (Title.cpp)
    void Reset(bool withMusic);
    void Enter(int state);
    void SwitchState(int state);
    void Update();
    void Draw();
    void ReturnAfterRun();
    static bool HasReplays();
    static int CountDigits(int n);
    void UpdatePageText(WCHAR* text, int& displayedPage, int page, int digits);

    // ---- The title menu, the demo and the resume (TitleMenu.cpp)
    void UpdateMenu();
    void DrawMenu();
    bool StartDemo();
    bool StartPackDemo();
    bool Resume();

    // ---- The dungeon select and the shared list routines (TitleDungeonSelect.cpp)
    void EnterDungeonSelect();
    void UpdateDungeonSelect();
    void DrawDungeonSelect();
    bool StartSelectedDungeon();
    void DrawListPage(int row, int page, int entryCount, int pageCount, TitleListEntry* entries, DWORD magic);
    void ReadEntryHeader(TitleListEntry* entries, int index, DWORD magic);
    static bool MakeDungeonPath(const TitleListEntry* entries, WCHAR* buffer, int bufferUnits, int index);

    // ---- The high-score browser (TitleHighScores.cpp)
    void EnterHighScores();
    void UpdateHighScores();
    void DrawHighScores();
    void SetHighScoreScreen(HighScoreScreen screen);
    void OpenHighScoreScreen(HighScoreScreen screen);
    void LoadRankings();
    bool PlayRecordReplay(const ScoreRecord& record);
    bool MatchReplayHeader(const WIN32_FIND_DATAW& found, const ScoreRecord& record);
    bool StartFoundReplay(const WCHAR* fileName, bool returnToReplays);
    void ReturnFromReplay();

    // ---- The replay browser (TitleReplays.cpp)
    void EnterReplays();
    void UpdateReplays();
    void DrawReplays();
    void SetReplayScreen(ReplayBrowserScreen screen);
    void OpenReplayScreen(ReplayBrowserScreen screen);
    void ReadReplaySummary(int index);
    void LoadReplayResult();
    void RecountReplays(int count);
    bool DeleteSelectedReplay();
    bool PlaySelectedReplay();

    // ---- Sound settings and play information (TitleSettings.cpp)
    void UpdateSettings();
    void DrawSettings();
    void SetSettingsScreen(SettingsScreen screen);
    void OpenGauge(SettingsScreen screen);
    void EnterInformation();
    void UpdateInformation();
    void DrawInformation();
    void UpdateClockTexts(bool force);

    // ---- The notice of a file that would not start (Title.cpp)
    void ShowLoadFailure();
    bool UpdateLoadFailure();
    void DrawLoadFailure();
    // The colour of the screen's own windows: dimmed while the notice lies in front of them.
    DWORD ScreenColour() const;

    // ---- The record
    std::vector<ReplayListEntry> replayList = {};
    WIN32_FIND_DATAW found = {};  // the record of every folder scan
    ScoreTable shownTable = {};
    ScoreSectionHeader shownHeader = {};
    ScoreRecord shownRecord = {};
    TitleListEntry* dungeonList = {};
    TitleListEntry* scoreFileList = {};
    int state = {};

    // The title menu
    MenuStep menuSubState = {};
    int menuFrames = {};
    int menuCursor = {};  // 0..6
    int idleFrames = {};

    // The dungeon select
    TitlePagedList dungeons = {};
    SelectStep selectSubState = {};
    int selectFrames = {};

    // The high-score browser
    TitlePagedList scoreFiles = {};
    HighScoreScreen highScoreScreen = {};
    int selectedEntry = {};
    int rankingRow = {};
    int ranking = {};  // a Ranking::Kind, turned over kRankingCount
    int recordMenuCursor = {};
    float rankingsFrame[4] = {};
    WCHAR shownDungeonName[kTitleNameUnits] = {};  // of the shown rankings' section header

    bool resumedRun = {};  // the run in progress came from a suspend save

    // The replay browser
    TitlePagedList replays = {};
    ReplayBrowserScreen replayScreen = {};
    int fileMenuCursor = {};
    YesNo confirmCursor = {};

    // The sound settings
    VolumeRow settingsCursor = {};
    SettingsScreen settingsScreen = {};
    int musicValue = {};
    int soundValue = {};

    // The play information
    int shownHours = {};
    int shownMinutes = {};
    int shownSeconds = {};
    WCHAR attemptsText[11] = {};
    WCHAR turnsText[11] = {};
    WCHAR hoursText[6] = {};
    WCHAR minutesText[3] = {};
    WCHAR secondsText[3] = {};

    WCHAR path[CPlayDungeon::kPathUnits] = {};
    BYTE replayHead[kReplayHeadBytes] = {};

    bool suspendSaveExists = {};
    bool replaysExist = {};
    bool returnToReplays = {};  // the replay being played was started from the replay browser
    bool loadFailed = {};       // the notice that a chosen file would not start is up
};
