// What an enemy does with its turn: the mode that rules it and the action it chooses, and the tests
// of whether a blow can reach the heroine or another monster.
#include "enemy/Enemy.h"

#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Random.h"
#include "heroine/Character.h"

namespace {

// Tests the monster's own coordinates, since a cell lookup can return one that belongs to another
// cell. Null counts as not there.
bool Occupies(const EnemyData* enemy, int x, int y)
{
    return enemy != nullptr && enemy->x == x && enemy->y == y;
}

}  // namespace

// Borrows the heroine's blocking test but starts from the enemy's cell and uses the enemy's own
// power to cross walls or cut corners.
bool CEnemy::IsBlowBlocked(EnemyData* enemy, int direction)
{
    return g_pCharacter->IsBlockedToward(
        enemy->x, enemy->y, direction, {.wallOk = CanCrossWalls(enemy), .threeWay = CutsCorners(enemy), .plain = true});
}

// Turns conditions into the mode flags that ChooseAction reads. It only sets flags and never
// clears the others, so old ones must be gone beforehand. The first matching branch wins: an enemy
// both confused and blind walks as a confused one, and blindWalker isn't set.
void CEnemy::ChooseMode(EnemyData* enemy)
{
    if (HasCondition(enemy, ConditionParalysed) || HasCondition(enemy, ConditionAsleep) ||
        HasCondition(enemy, ConditionFrozen) || enemy->asleep != 0) {
        enemy->immobile = 1;
    } else if (HasTrait(enemy, TraitPeaceful)) {
        enemy->peaceful = 1;
    } else if (HasCondition(enemy, ConditionScapegoat)) {
        enemy->bearsScapegoat = 1;
        // Several enemies may bear the condition, but only the one the scapegoat pointer names is
        // the scapegoat itself.
        enemy->isScapegoat = enemy == scapegoat ? 1 : 0;
    } else if (HasCondition(enemy, ConditionUnrecognisable)) {
        enemy->frightened = 1;
    } else if (HasCondition(enemy, ConditionConfused)) {
        enemy->fixedWalker = 1;
        enemy->fixedDirection = g_pRandom->Range(0, kDirectionCount);
    } else if (HasCondition(enemy, ConditionBlind)) {
        enemy->fixedWalker = 1;
        enemy->fixedDirection = enemy->facing;
        // Rampage under a seal is passed over, so such an enemy can still fall through to the
        // scapegoat branch.
        enemy->blindWalker = 1;
    } else if (HasCondition(enemy, ConditionRampage) && !HasCondition(enemy, ConditionSealed)) {
        enemy->rampaging = 1;
    } else if (scapegoat != nullptr && scapegoat != enemy) {
        enemy->drawnToScapegoat = 1;
    }
    // Stands outside the chain because a seal combines with whichever mode was picked above.
    if (HasCondition(enemy, ConditionSealed)) {
        enemy->sealed = 1;
    }
}

// Tests run in order of priority. True means chosenAction was set; false leaves it as it was, so
// the enemy has no blow, special or rousing to carry out. ChooseMode must have set the flags
// first.
bool CEnemy::ChooseAction(EnemyData* enemy)
{
    if (enemy->immobile != 0 || enemy->steppedOnTrap != 0) {
        enemy->chosenAction = EnemyChoiceNothing;
        return true;
    }
    if (enemy->frightened != 0 || enemy->bearsScapegoat != 0 || enemy->peaceful != 0) {
        return false;
    }
    // Only the one fixed direction is tried, and the last argument lets the blow fall on monsters
    // the walker can't see.
    if (enemy->fixedWalker != 0) {
        return ChooseIf(enemy, CanStrikeAt(enemy, enemy->fixedDirection, nullptr, true), EnemyChoiceFixedStrike);
    }
    // Finding one direction that works is enough. Which one it was isn't kept, so the blow has to
    // find its direction again.
    if (enemy->rampaging != 0) {
        bool any = false;
        for (int direction = 0; direction < kDirectionCount && !any; ++direction) {
            any = CanStrikeAt(enemy, direction, nullptr, true);
        }
        return ChooseIf(enemy, any, EnemyChoiceRampageBlow);
    }
    if (enemy->sealed == 0) {
        if (IsEscapingAfterTheft(enemy)) {
            return false;
        }
        // Turns a percentage into a threshold for a 16-bit draw: a chance of 25 gives 16384 of
        // 65536 values. A chance of 0 never passes, and 100 always does.
        if (HasTrait(enemy, TraitErratic) &&
            g_pRandom->Next16() < enemy->randomSpecialChance * 65536 / 100) {
            enemy->randomSpecialChosen = 1;
            return false;
        }
    }
    // Returns either way, so an enemy drawn to the scapegoat doesn't go on to consider the
    // heroine, the mice or an ally.
    if (enemy->drawnToScapegoat != 0) {
        int direction = 0;
        return CanStrikeScapegoat(enemy, &direction, true);
    }
    // The chance is rolled only when the special is usable, so an unusable one costs no random
    // draw. A failed roll falls through to the plain attack.
    if (CanUseSpecial(enemy, false, false) && RollSpecialChance(enemy, false)) {
        return ChooseIf(enemy, true, EnemyChoiceSpecial);
    }
    int direction = 0;
    if (CanAttackHeroine(enemy, &direction, false)) {
        return ChooseIf(enemy, true, EnemyChoiceAttack);
    }
    if (WantsToStrikeMouse(enemy)) {
        return ChooseIf(enemy, true, EnemyChoiceCatBlow);
    }
    return ChooseIf(enemy, FindHelplessAlly(enemy, &direction), EnemyChoiceRouse);
}

