// Enemy movement out of rooms and along corridors: the room-exit scan, corridor following, fleeing
// through the exit farthest from the threat, and the rampage's hunt for the nearest target.
#include "enemy/Enemy.h"

#include <climits>

#include "enemy/EnemyWalkCells.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"

namespace {

using enemy_walk::IsCorridor;
using enemy_walk::WrapDirection;

// Extra moves allowed beyond the straight distance, for detours around obstacles and other
// enemies.
constexpr int kRoomExitMargin = 12;
// Must match the row length of the candidate array that ExitLists refers to.
constexpr int kExitListSize = 192;
// This limit and the next are equal, so the ban on sharp turns ends at the same stuck count at
// which turning back is allowed.
constexpr int kTurnBackStuckSteps = 3;
constexpr int kCorridorFlagSteps = 3;
constexpr int kWhenNoCorridorWay = 4;  // down
constexpr DWORD kNoExitConditions = ConditionBits({ConditionConfused, ConditionBlind, ConditionParalysed,
                                                   ConditionAsleep, ConditionScapegoat, ConditionFrozen});

// The cells of a perimeter row or column through which the enemy came into the room.
struct EntranceSpan {
    bool alongRow = false;
    int fixed = -1;  // the row's y or the column's x; -1 when the enemy did not come from a corridor
    // Both ends are inclusive.
    int from = 0;
    int to = -1;

    bool Contains(int x, int y) const
    {
        if (fixed < 0) {
            return false;
        }
        return alongRow ? y == fixed && x >= from && x <= to : x == fixed && y >= from && y <= to;
    }
};

// Collects exits straight into the caller's array as two lists. List 0 keeps x in row 0 and y in
// row 1, list 1 uses rows 2 and 3. ChooseRoomExit puts entrance cells in list 1 and other exits in
// list 0.
struct ExitLists {
    BYTE (&cells)[4][192];
    int counts[2] = {};

    void Add(int list, int x, int y)
    {
        // Further candidates are dropped once a list is full, which keeps the writes inside the
        // array.
        if (counts[list] >= kExitListSize) {
            return;
        }
        cells[list * 2][counts[list]] = static_cast<BYTE>(x);
        cells[list * 2 + 1][counts[list]] = static_cast<BYTE>(y);
        counts[list] += 1;
    }
};

}  // namespace

// Wall-like for an exit: wall, obstacle, and water unless the enemy crosses it.
bool CEnemy::BlocksExit(EnemyData* enemy, int x, int y)
{
    const BYTE tile = g_pMap->TileAt(x, y);
    return tile == TileWall || tile == TileObstacle || (tile == TileWater && !CanCrossWater(enemy));
}

