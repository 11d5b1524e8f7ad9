// The cats hunt the mice and the mice flee the cats.
#include "enemy/Enemy.h"

#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"

#include <climits>

namespace {

// Turns of memory granted beyond the distance. A mouse seen 4 cells away gives a budget of 14, so
// 14 later calls of HuntMouse without a sighting still name its last cell, and the 15th returns
// false.
constexpr int kHuntBudgetMargin = 10;
constexpr BYTE kCorridorRoomId = 255;

}  // namespace

// The nearest enemy of the wanted kind inside the seer's sight that it can see; on a tie the one
// nearer the head of the active list.
EnemyData* CEnemy::FindNearestSeen(EnemyData* seer, bool (CEnemy::*isWanted)(EnemyData*))
{
    EnemyData* nearest = nullptr;
    int nearestDistance = INT_MAX;
    for (EnemyData* other = listHead; other != nullptr; other = other->next) {
        if (other == seer || !(this->*isWanted)(other) || !IsInSight(seer, other->x, other->y) ||
            !CanSee(seer, other)) {
            continue;
        }
        const int distance = Distance(seer->x, seer->y, other->x, other->y);
        if (distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Yields the cell to head for while hunting. A sighting renews both the remembered cell and the
// budget; without one the old cell is handed out again and each call spends one point. On false, x
// and y are left unwritten.
bool CEnemy::HuntMouse(EnemyData* cat, int* x, int* y)
{
    if (!HasTrait(cat, TraitHuntsMice)) {
        return false;
    }
    // A cat that can't notice anything is treated like one that sees no mouse, so it still walks
    // on its memory until the budget runs out.
    EnemyData* mouse = CanNotice(cat, false) ? FindNearestSeen(cat, &CEnemy::IsMouseKind) : nullptr;
    if (mouse != nullptr) {
        cat->mouseX = mouse->x;
        cat->mouseY = mouse->y;
        cat->huntBudget = Distance(cat->x, cat->y, mouse->x, mouse->y) + kHuntBudgetMargin;
    } else if (cat->huntBudget > 0) {
        --cat->huntBudget;
    } else {
        return false;
    }
    *x = cat->mouseX;
    *y = cat->mouseY;
    return true;
}

// A cat that notices the heroine, or is still chasing her, leaves the mice alone.
bool CEnemy::WantsToStrikeMouse(EnemyData* cat)
{
    if (!HasTrait(cat, TraitHuntsMice)) {
        return false;
    }
    const CCharacter& heroine = *g_pCharacter;
    if (IsInSight(cat, heroine.cellX, heroine.cellY) && PerceivesHeroine(cat) && CanNotice(cat, false)) {
        return false;
    }
    if (cat->chaseBudget > 0) {
        return false;
    }
    // The direction is thrown away because this is only a test; StrikeMouse searches again when
    // the blow is made.
    int direction = 0;
    return FindAdjacentMouse(cat, &direction);
}

// Takes the first direction in index order that passes, without comparing the mice. The direction
// is written only on success.
bool CEnemy::FindAdjacentMouse(EnemyData* cat, int* direction)
{
    if (!CanNotice(cat, false)) {
        return false;
    }
    for (int d = 0; d < kDirectionCount; ++d) {
        const int x = cat->x + kDirectionDx[d];
        const int y = cat->y + kDirectionDy[d];
        EnemyData* mouse = IsInGrid(x, y) ? grid[x][y] : nullptr;
        // A grid entry may name a monster whose own coordinates are another cell, so both
        // coordinates must match before it counts as standing here.
        if (mouse == nullptr || mouse->x != x || mouse->y != y || !IsMouseKind(mouse) || !IsInSight(cat, x, y) ||
            !CanSee(cat, mouse)) {
            continue;
        }
        // A mouse behind an obstacle doesn't end the search; the loop goes on to the next
        // direction.
        if (!g_pCharacter->IsBlockedToward(
                cat->x, cat->y, d,
                {.wallOk = CanCrossWalls(cat), .threeWay = HasTrait(cat, TraitCutsCorners), .plain = true})) {
            *direction = d;
            return true;
        }
    }
    return false;
}

// On false neither the chosen action nor a blow has been started, so the caller can still give the
// cat something else to do.
bool CEnemy::StrikeMouse(EnemyData* cat)
{
    int direction = 0;
    if (!FindAdjacentMouse(cat, &direction)) {
        return false;
    }
    cat->chosenAction = EnemyChoiceCatBlow;
    StartMonsterBlow(cat, direction, false);
    return true;
}

// True means the mouse flees. If targeted was set, x and y hold an exit to reach. This method
// never clears targeted, so the caller must pass it in as false.
bool CEnemy::FleeCat(EnemyData* mouse, int* direction, int* x, int* y, bool* targeted)
{
    if (!HasTrait(mouse, TraitFleesCats)) {
        return false;
    }
    const BYTE room = g_pMap->RoomIdAt(mouse->x, mouse->y);
    // A chosen exit holds for as long as the mouse stays in the room where it was picked, even
    // with no cat in sight. In another room it is dropped and the search starts afresh.
    if (mouse->catFlightTargetSet != 0) {
        if (room == mouse->catFlightRoom) {
            *direction = DirectionTo(mouse->x, mouse->y, mouse->catFlightX, mouse->catFlightY);
            *x = mouse->catFlightX;
            *y = mouse->catFlightY;
            *targeted = true;
            return true;
        }
        mouse->catFlightTargetSet = 0;
    }
    EnemyData* cat = FindNearestSeen(mouse, &CEnemy::IsCatKind);
    if (cat == nullptr) {
        return false;
    }
    // Here no exit is sought: the mouse just runs directly away, half a turn from the cat. With
    // the cat in direction 6, (6 + 4) % 8 gives 2.
    if (g_pMap->isBigRoom || room == kCorridorRoomId) {
        *direction = (DirectionTo(mouse->x, mouse->y, cat->x, cat->y) + 4) % kDirectionCount;
        return true;
    }
    int exitX = 0;
    int exitY = 0;
    if (RoomExitAway(mouse, cat->x, cat->y, direction, &exitX, &exitY)) {
        mouse->catFlightX = exitX;
        mouse->catFlightY = exitY;
        mouse->catFlightRoom = room;
        mouse->catFlightTargetSet = 1;
        *x = exitX;
        *y = exitY;
        *targeted = true;
    }
    return true;
}
