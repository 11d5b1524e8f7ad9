// Whether an enemy may use its special action now: eligibility, reach by action and the chance roll.
#include "enemy/Enemy.h"

#include "enemy/EnemyKindTables.h"
#include "enemy/EnemySec.h"
#include "common/MonsterActions.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PercentChance.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Counted in steps along the line, so ten cells diagonally are as near as ten cells straight. The
// other line actions pass kMapWidth instead.
constexpr int kArrowRange = 10;

// Conditions under which no special action is used.
constexpr DWORD kSpecialStoppers =
    ConditionBits({ConditionConfused, ConditionBlind, ConditionSealed, ConditionRampage, ConditionParalysed,
                   ConditionAsleep, ConditionUnrecognisable, ConditionScapegoat, ConditionFrozen});
// Dark magic is cast only at a heroine free of every condition 3..16.
constexpr DWORD kDarkMagicTargets = ConditionBits({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});

int SpecialRange(const EnemyParam& param)
{
    // The kind's specialRange is an index into this table, not a distance in cells.
    return SpecialRangeTable[param.specialRange];
}

}  // namespace

// She is not invisible, or the enemy sees the invisible.
bool CEnemy::PerceivesHeroine(EnemyData* enemy)
{
    return !g_pCharacter->HasCondition(ConditionInvisible) || enemy->trueSight != 0;
}

int CEnemy::DistanceToHeroine(EnemyData* enemy)
{
    return Distance(enemy->x, enemy->y, g_pCharacter->cellX, g_pCharacter->cellY);
}

// Answers only whether the special is possible; the chance is rolled separately in
// RollSpecialChance. acting matters only to the staff aim and the summon test, and face turns the
// enemy only after every gate has passed.
bool CEnemy::CanUseSpecial(EnemyData* enemy, bool face, bool acting)
{
    const EnemyParam& param = kindParams[enemy->kind];
    if (param.specialAction == SpecialNone || (enemy->conditions & kSpecialStoppers) != 0 ||
        enemy->specialUses == 0 || enemy->stoleThisPhase != 0) {
        return false;
    }
    // Integer division rounds down, and both bounds are inclusive: 199 of 200 HP counts as 99
    // percent, so a kind with a low bound of 100 must be at full health. maxHp must not be zero.
    const int hpPercent = enemy->hp * 100 / enemy->maxHp;
    if (hpPercent < param.specialHpLow || hpPercent > param.specialHpHigh) {
        return false;
    }
    // Must come before FaceForSpecial, because the cannon and the staff take the facing that their
    // aim picks during this test.
    if (!IsSpecialInReach(enemy, acting)) {
        return false;
    }
    if (face) {
        FaceForSpecial(enemy);
    }
    return true;
}

bool CEnemy::IsSpecialInReach(EnemyData* enemy, bool acting)
{
    const EnemyParam& param = kindParams[enemy->kind];
    // A kind with a nonzero out-of-sight chance does not need to see her; with zero,
    // CanTargetHeroine demands sight and notice as well.
    const bool unseen = param.specialChanceOutOfSight != 0;
    switch (param.specialAction) {
    case SpecialArrow:
        return CanTargetHeroine(enemy, false, unseen) && IsOnFiringLine(enemy, kArrowRange, true, false);
    case SpecialPiercingArrow:
        // With testTiles off, neither walls nor other monsters stop this shot; she only has to be
        // lined up within kMapWidth steps.
        return CanTargetHeroine(enemy, true, unseen) && IsOnFiringLine(enemy, kMapWidth, false, false);
    case SpecialCannonball:
        return CanTargetHeroine(enemy, true, unseen) && g_pEnemySec->CannonAim(enemy);
    case SpecialStaff:
        return g_pEnemySec->StaffAim(enemy, acting);
    case SpecialFireBreath:
        // The strict line also ends at obstacles, blocking tiles and any monster the enemy can see
        // in between.
        return CanTargetHeroine(enemy, false, unseen) && IsOnFiringLine(enemy, kMapWidth, true, true);
    case SpecialDarkMagic:
        return (g_pCharacter->conditions & kDarkMagicTargets) == 0 && CanTargetHeroine(enemy, false, unseen) &&
               DistanceToHeroine(enemy) <= SpecialRange(param);
    case SpecialSummon:
        // The neighbour test applies only while acting is false, so a foe stepping up beside the
        // summoner does not cancel a summon checked with acting set.
        return CanTargetHeroine(enemy, true, unseen) && DistanceToHeroine(enemy) <= SpecialRange(param) &&
               (acting || !HasPerceivedFoeAround(enemy));
    case SpecialAlarm:
        return CanTargetHeroine(enemy, true, unseen) && DistanceToHeroine(enemy) <= SpecialRange(param);
    case SpecialApple:
    case SpecialFallingSword:
    case SpecialGlare:
    case SpecialSong:
        return CanTargetHeroine(enemy, false, unseen) && DistanceToHeroine(enemy) <= SpecialRange(param);
    // Any action without a case of its own needs her within ordinary striking reach.
    default:
        return CanStrikeHeroine(enemy);
    }
}

