// Sight, pursuit, waking, packs, disguises and blows: neutral stand-ins until that work lands.
#include "enemy/Enemy.h"

bool CEnemy::IsInSight(EnemyData*, int, int) { return false; }
bool CEnemy::IsVisible(EnemyData*) { return false; }
bool CEnemy::CanNotice(EnemyData*, bool) { return false; }
bool CEnemy::CanNoticeLoose(EnemyData*) { return false; }
void CEnemy::SetChaseTarget(EnemyData*, int, int) {}
void CEnemy::RefreshChase(EnemyData*) {}
void CEnemy::ResetTargets(EnemyData*, bool, bool) {}
void CEnemy::Reaim(EnemyData*, bool) {}
void CEnemy::WakeUp(EnemyData*, bool) {}
void CEnemy::AimAtScapegoat(EnemyData*, bool, bool) {}
void CEnemy::LeavePack(EnemyData*) {}
int CEnemy::PickDisguiseKind(int, bool) { return 0; }
bool CEnemy::StartMonsterBlow(EnemyData*, int, bool) { return false; }
