#include "heroine/Trap.h"

CTrap::CTrap() = default;
CTrap::~CTrap() = default;

void CTrap::BuildTrapItems() {}
void CTrap::QueueEnemyTrap(int, int) {}
void CTrap::ClearEnemyTrapQueue() {}
