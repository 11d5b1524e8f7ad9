// Replay recording and playback, its floor-selection screen and its files.
#pragma once

#include <cstddef>
#include <vector>

#include "frame/SpriteVertex.h"
#include "heroine/ArrivalFlags.h"
#include "platform/types.h"
#include "presentation/MenuAction.h"
#include "presentation/ScoreRecord.h"
#include "scenes/ReplayCommand.h"
#include "scenes/ReplayRecords.h"

// The browser's summary at the front of a replay file.
struct ReplaySummary {
    WCHAR dungeonName[9];
    WCHAR floorText[3];
    BYTE floorTextLength;
    BYTE cleared;  // every floor was cleared
};

struct ReplayFloorEntry {
    DWORD offset;
    DWORD packedSize;
    DWORD sum;  // of the unpacked floor record's words
};

enum ReplayScreen : int { ReplayScreenFloorSelect = 1, ReplayScreenPlayback = 2 };
enum ReplayPauseState : int { ReplayPlaying = 0, ReplayFloorEndFade = 1, ReplayPausedInMenu = 2 };
enum ReplaySelectState : int { FloorSelectFadeIn = 0, FloorSelectChoose = 1, FloorSelectFadeOut = 2, FloorSelectVersionWarning = 3 };

constexpr DWORD kReplayMagic = 0x2D447F93;
constexpr std::size_t kReplaySummarySize = 26;
constexpr std::size_t kReplayFloorTableSize = 1200;
constexpr std::size_t kReplayFixedSize = 4 + kReplaySummarySize + kReplayHeadSize + kScoreRecordSize;  // 450
constexpr std::size_t kReplayStagingSize = 16384;
constexpr std::size_t kReplayPackedSize = 17475;

class CReplay {
public:
    CReplay();
    ~CReplay();
    CReplay(const CReplay&) = delete;
    CReplay& operator=(const CReplay&) = delete;

    // Recording (ReplayRecording.cpp)
    void Reset();
    bool SetDungeonData(const BYTE* image, DWORD size);
    void RecordFloorStart();
    void RecordCommand(BYTE kind, BYTE byte1, BYTE byte2, BYTE byte3);
    void RecordActionCommand(const MenuAction& action, BYTE facing, BYTE sideData);
    void MarkLastCommand(ArrivalFlags arrival);
    void RecordPromptAnswer(bool yes, bool first);
    void RecordScrollLearned(int kind);
    void SetResult(const ScoreRecord& record);
    void AddReseed(DWORD seed0, DWORD seed1);
    // The record of the map's current floor.
    ReplayFloorRecord& CurrentRecord();

    // The replay file (ReplayFile.cpp)
    bool WriteFile(const WCHAR* path);
    bool PackFloors();
    bool ReadFile(const WCHAR* path);
    bool Parse(const BYTE* bytes, std::size_t size);
    bool CopyDungeonImage(const BYTE* bytes, std::size_t size);
    // The whole file image of the recording; false when a floor cannot be packed or a text of
    // the result record does not fit its summary field.
    bool BuildFileImage(std::vector<BYTE>& out);

    // Playback (ReplayPlayback.cpp)
    bool StartPlayback(const WCHAR* path, bool openFloorSelect, const BYTE* bytes, std::size_t size,
                       bool skipLastFloor);
    void StartFloor(int floor, bool keepSettings, bool demo);
    void Update();
    void UpdatePlayback();
    void RunPlaybackFrame();
    void PlayStep();
    void PlayReadScroll();
    static int ClampSlot(int slot);
    int GetFramesPerUpdate() const;
    bool IsPlaybackDash() const;
    void UpdateFastForwardKeys();
    void UpdateSpeedKeys();
    void UpdateAutoStopKey();
    void UpdateReplayMenu();
    void BeginFloorEndFade();
    void Finish();
    void ReturnToTitle();
    void StopPlayback();
    // Whether a recorded run is being played back, which the floor play asks instead of the game
    // mode: the mode names the scene that runs, this the state of the run. It holds from
    // StartPlayback to StopPlayback, so on every frame of GAMEMODE_REPLAY and never in
    // GAMEMODE_DUNGEON, but it stays set on the title after a demo went back to it, until the title
    // starts something else. The recorders return at once while it holds.
    bool IsPlayingBack() const { return playingBack; }
    void CountPlaybackFrame();
    void StartWait(int n);
    void NoteMessage();
    void WaitAfterMessage(int n);
    int GetAutoStopStep() const;
    void SetAutoStopStep(int n);
    void ClearAutoStopStep();
    bool IsAutoStopReached() const;
    void FindFloorReseeds(int floor);

