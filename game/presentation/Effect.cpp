#include "presentation/Effect.h"

CEffect::CEffect() = default;
CEffect::~CEffect() = default;

void CEffect::SetSheetUV() {}
void CEffect::Reset(bool) {}
void CEffect::SetEnable(bool) {}
void CEffect::Update() {}
void CEffect::Draw() {}
void CEffect::AddPopup(PopupKind, int, int, int) {}
void CEffect::DrawPopupRise(int, float) {}
bool CEffect::StartFlying(int, int, int, int, int, int, int, int, int) { return false; }
bool CEffect::MoveFlying() { return true; }
bool CEffect::IsSortedFlying() { return false; }
void CEffect::DrawSortedFlying(float) {}
void CEffect::StartSlide(int, EnemyData*, int, D3DCOLOR, int, int) {}
bool CEffect::MoveSlide() { return true; }
void CEffect::DrawCondition(float, float, float, DWORD, int, bool) {}
void CEffect::ResetConditionPhase(DWORD) {}
void CEffect::StartScatter(int, int, int, int, int) {}
bool CEffect::MoveScatter() { return false; }
void CEffect::DrawScatter() {}
void CEffect::StartSplash(int, int, int, float, float, int) {}
bool CEffect::MoveSplash() { return true; }
void CEffect::DrawSplash() {}
void CEffect::StartSparkle(int, bool) {}
bool CEffect::MoveSparkle() { return true; }
void CEffect::DrawSparkle(float) {}
