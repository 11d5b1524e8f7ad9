#include "enemy/EnemySec.h"

CEnemySec::CEnemySec() = default;
CEnemySec::~CEnemySec() = default;

void CEnemySec::InitSprites() {}
bool CEnemySec::CannonAim(EnemyData*) { return false; }
bool CEnemySec::StaffAim(EnemyData*, bool) { return false; }
int CEnemySec::ScaleSpecialBlowDamage(int) { return 0; }
int CEnemySec::SelfDestructDamage(const EnemyData*) { return 0; }
bool CEnemySec::StartEatItem(EnemyData*, const ItemData*, int, int, bool, bool) { return false; }
bool CEnemySec::UpdateEatItem() { return true; }
bool CEnemySec::UpdateSelfDestruct(EnemyData*) { return true; }