// Gives the enemy a room exit to wander to, with a budget of moves to get there. The exit is drawn
// at random from the openings around the room, and the opening it came in by is used only if there
// is no other. A budget of 0 tells CorridorOrExit that there is no exit to seek.
void CEnemy::ChooseRoomExit(EnemyData* enemy, bool face)
{
    const bool cannotWander = (enemy->conditions & kNoExitConditions) != 0 || enemy->asleep != 0 ||
                              HasTrait(enemy, TraitPeaceful);
    // A remaining trail budget overrides these conditions, so such an enemy still gets an exit.
    if (cannotWander && enemy->trailBudget <= 0) {
        enemy->roomExitBudget = 0;
        enemy->corridorSteps = 0;
        return;
    }
    const BYTE room = g_pMap->RoomIdAt(enemy->x, enemy->y);
    if (IsRoomBound(enemy) || g_pMap->isBigRoom || room == CMap::kNoRoom) {
        enemy->roomExitBudget = 0;
        return;
    }
    // The present exit is kept until its budget is spent, its cell is reached, or the enemy is in
    // a different room.
    const bool needsExit = enemy->roomExitBudget <= 0 || (enemy->x == enemy->roomExitX && enemy->y == enemy->roomExitY) ||
                           enemy->roomExitRoom != room;
    if (!needsExit) {
        return;
    }
    // While a scapegoat exists its budget decides whether the enemy is in pursuit, otherwise the
    // chase budget does. A pursuing enemy picks no exit unless it is on an unsealed rampage.
    const int pursuitBudget = scapegoat != nullptr ? enemy->scapegoatBudget : enemy->chaseBudget;
    if ((pursuitBudget > 0 && !RampagesUnsealed(enemy)) || MovesFreely(enemy)) {
        return;
    }
    const CellRect& rect = g_pMap->rooms[room];
    EntranceSpan span;
    const int px = enemy->previousX;
    const int py = enemy->previousY;
    if (IsCorridor(px, py)) {
        // The rectangle is half open: x1 and y1 lie just outside the room, as do x0 - 1 and y0 -
        // 1. These four lines form the perimeter on which exits are found.
        if (py == rect.y0 - 1 || py == rect.y1) {
            span = {true, py, px, px};
            // The entrance is widened over neighbouring open cells so that a broad opening counts
            // as one. If the enemy came in at x = 12 and 11 and 13 are open but 10 and 14 are
            // blocked, the span is 11 to 13.
            for (int n = 0; n < kMapWidth && span.from - 1 >= rect.x0 && !BlocksExit(enemy, span.from - 1, py);
                 ++n) {
                span.from -= 1;
            }
            for (int n = 0; n < kMapWidth && span.to + 1 < rect.x1 && !BlocksExit(enemy, span.to + 1, py); ++n) {
                span.to += 1;
            }
        } else if (px == rect.x0 - 1 || px == rect.x1) {
            span = {false, px, py, py};
            for (int n = 0; n < kMapHeight && span.from - 1 >= rect.y0 &&
                            !BlocksExit(enemy, px, span.from - 1);
                 ++n) {
                span.from -= 1;
            }
            for (int n = 0; n < kMapHeight && span.to + 1 < rect.y1 && !BlocksExit(enemy, px, span.to + 1);
                 ++n) {
                span.to += 1;
            }
        } else {
            // A previous cell off the perimeter matches none of the cells scanned below, so no
            // exit is set aside as the entrance.
            span = {true, py, px, px};
        }
    }
    ExitLists lists{exitCandidates};
    auto consider = [&](int x, int y) {
        if (!BlocksExit(enemy, x, y)) {
            lists.Add(span.Contains(x, y) ? 1 : 0, x, y);
        }
    };
    for (int x = rect.x0; x < rect.x1; ++x) {
        consider(x, rect.y0 - 1);
        consider(x, rect.y1);
    }
    for (int y = rect.y0; y < rect.y1; ++y) {
        consider(rect.x0 - 1, y);
        consider(rect.x1, y);
    }
    const int list = lists.counts[0] > 0 ? 0 : 1;
    if (lists.counts[list] == 0) {
        enemy->roomExitBudget = 0;
        return;
    }
    // The draw indexes the list directly, so it relies on Range leaving out its upper bound.
    const int pick = g_pRandom->Range(0, lists.counts[list]);
    enemy->roomExitX = exitCandidates[list * 2][pick];
    enemy->roomExitY = exitCandidates[list * 2 + 1][pick];
    enemy->roomExitRoom = room;
    // An exit 5 cells away gets a budget of 17 moves.
    enemy->roomExitBudget = Distance(enemy->x, enemy->y, enemy->roomExitX, enemy->roomExitY) + kRoomExitMargin;
    if (face) {
        SetFacingTrapAware(enemy, DirectionTo(enemy->x, enemy->y, enemy->roomExitX, enemy->roomExitY));
    }
}

// Gives the direction that leads away from the room the enemy has just left. It applies when the
// previous cell was in a room and the present one is a corridor cell; otherwise the output is left
// unchanged.
bool CEnemy::ExitDirection(EnemyData* enemy, int* direction)
{
    const BYTE room = g_pMap->RoomIdAt(enemy->previousX, enemy->previousY);
    if (room == CMap::kNoRoom || !IsCorridor(enemy->x, enemy->y)) {
        return false;
    }
    const CellRect& rect = g_pMap->rooms[room];
    // The tests depend on their order. Above comes first, so a cell above and to the left gives 0,
    // and a cell that is neither above nor left but still over y1 must be on the right.
    if (enemy->y < rect.y0) {
        *direction = 0;
    } else if (enemy->x < rect.x0) {
        *direction = 2;
    } else if (enemy->y < rect.y1) {
        *direction = 6;
    } else {
        *direction = 4;
    }
    return true;
}

// The default walk when no mode or target applies: follow the corridor, or head for an exit of the
// room.
void CEnemy::CorridorOrExit(EnemyData* enemy, Walk* walk)
{
    if (IsCorridor(enemy->x, enemy->y)) {
        walk->direction = CorridorDirection(enemy, &walk->corridor);
        return;
    }
    // Does nothing while the stored exit is still good, so it can be called on every move.
    ChooseRoomExit(enemy, false);
    if (enemy->roomExitBudget > 0) {
        enemy->roomExitBudget -= 1;
        *walk = {StepTowardTarget(enemy, enemy->roomExitX, enemy->roomExitY, false), enemy->roomExitX,
                 enemy->roomExitY, true, false};
    } else if (MovesFreely(enemy)) {
        walk->direction = RandomDirection(enemy);
    } else {
        // With no exit to seek, the enemy keeps to its travel direction, and StepOrTurn turns it
        // if that step is blocked.
        enemy->foundNoWay = 1;
        walk->direction = enemy->travelDirection;
    }
}

