#include "heroine/Character.h"

#include "frame/Globals.h"
#include "scenes/Score.h"

CCharacter::CCharacter() = default;
CCharacter::~CCharacter() = default;

void CCharacter::Initialize() {}
void CCharacter::Update() {}
void CCharacter::UpdateGoldPanel() {}
void CCharacter::ToggleMiniMap() {}
void CCharacter::DrawIdleOverlay() {}
void CCharacter::DrawStatusLine() {}
void CCharacter::DrawMiniMapMarker(bool) {}
void CCharacter::DrawFade() {}
void CCharacter::DrawResultPrompt() {}
int CCharacter::GetDrawPose(float*, float*, float*, int*, bool*) { return 0; }
void CCharacter::SetSpriteQuad(int, float, float, float, int) {}
void CCharacter::DrawConditionOverlay(float, float, float) {}
// The play setting of the minimap (byte 3 in play, byte 5 in replay playback).
bool CCharacter::IsMiniMapOn() { return g_pScore->playSettings[g_gameMode == GAMEMODE_REPLAY ? 5 : 3] != 0; }
void CCharacter::GetMiniMapPos(float* x, float* y) { *x = *y = 0.0f; }
void CCharacter::StartFloor(bool, bool) {}
void CCharacter::BeginFloorEntry(bool) {}
void CCharacter::PlaceAtFloorStart() {}
void CCharacter::RefreshSight() {}
void CCharacter::OnSingleRoomFloor() {}
bool CCharacter::IsResultBackdrop() { return false; }
