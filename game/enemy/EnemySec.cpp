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
int CEnemySec::CannonPose() { return 0; }
int CEnemySec::ApplePose() { return 0; }
int CEnemySec::StaffPose() { return 0; }
int CEnemySec::BlowPose() { return 0; }
int CEnemySec::DarkPose() { return 0; }
int CEnemySec::SwordPose() { return 0; }
int CEnemySec::MiscPose() { return 0; }
int CEnemySec::BlowAwayPose() { return 0; }
int CEnemySec::SelfDestructPose() { return 0; }
int CEnemySec::EatPose() { return 0; }
int CEnemySec::ProjectileHitFrame() { return 0; }
void CEnemySec::EatOffsets(float*, float*, float*, float*) {}
void CEnemySec::DrawNotes(EnemyData*, float, float, float, D3DCOLOR) {}
void CEnemySec::DrawCallForHelp(EnemyData*, float, float, float, D3DCOLOR) {}
void CEnemySec::DrawLevelBadge(EnemyData*, float, float, float, D3DCOLOR) {}
