#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "frame/Direction.h"
#include "frame/Map.h"
#include "heroine/Character.h"

#include <algorithm>
#include <cstdlib>

bool CEnemy::Summon(int, int, int, int, int, bool) { return false; }
void CEnemy::FadeInSummoned(int) {}
void CEnemy::EndSummonFade() {}
bool CEnemy::IsSummonedVisible() { return false; }
void CEnemy::SpawnPostGuards() {}
void CEnemy::RemoveAt(int, int) {}
void CEnemy::AnimateSteps(int) {}
void CEnemy::EndSteps() {}
void CEnemy::ClearTurnFlags() {}
void CEnemy::UpdatePacks() {}
void CEnemy::RebuildPacks() {}
void CEnemy::ShowAll() {}
void CEnemy::StartStep(EnemyData*, int) {}
void CEnemy::Relocate(EnemyData*, int, int, bool) {}
void CEnemy::FacePost(EnemyData*) {}
void CEnemy::FaceShopkeepers() {}
bool CEnemy::ReturnToPost(EnemyData*, int*) { return false; }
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
void CEnemy::Provoke(EnemyData*) {}
void CEnemy::ProvokeAll() {}
bool CEnemy::EnrageRandomEnemy() { return false; }
int CEnemy::GetHp(const EnemyData* enemy) { return enemy->hp; }
void CEnemy::EndDisguise(EnemyData*) {}
void CEnemy::SetShown(EnemyData*, bool) {}
bool CEnemy::IsAnyInRect(int, int, int, int, bool) { return false; }
bool CEnemy::IsCellVisible(int, int) { return false; }
bool CEnemy::IsVisibleAt(int, int) { return false; }
bool CEnemy::HasCondition(EnemyData* enemy, int condition)
{
    return (enemy->conditions >> condition & 1) != 0;
}
bool CEnemy::IsSleeping(EnemyData*) { return false; }
int CEnemy::GetEvasion(EnemyData* enemy) { return enemy->evasion; }
int CEnemy::GetMaxHp(const EnemyData* enemy) { return enemy->maxHp; }
void CEnemy::PrepareActionsOnReveal(EnemyData*, int) {}
int CEnemy::ShotPose(EnemyData*) { return 0; }
