#include "enemy/EnemySec.h"

CEnemySec::CEnemySec() = default;
CEnemySec::~CEnemySec() = default;

void CEnemySec::InitSprites() {}
bool CEnemySec::StartEatItem(EnemyData*, const ItemData*, int, int, bool, bool) { return false; }
bool CEnemySec::UpdateEatItem() { return true; }