// A summoner waits while a foe it can see already stands beside it.
bool CEnemy::HasPerceivedFoeAround(EnemyData* enemy)
{
    for (int direction = 0; direction < kDirectionCount; ++direction) {
        const int x = enemy->x + kDirectionDx[direction];
        const int y = enemy->y + kDirectionDy[direction];
        // IsInGrid guards the array access, since a neighbour of an edge cell can lie outside the
        // grid.
        EnemyData* other = IsInGrid(x, y) ? grid[x][y] : nullptr;
        if (other != nullptr && other != enemy && !HasTrait(other, TraitPeaceful) && CanSee(enemy, other)) {
            return true;
        }
    }
    return false;
}

bool CEnemy::CanStrikeHeroine(EnemyData* enemy)
{
    // CanAttackHeroine needs somewhere to write the direction; only its yes or no is used here.
    int direction = 0;
    return CanAttackHeroine(enemy, &direction, false);
}

// withoutSight waives both line of sight and CanNotice, but an invisible heroine still has to be
// perceived. Unless wallCellAllowed is set, she cannot be targeted while on a wall-like cell.
bool CEnemy::CanTargetHeroine(EnemyData* enemy, bool wallCellAllowed, bool withoutSight)
{
    const CCharacter& heroine = *g_pCharacter;
    if (withoutSight) {
        if (!PerceivesHeroine(enemy)) {
            return false;
        }
    } else if (!IsInSight(enemy, heroine.cellX, heroine.cellY) || !PerceivesHeroine(enemy) ||
               !CanNotice(enemy, false)) {
        return false;
    }
    return wallCellAllowed || !g_pMap->IsWallLike(heroine.cellX, heroine.cellY);
}

bool CEnemy::IsOnFiringLine(EnemyData* enemy, int range, bool testTiles, bool strict)
{
    const int heroineX = g_pCharacter->cellX;
    const int heroineY = g_pCharacter->cellY;
    const int dx = std::abs(enemy->x - heroineX);
    const int dy = std::abs(enemy->y - heroineY);
    // Lined up means the same column, the same row or an exact diagonal: offsets 4 and 0 or 3 and
    // 3 pass, 3 and 2 do not.
    if (dx != 0 && dy != 0 && dx != dy) {
        return false;
    }
    const int steps = std::max(dx, dy);
    if (steps > range) {
        return false;
    }
    if (!testTiles) {
        return true;
    }
    // The shooter's own cell is tested too (standing inside a wall leaves no line); hers is not.
    const int direction = DirectionTo(enemy->x, enemy->y, heroineX, heroineY);
    int x = enemy->x;
    int y = enemy->y;
    // With three steps this visits the shooter's cell and the two cells between, stopping short of
    // hers. With zero steps nothing is tested and the line is open.
    for (int i = 0; i < steps; ++i) {
        const BYTE tile = g_pMap->TileAt(x, y);
        if (tile == TileWall || (strict && (tile == TileObstacle || tile == TileBlocking))) {
            return false;
        }
        EnemyData* other = grid[x][y];
        // The shooter stands in the grid at step 0, so i > 0 keeps it from blocking its own line.
        // A monster it cannot see does not block.
        if (strict && i > 0 && other != nullptr && CanSee(enemy, other)) {
            return false;
        }
        x += kDirectionDx[direction];
        y += kDirectionDy[direction];
    }
    return true;
}

// The chances are tried from nearest to farthest: striking reach, then sight, then out of sight.
// The order matters because a heroine within reach would usually satisfy the later tests too.
bool CEnemy::RollSpecialChance(EnemyData* enemy, bool strikePending)
{
    const EnemyParam& param = kindParams[enemy->kind];
    if (CanStrikeHeroine(enemy)) {
        return PercentChance(param.specialChanceInReach);
    }
    // Out of striking reach a pending strike could not land, so the special is certain and no
    // chance is rolled.
    if (strikePending) {
        return true;
    }
    const CCharacter& heroine = *g_pCharacter;
    if (IsInSight(enemy, heroine.cellX, heroine.cellY) && PerceivesHeroine(enemy) && CanNotice(enemy, false)) {
        return PercentChance(param.specialChanceInSight);
    }
    // A staff works on allies, so an invisible heroine does not stop it.
    if (!PerceivesHeroine(enemy) && param.specialAction != SpecialStaff) {
        return false;
    }
    // Reached when she is out of sight or unnoticed, and by a staff user even when she is
    // invisible.
    return PercentChance(param.specialChanceOutOfSight);
}

// Records the choice in chosenAction either way and returns true for the special. It does not turn
// the enemy, as face is false, and the roll happens only once the special has proved possible.
bool CEnemy::ChooseSpecialOrAttack(EnemyData* enemy)
{
    if (CanUseSpecial(enemy, false, false) && RollSpecialChance(enemy, true)) {
        enemy->chosenAction = EnemyChoiceSpecial;
        return true;
    }
    enemy->chosenAction = EnemyChoiceAttack;
    return false;
}

// The cannon and the staff keep the facing their aim chose; every other action faces her.
void CEnemy::FaceForSpecial(EnemyData* enemy)
{
    const int action = kindParams[enemy->kind].specialAction;
    if (action == SpecialCannonball || action == SpecialStaff) {
        enemy->facing = enemy->cannonFacing;
    } else {
        enemy->facing = DirectionTo(enemy->x, enemy->y, g_pCharacter->cellX, g_pCharacter->cellY);
    }
}
