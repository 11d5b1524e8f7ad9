#include "presentation/MessageWindow.h"

#include "frame/Globals.h"
#include "heroine/Character.h"

CMessageWindow::CMessageWindow() = default;
CMessageWindow::~CMessageWindow() = default;

void CMessageWindow::Reset(bool, bool) {}
void CMessageWindow::Update() {}
void CMessageWindow::Draw() {}
void CMessageWindow::Hide() {}
void CMessageWindow::ReleaseHold() {}
bool CMessageWindow::IsScrolling() { return false; }
void CMessageWindow::ShowBattleEvent(int, const EnemyData*, const EnemyData*, int, bool) {}
void CMessageWindow::ShowChargeEvent(int, const ItemData*, int, bool) {}
void CMessageWindow::ShowHeroineEvent(int, int, int) {}
void CMessageWindow::ShowItemEvent(int, const ItemData*) {}
void CMessageWindow::ShowItemPairEvent(int, const ItemData*, const ItemData*) {}
void CMessageWindow::ShowThrowEvent(int, const ItemData*, const EnemyData*) {}
void CMessageWindow::QueueIdentified(int, const ItemData*) {}
void CMessageWindow::FlushIdentified() {}
void CMessageWindow::AddPopupRow(int, int, bool) {}
void CMessageWindow::ClearPopupRows() {}
void CMessageWindow::ReleasePopupTextures() {}
void CMessageWindow::RestorePopupTextures() {}
void CMessageWindow::OpenPrompt(int) {}
bool CMessageWindow::UpdatePrompt(int*) { return false; }
void CMessageWindow::ClosePrompt() {}
void CMessageWindow::SetFloorLabel(int) {}
void CMessageWindow::DrawFloorCard() {}
EndCause CMessageWindow::GetEndCause()
{
    const bool byMonster = g_pCharacter->hitByEnemy;
    switch (g_pCharacter->lastDamageCause) {
    case DamageArrowTrap:
        return EndCauseArrowTrap;
    case DamageExplosion:
    case DamageBigExplosion:
        return EndCauseExplosion;
    case DamageTerrain:
        return EndCauseSuffocation;
    case DamageHeatedFloor:
        return EndCauseHeatedFloor;
    case DamageCollision:
        return byMonster ? EndCauseMonster : EndCauseCollision;
    case DamageOwnStaff:
        return EndCauseStaff;
    case DamageStarvation:
        return EndCauseHunger;
    default:
        return byMonster ? EndCauseMonster : EndCauseUnset;
    }
}
void CMessageWindow::MakeResult(EndCause, int) {}
void CMessageWindow::DrawScoreRecord(const ScoreRecord*, int) {}
const ScoreRecord* CMessageWindow::RunRecord() { return nullptr; }
