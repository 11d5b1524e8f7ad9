// What the rest of the game asks about an enemy: terrain, sight and the values that scale with it.
#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"

namespace {


// Answers questions about a single enemy or cell from its trait bits, conditions and the map,
// mostly without changing anything. Traits say what a kind is capable of, and conditions such as
// sealed, blind or frozen can suspend it, so many answers combine the two. The movement tests feed
// the terrain and sight checks, here and in the pursuit code. The conditions in this mask each
// stop an enemy from counting as escaping.
constexpr DWORD kBlocksEscape = ConditionBits({ConditionConfused, ConditionBlind, ConditionSealed, ConditionRampage,
                                               ConditionUnrecognisable, ConditionScapegoat});

}  // namespace

bool CEnemy::IsImmune(const EnemyData* enemy) const
{
    // The shift binds tighter than the &, so this tests the single bit whose number is
    // TraitImmune.
    return (enemy->traits >> TraitImmune & 1) != 0;
}

// Weighs only her invisibility against the enemy's true sight; distance and room are left to
// IsInSight.
bool CEnemy::IsHeroinePerceivable(const EnemyData* enemy) const
{
    return !g_pCharacter->HasCondition(ConditionInvisible) || enemy->trueSight != 0;
}

bool CEnemy::CanCrossWalls(EnemyData* enemy)
{
    return enemy->crossesWalls != 0 && !HasCondition(enemy, ConditionSealed);
}

bool CEnemy::CanCrossWater(EnemyData* enemy)
{
    return enemy->crossesWater != 0 && !HasCondition(enemy, ConditionSealed);
}

bool CEnemy::CutsCorners(EnemyData* enemy)
{
    return HasTrait(enemy, TraitCutsCorners);
}

// Crossing water is enough only for a floating enemy on a floor whose walls have become water.
// GetSightRect gives such an enemy the whole floor as its sight.
bool CEnemy::MovesFreely(EnemyData* enemy)
{
    const bool free = enemy->crossesWalls != 0 ||
                      (enemy->crossesWater != 0 && IsFloating(enemy) && g_pMap->wallsBecameWater);
    return free && !HasCondition(enemy, ConditionBlind) && !HasCondition(enemy, ConditionSealed);
}

bool CEnemy::IsEscaping(EnemyData* enemy)
{
    return enemy->escaping != 0 && (enemy->conditions & kBlocksEscape) == 0;
}

bool CEnemy::IsUndead(EnemyData* enemy)
{
    return HasTrait(enemy, TraitUndead) && !HasCondition(enemy, ConditionInvulnerable) &&
           !HasCondition(enemy, ConditionFrozen) && !IsImmune(enemy);
}

bool CEnemy::IsWeakToFire(EnemyData* enemy)
{
    return HasTrait(enemy, TraitWeakToFire);
}

bool CEnemy::IsFloating(EnemyData* enemy)
{
    return (enemy->traits >> TraitFloats & 1) != 0;
}

// Floating is read from the trait alone, so a sealed floater still sets off no traps, although it
// can no longer cross water.
bool CEnemy::CanSetOffTraps(EnemyData* enemy)
{
    return !IsImmune(enemy) && !IsFloating(enemy);
}

bool CEnemy::CanTakeStaffBolt(EnemyData* enemy)
{
    return !HasCondition(enemy, ConditionFrozen) && !HasTrait(enemy, TraitIgnoresStaffs);
}

bool CEnemy::IsOnBadTile(EnemyData* enemy)
{
    switch (g_pMap->TileAt(enemy->x, enemy->y)) {
    case TileWall:
    case TileObstacle:
        return !CanCrossWalls(enemy);
    case TileWater:
        return !CanCrossWater(enemy);
    // Bad for every enemy, even one that crosses walls.
    case TileBlocking:
        return true;
    default:
        return false;
    }
}

// Compares the record's own position with the cell it was found in; false for an empty cell as
// well.
bool CEnemy::IsOnOwnCell(int x, int y)
{
    const EnemyData* enemy = GetEnemyAt(x, y);
    return enemy != nullptr && enemy->x == x && enemy->y == y;
}

// The reverse check, from record to grid: false when another enemy, or none, is entered at this
// enemy's position.
bool CEnemy::IsOnOwnGridCell(EnemyData* enemy)
{
    return GetEnemyAt(enemy->x, enemy->y) == enemy;
}

// Asks only whether the cell is visible, so an invisible enemy on it counts too.
bool CEnemy::IsEnemyInView(int x, int y)
{
    return GetEnemyAt(x, y) != nullptr && IsCellVisible(x, y);
}

bool CEnemy::AnyVisibleConditions()
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy->shownConditionCount > 0 && IsCellVisible(enemy->x, enemy->y) && IsVisible(enemy)) {
            return true;
        }
    }
    return false;
}

// True when the enemy sees the first cell but not the second, could notice the heroine, and the
// step from the first cell is barred to it. NoticeHeroine then sends it around the corner and not
// straight to the second cell.
bool CEnemy::SeesCellNotOther(EnemyData* enemy, int x1, int y1, int x2, int y2, int direction)
{
    if ((x1 == x2 && y1 == y2) || !IsInSight(enemy, x1, y1) || IsInSight(enemy, x2, y2)) {
        return false;
    }
    if (!IsHeroinePerceivable(enemy) || !CanNotice(enemy, true)) {
        return false;
    }
    // Tried with the enemy's own water and wall abilities; occupied cells are allowed, so only
    // terrain can bar the step.
    return !g_pCharacter->CanStep(
        x1, y1, direction, {.waterOk = CanCrossWater(enemy), .wallOk = CanCrossWalls(enemy), .occupiedOk = true});
}

int CEnemy::ScaleForFragile(EnemyData* enemy, int n)
{
    // A fragile enemy takes four times the value: 3 becomes 12.
    return HasCondition(enemy, ConditionFragile) ? n * 4 : n;
}

SoundEffect CEnemy::ConditionSound(int condition)
{
    switch (condition) {
    case ConditionConfused: return SoundConfused;
    case ConditionBlind: return SoundBlinded;
    case ConditionSealed: return SoundSealed;
    case ConditionRampage: return SoundRampage;
    case ConditionParalysed: return SoundParalysed;
    case ConditionAsleep: return SoundAsleep;
    case ConditionUnrecognisable: return SoundUnrecognisable;
    case ConditionScapegoat: return SoundScapegoat;
    case ConditionFrozen: return SoundFrozen;
    case ConditionInvisible: return SoundShimmer;
    // Depends on the order of the condition values: those from ConditionDecline up to
    // ConditionFrozen without a case above sound weakened, the rest strengthened.
    default: return condition >= ConditionDecline && condition <= ConditionFrozen ? SoundWeakened : SoundStrengthened;
    }
}
