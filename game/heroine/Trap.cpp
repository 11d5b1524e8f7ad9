#include "heroine/Trap.h"

CTrap::CTrap() = default;
CTrap::~CTrap() = default;

void CTrap::BuildTrapItems() {}
void CTrap::BuildWeights() {}
void CTrap::Clear() {}
TrapCell CTrap::GetCell(int, int) { return {}; }
int CTrap::GetSpriteKind(const TrapCell&) { return 0; }
IDirect3DTexture9* CTrap::GetTrapSprite(int, bool, float (&)[4], float (&)[4]) { return nullptr; }
int CTrap::GetKind(int, int) { return 0; }
void CTrap::PlaceRandom(int, int, bool) {}
void CTrap::PlaceRandomNear(int, int, const CellRect&) {}
void CTrap::Erase(int, int) {}
void CTrap::QueueEnemyTrap(int, int) {}
void CTrap::ClearEnemyTrapQueue() {}
CTexture* CTrap::GetSheet() { return nullptr; }
bool CTrap::Reveal(int, int, bool) { return false; }
bool CTrap::StartEnemyTraps() { return false; }
bool CTrap::UpdateEnemyTraps() { return true; }
const ItemData* CTrap::GetTrapItem(int) { return nullptr; }
bool CTrap::PlaceFromItem(int, int, int, bool) { return false; }
void CTrap::RemoveAt(int, int, bool) {}
const WCHAR* CTrap::GetTrapName(int, int* length) { *length = 0; return nullptr; }
int CTrap::GetWeightTotal() { return 0; }