// Looks for a way on within two turns of the travel direction, then within two turns of the
// opposite one. The corridor flag is written in the first case alone, and holds while fewer than
// three stuck moves are counted.
int CEnemy::CorridorDirection(EnemyData* enemy, bool* corridorFlag)
{
    if (MovesFreely(enemy)) {
        return RandomDirection(enemy);
    }
    if (enemy->corridorSteps >= kTurnBackStuckSteps) {
        enemy->mayTurnBack = 1;
    }
    int direction = 0;
    if (PickCorridorDirection(enemy, enemy->x, enemy->y, enemy->travelDirection, &direction)) {
        *corridorFlag = enemy->corridorSteps < kCorridorFlagSteps;
        return direction;
    }
    if (PickCorridorDirection(enemy, enemy->x, enemy->y, enemy->travelDirection + 4, &direction)) {
        return direction;
    }
    return kWhenNoCorridorWay;
}

// Draws evenly from the open cells among five directions. For travel 6 these are 4, 5, 6, 7 and 0.
// When none is open it returns false and leaves the output unchanged.
bool CEnemy::PickCorridorDirection(EnemyData* enemy, int x, int y, int travel, int* direction)
{
    const bool crossWater = CanCrossWater(enemy);
    int counted[5] = {};
    int n = 0;
    for (int turn = -2; turn <= 2; ++turn) {
        const int d = WrapDirection(travel + turn);
        const int dx = kDirectionDx[d];
        const int dy = kDirectionDy[d];
        // A diagonal is ruled out if either cell beside it is a wall or blocking tile. Water
        // beside it does not matter.
        if (IsDiagonal(d)) {
            const BYTE sideA = g_pMap->TileAt(x + dx, y);
            const BYTE sideB = g_pMap->TileAt(x, y + dy);
            if (sideA == TileWall || sideA == TileBlocking || sideB == TileWall || sideB == TileBlocking) {
                continue;
            }
        }
        if (g_pMap->IsOpenForFlight(x + dx, y + dy, crossWater)) {
            counted[n++] = d;
        }
    }
    if (n == 0) {
        return false;
    }
    *direction = counted[g_pRandom->Range(0, n)];
    return true;
}

// The cell the enemy flees from; false when it sees no threat.
bool CEnemy::FindThreat(EnemyData* enemy, bool fromAnyone, int* x, int* y)
{
    const CCharacter& heroine = *g_pCharacter;
    // An enemy fleeing from anyone ignores the scapegoat here; otherwise a scapegoat takes the
    // heroine's place as the threat.
    const bool fromScapegoat = !fromAnyone && scapegoat != nullptr;
    *x = fromScapegoat ? scapegoat->x : heroine.cellX;
    *y = fromScapegoat ? scapegoat->y : heroine.cellY;
    const bool seen = IsInSight(enemy, *x, *y) && (fromScapegoat || IsHeroinePerceivable(enemy));
    if (seen) {
        return true;
    }
    // The output cell has been written by now even though the result is false, so callers must go
    // by the result.
    if (!fromAnyone) {
        return false;
    }
    // Takes the first enemy seen in list order, which need not be the nearest.
    for (EnemyData* other = listHead; other != nullptr; other = other->next) {
        if (other != enemy && IsInSight(enemy, other->x, other->y) && CanSee(enemy, other)) {
            *x = other->x;
            *y = other->y;
            return true;
        }
    }
    return false;
}

// Runs to the room exit that best avoids the threat. The target is passed by pointer because
// fright and escape after theft each keep their own.
void CEnemy::Flee(EnemyData* enemy, int* targetX, int* targetY, int* targetRoom, BYTE* targetSet, bool fromAnyone,
                  Walk* walk)
{
    const BYTE room = g_pMap->RoomIdAt(enemy->x, enemy->y);
    // While in the room for which the target was chosen, the enemy holds to it without looking at
    // the threat again, so it does not waver between exits.
    if (*targetSet != 0 && room == *targetRoom) {
        *walk = {StepTowardTarget(enemy, *targetX, *targetY, false), *targetX, *targetY, true, false};
        return;
    }
    int threatX = 0;
    int threatY = 0;
    if (!FindThreat(enemy, fromAnyone, &threatX, &threatY)) {
        CorridorOrExit(enemy, walk);
        return;
    }
    // Drops the wandering exit, which could lead towards the threat, so that a new one is picked
    // once the flight is over.
    enemy->roomExitBudget = 0;
    enemy->corridorSteps = 0;
    if (MovesFreely(enemy)) {
        walk->direction = RandomDirection(enemy);
        return;
    }
    // Without room walls to scan for exits, the enemy simply heads directly away from the threat.
    if (room == CMap::kNoRoom || g_pMap->isBigRoom) {
        walk->direction = ReverseDirection(DirectionTo(enemy->x, enemy->y, threatX, threatY));
        return;
    }
    int exitX = 0;
    int exitY = 0;
    // If no exit qualifies, the direction is a random one and no target is stored, so the next
    // move searches again.
    if (RoomExitAway(enemy, threatX, threatY, &walk->direction, &exitX, &exitY)) {
        *targetX = exitX;
        *targetY = exitY;
        *targetRoom = room;
        *targetSet = 1;
        walk->targetX = exitX;
        walk->targetY = exitY;
        walk->targeted = true;
    }
}

