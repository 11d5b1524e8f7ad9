// What enemies see, when they notice the heroine, the targets they chase and how sleepers wake.
#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"

namespace {

// Decides what an enemy sees, whether it may notice the heroine, and where it heads as a result.
// Sight is a rectangle, and noticing adds conditions, sleep, peacefulness and rampage on top. Each
// target is a cell with a budget, the distance plus a margin, and a budget of 0 means there is no
// target. Chase, rampage and scapegoat targets are kept apart, and an existing scapegoat blocks
// new chase targets. Waking an enemy goes through the same target reset, so it starts with fresh
// aims.
constexpr int kChaseMargin = 10;
constexpr int kRampageMargin = 5;
// The interior of the floor, where a wall-crossing roamer may go.
constexpr CellRect kWholeFloor = {1, 1, 57, 37};
// Rampage is missing on purpose: CanNotice tests it separately, so that callers can ask to ignore
// it.
constexpr DWORD kUnnoticing = ConditionBits({ConditionConfused, ConditionBlind, ConditionParalysed, ConditionAsleep,
                                             ConditionUnrecognisable, ConditionScapegoat, ConditionFrozen});

bool RollPercent(int chance)
{
    // 30 percent gives a limit of 19660, and rolls below it succeed. At 0 percent the limit is 0
    // and nothing is below it.
    return g_pRandom->Next16() < chance * 65536 / 100;
}

}  // namespace

// Blindness comes first and shrinks sight to the enemy's own cell. Off the rooms, an enemy at (10,
// 10) gets the corners (9, 9) and (12, 12); in a room the rectangle is one cell wider on each
// side, so it takes in the surrounding edge.
CellRect CEnemy::GetSightRect(EnemyData* enemy)
{
    const int x = enemy->x;
    const int y = enemy->y;
    if (HasCondition(enemy, ConditionBlind)) {
        return {x, y, x, y};
    }
    if (MovesFreely(enemy)) {
        return kWholeFloor;
    }
    const BYTE room = g_pMap->RoomIdAt(x, y);
    if (room == CMap::kNoRoom) {
        return {x - 1, y - 1, x + 2, y + 2};
    }
    const CellRect& rect = g_pMap->rooms[room];
    return {rect.x0 - 1, rect.y0 - 1, rect.x1 + 1, rect.y1 + 1};
}

bool CEnemy::IsInSight(EnemyData* enemy, int x, int y)
{
    return GetSightRect(enemy).Contains(x, y);
}

bool CEnemy::CanNoticeLoose(EnemyData* enemy)
{
    return (enemy->conditions & kUnnoticing) == 0 && enemy->asleep == 0 && !IsEscaping(enemy);
}

// With ignoreRampage false, an enemy that rampages unsealed does not notice her.
bool CEnemy::CanNotice(EnemyData* enemy, bool ignoreRampage)
{
    if (!CanNoticeLoose(enemy) || HasTrait(enemy, TraitPeaceful)) {
        return false;
    }
    return ignoreRampage || !RampagesUnsealed(enemy);
}

bool CEnemy::RampagesUnsealed(EnemyData* enemy)
{
    return HasCondition(enemy, ConditionRampage) && !HasCondition(enemy, ConditionSealed);
}

bool CEnemy::SeesHeroine(EnemyData* enemy)
{
    return SeesCellAndHeroine(enemy, g_pCharacter->cellX, g_pCharacter->cellY);
}

// The cell need not be hers: only the cell is tested for sight, and she herself for being
// perceived.
bool CEnemy::SeesCellAndHeroine(EnemyData* enemy, int x, int y)
{
    return IsInSight(enemy, x, y) && PerceivesHeroine(enemy) && CanNotice(enemy, false);
}

void CEnemy::SetChaseTarget(EnemyData* enemy, int x, int y)
{
    // While there is a scapegoat, the previous chase target and budget stay as they are.
    if (scapegoat != nullptr) {
        return;
    }
    enemy->roomExitBudget = 0;
    enemy->corridorSteps = 0;
    enemy->chaseX = x;
    enemy->chaseY = y;
    // A target 6 cells away gets a budget of 16.
    enemy->chaseBudget = Distance(enemy->x, enemy->y, x, y) + kChaseMargin;
    ClearFollowState(enemy);
    if (HasTrait(enemy, TraitFollowsTrail)) {
        enemy->trailBudget = 0;
        // One below her current stamp, so that her latest step counts as newer than the last one
        // followed.
        enemy->lastTrailStamp = g_pCharacter->stepStamp - 1;
    }
}

