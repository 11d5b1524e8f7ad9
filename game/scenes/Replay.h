// Replay recording and playback, its floor-selection screen and its files.
#pragma once

#include "frame/RecordsFwd.h"
#include "platform/types.h"
#include "presentation/MenuAction.h"
#include "presentation/ScoreRecord.h"
#include "scenes/ReplayCommand.h"

class CReplay {
public:
    CReplay();
    ~CReplay();

    void MakeFloorNumbers();

    // Recording
    void Reset();
    void RecordFloorStart();
    // The seeds recorded for a floor: the game generator's two words and the music seed.
    void GetFloorSeeds(int floor, DWORD& seed0, DWORD& seed1, DWORD& musicSeed);
    void RecordCommand(BYTE kind, BYTE direction, BYTE argument, BYTE note);
    void RecordActionCommand(const MenuAction& action, BYTE facing, BYTE value);
    void RecordPromptAnswer(bool yes, bool first);
    void RecordScrollLearned(int kind);
    // The run's result record, kept with the recording (nothing while playing back).
    void SetResult(const ScoreRecord& record);
    // Copies one part (0 deduction, 1 known, 2 seen, 3 read) of the current floor's item-layer
    // snapshot; false when the record has none of that size.
    bool ReadItemSnapshot(int part, BYTE* out, int size);
    void MarkLastCommand(bool a, bool b, bool c);
    // The heroine's values recorded at the start of a floor: level, hit points, maximum hit points,
    // belly, maximum belly, hunger counter, strength, maximum strength, experience, gold, item count.
    bool GetFloorStartValues(int floor, int (&values)[11]);
    // The 20 item records she carried at the start of a floor.
    bool GetFloorStartItems(int floor, ItemData* items, int count);
    bool SetDungeonData(const BYTE* image, DWORD size);
    bool Save(bool backup);

    // Playback
    void Update();
    void StartFloor(int floor, bool keepSettings, bool returnToTitle);
    void StartWait(int frames);
    void WaitAfterMessage(int frames);
    void CountPlaybackFrame();
    // A message event happened; playback waits after messages.
    void NoteMessage();
    void Finish();
    void OpenFloorSelect(bool afterLoad);
    void ReturnToTitle();
    void StopPlayback();
    bool StartPlayback(const WCHAR* path, bool openFloorSelect, const BYTE* bytes, DWORD size, bool skipLastFloor);
    // Deletes a replay file, or with moveToBackup moves it to the backup name; false when the file
    // is missing or the system refuses.
    bool RemoveFile(const WCHAR* path, bool moveToBackup);
    // Turns a paged list by step pages with wrap; false when one page holds everything or step is 0.
    static bool TurnPage(int& cursor, int& page, int count, int perPage, int step, bool sound);
    bool IsPaused();
    // The argument byte of the command being played back (0 outside playback).
    BYTE PlayingCommandArgument();
    bool IsPlaybackScreen();
    bool IsMinimapOnlyView();
    bool ShowMessageLog();
    bool ShowMinimapOverlay(int phase);
    // The auto-stop: the step set (else the current step), setting, clearing and reaching it.
    int GetAutoStopStep() const;
    void SetAutoStopStep(int n);
    void ClearAutoStopStep();
    bool IsAutoStopReached() const;

    // Drawing
    void DrawSelectScreen();
    void DrawOverlay();
    void DrawStatus();
    void DrawFade(int count, int base, int step, float depth);
    void DrawTiledBackground();

    bool playingBack = false;          // the recorders return at once while set
    bool demoPlayback = false;
    bool readyForNextCommand = false;
    bool returnToTitleAfterFloor = false;
    int floorEndState = 0;
    int lastRecordedFloor = 0;
    static constexpr int kMaxFloorCommands = 2002;
    ReplayCommand floorCommands[kMaxFloorCommands] = {};  // the current floor's commands
    int floorCommandCount = 0;
    ScoreRecord result = {};  // the run's result; in playback the recorded one
    int reseedCount = 0;      // reseed records of resumed suspend saves
    int playStep = 0;         // the index of the next command played back on the floor
    int autoStopStep = 0;
    BYTE autoStopSet = 0;
};