    // The floor selection (ReplayFloorSelect.cpp)
    void OpenFloorSelect(bool afterLoad);
    void PrepareFloorSelect();
    void MakeFloorNumbers();
    void UpdateFloorSelect();
    void ClampFloorCursor();
    static bool TurnPage(int* cursor, int* page, int count, int perPage, int step, bool sound);
    void PrepareFloorDetails(int floor);
    int LastFloor() const;

    // Drawing (ReplayDraw.cpp)
    void DrawSelectScreen();
    void DrawTiledBackground();
    void DrawFloorPanel();
    void DrawVersionWarning();
    void DrawOverlay();
    void DrawFade(int count, int base, int step, float depth);
    void DrawStatus();
    void UpdateStepText();
    DWORD GetBlinkColour() const;
    bool IsPlaybackScreen() const;
    bool IsMinimapOnlyView() const;
    bool ShowMinimapOverlay(int which) const;
    bool ShowMessageLog() const;
    bool IsPaused() const;

    // Saving (ReplaySave.cpp)
    bool Save(bool backup);
    static bool RemoveFile(const WCHAR* path, bool moveToBackup);
    static int FindNameStart(const WCHAR* path, int length);
    static int FindExtensionDot(const WCHAR* path, int length);

    // The recording: in playback the loaded replay.
    ReplayHead head = {};
    ReplaySummary summary = {};
    ScoreRecord result = {};  // the run's result; in playback the recorded one
    std::vector<BYTE> dungeonImage;
    ReplayFloorEntry floorTable[kReplayFloorSlots] = {};
    ReplayFloorRecord floorRecords[kReplayFloorSlots] = {};
    std::vector<ReseedRecord> reseeds;
    BYTE staging[kReplayStagingSize] = {};
    std::vector<BYTE> packedFloors[kReplayFloorSlots];

    // Called with the command's index on its floor just before a command is recorded, or carried
    // out in playback; lets a checker compare a run with its playback command by command.
    void (*commandObserver)(int step) = nullptr;

    // Playback.
    bool playingBack = false;  // read through IsPlayingBack
    bool demoPlayback = false;
    int screen = ReplayScreenFloorSelect;
    int pauseState = ReplayPlaying;
    int playStep = 0;  // the index of the next command of the floor
    ReplayCommand currentCommand = {};
    int frameCounter = 0;
    int waitLength = 0;
    int lastMessageFrame = 0;
    bool holding = false;
    bool stepRequest = false;  // raised by the heroine's update in playback
    int fadeCounter = 0;
    int autoStopStep = 0;
    bool autoStopSet = false;
    static constexpr int kTopSpeed = 4;  // of the five fast-forward speeds
    int speed = 0;
    bool fast = false;
    bool previousFast = false;
    bool continuousFast = false;
    bool dashArmed = false;
    int dashGuard = 0;
    int blinkCounter = 0;
    int floorReseedFirst = 0;
    int floorReseedCount = 0;
    WCHAR stepText[5] = {};
    WCHAR commandCountText[5] = {};
    int lastFormattedStep = -1;

    // The floor selection.
    static constexpr int kRowsPerPage = 10;
    int selectState = FloorSelectFadeIn;
    int cursor = 0;
    int page = 0;
    int pageCount = 1;
    int chosenFloor = 1;
    int selectCounter = 0;
    int preparedFloor = 0;
    WCHAR floorNumbers[kReplayFloorSlots][3] = {};
    WCHAR floorLevels[kReplayFloorSlots][3] = {};
    WCHAR floorCommandCounts[kReplayFloorSlots][5] = {};
    WCHAR detailValues[8][9] = {};
    WCHAR equipmentNames[3][15] = {};
    DWORD equipmentColours[3] = {};
    float nameBox[4] = {};
    SpriteVertex backgroundQuad[4] = {};
    FlatVertex fadeQuad[4] = {};

private:
    bool FillSummary();
    void SetFast(bool on);
    void ApplySideData(BYTE sideData);
    void CarryOut(const ReplayCommand& command, bool underfoot);
    void ReadSelectKeys();
};
