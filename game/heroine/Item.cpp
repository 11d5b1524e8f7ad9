#include "heroine/Item.h"

CItem::CItem() = default;
CItem::~CItem() = default;

void CItem::StartRun(bool, DWORD) {}
void CItem::ResetFloor(bool) {}
void CItem::BuildWeightTables() {}
void CItem::Draw() {}
ItemData* CItem::GetFloorItem(int, int) { return nullptr; }
void CItem::GiveStartingItems() {}
void CItem::ApplyIdentify(ItemData*) {}
bool CItem::StartMimicReveal() { return false; }
bool CItem::UpdateMimicReveal() { return true; }
bool CItem::IsMimicCell(int, int) { return false; }
bool CItem::PlaceOnFloor(int, int, const CellRect*, bool, bool, int) { return false; }
void CItem::StockShop(const BYTE*, bool, int) {}
void CItem::PlaceMimicNear(int, int, int) {}
void CItem::PlaceMimicAtRandomCell(int) {}
int CItem::ExplosionDamage(const EnemyData*, const ItemData*) { return 0; }
void CItem::LearnScrollKind(int, int) {}
