// The staff that an enemy waves at an ally: its aim, the bolt with its one reflection, and the
// beneficial condition the bolt gives.
#include "enemy/EnemySec.h"

#include <climits>
#include <cstdlib>

#include "enemy/Enemy.h"
#include "enemy/EnemySpecialSteps.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "frame/TileKind.h"
#include "presentation/Effect.h"

using namespace special;

namespace {

// Carries a staff bolt from the choice of direction to the condition it gives. StaffAim looks for
// allies worth hitting; StartStaff either begins the visible wave or, for an unseen caster, fires
// at once and may finish without a single update. UpdateStaff then advances the lunge and flight
// each frame and hands the landing cell to BoltArrive, which acts on whoever stands there, heroine
// included. The bolt's start, end, direction and flags are shared members, and a reflection
// rewrites them in place.
enum StaffPhase : int {
    StaffStart = 0,
    StaffShown = 1,
    StaffUnseenFlight = 2,
    StaffOnHeroine = 3,
    StaffOnEnemy = 4,
};

// These values are the kind's parameter clamped to 0 to 3, and they also index the two turn tables
// below, so the order matters.
enum StaffEffect : int {
    EffectInvisible = 0,
    EffectAttackOrDefence = 1,
    EffectFast = 2,
    EffectAny = 3,
};

constexpr int kFireFrame = 6;
constexpr int kPoseEnd = 18;
constexpr int kShownFrames = 18;
constexpr int kBoltTrace = 2;
constexpr std::array<int, 4> kHeroineTurns = {30, 40, 10, 20};
// Indexed by the staff's effect, not by the condition given: a staff of any effect that makes an
// enemy invisible gives 50 turns, not INT_MAX.
constexpr std::array<int, 4> kEnemyTurns = {INT_MAX, 200, INT_MAX, 50};
constexpr int kBoons[4] = {ConditionAttackUp, ConditionDefenceUp, ConditionInvisible, ConditionFast};

// Must hold the same four conditions as kBoons; LacksStaffEffect tests this mask while
// StaffCondition draws from the array.
constexpr DWORD kAllBoons = ConditionBits({ConditionAttackUp, ConditionDefenceUp, ConditionInvisible, ConditionFast});

// Accepts the eight directions a bolt can take: an offset of 3, -3 passes and 2, 1 does not.
bool OnStraightLine(int dx, int dy)
{
    return dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy);
}

}  // namespace

// A sleeping ally counts as lacking the effect whatever it already holds. For attack or defence,
// one of the two missing is enough; for any effect, one of the four.
bool CEnemySec::LacksStaffEffect(EnemyData* enemy, int effect)
{
    CEnemy& enemies = *g_pEnemy;
    if (enemies.HasCondition(enemy, ConditionAsleep) || enemy->asleep != 0) {
        return true;
    }
    const DWORD held = enemy->conditions;
    switch (effect) {
    case EffectInvisible: return (held & ConditionBit(ConditionInvisible)) == 0;
    case EffectAttackOrDefence:
        return (held & (ConditionBit(ConditionAttackUp) | ConditionBit(ConditionDefenceUp))) !=
               (ConditionBit(ConditionAttackUp) | ConditionBit(ConditionDefenceUp));
    case EffectFast: return (held & ConditionBit(ConditionFast)) == 0;
    default: return (held & kAllBoons) != kAllBoons;
    }
}

// With acting false this only reports whether a target exists. With acting true it also stores a
// direction in cannonFacing; StartStaff itself reads facing.
bool CEnemySec::StaffAim(EnemyData* enemy, bool acting)
{
    CEnemy& enemies = *g_pEnemy;
    const int effect = std::clamp(enemies.kindParams[enemy->kind].specialParam, 0, static_cast<int>(EffectAny));
    const CellRect sight = enemies.GetSightRect(enemy);
    int directions[kDirectionCount] = {};
    int count = 0;
    for (EnemyData* ally = enemies.listHead; ally != nullptr; ally = ally->next) {
        if (ally == enemy || !sight.Contains(ally->x, ally->y) || !enemies.CanSee(enemy, ally) ||
            enemies.HasTrait(ally, TraitPeaceful) || !LacksStaffEffect(ally, effect) ||
            !g_pMap->IsWalkable(ally->x, ally->y) || !OnStraightLine(ally->x - enemy->x, ally->y - enemy->y)) {
            continue;
        }
        const int direction = enemies.DirectionTo(enemy->x, enemy->y, ally->x, ally->y);
        // Each direction is kept once, so the array cannot outgrow the direction count, and the
        // draw is between directions, not allies: three allies to the east and one to the north
        // leave two equal entries.
        if (std::find(directions, directions + count, direction) == directions + count) {
            directions[count++] = direction;
        }
    }
    if (count == 0) {
        return false;
    }
    if (acting) {
        enemy->cannonFacing = directions[g_pRandom->Range(0, count)];
    }
    return true;
}

