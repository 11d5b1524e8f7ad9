/*
 * Keeps the current floor's commands and the run's result in memory, while saving, playback, floor
 * selection and drawing have empty bodies or fixed answers. RecordFloorStart empties the command
 * list, RecordCommand appends to it and MarkLastCommand amends its newest entry, so a floor has to
 * be started before its commands arrive. These recorders and SetResult leave their data alone
 * while playingBack is set. The auto-stop methods work on a step number and a separate flag.
 */
#include "scenes/Replay.h"

#include "frame/Globals.h"
#include "heroine/Character.h"

CReplay::CReplay() = default;
CReplay::~CReplay() = default;

void CReplay::MakeFloorNumbers() {}
void CReplay::Reset() {}
void CReplay::RecordFloorStart()
{
    if (!playingBack) {
        floorCommandCount = 0;
    }
}
void CReplay::GetFloorSeeds(int, DWORD& seed0, DWORD& seed1, DWORD& musicSeed) { seed0 = seed1 = musicSeed = 0; }
void CReplay::RecordCommand(BYTE kind, BYTE direction, BYTE argument, BYTE note)
{
    // Once kMaxFloorCommands entries are stored, further commands are dropped without any sign to
    // the caller.
    if (!playingBack && floorCommandCount < kMaxFloorCommands) {
        floorCommands[floorCommandCount++] = {kind, direction, argument, note};
    }
}
void CReplay::RecordActionCommand(const MenuAction&, BYTE, BYTE) {}
void CReplay::RecordPromptAnswer(bool, bool) {}
void CReplay::RecordScrollLearned(int) {}
void CReplay::SetResult(const ScoreRecord& record)
{
    if (!playingBack) {
        result = record;
    }
}
void CReplay::MarkLastCommand(bool a, bool b, bool c)
{
    if (!playingBack && floorCommandCount > 0) {
        // The flags are ORed in, so argument bits set earlier survive: a and c together add 1 | 4
        // = 5.
        floorCommands[floorCommandCount - 1].argument |= static_cast<BYTE>((a ? 1 : 0) | (b ? 2 : 0) | (c ? 4 : 0));
    }
}
bool CReplay::GetFloorStartValues(int, int (&)[11]) { return false; }
bool CReplay::GetFloorStartItems(int, ItemData*, int) { return false; }
bool CReplay::SetDungeonData(const BYTE*, DWORD) { return true; }
bool CReplay::Save(bool) { return false; }
void CReplay::Update() {}
void CReplay::StartFloor(int, bool, bool) {}
void CReplay::StartWait(int) {}
void CReplay::WaitAfterMessage(int) {}
void CReplay::CountPlaybackFrame() {}
void CReplay::NoteMessage() {}
void CReplay::Finish() {}
void CReplay::OpenFloorSelect(bool) {}
void CReplay::ReturnToTitle() {}
bool CReplay::IsPaused() { return false; }
BYTE CReplay::PlayingCommandArgument() { return 0; }
bool CReplay::IsPlaybackScreen() { return false; }
bool CReplay::IsMinimapOnlyView() { return false; }
// Never while playback is paused in its menu; otherwise unless the heroine holds the key that hides it.
bool CReplay::ShowMessageLog()
{
    return !IsPaused() && !g_pCharacter->lookView;
}
bool CReplay::ShowMinimapOverlay(int) { return false; }

int CReplay::GetAutoStopStep() const
{
    // With no stop set, the current step stands in for it.
    return autoStopSet != 0 ? autoStopStep : playStep;
}

void CReplay::SetAutoStopStep(int n)
{
    autoStopSet = 1;
    autoStopStep = n;
}

void CReplay::ClearAutoStopStep()
{
    // The old step number stays behind, and the flag alone decides whether it counts.
    autoStopSet = 0;
}

bool CReplay::IsAutoStopReached() const
{
    // A step beyond the stop counts as well: with the stop at 5, steps 5 and 6 both answer true.
    return autoStopSet != 0 && autoStopStep <= playStep;
}
void CReplay::DrawSelectScreen() {}
void CReplay::DrawOverlay() {}
void CReplay::DrawStatus() {}
bool CReplay::ReadItemSnapshot(int, BYTE*, int) { return false; }

void CReplay::StopPlayback()
{
    playingBack = false;
    demoPlayback = false;
}
