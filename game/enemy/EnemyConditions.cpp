// Giving, changing and ticking an enemy's conditions, with the side effects each change has on its
// speed, its targets, its pack and the scapegoat.
#include "enemy/Enemy.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "presentation/MessageWindow.h"

namespace {

// Builds an unbroken run of bits with both ends included. For first 2 and last 4 it is 32 - 4 =
// 28, which is bits 2, 3 and 4.
constexpr DWORD BitsFrom(int first, int last)
{
    return (ConditionBit(last) << 1) - ConditionBit(first);
}

// Serves three uses that must agree: what GiveCondition refuses for an immune enemy, what
// SetConditionMask strips from one, and what CureConditions removes.
constexpr DWORD kImmuneRefused = BitsFrom(ConditionDecline, ConditionFrozen);
constexpr DWORD kShownBits = BitsFrom(ConditionAttackUp, ConditionFrozen);
constexpr DWORD kSpeedBits = ConditionBits({ConditionSlowed, ConditionFast});
constexpr DWORD kLostBySealing = ConditionBits({ConditionAttackUp, ConditionDefenceUp, ConditionInvulnerable,
                                                ConditionInvisible, ConditionFast});
constexpr DWORD kHelpless = ConditionBits({ConditionParalysed, ConditionAsleep, ConditionFrozen});
constexpr DWORD kSealedOrFrightened = ConditionBits({ConditionSealed, ConditionUnrecognisable});
// Conditions that take an enemy off its own way: it walks at random, rampages, flees or goes for
// the scapegoat.
constexpr DWORD kOffItsWay = ConditionBits({ConditionConfused, ConditionBlind, ConditionRampage,
                                            ConditionUnrecognisable, ConditionScapegoat});
constexpr DWORD kWandering = ConditionBits({ConditionConfused, ConditionBlind, ConditionScapegoat});
constexpr DWORD kLeavesPack = ConditionBits({ConditionBlind, ConditionSealed, ConditionFeetBound, ConditionScapegoat,
                                             ConditionFrozen});
constexpr DWORD kStopsEscape = kOffItsWay | ConditionBit(ConditionSealed);
constexpr DWORD kFixedDirection = ConditionBits({ConditionConfused, ConditionBlind});

// A sealed rampage doesn't count, so gaining or losing a seal also starts or ends it.
bool IsRampagingUnsealed(DWORD mask)
{
    return (mask & ConditionBit(ConditionRampage)) != 0 && (mask & ConditionBit(ConditionSealed)) == 0;
}

// True only when the last condition of a group goes. An enemy paralysed and asleep that loses just
// the paralysis hasn't lost the helpless group yet.
bool Lost(DWORD before, DWORD after, DWORD bits)
{
    return (before & bits) != 0 && (after & bits) == 0;
}

}  // namespace

// The full way to give a condition, with refusal, sound and message. SetCondition is the silent
// part and can be called alone. False means nothing was given.
bool CEnemy::GiveCondition(EnemyData* enemy, int bit, int turns, bool show, bool sound)
{
    // Runs before any refusal, so even a condition that doesn't take hold disturbs a sleeper.
    if (enemy->asleep != 0) {
        OnDamaged(enemy, 0);
    }
    if (bit < 0 || bit >= ConditionCount) {
        return false;
    }
    // A frozen enemy refuses every condition, a second freeze included.
    const bool refused = (IsImmune(enemy) && (kImmuneRefused & ConditionBit(bit)) != 0) ||
                         (bit == ConditionBlind && enemy->trueSight != 0) || HasCondition(enemy, ConditionFrozen);
    if (refused) {
        if (show || sound) {
            g_pPlaySE->Play(SoundNoEffect, false);
        }
        if (show) {
            g_pMessageWindow->ShowBattleEvent(BattleNoEffect, enemy, nullptr, 0, false);
        }
        return false;
    }
    if (show || sound) {
        g_pPlaySE->Play(ConditionSound(bit), false);
    }
    // Turning invisible is told while the enemy can still be seen.
    const bool logBefore = bit == ConditionInvisible;
    if (show && logBefore) {
        g_pMessageWindow->ShowBattleEvent(BattleConditionGiven, enemy, nullptr, bit, false);
    }
    SetCondition(enemy, bit, turns);
    if (show && !logBefore) {
        g_pMessageWindow->ShowBattleEvent(BattleConditionGiven, enemy, nullptr, bit, false);
    }
    return true;
}

