#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "frame/Direction.h"
#include "frame/Map.h"
#include "heroine/Character.h"

#include <algorithm>
#include <cstdlib>

CEnemy::CEnemy() = default;
CEnemy::~CEnemy() = default;

void CEnemy::InitMotionTable() {}
void CEnemy::Reset(bool) {}
EnemyData* CEnemy::Create(int, int, int, int, bool, bool, int, bool) { return nullptr; }
EnemyData* CEnemy::CreateOrMimic(int, int, int, int, int) { return nullptr; }
bool CEnemy::Summon(int, int, int, int, int, bool) { return false; }
void CEnemy::FadeInSummoned(int) {}
void CEnemy::EndSummonFade() {}
bool CEnemy::IsSummonedVisible() { return false; }
void CEnemy::SpawnPostGuards() {}
void CEnemy::PeriodicSpawn(int) {}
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
EnemyData* CEnemy::GetEnemyAt(int x, int y)
{
    if (x < 0 || x >= kGridWidth || y < 0 || y >= kGridHeight) return nullptr;
    return grid[x][y];
}
EnemyData* CEnemy::GetTargetAt(int x, int y, bool* hit)
{
    EnemyData* enemy = GetEnemyAt(x, y);
    if (enemy != nullptr) *hit = g_pCharacter->RollHitOnEnemy(enemy);
    return enemy;
}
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
int CEnemy::DirectionTo(int x1, int y1, int x2, int y2)
{
    const int dx = (x2 > x1) - (x2 < x1);
    const int dy = (y2 > y1) - (y2 < y1);
    for (int direction = 0; direction < kDirectionCount; ++direction) {
        if (kDirectionDx[direction] == dx && kDirectionDy[direction] == dy) return direction;
    }
    return 0;
}
int CEnemy::Distance(int x1, int y1, int x2, int y2)
{
    return std::max(std::abs(x2 - x1), std::abs(y2 - y1));
}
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
int CEnemy::GetDefence(EnemyData* enemy)
{
    if (HasCondition(enemy, ConditionRampage)) return 0;
    return std::clamp(enemy->defence, 0, 100);
}
int CEnemy::GetExperience(EnemyData*, bool) { return 0; }
int CEnemy::GetHp(const EnemyData* enemy) { return enemy->hp; }
int CEnemy::ScaleForFragile(EnemyData* enemy, int n)
{
    return HasCondition(enemy, ConditionFragile) ? n * 4 : n;
}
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
bool CEnemy::CanAttackHeroineFrom(int, int, bool, bool, bool) { return false; }
bool CEnemy::CanBeKnockedBack(EnemyData* enemy)
{
    return !HasCondition(enemy, ConditionFrozen) && (enemy->traits >> TraitIgnoresStaffs & 1) == 0;
}
bool CEnemy::CanCrossWalls(EnemyData* enemy)
{
    return HasTrait(enemy, TraitPassesWalls);
}
bool CEnemy::CanCrossWater(EnemyData*) { return false; }
bool CEnemy::IsFloating(EnemyData* enemy) { return HasTrait(enemy, TraitFloats); }
bool CEnemy::IsUndead(EnemyData* enemy)
{
    return HasTrait(enemy, TraitUndead) && !HasCondition(enemy, ConditionInvulnerable) &&
           !HasCondition(enemy, ConditionFrozen) && (enemy->traits >> TraitImmune & 1) == 0;
}
bool CEnemy::IsWeakToFire(EnemyData* enemy) { return HasTrait(enemy, TraitWeakToFire); }
bool CEnemy::IsOnBadTile(EnemyData*) { return false; }
bool CEnemy::HasFoeInDirection(int, int, int, bool, bool) { return false; }
bool CEnemy::IsAnyInRect(int, int, int, int, bool) { return false; }
bool CEnemy::IsCellVisible(int, int) { return false; }
bool CEnemy::IsEnemyInView(int, int) { return false; }
bool CEnemy::IsVisibleAt(int, int) { return false; }
int CEnemy::GetDisplayKind(EnemyData* enemy)
{
    const bool disguiseShown = enemy->disguised && !HasCondition(enemy, ConditionSealed);
    return disguiseShown ? enemy->disguiseKind : enemy->kind;
}
bool CEnemy::AnyVisibleConditions() { return false; }
bool CEnemy::HasCondition(EnemyData* enemy, int condition)
{
    return (enemy->conditions >> condition & 1) != 0;
}
bool CEnemy::IsSleeping(EnemyData*) { return false; }
int CEnemy::GetEvasion(EnemyData* enemy) { return enemy->evasion; }
int CEnemy::GetLastAttackDirection() { return -1; }
bool CEnemy::WasAttackedFrom(int) { return false; }
int CEnemy::GetPose(EnemyData*, float*, float*, float*, int*, bool*, bool) { return 0; }
int CEnemy::Draw(EnemyData*, int, float, float, float, D3DCOLOR, bool) { return 0; }
void CEnemy::DrawConditionOverlay(EnemyData*, float, float, float, int) {}
void CEnemy::DrawMiniMapMarks(bool) {}
bool CEnemy::IsOnScreen(EnemyData*, float, float) { return false; }
int CEnemy::GetHeroinePose(bool*) { return 0; }
int CEnemy::GetMaxHp(const EnemyData* enemy) { return enemy->maxHp; }
void CEnemy::PrepareActionsOnReveal(EnemyData*, int) {}
