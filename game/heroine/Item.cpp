#include "heroine/Item.h"

CItem::CItem() = default;
CItem::~CItem() = default;

void CItem::StartRun(bool, DWORD) {}
void CItem::ResetFloor(bool) {}
void CItem::Draw() {}
void CItem::PlaceMimicNear(int, int, int) {}
void CItem::PlaceMimicAtRandomCell(int) {}
int CItem::ExplosionDamage(const EnemyData*, const ItemData*) { return 0; }
void CItem::LearnScrollKind(int, int) {}
