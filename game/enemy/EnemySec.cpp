#include "enemy/EnemySec.h"

CEnemySec::CEnemySec() = default;
CEnemySec::~CEnemySec() = default;

void CEnemySec::InitSprites() {}
bool CEnemySec::StartEatItem(EnemyData*, const ItemData*, int, int, bool, bool) { return false; }
bool CEnemySec::UpdateEatItem() { return true; }
int CEnemySec::EatPose() { return 0; }
int CEnemySec::ProjectileHitFrame() { return 0; }
void CEnemySec::EatOffsets(float*, float*, float*, float*) {}
void CEnemySec::DrawNotes(EnemyData*, float, float, float, D3DCOLOR) {}
void CEnemySec::DrawCallForHelp(EnemyData*, float, float, float, D3DCOLOR) {}
void CEnemySec::DrawLevelBadge(EnemyData*, float, float, float, D3DCOLOR) {}
