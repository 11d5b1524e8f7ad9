#include "heroine/Character.h"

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
void CCharacter::PlaceAtFloorStart() {}
void CCharacter::RefreshSight() {}
void CCharacter::OnSingleRoomFloor() {}
bool CCharacter::IsResultBackdrop() { return false; }