// Returns true when UpdateStaff has something to run, and false when the unseen bolt has already
// been dealt with completely.
bool CEnemySec::StartStaff(EnemyData* enemy)
{
    CEnemy& enemies = *g_pEnemy;
    staffPhase = StaffStart;
    staffFrame = 0;
    enemy->stepStartX = enemy->pixelX;
    enemy->stepStartY = enemy->pixelY;
    boltStartX = boltEndX = enemy->x;
    boltStartY = boltEndY = enemy->y;
    boltDirection = enemy->facing;
    staffEffect = std::clamp(enemies.kindParams[enemy->kind].specialParam, 0, static_cast<int>(EffectAny));
    boltReflected = boltFlightStarted = 0;
    if (enemies.IsCellVisible(enemy->x, enemy->y)) {
        staffPhase = StaffShown;
        enemies.StartPause(enemy, EnemyWavingStaff);
        return true;
    }
    enemy->actionState = EnemyWavingStaff;
    // If no flight was started, IsBoltFlightOver still has to run, because it handles a reflection
    // at the landing cell. It returns false when the reflected bolt has begun a flight of its own.
    if (FireBolt(false) || !IsBoltFlightOver()) {
        staffPhase = StaffUnseenFlight;
        return true;
    }
    return BoltArrive(enemy);
}

// Traces from the bolt's current start and direction, so the reflection can use it again. The
// result tells whether a flight is being shown; the end cell is set in either case.
bool CEnemySec::FireBolt(bool withSound)
{
    if (withSound) {
        Sound(SoundBolt);
    }
    g_pMap->TraceLine(boltEndX, boltEndY, boltTrace, boltStartX, boltStartY, boltDirection, kBoltTrace, false, false);
    // A trace that left the map is moved back one cell, so that BoltArrive can index the grid with
    // it.
    if (!IsInGrid(boltEndX, boltEndY)) {
        boltEndX -= kDirectionDx[boltDirection];
        boltEndY -= kDirectionDy[boltDirection];
    }
    boltFlightStarted = g_pEffect->StartFlying(FlightShot, ItemStaff, boltStartX, boltStartY, boltEndX, boltEndY,
                                               boltDirection, {.pathCheck = true}, 0) ? 1 : 0;
    return boltFlightStarted != 0;
}

// The bolt's flight has ended; a bolt that ends on a reflecting cell flies back once.
bool CEnemySec::IsBoltFlightOver()
{
    // MoveFlying advances the flight, so this query has a side effect and should run once per
    // frame.
    if (boltFlightStarted != 0 && !g_pEffect->MoveFlying()) {
        return false;
    }
    boltFlightStarted = 0;
    // The reflected flag is tested first, so a bolt on its way back ends even on another stopping
    // cell and cannot bounce for ever.
    if (boltReflected != 0 || !g_pCharacter->IsBoltStopper(boltEndX, boltEndY)) {
        return true;
    }
    boltReflected = 1;
    boltStartX = boltEndX;
    boltStartY = boltEndY;
    boltDirection = ReverseDirection(boltDirection);
    // When the returning bolt has no flight to show, it is over at once, with the end cell already
    // moved to where it lands.
    return !FireBolt(false);
}