void CEnemy::SetCondition(EnemyData* enemy, int bit, int turns)
{
    if (bit < 0 || bit >= ConditionCount) {
        return;
    }
    // A repeat never shortens: 5 turns left and 3 given stays 5, while 3 left and 5 given becomes
    // 5. An endless INT_MAX stays endless.
    if (HasCondition(enemy, bit)) {
        turns = std::max(turns, enemy->conditionTurns[bit]);
    }
    enemy->conditionTurns[bit] = turns;
    if (bit == ConditionSlowed || bit == ConditionFast) {
        enemy->speedPoints = 0;
        enemy->chosenAction = EnemyChoiceMove;
    }
    SetConditionMask(enemy, enemy->conditions | ConditionBit(bit), ConditionBit(bit), false);
}

// Changes to the conditions go through here so that their side effects follow. It first settles
// conflicts in the new mask, then updates the fields derived from it, then compares old and new to
// act on what was lost or added. A caller that only removes conditions passes 0 for added.
void CEnemy::SetConditionMask(EnemyData* enemy, DWORD mask, DWORD added, bool byWaking)
{
    const DWORD old = enemy->conditions;
    if (IsImmune(enemy)) {
        mask &= ~kImmuneRefused;
        added &= ~kImmuneRefused;
    }
    // Must be asked before the new mask is stored, as the answer depends on the state the enemy is
    // leaving.
    const bool roamedFreely = MovesFreely(enemy);
    // Slow and fast cancel out: a slowed enemy made fast ends with neither and moves at normal
    // speed.
    if ((mask & kSpeedBits) == kSpeedBits) {
        mask &= ~kSpeedBits;
    }
    if ((added & ConditionBit(ConditionSealed)) != 0) {
        mask &= ~kLostBySealing;
    }
    // Blindness and being unrecognisable exclude each other, and the one just added wins.
    if ((added & ConditionBit(ConditionUnrecognisable)) != 0 && (mask & ConditionBit(ConditionBlind)) != 0) {
        mask &= ~ConditionBit(ConditionBlind);
    } else if ((added & ConditionBit(ConditionBlind)) != 0 && (mask & ConditionBit(ConditionUnrecognisable)) != 0) {
        mask &= ~ConditionBit(ConditionUnrecognisable);
    }

    enemy->conditions = mask;
    enemy->shownConditions = mask & kShownBits;
    enemy->shownConditionCount = std::popcount(enemy->shownConditions);

    const SpeedClass speedClass = (mask & ConditionBit(ConditionSlowed)) != 0 ? speed_class::Slowed
                                  : (mask & ConditionBit(ConditionFast)) != 0 ? speed_class::Fast
                                                                              : speed_class::Normal;
    // A speed condition given again also resets the points, even when the class stays the same.
    if (speedClass != enemy->speedClass || (added & kSpeedBits) != 0) {
        enemy->speedPoints = 0;
        enemy->chosenAction = EnemyChoiceMove;
    }
    enemy->speedClass = speedClass;

    // The budget survives only if the enemy rampages unsealed both before and after the change.
    if (!(IsRampagingUnsealed(old) && IsRampagingUnsealed(mask))) {
        enemy->rampageBudget = 0;
    }
    if ((added & ConditionBit(ConditionSealed)) != 0) {
        enemy->catFlightTargetSet = 0;
        if (roamedFreely) {
            ResetTargets(enemy, true, false);
        }
    }
    // The two groups are tested apart, so a change that ends both re-aims twice.
    if (Lost(old, mask, kHelpless)) {
        ReaimAfterRelease(enemy, byWaking);
    }
    if (Lost(old, mask, kSealedOrFrightened)) {
        ReaimAfterRelease(enemy, byWaking);
    }
    if (Lost(old, mask, kOffItsWay)) {
        enemy->corridorSteps = 0;
        RefreshChase(enemy);
        if (scapegoat != nullptr) {
            AimAtScapegoat(enemy, false, false);
        }
    }
    if (Lost(old, mask, kWandering)) {
        enemy->roomExitBudget = 0;
        enemy->corridorSteps = 0;
    }
    // A flight target is kept only while the condition goes on without being renewed; a fresh dose
    // makes the enemy choose again.
    if ((added & ConditionBit(ConditionUnrecognisable)) != 0 || (mask & ConditionBit(ConditionUnrecognisable)) == 0) {
        enemy->flightTargetSet = 0;
    }
    if ((added & kOffItsWay) != 0) {
        ClearWalkTargets(enemy);
    }
    // Fast is looked up in the whole mask, not only in what was added, so any change while fast
    // takes the enemy out of its pack again.
    if ((added & kLeavesPack) != 0 || (mask & ConditionBit(ConditionFast)) != 0) {
        LeavePack(enemy);
    }
    if (enemy->escaping != 0 && Lost(old, mask, kStopsEscape)) {
        enemy->escapeTargetSet = 0;
    }
    // Recorded only at the moment of freezing; later changes while frozen leave it alone.
    if ((mask & ConditionBit(ConditionFrozen)) != 0 && (old & ConditionBit(ConditionFrozen)) == 0) {
        enemy->frozenWhileAsleep = ((mask & ConditionBit(ConditionAsleep)) != 0 || enemy->asleep != 0) ? 1 : 0;
    }
    if ((added & ConditionBit(ConditionScapegoat)) != 0 && scapegoat == nullptr) {
        SetScapegoat(enemy);
    }
    // The scapegoat lost its condition, so the role is handed on or given up. This has to follow
    // the storing of the new mask, or the enemy would still look like a bearer.
    if (scapegoat == enemy && (mask & ConditionBit(ConditionScapegoat)) == 0) {
        ChooseScapegoat();
    }
    // A blow chosen because of a condition mustn't be carried out once that condition has ended.
    if (enemy->chosenAction == EnemyChoiceFixedStrike && (mask & kFixedDirection) == 0) {
        enemy->chosenAction = EnemyChoiceNothing;
    }
    if (enemy->chosenAction == EnemyChoiceRampageBlow && (mask & ConditionBit(ConditionRampage)) == 0) {
        enemy->chosenAction = EnemyChoiceNothing;
    }
}

