#include "scenes/Replay.h"

CReplay::CReplay() = default;
CReplay::~CReplay() = default;

void CReplay::MakeFloorNumbers() {}
void CReplay::Reset() {}
void CReplay::RecordFloorStart() {}
void CReplay::GetFloorSeeds(int, DWORD& seed0, DWORD& seed1, DWORD& musicSeed) { seed0 = seed1 = musicSeed = 0; }
void CReplay::RecordCommand(BYTE, BYTE, BYTE, BYTE) {}
void CReplay::RecordActionCommand(const MenuAction&, BYTE, BYTE) {}
void CReplay::RecordPromptAnswer(bool, bool) {}
void CReplay::RecordScrollLearned(int) {}
void CReplay::MarkLastCommand(bool, bool, bool) {}
bool CReplay::SetDungeonData(const BYTE*, DWORD) { return true; }
bool CReplay::Save(bool) { return false; }
void CReplay::Update() {}
void CReplay::StartFloor(int, bool, bool) {}
void CReplay::StartWait(int) {}
void CReplay::WaitAfterMessage(int) {}
void CReplay::CountPlaybackFrame() {}
void CReplay::Finish() {}
void CReplay::OpenFloorSelect(bool) {}
void CReplay::ReturnToTitle() {}
bool CReplay::IsPaused() { return false; }
bool CReplay::IsPlaybackScreen() { return false; }
bool CReplay::IsMinimapOnlyView() { return false; }
bool CReplay::ShowMessageLog() { return false; }
bool CReplay::ShowMinimapOverlay(int) { return false; }
void CReplay::DrawSelectScreen() {}
void CReplay::DrawOverlay() {}
void CReplay::DrawStatus() {}
void CReplay::DrawFade(int, int, int, float) {}
