#include "enemy/EnemySec.h"

CEnemySec::CEnemySec() = default;
CEnemySec::~CEnemySec() = default;

void CEnemySec::InitSprites() {}
void CEnemySec::BuildSpawnTable() {}
bool CEnemySec::PickSpawnKind(int* kind) { *kind = 0; return false; }
bool CEnemySec::PickSpecialEnemy(int*) { return false; }
void CEnemySec::BuildHouseKinds(int) {}
void CEnemySec::ClearHouseKinds(bool) {}
int CEnemySec::ScaleSpecialBlowDamage(int) { return 0; }
int CEnemySec::SelfDestructDamage(const EnemyData*) { return 0; }
bool CEnemySec::StartEatItem(EnemyData*, const ItemData*, int, int, bool, bool) { return false; }
bool CEnemySec::UpdateEatItem() { return true; }