// Freed from what held it still: a wake in the middle of the phase re-aims again once the phase
// allows it.
void CEnemy::ReaimAfterRelease(EnemyData* enemy, bool byWaking)
{
    // Points already spent mean the enemy is in the middle of its phase, so the flag asks for
    // another re-aim on top of the one made now.
    if (byWaking && enemy->speedPointsSpent > 0) {
        enemy->reaimPending = 1;
    }
    Reaim(enemy, !byWaking);
}

void CEnemy::TickConditions(EnemyData* enemy, int count)
{
    if (enemy->conditions == 0) {
        return;
    }
    const bool spared = HasCondition(enemy, ConditionInvulnerable) || HasCondition(enemy, ConditionFrozen) ||
                        IsImmune(enemy);
    // Decline takes half the hit points, rounded down, once per count: 9 becomes 5, then 3, then
    // 2, then 1. At 1 the loss is 0, so it never kills. It runs before the countdown, so the last
    // turn still hurts.
    if (HasCondition(enemy, ConditionDecline) && !spared) {
        for (int i = 0; i < count; ++i) {
            const int loss = enemy->hp / 2;
            enemy->hp -= loss;
            OnDamaged(enemy, loss);
        }
    }
    for (int bit = 0; bit < ConditionCount; ++bit) {
        // INT_MAX marks a condition without end, which isn't counted down. The mask is read afresh
        // for each bit because an expiry can change it.
        if (!HasCondition(enemy, bit) || enemy->conditionTurns[bit] == INT_MAX) {
            continue;
        }
        enemy->conditionTurns[bit] -= count;
        if (enemy->conditionTurns[bit] <= 0) {
            SetConditionMask(enemy, enemy->conditions & ~ConditionBit(bit), 0, false);
        }
    }
}

void CEnemy::CureConditions(EnemyData* enemy)
{
    // All are lifted in one call, so the side effects see a single change rather than one for each
    // condition.
    if ((enemy->conditions & kImmuneRefused) != 0) {
        SetConditionMask(enemy, enemy->conditions & ~kImmuneRefused, 0, false);
    }
}

void CEnemy::GiveTrueSight(EnemyData* enemy)
{
    enemy->trueSight = 1;
    // Lifting blindness already refreshes the chase and the scapegoat aim in SetConditionMask when
    // no other condition keeps the enemy off its way, hence the early return.
    if (HasCondition(enemy, ConditionBlind)) {
        SetConditionMask(enemy, enemy->conditions & ~ConditionBit(ConditionBlind), 0, false);
        return;
    }
    RefreshChase(enemy);
    if (scapegoat != nullptr) {
        AimAtScapegoat(enemy, false, false);
    }
}