// A blind enemy walks a fixed direction too, but only a confused one draws a new direction between
// its moves.
bool CEnemy::IsConfusedWalker(const EnemyData* enemy)
{
    return enemy->fixedWalker != 0 && enemy->blindWalker == 0;
}

bool CEnemy::ChooseIf(EnemyData* enemy, bool possible, int action)
{
    if (possible) {
        enemy->chosenAction = action;
    }
    return possible;
}

// The escaping flag itself is left alone: these conditions only suspend the escape, which counts
// again once they have gone.
bool CEnemy::IsEscapingAfterTheft(EnemyData* enemy)
{
    if (enemy->escaping == 0) {
        return false;
    }
    for (const int condition : {ConditionConfused, ConditionBlind, ConditionSealed, ConditionRampage,
                                ConditionUnrecognisable, ConditionScapegoat}) {
        if (HasCondition(enemy, condition)) {
            return false;
        }
    }
    return true;
}

// The direction may be written even when the answer is false, so callers should use it only on
// true.
bool CEnemy::CanAttackHeroine(EnemyData* enemy, int* direction, bool fixedOnly)
{
    const CCharacter& heroine = *g_pCharacter;
    if (Distance(enemy->x, enemy->y, heroine.cellX, heroine.cellY) != 1 || !IsHeroinePerceivable(enemy)) {
        return false;
    }
    *direction = DirectionTo(enemy->x, enemy->y, heroine.cellX, heroine.cellY);
    if (fixedOnly && *direction != enemy->fixedDirection) {
        return false;
    }
    return !IsBlowBlocked(enemy, *direction);
}

// On true, a null target stands for the heroine and any other value is the monster to hit. With
// anyMonster the enemy needn't see a monster, but it must be able to perceive the heroine in
// either case.
bool CEnemy::CanStrikeAt(EnemyData* enemy, int direction, EnemyData** target, bool anyMonster)
{
    if (IsBlowBlocked(enemy, direction)) {
        return false;
    }
    const int x = enemy->x + kDirectionDx[direction];
    const int y = enemy->y + kDirectionDy[direction];
    if (g_pCharacter->cellX == x && g_pCharacter->cellY == y) {
        if (target != nullptr) {
            *target = nullptr;
        }
        return IsHeroinePerceivable(enemy);
    }
    EnemyData* other = GetEnemyAt(x, y);
    if (!Occupies(other, x, y) || HasTrait(other, TraitPeaceful) || (!anyMonster && !CanSee(enemy, other))) {
        return false;
    }
    if (target != nullptr) {
        *target = other;
    }
    return true;
}

// With choose false this is a pure test that leaves chosenAction alone. The direction can be
// written before the blocking test fails.
bool CEnemy::CanStrikeScapegoat(EnemyData* enemy, int* direction, bool choose)
{
    if (scapegoat == nullptr || scapegoat == enemy ||
        Distance(enemy->x, enemy->y, scapegoat->x, scapegoat->y) != 1 || !CanSee(enemy, scapegoat)) {
        return false;
    }
    *direction = DirectionTo(enemy->x, enemy->y, scapegoat->x, scapegoat->y);
    if (IsBlowBlocked(enemy, *direction)) {
        return false;
    }
    if (choose) {
        enemy->chosenAction = EnemyChoiceStrikeScapegoat;
    }
    return true;
}