// Has its own cell and budget, so the target set by SetChaseTarget is not overwritten.
void CEnemy::SetScapegoatTarget(EnemyData* enemy, int x, int y)
{
    enemy->scapegoatX = x;
    enemy->scapegoatY = y;
    enemy->scapegoatBudget = Distance(enemy->x, enemy->y, x, y) + kChaseMargin;
    ClearFollowState(enemy);
}

void CEnemy::RefreshChase(EnemyData* enemy)
{
    ClearFollowState(enemy);
    if (SeesHeroine(enemy)) {
        SetChaseTarget(enemy, g_pCharacter->cellX, g_pCharacter->cellY);
    } else {
        enemy->chaseBudget = 0;
    }
}

// Old targets are dropped first, then the scapegoat is preferred to the heroine. chooseExit also
// picks a way out of the room.
void CEnemy::ResetTargets(EnemyData* enemy, bool chooseExit, bool turnNow)
{
    ClearWalkTargets(enemy);
    ClearFollowState(enemy);
    enemy->rampageBudget = 0;
    enemy->flightTargetSet = 0;
    enemy->escapeTargetSet = 0;
    enemy->catFlightTargetSet = 0;
    bool turnedToHeroine = false;
    if (scapegoat != nullptr) {
        AimAtScapegoat(enemy, false, !turnNow);
    } else if (SeesHeroine(enemy)) {
        const CCharacter& heroine = *g_pCharacter;
        SetChaseTarget(enemy, heroine.cellX, heroine.cellY);
        if (turnNow) {
            SetFacingTrapAware(enemy, DirectionTo(enemy->x, enemy->y, heroine.cellX, heroine.cellY));
            turnedToHeroine = true;
        }
    }
    if (chooseExit) {
        // The exit may turn the enemy only if a turn was asked for and it has not just been turned
        // to the heroine, which would otherwise be undone.
        ChooseRoomExit(enemy, !turnedToHeroine && turnNow && CanNotice(enemy, false));
    }
}

void CEnemy::Reaim(EnemyData* enemy, bool turnNow)
{
    // Saved points are lost, so the enemy cannot act before its next grant.
    enemy->speedPoints = 0;
    ResetTargets(enemy, true, turnNow);
}

void CEnemy::WakeUp(EnemyData* enemy, bool skipNextGrant)
{
    // Has to come before Reaim: a sleeper fails CanNoticeLoose and would not get the heroine as
    // its target.
    enemy->asleep = 0;
    // With the mark set, the next AddSpeedPoints gives this enemy nothing, which costs it a turn.
    enemy->skipOnce = skipNextGrant ? 1 : 0;
    Reaim(enemy, true);
}

void CEnemy::WakeIfAsleep(EnemyData* enemy, bool skipNextGrant)
{
    if (enemy->asleep != 0) {
        WakeUp(enemy, skipNextGrant);
    }
}

bool CEnemy::WakeAll()
{
    bool any = false;
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy->asleep != 0) {
            WakeUp(enemy, false);
            any = true;
        }
    }
    return any;
}

// Inside a monster house that still sleeps, entering the room wakes everyone there.
bool CEnemy::RollWake(EnemyData* enemy)
{
    const CMap& map = *g_pMap;
    if (map.IsMonsterHouseAsleep() && map.RoomIdAt(enemy->x, enemy->y) == map.houseRoom) {
        return true;
    }
    return RollPercent(kindParams[enemy->kind].wakeOnRoomEntry);
}

void CEnemy::RollWakeInRoom(int room, bool skipNextGrant)
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        // The roll is last, so random numbers are drawn only for sleepers in this room.
        if (enemy->asleep != 0 && g_pMap->RoomIdAt(enemy->x, enemy->y) == room && RollWake(enemy)) {
            WakeUp(enemy, skipNextGrant);
        }
    }
}