// Scores each opening by the enemy's distance to it minus the threat's, and the lowest score wins.
// The enemy must stand in a room, since its room id indexes the room table; Flee checks this
// beforehand.
bool CEnemy::RoomExitAway(EnemyData* enemy, int threatX, int threatY, int* direction, int* x, int* y)
{
    const CellRect& rect = g_pMap->rooms[g_pMap->RoomIdAt(enemy->x, enemy->y)];
    const CCharacter& heroine = *g_pCharacter;
    int bestScore = INT_MAX;
    int bestNear = INT_MAX;
    bool found = false;
    auto consider = [&](int cx, int cy) {
        if (BlocksExit(enemy, cx, cy) || (cx == heroine.cellX && cy == heroine.cellY)) {
            return;
        }
        // An exit is given up if the enemy can see another one standing there; an occupant it
        // cannot see does not rule the exit out.
        EnemyData* other = GetEnemyAt(cx, cy);
        if (other != nullptr && CanSee(enemy, other)) {
            return;
        }
        const int near = Distance(enemy->x, enemy->y, cx, cy);
        // An exit 3 from the enemy and 8 from the threat scores -5 and beats one at 2 and 4, which
        // scores -2. On equal scores the nearer exit wins.
        const int score = near - Distance(threatX, threatY, cx, cy);
        if (score < bestScore || (score == bestScore && near < bestNear)) {
            bestScore = score;
            bestNear = near;
            *x = cx;
            *y = cy;
            found = true;
        }
    };
    for (int cy = rect.y0; cy < rect.y1; ++cy) {
        consider(rect.x0 - 1, cy);
        consider(rect.x1, cy);
    }
    for (int cx = rect.x0; cx < rect.x1; ++cx) {
        consider(cx, rect.y0 - 1);
        consider(cx, rect.y1);
    }
    *direction = found ? StepTowardTarget(enemy, *x, *y, false) : RandomDirection(enemy);
    return found;
}

// Heads for the nearest target in sight, whether heroine or enemy, and remembers its cell. With no
// one in sight it goes on to the remembered cell while the budget lasts, then wanders.
void CEnemy::RampageMove(EnemyData* enemy, Walk* walk)
{
    const CCharacter& heroine = *g_pCharacter;
    int bestX = 0;
    int bestY = 0;
    int bestDistance = INT_MAX;
    int ties = 0;
    auto consider = [&](int x, int y) {
        const int distance = Distance(enemy->x, enemy->y, x, y);
        if (distance < bestDistance) {
            bestDistance = distance;
            // A nearer target restarts the tie count. The second at the same distance replaces the
            // first on a draw below 32768 of 65536, the third on one below 21626, so equal targets
            // get nearly equal chances.
            ties = 0;
        } else if (distance > bestDistance ||
                   g_pRandom->Next16() >= (100 / (ties++ + 2)) * 65536 / 100) {
            return;
        }
        bestX = x;
        bestY = y;
    };
    if (IsInSight(enemy, heroine.cellX, heroine.cellY) && IsHeroinePerceivable(enemy)) {
        consider(heroine.cellX, heroine.cellY);
    }
    // Peaceful enemies are passed over, and so is the rampaging enemy itself, which would
    // otherwise win at distance 0.
    for (EnemyData* other = listHead; other != nullptr; other = other->next) {
        if (other != enemy && IsInSight(enemy, other->x, other->y) && CanSee(enemy, other) &&
            !HasTrait(other, TraitPeaceful)) {
            consider(other->x, other->y);
        }
    }
    if (bestDistance != INT_MAX) {
        SetRampageTarget(enemy, bestX, bestY);
    } else if (enemy->rampageBudget > 0) {
        enemy->rampageBudget -= 1;
    } else {
        CorridorOrExit(enemy, walk);
        return;
    }
    *walk = {StepTowardTarget(enemy, enemy->rampageX, enemy->rampageY, true), enemy->rampageX, enemy->rampageY, true,
             false};
}