// True when the arrival shows a step.
bool CEnemySec::BoltArrive(EnemyData* enemy)
{
    CEnemy& enemies = *g_pEnemy;
    CCharacter& heroine = *g_pCharacter;
    const int x = boltEndX;
    const int y = boltEndY;
    // Restarted so that the arrival phases count their own 18 frames.
    staffFrame = 0;
    if (g_pMap->IsWallLike(x, y)) {
        return false;
    }
    if (heroine.cellX == x && heroine.cellY == y) {
        staffPhase = StaffOnHeroine;
        NoteAttackIfAdjacent(enemy);
        // The refusal still returns true, since its sound and line get the same display time as a
        // success.
        if (HeroineFrozen()) {
            NoEffectOnHeroine();
            return true;
        }
        const int condition = StaffCondition(heroine.conditions);
        heroine.AddCondition(condition, At(kHeroineTurns, staffEffect), true, true);
        Sound(enemies.ConditionSound(condition));
        HeroineLine(HeroineConditionBegan, condition);
        return true;
    }
    // Nothing here excludes the caster, so a reflected bolt that ends on it gives it the
    // condition.
    EnemyData* target = enemies.grid[x][y];
    if (target == nullptr) {
        return false;
    }
    const bool visible = enemies.IsCellVisible(x, y);
    // Called with zero damage before the test below, so it also reaches a target that cannot take
    // the bolt.
    enemies.OnDamaged(target, 0);
    if (enemies.CanTakeStaffBolt(target)) {
        enemies.GiveCondition(target, StaffCondition(target->conditions), At(kEnemyTurns, staffEffect), visible,
                              visible);
    } else if (visible) {
        Sound(SoundNoEffect);
    }
    // The condition has been given by now; false merely says that there is nothing to show for it.
    if (!visible) {
        return false;
    }
    staffPhase = StaffOnEnemy;
    return true;
}

int CEnemySec::StaffCondition(DWORD held)
{
    switch (staffEffect) {
    case EffectInvisible: return ConditionInvisible;
    case EffectFast: return ConditionFast;
    case EffectAttackOrDefence: {
        const bool attackUp = (held & ConditionBit(ConditionAttackUp)) != 0;
        const bool defenceUp = (held & ConditionBit(ConditionDefenceUp)) != 0;
        // With exactly one of the two held, the other is given. With both or neither, the 16-bit
        // draw below splits evenly at 32768.
        if (attackUp != defenceUp) {
            return attackUp ? ConditionDefenceUp : ConditionAttackUp;
        }
        return g_pRandom->Next16() < 32768 ? ConditionDefenceUp : ConditionAttackUp;
    }
    default: {
        int missing[4] = {};
        int count = 0;
        for (const int boon : kBoons) {
            if ((held & ConditionBit(boon)) == 0) {
                missing[count++] = boon;
            }
        }
        // With all four held, one of them is given again; drawing from the empty list would have
        // no valid entry.
        if (count == 0) {
            return kBoons[g_pRandom->Range(0, 4)];
        }
        return missing[g_pRandom->Range(0, count)];
    }
    }
}

bool CEnemySec::UpdateStaff(EnemyData* enemy)
{
    const int frame = ++staffFrame;
    switch (staffPhase) {
    case StaffShown: {
        Lunge(enemy, kLungeOffsets, frame, enemy->facing);
        if (frame == kFireFrame) {
            FireBolt(true);
        }
        // The frame test must come first: before the shot no flight is marked as started, and the
        // query would take the bolt as landed in the caster's own cell.
        const bool over = frame > kFireFrame && IsBoltFlightOver();
        // Waits for both the lunge and the bolt: one that lands at frame 10 arrives at frame 18,
        // one that lands at frame 25 arrives at 25.
        if (frame < static_cast<int>(kLungeOffsets.size()) || !over) {
            return false;
        }
        RestorePosition(enemy);
        // When the arrival shows something, BoltArrive has changed the phase and the action goes
        // on; otherwise it ends here.
        return !BoltArrive(enemy);
    }
    case StaffUnseenFlight: return IsBoltFlightOver() && !BoltArrive(enemy);
    case StaffOnHeroine:
    case StaffOnEnemy: return frame >= kShownFrames;
    default: return true;
    }
}

int CEnemySec::StaffPose()
{
    // Pose 8 lasts until the shot at frame 6, 9 until frame 17, then 0 even if the bolt is still
    // flying.
    if (staffPhase != StaffShown) {
        return 0;
    }
    if (staffFrame < kFireFrame) {
        return 8;
    }
    return staffFrame < kPoseEnd ? 9 : 0;
}
