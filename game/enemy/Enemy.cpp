#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "frame/Map.h"

CEnemy::CEnemy() = default;
CEnemy::~CEnemy() = default;

void CEnemy::InitMotionTable() {}
bool CEnemy::LoadParams() { return true; }
void CEnemy::Reset(bool) {}
EnemyData* CEnemy::Create(int, int, int, int, bool, bool, int, bool) { return nullptr; }
EnemyData* CEnemy::CreateOrMimic(int, int, int, int, int) { return nullptr; }
bool CEnemy::Summon(int, int, int, int, int, bool) { return false; }
void CEnemy::FadeInSummoned(int) {}
void CEnemy::EndSummonFade() {}
bool CEnemy::IsSummonedVisible() { return false; }
void CEnemy::SpawnPostGuards() {}
void CEnemy::PeriodicSpawn(int) {}
bool CEnemy::PickHouseKind(int*, bool) { return false; }
void CEnemy::Remove(EnemyData*) {}
void CEnemy::RemoveAt(int, int) {}
void CEnemy::RemoveVanished() {}
bool CEnemy::KillInRect(int, int, int, int, bool, int*, bool) { return false; }
void CEnemy::BeginPhase() {}
void CEnemy::AnimateSteps(int) {}
void CEnemy::EndSteps() {}
bool CEnemy::StartActing() { return false; }
bool CEnemy::UpdateActing() { return true; }
bool CEnemy::StartHeatDamage() { return false; }
bool CEnemy::UpdateHeatDamage() { return true; }
bool CEnemy::UpdateDropFlight() { return true; }
void CEnemy::AbortActions() {}
void CEnemy::ClearTurnFlags() {}
void CEnemy::ClearTurnState() {}
void CEnemy::ClearAttackDirections() {}
void CEnemy::UpdatePacks() {}
void CEnemy::GrantSpeedPoints(int) {}
void CEnemy::RebuildPacks() {}
void CEnemy::ShowAll() {}
void CEnemy::StartStep(EnemyData*, int) {}
void CEnemy::StartWanderingAll() {}
void CEnemy::CueMonsterHouse(int) {}
void CEnemy::TriggerMonsterHouse() { g_pMap->monsterHouseWoken = true; }
EnemyData* CEnemy::GetEnemyAt(int, int) { return nullptr; }
EnemyData* CEnemy::GetTargetAt(int, int, bool*) { return nullptr; }
void CEnemy::PlaceAt(EnemyData*, int, int) {}
void CEnemy::Relocate(EnemyData*, int, int, bool) {}
void CEnemy::RecalcTargets(EnemyData*) {}
void CEnemy::TurnTo(EnemyData*, int) {}
void CEnemy::TurnAllToHeroine(EnemyData*) {}
void CEnemy::FaceHeroineAll(int, int) {}
void CEnemy::FacePost(EnemyData*) {}
void CEnemy::FaceShopkeepers() {}
bool CEnemy::ReturnToPost(EnemyData*, int*) { return false; }
void CEnemy::ReaimPending() {}
void CEnemy::NoticeHeroine(int, int, int, int, bool, int, EnemyData*) {}
void CEnemy::ForgetTargetCell(int, int, bool, EnemyData*) {}
void CEnemy::ForgetTargetsAll() {}
void CEnemy::AttractToScapegoat(int, int, int, int) {}
int CEnemy::DirectionTo(int, int, int, int) { return 0; }
int CEnemy::Distance(int, int, int, int) { return 0; }
void CEnemy::RollWakeInRoom(int, bool) {}
void CEnemy::RollWakeNear(int, int, int, int, bool) {}
bool CEnemy::WakeAll() { return false; }
void CEnemy::WakeIfAsleep(EnemyData*, bool) {}
void CEnemy::Provoke(EnemyData*) {}
void CEnemy::ProvokeAll() {}
bool CEnemy::EnrageRandomEnemy() { return false; }
int CEnemy::CalcDamage(EnemyData*, int, ItemData*, int, bool*, bool) { return 0; }
void CEnemy::OnDamaged(EnemyData*, int) {}
void CEnemy::AddHp(EnemyData*, int, bool) {}
void CEnemy::ApplyFixedDamage(EnemyData*, bool) {}
void CEnemy::ApplyHeatDamage(EnemyData*, int, bool, bool) {}
void CEnemy::Heal(EnemyData*, int) {}
void CEnemy::HealOrRaise(EnemyData*, int, int) {}
void CEnemy::HalveHp(EnemyData*) {}
void CEnemy::BoostAttack(EnemyData*) {}
void CEnemy::HalveAttack(EnemyData*) {}
void CEnemy::WeakenAttack(EnemyData*, bool, bool) {}
void CEnemy::ZeroAttack(EnemyData*, bool) {}
void CEnemy::ZeroAttackOrDefence(EnemyData*, bool) {}
int CEnemy::GetDefence(EnemyData*) { return 0; }
int CEnemy::GetExperience(EnemyData*, bool) { return 0; }
int CEnemy::GetHp(const EnemyData*) { return 0; }
int CEnemy::ScaleForFragile(EnemyData*, int n) { return n; }
bool CEnemy::LevelUp(EnemyData*, bool) { return false; }
bool CEnemy::LevelDown(EnemyData*) { return false; }
void CEnemy::GiveCondition(EnemyData*, int, int, bool, bool) {}
void CEnemy::SetCondition(EnemyData*, int, int) {}
void CEnemy::CureConditions(EnemyData*) {}
void CEnemy::GiveTrueSight(EnemyData*) {}
int CEnemy::ConditionSound(int) { return 0; }
void CEnemy::AfterTrap(EnemyData*) {}
void CEnemy::DropOnDeath(EnemyData*, ItemData*) {}
bool CEnemy::ForceDrop(EnemyData*) { return false; }
void CEnemy::EndDisguise(EnemyData*) {}
void CEnemy::SetIdle(EnemyData*) {}
void CEnemy::SetShown(EnemyData*, bool) {}
bool CEnemy::ActsOnReveal(int) { return false; }
bool CEnemy::HasTrait(EnemyData*, int) { return false; }
bool CEnemy::CanAttackHeroineFrom(int, int, bool, bool, bool) { return false; }
bool CEnemy::CanBeKnockedBack(EnemyData*) { return false; }
bool CEnemy::CanCrossWalls(EnemyData*) { return false; }
bool CEnemy::CanCrossWater(EnemyData*) { return false; }
bool CEnemy::CanLevelUp(EnemyData*) { return false; }
bool CEnemy::CanLevelDown(EnemyData*) { return false; }
bool CEnemy::EatsThrownItems(EnemyData*) { return false; }
bool CEnemy::HoldsWeapon(EnemyData*) { return false; }
bool CEnemy::IsDemiHuman(EnemyData*) { return false; }
bool CEnemy::IsFloating(EnemyData*) { return false; }
bool CEnemy::IsUndead(EnemyData*) { return false; }
bool CEnemy::IsWeakToFire(EnemyData*) { return false; }
bool CEnemy::IsOnBadTile(EnemyData*) { return false; }
bool CEnemy::HasFoeInDirection(int, int, int, bool, bool) { return false; }
bool CEnemy::IsAnyInRect(int, int, int, int, bool) { return false; }
bool CEnemy::IsCellVisible(int, int) { return false; }
bool CEnemy::IsEnemyInView(int, int) { return false; }
bool CEnemy::IsVisibleAt(int, int) { return false; }
bool CEnemy::AnyVisibleConditions() { return false; }
bool CEnemy::HasCondition(EnemyData*, int) { return false; }
bool CEnemy::IsSleeping(EnemyData*) { return false; }
int CEnemy::GetEvasion(EnemyData*) { return 0; }
int CEnemy::GetLastAttackDirection() { return -1; }
bool CEnemy::WasAttackedFrom(int) { return false; }
int CEnemy::GetPose(EnemyData*, float*, float*, float*, int*, bool*, bool) { return 0; }
int CEnemy::Draw(EnemyData*, int, float, float, float, D3DCOLOR, bool) { return 0; }
void CEnemy::DrawConditionOverlay(EnemyData*, float, float, float, int) {}
void CEnemy::DrawMiniMapMarks(bool) {}
bool CEnemy::IsOnScreen(EnemyData*, float, float) { return false; }
int CEnemy::GetHeroinePose(bool*) { return 0; }
bool CEnemy::KindHasTrait(int, int) { return false; }
int CEnemy::GetMaxHp(const EnemyData*) { return 0; }
void CEnemy::PrepareActionsOnReveal(EnemyData*, int) {}
