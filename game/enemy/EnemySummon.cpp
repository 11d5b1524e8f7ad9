// Enemies called onto the floor next to a cell (summon traps, scrolls and summoners), fading in.
#include "enemy/Enemy.h"

#include <algorithm>

#include "enemy/EnemyKindTables.h"
#include "enemy/EnemySec.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"

namespace {

// Creates enemies on cells next to a given one and keeps them in a shared list while they fade in.
// Summon fills the list with transparent enemies; the caller then either raises them with
// FadeInSummoned frame by frame or goes straight to EndSummonFade. EndSummonFade has to come last
// in both cases, since it makes them opaque and empties the list.
enum SummonMode : int { SummonGivenKind = 2, SummonRandomFamily = 3 };

constexpr int kFadeStep = 8;
constexpr int kOpaque = 255;

struct Cell {
    int x;
    int y;
};

}  // namespace

// With newList false the new enemies join those of the previous call. Returns true if at least one
// was created, even if fewer than count.
bool CEnemy::Summon(int x, int y, int mode, int kindOrLevel, int count, bool newList)
{
    if (newList) {
        std::fill(std::begin(summoned), std::end(summoned), nullptr);
        summonCount = 0;
    }
    int kind = 0;
    if (enemyCount >= kPoolSize || !PickSummonKind(mode, kindOrLevel, &kind)) {
        return false;
    }
    // The traits are those of the kind being called, so the kind must be picked before the
    // neighbouring cells are tested.
    const bool crossesWater = KindHasTrait(kind, TraitCrossesWater);
    const bool crossesWalls = KindHasTrait(kind, TraitPassesWalls);
    Cell candidates[kDirectionCount];
    int candidateCount = 0;
    for (int direction = 0; direction < kDirectionCount; ++direction) {
        const Cell cell{x + kDirectionDx[direction], y + kDirectionDy[direction]};
        if (g_pMap->CanEnter(cell.x, cell.y, {.waterOk = crossesWater, .wallOk = crossesWalls})) {
            candidates[candidateCount++] = cell;
        }
    }
    bool any = false;
    for (int n = 0; n < count && candidateCount > 0 && summonCount < kSummonSlots; ++n) {
        const int pick = g_pRandom->Range(0, candidateCount);
        const Cell cell = candidates[pick];
        // Closes the gap left by the chosen cell, so one call does not use a cell twice: taking
        // entry 1 of A, B, C, D leaves A, C, D.
        std::copy(candidates + pick + 1, candidates + candidateCount, candidates + pick);
        --candidateCount;
        EnemyData* enemy = Create(kind, cell.x, cell.y, WakeAwake,
                                  {.resetTargets = true,
                                   .facingGiven = true,
                                   .facing = DirectionTo(cell.x, cell.y, x, y)});
        if (enemy == nullptr) {
            break;
        }
        enemy->alpha = 0;
        summoned[summonCount++] = enemy;
        any = true;
    }
    return any;
}

// A kind outside the table becomes kind 0, as creation makes it.
bool CEnemy::PickSummonKind(int mode, int kindOrLevel, int* kind)
{
    switch (mode) {
    case SummonGivenKind:
        *kind = kindOrLevel;
        break;
    // The level is an offset from the first kind of a random family, so level 2 gives the kind two
    // places after it.
    case SummonRandomFamily:
        *kind = FamilyFirstKindTable[g_pRandom->Range(0, kEnemyFamilyCount)] + kindOrLevel;
        break;
    default:
        if (!g_pEnemySec->PickSpawnKind(kind)) {
            return false;
        }
        break;
    }
    if (*kind < 0 || *kind >= kEnemyKindCount) {
        *kind = 0;
    }
    return true;
}

void CEnemy::FadeInSummoned(int frame)
{
    // Frame 31 gives 248; frame 32 would give 256 and is held at 255.
    SetSummonAlpha(std::min(kFadeStep * frame, kOpaque));
}

void CEnemy::SetSummonAlpha(int alpha)
{
    // Entries below summonCount are never null, because Summon stores an enemy only after creation
    // succeeded.
    for (int i = 0; i < summonCount; ++i) {
        summoned[i]->alpha = alpha;
    }
}

void CEnemy::EndSummonFade()
{
    // Must come before the list is cleared, as it finds the enemies through the list and its
    // count.
    SetSummonAlpha(kOpaque);
    std::fill(std::begin(summoned), std::end(summoned), nullptr);
    summonCount = 0;
}

bool CEnemy::IsSummonedVisible()
{
    for (int i = 0; i < summonCount; ++i) {
        if (IsCellVisible(summoned[i]->x, summoned[i]->y)) {
            return true;
        }
    }
    return false;
}
