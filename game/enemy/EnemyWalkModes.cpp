// The walks some kinds have besides wandering and chasing: trackers on the heroine's trail, kinds
// that keep to their room and kinds that head for the stairs, and the chooser that tries them in turn.
#include "enemy/Enemy.h"

#include "enemy/EnemyWalkCells.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"

namespace {

constexpr int kTrailMargin = 10;
// Confused, blind, sealed, rampaging, frightened or drawn to a scapegoat, it forgets its room and
// the stairs.
constexpr DWORD kDistracted = ConditionBits({ConditionConfused, ConditionBlind, ConditionSealed, ConditionRampage,
                                             ConditionUnrecognisable, ConditionScapegoat});

}  // namespace

bool CEnemy::ChooseSpecialWalk(EnemyData* enemy, int* direction, int* x, int* y, bool* targeted)
{
    if (enemy->sealed != 0) {
        return false;
    }
    int mouseX = 0;
    int mouseY = 0;
    if (HuntMouse(enemy, &mouseX, &mouseY)) {
        *direction = StepTowardTarget(enemy, mouseX, mouseY, true);
        *x = mouseX;
        *y = mouseY;
        *targeted = true;
        return true;
    }
    if (FleeCat(enemy, direction, x, y, targeted)) {
        return true;
    }
    if (HasTrait(enemy, TraitFollowsTrail) && FollowTrail(enemy, direction, x, y, targeted)) {
        return true;
    }
    return HasTrait(enemy, TraitFormsPacks) && FollowPack(enemy, direction, x, y, targeted);
}

// A fresh stretch of her trail is taken up only once the last one is walked: a step newer than the
// last one followed, laid after her last warp and no older than the kind's limit.
void CEnemy::UpdateTrailTarget(EnemyData* enemy)
{
    if (enemy->trailBudget != 0) {
        return;
    }
    CCharacter& heroine = *g_pCharacter;
    const HeroineTrailCell& record = heroine.GetTrailCell(enemy->x, enemy->y);
    if (record.x == 0) {
        return;
    }
    const int stamp = record.stamp;
    const bool fresh = stamp > enemy->lastTrailStamp && stamp > heroine.trailMark &&
                       heroine.stepStamp - stamp <= enemy->trailAgeLimit;
    if (!fresh ||
        !g_pMap->CanEnter(record.x, record.y, {.waterOk = CanCrossWater(enemy), .wallOk = CanCrossWalls(enemy)})) {
        return;
    }
    enemy->roomExitBudget = 0;
    enemy->lastTrailStamp = stamp;
    enemy->trailX = record.x;
    enemy->trailY = record.y;
    enemy->trailBudget = Distance(enemy->x, enemy->y, record.x, record.y) + kTrailMargin;
}

bool CEnemy::FollowTrail(EnemyData* enemy, int* direction, int* x, int* y, bool* targeted)
{
    UpdateTrailTarget(enemy);
    if (enemy->trailBudget <= 0) {
        return false;
    }
    --enemy->trailBudget;
    *direction = StepTowardTarget(enemy, enemy->trailX, enemy->trailY, false);
    *x = enemy->trailX;
    *y = enemy->trailY;
    *targeted = true;
    return true;
}

void CEnemy::ClearReachedTrail(EnemyData* enemy)
{
    if (enemy->x == enemy->trailX && enemy->y == enemy->trailY) {
        enemy->trailBudget = 0;
    }
}

// The stairs draw it while nothing it would chase is in sight.
bool CEnemy::WantsStairs(EnemyData* enemy)
{
    const CMap& map = *g_pMap;
    if (!HasTrait(enemy, TraitHeadsForStairs) || (enemy->conditions & kDistracted) != 0 ||
        !IsInSight(enemy, map.stairsX, map.stairsY)) {
        return false;
    }
    if (scapegoat != nullptr) {
        if (!IsInSight(enemy, scapegoat->x, scapegoat->y) || !CanSee(enemy, scapegoat)) {
            return true;
        }
    } else {
        const CCharacter& heroine = *g_pCharacter;
        if (!IsInSight(enemy, heroine.cellX, heroine.cellY) || !PerceivesHeroine(enemy)) {
            return true;
        }
    }
    return !CanNotice(enemy, false);
}

bool CEnemy::WalkToStairs(EnemyData* enemy, int* direction, int* x, int* y, bool* targeted)
{
    enemy->chaseBudget = 0;
    enemy->scapegoatBudget = 0;
    enemy->trailBudget = 0;
    enemy->roomExitBudget = 0;
    enemy->followBudget = 0;
    enemy->huntBudget = 0;
    enemy->headingForStairs = 1;
    const CMap& map = *g_pMap;
    if (enemy->x == map.stairsX && enemy->y == map.stairsY) {
        return false;
    }
    *direction = StepTowardTarget(enemy, map.stairsX, map.stairsY, false);
    *x = map.stairsX;
    *y = map.stairsY;
    *targeted = false;
    return true;
}

bool CEnemy::IsRoomBound(EnemyData* enemy)
{
    return HasTrait(enemy, TraitStaysInRoom) && g_pMap->RoomIdAt(enemy->x, enemy->y) != CMap::kNoRoom &&
           (enemy->conditions & kDistracted) == 0;
}

// The step rule, and a kind that keeps to its room or makes for the stairs never steps out into a
// corridor.
bool CEnemy::CanStepFrom(EnemyData* enemy, int x, int y, int direction, bool crossWater, bool crossWalls)
{
    if (!g_pCharacter->CanStep(x, y, direction, {.waterOk = crossWater, .wallOk = crossWalls})) {
        return false;
    }
    if (!IsRoomBound(enemy) && enemy->headingForStairs == 0) {
        return true;
    }
    const int d = enemy_walk::WrapDirection(direction);
    return g_pMap->RoomIdAt(enemy->x + kDirectionDx[d], enemy->y + kDirectionDy[d]) != CMap::kNoRoom;
}

int CEnemy::RandomDirection(EnemyData*)
{
    return g_pRandom->Range(0, kDirectionCount);
}
