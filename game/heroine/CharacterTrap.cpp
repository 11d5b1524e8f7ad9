// The firing of one trap: who set it off, the misfire, the message, the frames of its effect, the
// arrow trap, the dispatch of the other kinds to their effects, and what follows the effect (the
// break roll, a fallen item flung aside, death, the end of the action or of the turn). For enemies the
// trap layer drives the same sequence from its queue.
#include <algorithm>

#include "common/FloorData.h"
#include "enemy/Condition.h"
#include "enemy/DefeatTiming.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/HeroinePose.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"

namespace {

// The steps of a trap sequence, held in trapSubState. UpdateTrapSequence runs the step named here
// once per frame until it ends the sequence or another step is set.
enum TrapSubState : int {
    SeqStarting = 0,
    SeqMisfired = 1,
    SeqArrowFlying = 2,
    SeqArrowStruck = 3,
    SeqArrowOnHeroine = 4,
    SeqArrowOnEnemy = 5,
    SeqEnemyKilled = 6,
    SeqWaiting = 7,
    SeqExploding = 8,
    SeqItemFlying = 9,
    SeqItemLanded = 10,
    SeqWarping = 11,
    SeqBindingFeet = 12,
    SeqConditionPopup = 13,
    SeqConfusionGas = 14,
    SeqRotting = 15,
    SeqRottenRiceFlying = 16,
    SeqStripping = 17,
    SeqTripping = 18,
    SeqPitfall = 19,
    SeqSummonFade = 20,
    SeqArrowEaten = 21,
    SeqLevelUpWait = 22,
    SeqRottenRiceLanded = 23,
    SeqEnemyDropping = 24,
};

constexpr int kFireDelayFrames = 20;
constexpr int kMisfireFrames = 20;
constexpr int kArrowStruckFrames = 18;
constexpr int kArrowAfterFrames = 16;
constexpr int kLandedFrames = 18;
constexpr int kBindFrames = 52;
constexpr int kConditionPopupFrames = 20;
constexpr int kStripFrames = 48;
constexpr int kSummonFadeFrames = 32;
constexpr int kDropFrames = 17;
constexpr int kEffectWait = 18;
constexpr int kArrivalWait = 40;
constexpr int kEndWait = 20;
// A 16-bit draw at or above this value misfires: 0xC000 is 49152 of 65536, so an unforced trap
// fails one time in four.
constexpr int kMisfireThreshold = 0xC000;

constexpr int kEnemyHurt = 6;

constexpr int kFlightThrow = 0;
constexpr int kFlightFall = 1;
constexpr int kFlightRiceBall = 6;

// When this is set, kills by traps count for the heroine: the blast is told to give experience,
// and an arrow kill goes to NoteDefeatByEffect instead of just showing that the enemy fell.
bool TrapsAreItems()
{
    return g_pFloorData->basic.trapsUsableAsItems != 0;
}

// How far a line may run from (x, y) against the direction before it leaves the grid.
int CellsToEdge(int x, int y, int dx, int dy)
{
    // The sum is larger than any distance on the grid, so the first min replaces it. A diagonal
    // keeps the shorter of its two distances: from (5, 3) with dx and dy both -1 the result is 3.
    // With dx and dy both 0 the sum itself comes back, so callers need a real direction.
    int n = kMapWidth + kMapHeight;
    if (dx > 0) {
        n = std::min(n, kMapWidth - 1 - x);
    } else if (dx < 0) {
        n = std::min(n, x);
    }
    if (dy > 0) {
        n = std::min(n, kMapHeight - 1 - y);
    } else if (dy < 0) {
        n = std::min(n, y);
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Setting a trap off

bool CCharacter::TreadTrapAtFeet(bool treadRevealed)
{
    // Returns true when a trap was set off and her action now belongs to StateTrap, false when the
    // caller may go on with the step.
    if (g_pTrap->GetKind(cellX, cellY) == TrapNone) {
        return false;
    }
    // Reveal's answer settles how the trap goes off. A trap that surprises her may still misfire
    // or be guarded against. One that was already revealed fires only if treadRevealed is set, and
    // then as forced and known, so it cannot misfire.
    const bool surprised = g_pTrap->Reveal(cellX, cellY, false);
    if (!surprised && !treadRevealed) {
        return false;
    }
    g_pReplay->StartWait(kArrivalWait);
    TreadTrap(cellX, cellY,
              {.afterCheck = true, .steppedMessage = true, .forced = !surprised, .knownTrap = !surprised});
    return true;
}

// Sets off the trap she stands on as an action of its own: newAction makes TreadTrap begin the
// action and count the turn, and forced rules out a guard or misfire.
void CCharacter::TreadTrapUnderfoot()
{
    TreadTrap(cellX, cellY, {.newAction = true, .steppedMessage = true, .forced = true, .knownTrap = true});
}

// Only shows the message with the look the mimic has taken on; it changes no state, so the caller
// decides what follows from a true result.
bool CCharacter::CheckMimicAtFeet()
{
    const MimicEntry* mimic = g_pItem->FindMimic(cellX, cellY);
    if (mimic == nullptr) {
        return false;
    }
    g_pMessageWindow->ShowHeroineEvent(HeroineOnUnknownItem, mimic->look, 0);
    return true;
}

// Starts a sequence by resetting every field the steps share, so nothing from the last trap leaks
// into this one. The heroine's own trap then waits in SeqStarting for 20 frames before FireTrap,
// while an enemy's trap fires within this call.
void CCharacter::TreadTrap(int x, int y, TrapTreadFlags flags)
{
    if (flags.newAction) {
        BeginAction(true);
        CountTurn();
        // She acts on the spot here, so the previous cell is made equal to the current one and no
        // movement is left over from an earlier step.
        prevCellX = cellX;
        prevCellY = cellY;
    }
    if (flags.reveal) {
        g_pTrap->Reveal(x, y, false);
    }
    actionState = StateTrap;
    trapSubState = SeqStarting;
    trapFrame = 0;
    trapKind = g_pTrap->GetKind(x, y);
    trapX = x;
    trapY = y;
    trapNewAction = flags.newAction;
    trapAfterCheck = flags.afterCheck;
    trapForced = flags.forced;
    trapItemFell = flags.itemFell;
    trapItemFlung = 0;
    trapKnown = flags.knownTrap;
    trapFired = 1;
    trapEnemyMode = flags.enemyMode;
    trapSequenceEnded = 0;
    trapNothingSeen = 0;
    trapStopEnemyInView = 0;
    trapExpGained = trapCanLevelUp = 0;
    trapEnemyFacing = flags.enemyFacing;
    trapArrowDirection = trapArrowStopX = trapArrowStopY = trapArrowStopCode = 0;
    trapEnemy = nullptr;
    trapDefeatWait = trapWait = trapWait2 = 0;
    // The projectile is read only when an item set the trap off; it must stay unchanged until
    // FlingFallenItem has placed it after the effect.
    fallenCategory = flags.itemFell ? projectile.category : 0;
    fallenKind = flags.itemFell ? projectile.kind : 0;
    fallenToX = fallenToY = 0;
    // Must be known before FireTrap below, because an enemy's trap can resolve its whole effect at
    // once and asks IsHeroineTrapSequence whether to show it.
    trapCellEnemyInView = g_pEnemy->IsEnemyInView(x, y);
    if (flags.enemyMode) {
        FireTrap();
        return;
    }
    g_pPlaySE->Play(SoundTrapSprings, true);
    g_pMessageWindow->ShowHeroineEvent(flags.steppedMessage ? HeroineSteppedOnTrap : HeroineTrapWentOff, trapKind, 0);
}

// Whether the sequence is to be shown: her own trap always is, an enemy's when an enemy in view
// stands on the trap or where the arrow stopped.
bool CCharacter::IsHeroineTrapSequence() const
{
    return !trapEnemyMode || trapCellEnemyInView || trapStopEnemyInView;
}

// As above, but leaves out the cell where the arrow stopped, so only the trap's own cell counts
// for an enemy's trap.
bool CCharacter::IsHeroineTrapSequenceStrict() const
{
    return !trapEnemyMode || trapCellEnemyInView;
}

// Struck by the trap's arrow or hurt by its blast: recoiling; tripped: falling forward.
int CCharacter::GetTrapPose() const
{
    if (trapSubState == SeqArrowOnHeroine || (trapSubState == SeqExploding && IsBlastActive())) {
        return HeroinePoseHurt;
    }
    return trapSubState == SeqTripping && IsTripping() ? HeroinePoseFalling : 0;
}

// True only while a trap set off by a fallen item runs on a lit cell; a trap she trod on herself
// gives false.
bool CCharacter::IsTrapInRect()
{
    return actionState == StateTrap && trapItemFell && g_pMap->IsLit(trapX, trapY);
}

// ---------------------------------------------------------------------------------------------
// The dispatch

namespace {

void SetSubState(CCharacter& heroine, int subState)
{
    heroine.trapSubState = subState;
    // UpdateTrapSequence raises the counter before looking at it, so a new step sees frame 1 on
    // its first update.
    heroine.trapFrame = 0;
}

// A plain wait before the sequence is over.
void WaitThenEnd(CCharacter& heroine, int frames)
{
    SetSubState(heroine, SeqWaiting);
    heroine.trapWait = frames;
}

}  // namespace

void CCharacter::FireTrap()
{
    trapFrame = 0;
    // The order matters for the random numbers: a forced trap or a guarded one settles the test
    // without a draw. Drawing first would shift every later number.
    if (!trapForced && (trapGuard || g_pRandom->Next16() >= kMisfireThreshold)) {
        SetSubState(*this, SeqMisfired);
        // Keeps the trap on the map, since UpdateTrap removes it only when it fired. An item that
        // fell on it is still flung aside.
        trapFired = 0;
        g_pMessageWindow->ShowHeroineEvent(HeroineTrapMisfired, 0, 0);
        return;
    }
    // The effects of the kinds from 6 on choose their own steps; without one the trap ends quietly.
    WaitThenEnd(*this, 1);
    switch (trapKind) {
    case TrapArrow:
    case TrapPoisonArrow:
        SetSubState(*this, SeqArrowFlying);
        FireTrapArrow();
        break;
    case TrapExplosion:
    case TrapBigExplosion:
        SetSubState(*this, SeqExploding);
        if (StartExplosion(trapX, trapY, nullptr, trapKind == TrapExplosion ? ExplosionPlain : ExplosionBig, nullptr,
                           {.silent = true,
                            .destroysFallenItem = true,
                            .givesExp = TrapsAreItems(),
                            .immediate = trapEnemyMode != 0}) &&
            trapEnemyMode) {
            // Nothing was started for an enemy's trap, so the flag makes UpdateTrapSequence report
            // the end at once instead of running frames with nothing to show.
            trapNothingSeen = 1;
        }
        break;
    case TrapWarp:
        SetSubState(*this, SeqWarping);
        if (!WarpAt(trapX, trapY, {.allowGuard = !trapKnown && !trapItemFell, .quiet = trapEnemyMode != 0}) &&
            trapEnemyMode) {
            trapNothingSeen = 1;
        }
        break;
    case TrapBindFeet: StartBindFeet(trapX, trapY); break;
    case TrapDecline:
    case TrapMiss:
    case TrapDarkness:
    case TrapSeal:
    case TrapSleep:
    case TrapWeaken:
    case TrapSlow:
    case TrapIllusion: StartConditionTrap(1); break;
    case TrapRot: StartConditionTrap(2); break;
    case TrapCurse: StartConditionTrap(3); break;
    case TrapConfusion: StartConfusionGas(); break;
    case TrapEquipmentStrip: StartStripTrap(); break;
    case TrapTrip: ApplyTripTrap(); break;
    case TrapAlarm: ApplyAlarmTrap(); break;
    case TrapPitfall: ApplyPitfall(); break;
    case TrapSummon: ApplySummonTrap(); break;
    case TrapRampage: ApplyRampageTrap(); break;
    default:
        // A kind without an effect ends like a misfire, after 20 frames and with the trap left in
        // place, but without the misfire message.
        SetSubState(*this, SeqMisfired);
        trapFired = 0;
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The arrow trap

void CCharacter::FireTrapArrow()
{
    // The arrow flies opposite to the victim's facing, so it comes from the front: facing 2 gives
    // (2 + 4) % 8 = 6, and facing 6 gives 10 % 8 = 2.
    const int d = ((trapEnemyMode ? trapEnemyFacing : facing) + 4) % 8;
    int dx = 0;
    int dy = 0;
    StepToward(dx, dy, d);
    // Walks back from the trap to the edge of the grid to find where the arrow starts. With the
    // trap at (5, 3) and a flight of dx = 1, dy = 0, back is 5 and the start is (0, 3).
    const int back = CellsToEdge(trapX, trapY, -dx, -dy);
    const int startX = trapX - dx * back;
    const int startY = trapY - dy * back;
    trapArrowDirection = d;
    g_pMap->TraceLine(trapArrowStopX, trapArrowStopY, trapArrowStopCode, startX, startY, d, 4, true,
                      trapEnemyMode != 0);
    // Set before the arrival is handled, because TrapArrowHit may run inside this call and
    // IsHeroineTrapSequence reads this flag.
    trapStopEnemyInView = g_pEnemy->IsEnemyInView(trapArrowStopX, trapArrowStopY);
    const bool visible = g_pEffect->StartFlying(kFlightThrow, ItemArrows, startX, startY, trapArrowStopX,
                                                trapArrowStopY, d, {.pathCheck = true}, 0);
    if (!trapEnemyMode) {
        return;
    }
    // With no flight to wait for, an enemy's arrow arrives at once. A true answer means that no
    // step is left, so the sequence ends without frames.
    if (!visible) {
        if (TrapArrowArrived()) {
            trapNothingSeen = 1;
        }
    } else if (g_pEnemy->IsCellVisible(trapX, trapY)) {
        g_pPlaySE->Play(SoundTrapSprings, true);
    }
}

// Picks the next step from what stopped the arrow and returns true only when the sequence is over.
// Whoever it hit is kept in trapArrowStopCode and trapEnemy for TrapArrowHit.
bool CCharacter::TrapArrowArrived()
{
    const int poisoned = trapKind == TrapPoisonArrow ? 1 : 0;
    if (trapArrowStopCode == TraceHeroine) {
        SetSubState(*this, SeqArrowStruck);
        g_pMessageWindow->ShowHeroineEvent(HeroineArrowHit, poisoned, 0);
        return false;
    }
    if (trapArrowStopCode != TraceEnemy) {
        WaitThenEnd(*this, 1);
        return false;
    }
    SetSubState(*this, SeqArrowStruck);
    trapEnemy = g_pEnemy->GetEnemyAt(trapArrowStopX, trapArrowStopY);
    if (trapEnemy == nullptr) {
        return true;
    }
    // An enemy that eats thrown items takes no damage from the arrow: it is woken as if hurt and
    // the eating sequence takes over. If that sequence does not start, the trap is over.
    if (g_pEnemy->EatsThrownItems(trapEnemy)) {
        g_pEnemy->OnDamaged(trapEnemy, CEnemy::kWokenAsIfHurt);
        SetSubState(*this, SeqArrowEaten);
        return !g_pEnemySec->StartEatItem(trapEnemy, nullptr, trapArrowDirection, poisoned, true, trapEnemyMode != 0);
    }
    // An enemy's trap goes straight to the damage; her own shows the hit message first and reaches
    // TrapArrowHit after the 18 frames of SeqArrowStruck.
    if (trapEnemyMode) {
        TrapArrowHit();
    } else {
        g_pMessageWindow->ShowBattleEvent(BattleArrowHit, trapEnemy, nullptr, poisoned, false);
    }
    return false;
}

void CCharacter::TrapArrowHit()
{
    if (trapArrowStopCode == TraceHeroine) {
        SetSubState(*this, SeqArrowOnHeroine);
        // Three twentieths of her maximum, rounded up: 100 gives 15 + 0 = 15, and 50 gives 150 /
        // 20 = 7, plus 1 = 8. Testing maxHp % 20 is enough because 3 and 20 share no factor.
        const int base = maxHp * 3 / 20 + (maxHp % 20 != 0 ? 1 : 0);
        ApplyDamage(TakeDamage(base, DamageArrowTrap, trapArrowDirection, nullptr, false));
        return;
    }
    const bool shown = IsHeroineTrapSequence();
    // These enemies are woken but lose nothing. Unseen, the sequence ends at once; seen, it waits
    // 18 frames for the message.
    if (g_pEnemy->HasTrait(trapEnemy, TraitIgnoresThrown) || g_pEnemy->HasCondition(trapEnemy, ConditionFrozen)) {
        g_pEnemy->WakeIfAsleep(trapEnemy, false);
        WaitThenEnd(*this, kEffectWait);
        if (shown) {
            g_pPlaySE->Play(SoundNoEffect, true);
            g_pMessageWindow->ShowBattleEvent(BattleNoEffect, trapEnemy, nullptr, 0, false);
        } else {
            trapNothingSeen = 1;
        }
        return;
    }
    SetSubState(*this, SeqArrowOnEnemy);
    const int damage = g_pEnemy->CalcDamage(trapEnemy, EnemyDamageArrowTrap, nullptr, 0, nullptr, false);
    g_pEnemy->AddHp(trapEnemy, -damage, false);
    if (damage != 0) {
        trapEnemy->actionState = kEnemyHurt;
    }
    g_pEnemy->OnDamaged(trapEnemy, damage);
    if (shown) {
        g_pPlaySE->Play(damage != 0 ? SoundEnemyHurt : SoundNoDamage, true);
        // A seen hit leaves the aftermath to SeqArrowOnEnemy, 16 frames later. An unseen one
        // settles it now, and only a kill keeps the sequence running.
        g_pMessageWindow->ShowBattleEvent(BattleDamage, trapEnemy, nullptr, damage, false);
    } else if (AfterTrapArrowOnEnemy()) {
        trapNothingSeen = 1;
    }
}

// Returns true when nothing is left to do. A kill returns false even out of view, since the drop
// and the removal of the enemy happen in the frames of SeqEnemyKilled.
bool CCharacter::AfterTrapArrowOnEnemy()
{
    const bool shown = IsHeroineTrapSequence();
    if (g_pEnemy->GetHp(trapEnemy) <= 0) {
        g_pEnemy->EndDisguise(trapEnemy);
        trapEnemy->actionState = EnemyKilledByHeroineEffect;
        if (TrapsAreItems()) {
            NoteDefeatByEffect(trapEnemy);
        } else {
            // The drop step lasts at least five frames longer here. This branch leaves
            // trapCanLevelUp alone, so no level-up step follows.
            trapDefeatWait = 5;
            g_pMessageWindow->ShowBattleEvent(BattleFell, trapEnemy, nullptr, 0, false);
        }
        SetSubState(*this, SeqEnemyKilled);
        return false;
    }
    g_pEnemy->SetIdle(trapEnemy);
    if (trapKind != TrapPoisonArrow || g_pEnemy->HasTrait(trapEnemy, TraitImmune)) {
        return true;
    }
    g_pEnemy->WeakenAttack(trapEnemy, shown, true);
    if (!shown) {
        return true;
    }
    WaitThenEnd(*this, kEffectWait);
    return false;
}

bool CCharacter::AfterTrapArrowOnHeroine()
{
    // If the arrow took her last hit point the poison is skipped and the sequence ends, and
    // UpdateTrap then starts her dying.
    if (hp <= 0 || trapKind != TrapPoisonArrow) {
        return true;
    }
    WaitThenEnd(*this, kEffectWait);
    Inflict(AdverseStrengthLoss, 1);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Items that fell on the trap

void CCharacter::FlingFallenItem()
{
    int x = trapX;
    int y = trapY;
    g_pMap->FindItemCellNear(x, y, trapX, trapY, false);
    fallenToX = x;
    fallenToY = y;
    // StartFlying stands last because it begins the flight, which must not happen when the item
    // stays on the cell or the target cannot hold it. If any test fails, the item is placed at
    // once and only the landing wait runs.
    if ((x != trapX || y != trapY) && g_pMap->CanHoldItem(x, y, false) &&
        g_pEffect->StartFlying(kFlightFall, projectile.category, trapX, trapY, x, y, 0, {}, projectile.kind)) {
        SetSubState(*this, SeqItemFlying);
        return;
    }
    PlaceThrownItem(x, y, &projectile, true, true);
    SetSubState(*this, SeqItemLanded);
}

void CCharacter::FlyRottenItem()
{
    int x = trapX;
    int y = trapY;
    g_pMap->FindItemCellNear(x, y, trapX, trapY, false);
    fallenToX = x;
    fallenToY = y;
    // Set before the flight is tried, so that a step chosen by PlaceRottenRiceBall is not
    // overwritten.
    SetSubState(*this, SeqRottenRiceFlying);
    if (!g_pEffect->StartFlying(kFlightRiceBall, ItemRiceBall, trapX, trapY, x, y, 0, {}, CItem::kRottenRiceBallKind)) {
        PlaceRottenRiceBall();
    }
}

// ---------------------------------------------------------------------------------------------
// The frames of the sequence

bool CCharacter::UpdateTrapSequence()
{
    if (trapNothingSeen) {
        return true;
    }
    // Step and frame are kept as they were on entry, because the calls below may change both and
    // the check at the end compares against them.
    const int subState = trapSubState;
    const int frame = ++trapFrame;
    bool over = false;
    switch (subState) {
    case SeqStarting:
        if (frame >= kFireDelayFrames) {
            FireTrap();
        }
        break;
    case SeqMisfired: over = frame >= kMisfireFrames; break;
    case SeqArrowFlying:
        if (g_pEffect->MoveFlying()) {
            over = TrapArrowArrived();
        }
        break;
    case SeqArrowStruck:
        if (frame >= kArrowStruckFrames) {
            TrapArrowHit();
        }
        break;
    case SeqArrowOnHeroine:
        over = frame >= kArrowAfterFrames && AfterTrapArrowOnHeroine();
        break;
    case SeqArrowOnEnemy:
        over = frame >= kArrowAfterFrames && AfterTrapArrowOnEnemy();
        break;
    case SeqEnemyKilled:
        // The enemy is gone from this frame on, so the pointer is cleared and the later frames
        // must not use it.
        if (frame == kDeathDropFrame) {
            g_pEnemy->DropOnDeath(trapEnemy, nullptr);
            g_pEnemy->Remove(trapEnemy);
            trapEnemy = nullptr;
        } else if (frame > kDeathDropFrame && g_pEnemy->UpdateDropFlight() &&
                   frame >= trapDefeatWait + kDeathDropFrame) {
            over = StartTrapLevelUp();
        }
        break;
    case SeqWaiting: over = frame >= trapWait; break;
    case SeqExploding: over = UpdateExplosion(); break;
    case SeqItemFlying:
        if (g_pEffect->MoveFlying()) {
            PlaceThrownItem(fallenToX, fallenToY, &projectile, true, true);
            SetSubState(*this, SeqItemLanded);
        }
        break;
    case SeqItemLanded: over = frame >= kLandedFrames; break;
    case SeqWarping: over = UpdateWarp(); break;
    case SeqBindingFeet:
        if (frame >= kBindFrames) {
            EndBindFeet();
        }
        break;
    case SeqConditionPopup:
        if (frame >= kConditionPopupFrames) {
            ApplyConditionTrap();
        }
        break;
    case SeqConfusionGas: UpdateConfusionGas(); break;
    case SeqRotting: UpdateRotAway(); break;
    case SeqRottenRiceFlying:
        if (g_pEffect->MoveFlying()) {
            PlaceRottenRiceBall();
        }
        break;
    case SeqStripping:
        if (frame >= kStripFrames) {
            ApplyStripTrap();
        }
        break;
    case SeqTripping: over = UpdateTrip(); break;
    case SeqPitfall:
        if (frame >= trapWait) {
            EndPitfall();
        }
        break;
    case SeqSummonFade:
        g_pEnemy->FadeInSummoned(frame);
        if (frame >= kSummonFadeFrames) {
            g_pEnemy->EndSummonFade();
            over = true;
        }
        break;
    case SeqArrowEaten: over = g_pEnemySec->UpdateEatItem(); break;
    case SeqLevelUpWait: over = frame >= kLevelUpFrames; break;
    case SeqRottenRiceLanded:
        if (frame >= trapWait) {
            over = StartTrapLevelUp();
        }
        break;
    case SeqEnemyDropping:
        // The flight is asked first so that it moves on every frame; with the tests swapped it
        // would stand still for the first 17.
        if (g_pEnemy->UpdateDropFlight() && frame > kDropFrames) {
            g_pEnemy->SetIdle(g_pEnemy->GetEnemyAt(trapX, trapY));
            over = true;
        }
        break;
    default: over = true; break;
    }
    // Some effect changed the step without restarting the counter. Left at 20, say, it would make
    // a step of 20 frames end on its first update; a step set through SetSubState already has 0
    // and is left alone.
    if (trapSubState != subState && trapFrame == frame) {
        trapFrame = 0;
    }
    return over || trapNothingSeen;
}

// After an enemy fell to the trap: the level-up message when one is due; true when none was.
bool CCharacter::StartTrapLevelUp()
{
    if (!trapCanLevelUp) {
        return true;
    }
    SetSubState(*this, SeqLevelUpWait);
    CheckLevelUp(true);
    g_pMessageWindow->ShowHeroineEvent(HeroineLevelUp, 0, 0);
    return false;
}

// ---------------------------------------------------------------------------------------------
// State 17

void CCharacter::UpdateTrap()
{
    if (!UpdateTrapSequence()) {
        return;
    }
    // Her own trap passes here up to twice. The first end removes a fired trap and, if an item
    // fell on it, starts the fling; trapItemFlung then lets the second end through to the checks
    // below.
    if (!trapEnemyMode && !trapItemFlung) {
        if (trapFired) {
            g_pTrap->Remove(trapX, trapY, false, true);
        }
        if (trapItemFell) {
            trapItemFlung = 1;
            // UpdateTrapSequence would otherwise report the end at once and cut off the fling's
            // frames.
            trapNothingSeen = 0;
            FlingFallenItem();
            return;
        }
    }
    // Checked before the enemy branch, because an enemy's trap can also take her last hit point.
    if (hp <= 0) {
        // Dying ends the enemies' traps too: her next trap must not be taken for one of theirs.
        enemyTrapsRunning = 0;
        StartDying();
        return;
    }
    if (trapEnemyMode) {
        // An enemy's trap must not end her action, so it only raises this flag for whoever drives
        // the queue.
        trapSequenceEnded = 1;
        return;
    }
    g_pReplay->StartWait(kEndWait);
    // A trap met in the middle of a step goes back to finishing that step; one she set off as its
    // own action ends the action.
    if (trapAfterCheck) {
        EndStep(false);
    } else {
        EndAction(false);
    }
}
