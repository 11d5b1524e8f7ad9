#include "heroine/Trap.h"

CTrap::CTrap() = default;
CTrap::~CTrap() = default;

void CTrap::BuildTrapItems() {}
int CTrap::GetKind(int, int) { return 0; }
void CTrap::PlaceRandom(int, int, bool) {}
void CTrap::PlaceRandomNear(int, int, const CellRect&) {}
void CTrap::Erase(int, int) {}
void CTrap::QueueEnemyTrap(int, int) {}
void CTrap::ClearEnemyTrapQueue() {}
