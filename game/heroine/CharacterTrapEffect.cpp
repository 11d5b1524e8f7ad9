// What the traps of kinds 6 to 23 do to whoever stands on the trap cell: the heroine, an enemy, or
// an item that fell on it. The trap sequence runs the frames; these start and end each effect.
#include <climits>

#include "common/FloorData.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "frame/PlaySE.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"

namespace {

// Sub-states of the trap sequence that the effects enter.
enum : int {
    SeqWaiting = 7,
    SeqBindingFeet = 12,
    SeqConditionPopup = 13,
    SeqConfusionGas = 14,
    SeqRotting = 15,
    SeqStripping = 17,
    SeqTripping = 18,
    SeqPitfall = 19,
    SeqSummonFade = 20,
    SeqWaitThenLevelCheck = 23,
    SeqEnemyDropping = 24,
};

// As a turn count this is the largest int, given to GiveCondition for conditions that are meant to
// stay on an enemy.
constexpr int kForEver = INT_MAX;
// Waits are in the same unit as trapFrame. Most effects wait 18 once something was affected and 1
// when the cell held nobody.
constexpr int kEffectWait = 18;
constexpr int kNoVictimWait = 1;
constexpr int kSpinFrames = 32;
constexpr int kPitfallFrames = 48;
constexpr int kRotFrames = 18;
constexpr int kRottenLandedWait = 10;
constexpr int kFeetBoundTurns = 8;
constexpr int kEnemyFeetBoundTurns = 20;
constexpr int kTrapWeakeningLevels = 4;

// The same three values go into spriteModifier for the heroine, displayMode for an enemy and
// fallenModifier for an item. Zero means no modifier, and the step that ends an effect has to put
// it back.
constexpr BYTE kModifierBind = 1;
constexpr BYTE kModifierSpin = 2;
constexpr BYTE kModifierSink = 3;

constexpr int kEnemyIdle = 0;
constexpr int kEnemyTripping = 38;

// The condition traps: what each kind gives the heroine (adverse effect and turns) and an enemy
// (condition and turns).
struct ConditionTrap {
    int kind;
    AdverseEffect adverse;
    int heroineTurns;
    int condition, enemyTurns;
};
// Rot, curse and weakening have no row because ApplyConditionTrap branches off for them before the
// lookup. A row reads across: sleep gives the heroine 3 turns and an enemy 10.
constexpr ConditionTrap kConditionTraps[] = {
    {TrapDecline, AdverseDecline, 50, ConditionDecline, 10},
    {TrapMiss, AdverseMiss, 10, ConditionMiss, 20},
    {TrapConfusion, AdverseConfusion, 10, ConditionConfused, 20},
    {TrapDarkness, AdverseBlindness, 20, ConditionBlind, kForEver},
    {TrapSeal, AdverseSeal, 80, ConditionSealed, kForEver},
    {TrapSleep, AdverseSleep, 3, ConditionAsleep, 10},
    {TrapSlow, AdverseSlowness, 10, ConditionSlowed, kForEver},
    {TrapIllusion, AdverseUnrecognisable, 50, ConditionUnrecognisable, kForEver},
};

// Returns null for a kind without a row, so the caller must check before reading the result.
const ConditionTrap* FindConditionTrap(int kind)
{
    for (const ConditionTrap& trap : kConditionTraps) {
        if (trap.kind == kind) {
            return &trap;
        }
    }
    return nullptr;
}

// When set, an enemy destroyed by the rot trap or the pitfall counts as the heroine's defeat and
// earns her experience through NoteDefeatByEffect.
bool TrapsAreItems()
{
    return g_pFloorData->basic.trapsUsableAsItems != 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Who is on the trap

void CCharacter::EnterTrapStep(int subState, int wait)
{
    // The frame counter restarts with the step, so waits, spins and sprite offsets all count from
    // the step's own beginning. A later call simply replaces the earlier step and wait, which
    // several effects rely on.
    trapSubState = subState;
    trapFrame = 0;
    trapWait = wait;
}

// In enemy mode this is false even if her cell equals the trap cell, so the effects then look for
// an enemy instead.
bool CCharacter::IsHeroineOnTrap() const
{
    return !trapEnemyMode && cellX == trapX && cellY == trapY;
}

// Looks the enemy up by cell on each call and keeps no pointer. The result is null when the
// heroine is the one on the trap as well as when the cell has no enemy.
EnemyData* CCharacter::EnemyOnTrap()
{
    return IsHeroineOnTrap() ? nullptr : g_pEnemy->GetEnemyAt(trapX, trapY);
}

void CCharacter::NoteDefeatByEffect(EnemyData* enemy)
{
    // The experience is added before CanLevelUp is asked, so the answer takes the new total into
    // account, and the wait is then worked out from both flags. The enemy is not removed here;
    // UpdateRotAway and EndPitfall do that after the animation.
    const int experience = g_pEnemy->GetExperience(enemy, true);
    AddExp(experience);
    trapExpGained = experience != 0;
    trapCanLevelUp = CanLevelUp();
    trapDefeatWait = GetDefeatWait(trapExpGained != 0, trapCanLevelUp != 0);
    g_pMessageWindow->ShowBattleEvent(BattleDefeated, enemy, nullptr, experience, false);
}

// ---------------------------------------------------------------------------------------------
// Bind feet

void CCharacter::StartBindFeet(int x, int y)
{
    // The cell must be stored first, since IsHeroineOnTrap and EnemyOnTrap compare against it. One
    // victim is chosen, in the order heroine, enemy, fallen item.
    trapX = x;
    trapY = y;
    bool shown = false;
    if (IsHeroineOnTrap()) {
        trapVictim = TrapVictim::Heroine;
        spriteModifier = kModifierBind;
        shown = true;
    } else if (EnemyData* enemy = EnemyOnTrap()) {
        trapVictim = TrapVictim::Enemy;
        enemy->displayMode = kModifierBind;
        shown = IsHeroineTrapSequenceStrict();
    } else if (trapItemFell) {
        trapVictim = TrapVictim::FallenItem;
        fallenModifier = kModifierBind;
        shown = g_pMap->IsLit(x, y);
    } else {
        trapVictim = TrapVictim::Nobody;
    }
    trapEffectShown = shown;
    // With nothing to show, the snap and its animation are skipped and the binding takes effect at
    // once. This also covers the empty cell, where EndBindFeet merely sets the short wait.
    if (!shown) {
        EndBindFeet();
        return;
    }
    g_pPlaySE->Play(SoundTrapSnaps, true);
    EnterTrapStep(SeqBindingFeet, 0);
}

void CCharacter::EndBindFeet()
{
    EnterTrapStep(SeqWaiting, trapVictim == TrapVictim::Nobody ? kNoVictimWait : kEffectWait);
    spriteModifier = 0;
    fallenModifier = 0;
    if (trapVictim == TrapVictim::Heroine) {
        Inflict(AdverseFeetBound, kFeetBoundTurns);
        return;
    }
    // The enemy is fetched again because frames may have passed since the start, and the cell may
    // no longer hold one. Whether the condition is shown follows trapEffectShown as decided at the
    // start.
    EnemyData* enemy = trapVictim == TrapVictim::Enemy ? EnemyOnTrap() : nullptr;
    if (enemy != nullptr) {
        enemy->displayMode = 0;
        g_pEnemy->GiveCondition(enemy, ConditionFeetBound, kEnemyFeetBoundTurns, trapEffectShown, trapEffectShown);
    }
}

// ---------------------------------------------------------------------------------------------
// Condition traps, weakening, rot and curse

void CCharacter::StartConditionTrap(int popupValue)
{
    // On an unlit cell the effect is applied immediately, without sound or popup. On a lit one
    // this starts the popup step and leaves the effect itself to ApplyConditionTrap.
    if (!g_pMap->IsLit(trapX, trapY)) {
        ApplyConditionTrap();
        return;
    }
    g_pPlaySE->Play(SoundBefalls, true);
    g_pEffect->AddPopup(PopupGrowingIcon, popupValue, trapX, trapY);
    EnterTrapStep(SeqConditionPopup, 0);
}

void CCharacter::ApplyConditionTrap()
{
    // Rot and curse go first because they choose their own step and wait, and because they also
    // act on a fallen item, which the conditions below do not.
    if (trapKind == TrapRot) {
        ApplyRotTrap();
        return;
    }
    if (trapKind == TrapCurse) {
        ApplyCurseTrap();
        return;
    }
    const bool shown = IsHeroineTrapSequenceStrict();
    EnemyData* enemy = EnemyOnTrap();
    EnterTrapStep(SeqWaiting, IsHeroineOnTrap() || enemy != nullptr ? kEffectWait : kNoVictimWait);
    if (trapKind == TrapWeaken) {
        if (IsHeroineOnTrap()) {
            Inflict(AdverseWeakening, kTrapWeakeningLevels);
        } else if (enemy != nullptr) {
            g_pEnemy->ZeroAttackOrDefence(enemy, shown);
        }
        return;
    }
    const ConditionTrap* trap = FindConditionTrap(trapKind);
    if (trap == nullptr) {
        return;
    }
    if (IsHeroineOnTrap()) {
        Inflict(trap->adverse, trap->heroineTurns);
    } else if (enemy != nullptr) {
        g_pEnemy->GiveCondition(enemy, trap->condition, trap->enemyTurns, shown, shown);
    }
}

void CCharacter::ApplyRotTrap()
{
    const bool shown = IsHeroineTrapSequenceStrict();
    if (IsHeroineOnTrap()) {
        // Inflict has to run before the step is entered, as its result decides between the long
        // and the short wait.
        const bool hadRiceBall = Inflict(AdverseRot, 0) != 0;
        EnterTrapStep(SeqWaiting, hadRiceBall ? kEffectWait : kNoVictimWait);
        return;
    }
    if (EnemyData* enemy = EnemyOnTrap()) {
        // Such an enemy survives and stays in place. The long wait is kept even when the failure
        // is not shown.
        if (g_pEnemy->HasCondition(enemy, ConditionInvulnerable) || g_pEnemy->HasCondition(enemy, ConditionFrozen) ||
            g_pEnemy->HasTrait(enemy, TraitImmune)) {
            EnterTrapStep(SeqWaiting, kEffectWait);
            if (shown) {
                g_pPlaySE->Play(SoundNoEffect, true);
                g_pMessageWindow->ShowBattleEvent(BattleNoEffect, enemy, nullptr, 0, false);
            }
            return;
        }
        // The pointer is held across frames because the enemy must remain on the map while it
        // rots; UpdateRotAway removes it and clears the pointer.
        rottingEnemy = enemy;
        g_pEnemy->EndDisguise(enemy);
        enemy->actionState = EnemyKilledByHeroineEffect;
        if (TrapsAreItems()) {
            NoteDefeatByEffect(enemy);
        }
        // The condition covers both operands: 18 frames if traps are items or the scene is shown,
        // otherwise 0. With 0, UpdateRotAway is called directly and, since frame 0 is not below
        // wait 0, removes the enemy in this same call.
        EnterTrapStep(SeqRotting, TrapsAreItems() || shown ? kRotFrames : 0);
        if (trapWait == 0) {
            UpdateRotAway();
        }
        return;
    }
    // Neither heroine nor enemy is here from this point on, so a fallen rice ball is the one thing
    // left that can rot.
    if (!trapItemFell || projectile.category != ItemRiceBall) {
        EnterTrapStep(SeqWaiting, kNoVictimWait);
        return;
    }
    EnterTrapStep(SeqWaiting, kEffectWait);
    if (CItem::IsRotProofRiceBall(projectile.kind)) {
        g_pPlaySE->Play(SoundNoEffect, true);
        g_pMessageWindow->ShowItemEvent(ItemNoEffect, &projectile);
        return;
    }
    g_pPlaySE->Play(SoundWeakened, true);
    // The message is sent while projectile still holds the original rice ball; InitItem below
    // turns it into the rotten kind but carries its curse over.
    g_pMessageWindow->ShowItemEvent(ItemRotted, &projectile);
    g_pItem->InitItem(&projectile, ItemRiceBall, CItem::kRottenRiceBallKind,
                      {.useGivenCurse = true, .givenCurse = projectile.cursed != 0, .rebuildName = true},
                      ItemOriginFixed, g_curItemSet);
    // fallenKind is stored apart from projectile and has to follow the change of kind.
    fallenKind = CItem::kRottenRiceBallKind;
}

void CCharacter::UpdateRotAway()
{
    if (trapFrame < trapWait) {
        return;
    }
    // Clearing the pointer after removal keeps a repeated call from removing the same enemy twice.
    if (rottingEnemy != nullptr) {
        g_pEnemy->Remove(rottingEnemy);
        rottingEnemy = nullptr;
    }
    FlyRottenItem();
}

void CCharacter::PlaceRottenRiceBall()
{
    // The item is blanked first so nothing from an earlier rotten rice ball is left in it. Unlike
    // ApplyRotTrap, this passes no curse on and leaves givenCurse at its default.
    rottenRice = ItemData{};
    g_pItem->InitItem(&rottenRice, ItemRiceBall, CItem::kRottenRiceBallKind,
                      {.useGivenCurse = true, .rebuildName = true}, ItemOriginFixed, g_curItemSet);
    g_pItem->DropAt(fallenToX, fallenToY, &rottenRice, true, false);
    EnterTrapStep(SeqWaitThenLevelCheck, kRottenLandedWait);
}

void CCharacter::ApplyCurseTrap()
{
    // The heroine has one random item cursed, an enemy is paralysed instead, and a fallen item is
    // itself the target. The last case passes projectile, so the curse lands on the item that is
    // lying there.
    const bool shown = IsHeroineTrapSequenceStrict();
    if (IsHeroineOnTrap()) {
        EnterTrapStep(SeqWaiting, kEffectWait);
        Inflict(AdverseCurse, static_cast<int>(CurseMode::OneRandomItem));
    } else if (EnemyData* enemy = EnemyOnTrap()) {
        EnterTrapStep(SeqWaiting, kEffectWait);
        g_pEnemy->GiveCondition(enemy, ConditionParalysed, kForEver, shown, shown);
    } else if (trapItemFell) {
        EnterTrapStep(SeqWaiting, kEffectWait);
        Curse(CurseMode::GivenItem, &projectile);
    } else {
        EnterTrapStep(SeqWaiting, kNoVictimWait);
    }
}

// ---------------------------------------------------------------------------------------------
// Confusion gas: the victim spins, then the confusion follows

void CCharacter::StartConfusionGas()
{
    // The spin is for the heroine or an enemy whose scene is shown. In other cases the confusion
    // is applied at once, and trapVictim and the modifiers stay untouched.
    EnemyData* enemy = EnemyOnTrap();
    if (IsHeroineOnTrap()) {
        trapVictim = TrapVictim::Heroine;
        spinStartFacing = facing;
        spriteModifier = kModifierSpin;
    } else if (enemy != nullptr && IsHeroineTrapSequenceStrict()) {
        trapVictim = TrapVictim::Enemy;
        spinStartFacing = enemy->facing;
        enemy->displayMode = kModifierSpin;
    } else {
        ApplyConditionTrap();
        return;
    }
    g_pPlaySE->Play(SoundGas, true);
    EnterTrapStep(SeqConfusionGas, 0);
}

void CCharacter::UpdateConfusionGas()
{
    EnemyData* enemy = trapVictim == TrapVictim::Enemy ? EnemyOnTrap() : nullptr;
    int* victimFacing = trapVictim == TrapVictim::Heroine ? &facing : enemy != nullptr ? &enemy->facing : nullptr;
    // The facing advances one direction every 2 frames, so 32 frames make 16 steps, or two full
    // turns. Starting from 6, frame 0 gives 6, frame 2 gives 7 and frame 4 wraps to 0.
    if (trapFrame < kSpinFrames) {
        if (victimFacing != nullptr) {
            *victimFacing = (trapFrame / 2 + spinStartFacing) % 8;
        }
        return;
    }
    if (victimFacing != nullptr) {
        *victimFacing = spinStartFacing;
    }
    // Facing and modifiers are restored before the confusion is applied, because
    // ApplyConditionTrap moves the sequence on to the waiting step and this update's work is then
    // over.
    spriteModifier = 0;
    if (enemy != nullptr) {
        enemy->displayMode = 0;
    }
    ApplyConditionTrap();
}

// ---------------------------------------------------------------------------------------------
// Equipment strip

void CCharacter::StartStripTrap()
{
    if (!g_pMap->IsLit(trapX, trapY)) {
        ApplyStripTrap();
        return;
    }
    g_pPlaySE->Play(SoundTrapSnaps, true);
    g_pEffect->AddPopup(PopupRisingSprite, 0, trapX, trapY);
    EnterTrapStep(SeqStripping, 0);
}

void CCharacter::ApplyStripTrap()
{
    const bool shown = IsHeroineTrapSequenceStrict();
    EnemyData* enemy = EnemyOnTrap();
    EnterTrapStep(SeqWaiting, IsHeroineOnTrap() || enemy != nullptr ? kEffectWait : kNoVictimWait);
    if (IsHeroineOnTrap()) {
        Inflict(AdverseEquipmentStrip, static_cast<int>(StripMode::All));
    } else if (enemy != nullptr && g_pEnemy->HoldsWeapon(enemy)) {
        g_pEnemy->GiveCondition(enemy, ConditionSealed, kForEver, false, false);
        g_pEnemy->ZeroAttack(enemy, shown);
    } else if (enemy != nullptr) {
        g_pEnemy->GiveCondition(enemy, ConditionSealed, kForEver, shown, shown);
    }
}

// ---------------------------------------------------------------------------------------------
// Trip, alarm, summon and rampage

void CCharacter::ApplyTripTrap()
{
    if (IsHeroineOnTrap()) {
        EnterTrapStep(SeqTripping, 0);
        StartTrip(facing);
        return;
    }
    EnemyData* enemy = EnemyOnTrap();
    // The null test must come first, since the calls after it use the enemy. Immune, floating and
    // frozen enemies do not trip and take no damage.
    if (enemy == nullptr || g_pEnemy->HasTrait(enemy, TraitImmune) || g_pEnemy->IsFloating(enemy) ||
        g_pEnemy->HasCondition(enemy, ConditionFrozen)) {
        EnterTrapStep(SeqWaiting, kNoVictimWait);
        return;
    }
    EnterTrapStep(SeqEnemyDropping, 0);
    enemy->actionState = kEnemyTripping;
    g_pEnemy->OnDamaged(enemy, 1);
    const bool dropping = g_pEnemy->ForceDrop(enemy);
    if (!trapEnemyMode) {
        g_pMessageWindow->ShowBattleEvent(BattleTripped, enemy, nullptr, 0, false);
    }
    // If the trip is not shown and nothing was dropped, there is nothing to animate, so the enemy
    // goes straight back to idle. A drop keeps the tripping state even when the trip itself is
    // unseen.
    if (!IsHeroineTrapSequenceStrict() && !dropping) {
        enemy->actionState = kEnemyIdle;
        trapNothingSeen = 1;
    } else if (trapCellEnemyInView) {
        g_pPlaySE->Play(SoundTrip, true);
    }
}

void CCharacter::ApplyAlarmTrap()
{
    EnterTrapStep(SeqWaiting, kEffectWait);
    // The result is stored before the test below so that the enemies are woken whether or not the
    // sequence is shown; inside the condition, the call could be skipped by short-circuiting.
    const bool woke = g_pEnemy->WakeAll();
    if (IsHeroineTrapSequenceStrict() || woke) {
        g_pPlaySE->Play(SoundAlarmRings, true);
        g_pMessageWindow->ShowFixedText(FixedText::LoudNoise);
    } else {
        trapNothingSeen = 1;
    }
}

void CCharacter::ApplySummonTrap()
{
    const bool came = g_pEnemy->Summon(trapX, trapY, 0, 0, 3, true);
    if (came && g_pEnemy->IsSummonedVisible()) {
        g_pPlaySE->Play(SoundSummoned, true);
        EnterTrapStep(SeqSummonFade, 0);
        return;
    }
    // Enemies that came but are not visible have their fade ended at once, because the fade step
    // is not entered for them.
    if (came) {
        g_pEnemy->EndSummonFade();
    }
    EnterTrapStep(SeqWaiting, kNoVictimWait);
}

void CCharacter::ApplyRampageTrap()
{
    EnterTrapStep(SeqWaiting, kEffectWait);
    // The long wait is already set; if no enemy could be enraged, the second call replaces it with
    // the short one.
    if (!g_pEnemy->EnrageRandomEnemy()) {
        EnterTrapStep(SeqWaiting, kNoVictimWait);
    }
}

// ---------------------------------------------------------------------------------------------
// Pitfall

void CCharacter::ApplyPitfall()
{
    // The wait of 0 is provisional: it becomes 48 when the fall is seen, or the defeat wait plus
    // 18 for an unseen enemy that earns experience. In the remaining cases EndPitfall runs
    // immediately.
    EnterTrapStep(SeqPitfall, 0);
    g_pTrap->MarkSprung(trapX, trapY);
    EnemyData* enemy = EnemyOnTrap();
    bool seen = false;
    if (IsHeroineOnTrap()) {
        trapVictim = TrapVictim::Heroine;
        seen = true;
    } else if (enemy != nullptr && !g_pEnemy->HasTrait(enemy, TraitImmune) && !g_pEnemy->IsFloating(enemy)) {
        trapVictim = TrapVictim::Enemy;
        seen = IsHeroineTrapSequenceStrict();
        if (TrapsAreItems()) {
            NoteDefeatByEffect(enemy);
        }
    } else {
        trapVictim = TrapVictim::Nobody;
        // An immune or floating enemy does not fall. Dropping the pointer keeps the sink modifier
        // off it further down.
        enemy = nullptr;
    }
    if (!seen && trapVictim != TrapVictim::Heroine) {
        seen = g_pMap->IsLit(trapX, trapY);
    }
    if (seen) {
        bool modified = false;
        if (trapVictim == TrapVictim::Heroine) {
            spriteModifier = kModifierSink;
            modified = true;
        } else if (enemy != nullptr) {
            enemy->displayMode = kModifierSink;
            modified = true;
        }
        // The fallen item sinks along with a victim, unlike in StartBindFeet, where it is
        // considered only when nobody stands there.
        if (trapItemFell) {
            fallenModifier = kModifierSink;
            modified = true;
        }
        if (modified) {
            g_pPlaySE->Play(SoundPitfall, true);
        }
        trapWait = kPitfallFrames;
        return;
    }
    if (trapVictim == TrapVictim::Enemy && TrapsAreItems()) {
        trapWait = trapDefeatWait + kEffectWait;
        return;
    }
    EndPitfall();
}

void CCharacter::EndPitfall()
{
    // The item is gone down the hole whoever the victim was, so this comes before the branches
    // that return.
    if (trapItemFell) {
        fallenModifier = 0;
        trapItemFell = 0;
    }
    // The heroine leaves the floor through TakeStairs, so no further trap step is entered for her.
    if (trapVictim == TrapVictim::Heroine) {
        spriteModifier = 0;
        TakeStairs(false, false);
        return;
    }
    if (trapVictim != TrapVictim::Enemy) {
        EnterTrapStep(SeqWaiting, kNoVictimWait);
        return;
    }
    if (EnemyData* enemy = EnemyOnTrap()) {
        enemy->displayMode = 0;
        g_pEnemy->Remove(enemy);
    }
    // The enemy's fall may have earned experience, so this ends in the step with the level check
    // and not in the plain waiting step.
    EnterTrapStep(SeqWaitThenLevelCheck, kNoVictimWait);
}

// ---------------------------------------------------------------------------------------------
// Sprite adjustments

void CCharacter::GetBindSquashOffset(float* left, float* top, float* right) const
{
    // Both tables are indexed by how far the squash has gone, from 0 for untouched to 10 for fully
    // squashed. The sides move out and the top moves down while the bottom edge stays put.
    static constexpr float kWiden[11] = {0, 2, 4, 5, 5, 6, 6, 7, 7, 7, 7};
    static constexpr float kLower[11] = {0, 4, 7, 8, 9, 10, 10, 11, 11, 11, 12};
    const int counter = trapFrame;
    // The index climbs with frames 0 to 10, holds at 10 through frame 40, then falls as 51 minus
    // the frame. Frame 45 gives 6, which widens each side by 6 and lowers the top by 10. Frames
    // outside 0 to 51 give 0, keeping the index inside the tables.
    const int i = counter < 0 ? 0 : counter <= 10 ? counter : counter <= 40 ? 10 : counter <= 51 ? 51 - counter : 0;
    *left -= kWiden[i];
    *right += kWiden[i];
    *top += kLower[i];
}

void CCharacter::GetSinkOffset(float* left, float* top, float* right, float* bottom) const
{
    static constexpr int kSinkStart = 16;
    if (trapFrame < kSinkStart) {
        return;
    }
    // Each edge moves in by one unit per frame after frame 16, shrinking the sprite towards its
    // centre. Frame 24 gives 8, and frame 48, the length of the pitfall step, gives 32.
    const float inward = static_cast<float>(trapFrame - kSinkStart);
    *left += inward;
    *top += inward;
    *right -= inward;
    *bottom -= inward;
}