void CEnemy::RollWakeNear(int x1, int y1, int x2, int y2, bool skipNextGrant)
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy->asleep == 0) {
            continue;
        }
        // Being next to both cells still gives only one roll.
        const bool near = Distance(enemy->x, enemy->y, x1, y1) <= 1 || Distance(enemy->x, enemy->y, x2, y2) <= 1;
        if (near && RollPercent(kindParams[enemy->kind].wakeWhenAdjacent)) {
            WakeUp(enemy, skipNextGrant);
        }
    }
}

void CEnemy::SetRampageTarget(EnemyData* enemy, int x, int y)
{
    const CCharacter& heroine = *g_pCharacter;
    enemy->rampageX = x;
    enemy->rampageY = y;
    // A smaller margin than for a chase: 6 cells away gives a budget of 11.
    enemy->rampageBudget = Distance(enemy->x, enemy->y, x, y) + kRampageMargin;
    enemy->rampageTargetIsHeroine = x == heroine.cellX && y == heroine.cellY ? 1 : 0;
}

void CEnemy::SetRampageTargetHeroine(EnemyData* enemy, int x, int y)
{
    if (!RampagesUnsealed(enemy)) {
        return;
    }
    // A rampage target other than the heroine is kept until its budget runs out.
    if (enemy->rampageBudget > 0 && enemy->rampageTargetIsHeroine == 0) {
        return;
    }
    SetRampageTarget(enemy, x, y);
    // Set outright, because SetRampageTarget compares with her current cell and the cell given
    // here may differ from it.
    enemy->rampageTargetIsHeroine = 1;
}

// Seeing either cell is enough, but the chase goes to the second one. An enemy that rampages
// unsealed gets no chase target, only a rampage target, and that only when rampage is set.
void CEnemy::NoticeHeroine(int x1, int y1, int x2, int y2, bool rampage, int facing, EnemyData* excluded)
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy == excluded || !(IsInSight(enemy, x1, y1) || IsInSight(enemy, x2, y2))) {
            continue;
        }
        if (!PerceivesHeroine(enemy) || !CanNotice(enemy, true)) {
            continue;
        }
        if (!RampagesUnsealed(enemy)) {
            if (SeesCellNotOther(enemy, x1, y1, x2, y2, facing)) {
                ChaseAroundCorner(enemy, x1, y1, x2, y2, facing);
            } else {
                SetChaseTarget(enemy, x2, y2);
            }
        }
        if (rampage) {
            SetRampageTargetHeroine(enemy, x2, y2);
        }
    }
}

// A direct turn: unlike TurnAllToHeroine it does not wait for a trap that holds the facing.
void CEnemy::FaceHeroineAll(int x, int y)
{
    if (scapegoat != nullptr) {
        return;
    }
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (SeesCellAndHeroine(enemy, x, y)) {
            // Turns to the cell passed in, which need not be the one she stands on.
            enemy->facing = DirectionTo(enemy->x, enemy->y, x, y);
        }
    }
}

void CEnemy::TurnAllToHeroine(EnemyData* excluded)
{
    if (scapegoat != nullptr) {
        return;
    }
    const CCharacter& heroine = *g_pCharacter;
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy != excluded && SeesHeroine(enemy)) {
            SetFacingTrapAware(enemy, DirectionTo(enemy->x, enemy->y, heroine.cellX, heroine.cellY));
        }
    }
}

// Rampage targets on the cell are always dropped, chase targets only with dropChase, and both only
// by enemies that have the cell in sight.
void CEnemy::ForgetTargetCell(int x, int y, bool dropChase, EnemyData* excluded)
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy == excluded) {
            continue;
        }
        if (IsInSight(enemy, x, y)) {
            if (enemy->rampageX == x && enemy->rampageY == y) {
                enemy->rampageBudget = 0;
            }
            if (dropChase && enemy->chaseX == x && enemy->chaseY == y) {
                enemy->chaseBudget = 0;
            }
        }
        // Outside the sight test: with dropChase, every enemy but the excluded one loses her
        // trail, wherever it is.
        if (dropChase) {
            enemy->trailBudget = 0;
            enemy->lastTrailStamp = 0;
        }
    }
}
