// Waving a staff: the swing, the bolt with its one rebound, and what every staff kind does to the
// enemy it hit, to the heroine when the bolt came back to her, or with nothing hit.
#include "heroine/Character.h"

#include <algorithm>
#include <cstdlib>

#include "common/ItemKindLayout.h"
#include "enemy/DefeatTiming.h"
#include "enemy/Enemy.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/ScreenConstants.h"
#include "heroine/HeroinePose.h"
#include "heroine/Item.h"
#include "heroine/StaffKind.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"

namespace {

// Carries a waved staff from the command to the end of the action and gives a thrown staff its
// effect on the enemy it hit. WaveStaff resets the shared swing, bolt and target fields;
// UpdateStaff then advances one step per call. The swing launches the bolt, and when both are over
// ApplyStaff uses up a charge, finds what was hit and picks the effect by kind. The effect chooses
// the next staffStep, and the steps lead to EndStaff, which may still add a warp, her death or a
// trap before the action closes. ApplyThrownStaff works on the projectile fields and the throw's
// hit steps instead, sharing helpers such as SwapHp and CanDrainFrom.
constexpr int kRefusedWait = 18;
constexpr int kSwingFrames = 18;
constexpr int kBoltLaunchFrame = 6;
// One offset for each of the frames 1 to 17; frame 18 puts her back on the cell. She leans back to
// -6 on frame 5, the bolt leaves on frame 6, and she reaches 8 forward on frames 9 to 13. A change
// to kSwingFrames needs a matching table.
constexpr float kSwingOffsets[kSwingFrames - 1] = {0.0f, -1.0f, -3.0f, -5.0f, -6.0f, -5.0f, 4.0f, 7.0f, 8.0f,
                                                   8.0f, 8.0f,  8.0f,  8.0f,  7.0f,  5.0f,  3.0f,  1.0f};
constexpr int kNoEffectFrames = 18;
constexpr int kStrikeFrames = 16;
constexpr int kTileStepFrames = 15;
constexpr int kOwnDamageFrames = 16;
constexpr int kLevelChangeFrames = 30;
constexpr int kTileCells = 3;
constexpr int kTileTurns = 10;
constexpr int kStaffPushDamage = 5;
constexpr int kStaffPullDamage = 1;
constexpr int kFlightCells = 5;
constexpr int kHealAmount = 200;
constexpr int kOwnDigDamage = 10;
constexpr int kObservationDiggingWall = 24;
constexpr int kObservationStraightMiss = 16;

// StepNoEffect has no case of its own in UpdateStaff: the default branch gives it an 18-frame wait
// so that its message can be read. StepEndNow skips that wait and ends on the next update.
enum StaffStep : int {
    StepNoEffect = 0,
    StepSwing = 1,
    StepEndNow = 2,
    StepStrike = 3,
    StepDefeat = 4,
    StepLevelUp = 5,
    StepTileLine = 6,
    StepBlowback = 7,
    StepWarp = 8,
    StepSwap = 9,
    StepOwnDamage = 10,
    StepDig = 11,
    StepLevelChange = 12,
};

// Kinds 0..9: the adverse effect on the heroine (Inflict type) and the enemy's condition.
constexpr AdverseEffect kInflictByKind[10] = {
    AdverseConfusion, AdverseMiss, AdverseRampage, AdverseSeal, AdverseParalysis, AdverseFreeze, AdverseSleep,
    AdverseFragility, AdverseSlowness, AdverseConfusion,
};
// Indexed by kind like the table above, so both must follow the order of the staff kinds. They
// part ways at kind 9: an enemy becomes a scapegoat, while the heroine's entry is confusion.
constexpr int kConditionByKind[10] = {ConditionConfused, ConditionMiss,     ConditionRampage, ConditionSealed,
                                      ConditionParalysed, ConditionFrozen,  ConditionAsleep,  ConditionFragile,
                                      ConditionSlowed,   ConditionScapegoat};

// Reads one number of a kind's row. A missing table or a kind out of range gives 0, which
// ApplyConditionStaff takes as no effect.
int StaffValue(int kind, int offset)
{
    if (g_staffKinds == nullptr || kind < 0 || kind >= g_itemKindCounts[ItemStaff]) {
        return 0;
    }
    return ItemKindInt(g_staffKinds[kind], offset);
}

int HeroineValue(int kind) { return StaffValue(kind, ItemKindLayout::Plant::kHeroineValue); }
int EnemyValue(int kind) { return StaffValue(kind, ItemKindLayout::Plant::kEnemyValue); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The wave command

void CCharacter::WaveStaff(int slot, bool fromFloor)
{
    // Recorded before any check, so a refused or cursed wave is part of the replay as well.
    g_pReplay->RecordCommand(CommandWaveStaff, static_cast<BYTE>(facing),
                             static_cast<BYTE>(fromFloor ? kFeetSlot : slot), noteByte);
    ItemData* item = nullptr;
    if (fromFloor) {
        item = g_pItem->GetItemOrTrapAt(cellX, cellY, &floorItemBuffer);
    } else if (IsValidSlot(slot)) {
        item = &items[slot];
    }
    // An invalid slot, an empty cell and an item that is not a staff all end here, and the attempt
    // still costs a turn.
    if (item == nullptr || item->category != ItemStaff) {
        FinishWithWait(kRefusedWait, {.full = true, .countTurn = true});
        return;
    }
    // A cursed staff is identified and refused. This returns before the swing, so no charge is
    // used, but the turn is counted.
    if (item->cursed) {
        g_pItem->Identify(item, true, true);
        g_pMessageWindow->ShowItemEvent(ItemIsCursed, item);
        FinishWithWait(kRefusedWait, {.full = true, .countTurn = true});
        return;
    }
    BeginAction(true);
    CountTurn();
    prevCellX = cellX;
    prevCellY = cellY;
    g_pMessageWindow->ShowItemEvent(ItemWaved, item);
    actionState = StateStaff;
    // The pointer is used until the action ends, so the staff must not be moved or removed while
    // StateStaff runs.
    staffItem = item;
    staffFromInventory = !fromFloor;
    staffStep = StepSwing;
    staffCounter = 0;
    swingActive = 1;
    swingCounter = 0;
    // Class 0 has no bolt, class 1 has a bolt that can rebound once, and any other class fires one
    // that does not rebound and identifies the staff when applied.
    boltClass = CItem::StaffKindClass(item);
    boltDone = boltFlying = rebounded = 0;
    boltStartX = cellX;
    boltStartY = cellY;
    boltDirection = facing;
    boltStopX = boltStopY = 0;
    boltStopCode = 0;
    staffTarget = nullptr;
    staffHit = StaffHit::Nothing;
    // These flags put off work until EndStaff; one left over from an earlier wave would cause a
    // warp or a trap that this one did not earn.
    checkStranded = 0;
    enemyLandedOnTrap = 0;
    staffHurt = 0;
    // A staff waved from the floor is hidden while she swings it; the last swing frame shows it
    // again.
    if (fromFloor) {
        item->hidden = 1;
    }
}

void CCharacter::UpdateStaff()
{
    switch (staffStep) {
    case StepSwing: UpdateSwingStep(); return;
    case StepEndNow: EndStaff(); return;
    case StepStrike:
        if (++staffCounter < kStrikeFrames) {
            return;
        }
        // Ends the hurt state that StrikeWithStaff set, before a kill gives the target its own
        // state in DefeatStaffTarget.
        g_pEnemy->SetIdle(staffTarget);
        if (g_pEnemy->GetHp(staffTarget) == 0) {
            DefeatStaffTarget();
        } else {
            EndStaff();
        }
        return;
    case StepDefeat: UpdateStaffDefeat(); return;
    case StepLevelUp:
        if (++staffCounter >= kLevelUpFrames) {
            EndStaff();
        }
        return;
    case StepTileLine:
        // Acts on updates 15, 30 and 45 for the three cells; if nothing stops the line earlier,
        // update 60 finds none left and ends it.
        if (++staffCounter % kTileStepFrames == 0) {
            StepTileStaff();
        }
        return;
    case StepBlowback: {
        int trapX = 0;
        int trapY = 0;
        BYTE onTrap = 0;
        const int result = UpdateBlowback(&trapX, &trapY, &onTrap);
        // The landing may be reported on an earlier call than the end of the flight, so the cell
        // is kept and the trap is sprung in EndStaff.
        if (onTrap) {
            enemyLandedOnTrap = 1;
            landedTrapX = trapX;
            landedTrapY = trapY;
        }
        // A result of 2 means the target died, 0 that the movement is over; anything else keeps
        // this step running.
        if (result == 2) {
            DefeatStaffTarget();
        } else if (result == 0) {
            EndStaff();
        }
        return;
    }
    case StepWarp:
        if (UpdateWarp()) {
            EndStaff();
        }
        return;
    case StepSwap:
        if (UpdateSwap()) {
            EndStaff();
        }
        return;
    case StepOwnDamage:
        if (++staffCounter >= kOwnDamageFrames) {
            // Cleared so that GetStaffPose stops giving the hurt pose.
            staffHurt = 0;
            EndStaff();
        }
        return;
    case StepDig:
        if (g_pMap->StepDig()) {
            EndStaff();
        }
        return;
    case StepLevelChange:
        if (++staffCounter >= kLevelChangeFrames) {
            EndStaff();
        }
        return;
    default:
        if (++staffCounter >= kNoEffectFrames) {
            EndStaff();
        }
        return;
    }
}

// Gives the hurt pose while a blowback is moving or while damage from her own staff is shown; 0
// means this state asks for no special pose.
int CCharacter::GetStaffPose()
{
    if (actionState != StateStaff) {
        return 0;
    }
    if ((staffStep == StepBlowback && IsBlowbackMoving()) || (staffStep == StepOwnDamage && staffHurt)) {
        return HeroinePoseHurt;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The swing and the bolt

void CCharacter::UpdateSwingStep()
{
    // The swing and the bolt run side by side within this one step, and either may finish first.
    if (swingActive) {
        ++swingCounter;
        const float cellPixelX = static_cast<float>(cellX) * kChipWidth;
        const float cellPixelY = static_cast<float>(cellY) * kChipHeight;
        if (swingCounter < kSwingFrames) {
            OffsetToward(pixelX, pixelY, cellPixelX, cellPixelY, kSwingOffsets[swingCounter - 1], facing);
        }
        if (swingCounter == kBoltLaunchFrame) {
            LaunchBolt();
        }
        if (swingCounter >= kSwingFrames) {
            swingActive = 0;
            if (!staffFromInventory) {
                staffItem->hidden = 0;
            }
            // Written back exactly, so no remainder of the offsets is left in her position.
            pixelX = cellPixelX;
            pixelY = cellPixelY;
        }
    }
    if (boltFlying && g_pEffect->MoveFlying()) {
        OnBoltArrived();
    }
    // Waits for the later of the two: with no bolt the effect comes on frame 18, with a long
    // flight on the call in which the bolt arrives. ApplyStaff leaves StepSwing on every path, so
    // it runs once.
    if (!swingActive && boltDone) {
        ApplyStaff();
    }
}

void CCharacter::LaunchBolt()
{
    // An empty staff gives a plain swing whatever its class, so the sound does not tell which
    // class it belongs to. boltDone is set at once because there is no flight to wait for.
    if (staffItem->count <= 0 || boltClass == 0) {
        g_pPlaySE->Play(SoundSwing, true);
        boltDone = 1;
        return;
    }
    if (boltClass == 1) {
        g_pPlaySE->Play(SoundBolt, true);
        FireBolt();
        return;
    }
    g_pPlaySE->Play(SoundFire, true);
    g_pMap->TraceLine(boltStopX, boltStopY, boltStopCode, boltStartX, boltStartY, boltDirection, 3, false, false);
    boltFlying = 1;
    // When no flight starts, MoveFlying would have nothing to report, so the arrival is handled
    // right here; otherwise the swing step would wait for it.
    if (!g_pEffect->StartFlying(4, ItemStaff, boltStartX, boltStartY, boltStopX, boltStopY, boltDirection, {},
                                staffItem->kind)) {
        OnBoltArrived();
    }
}

// Serves both the first shot and the rebound: it traces from boltStartX, boltStartY along
// boltDirection, which OnBoltArrived rewrites before calling it again.
void CCharacter::FireBolt()
{
    g_pMap->TraceLine(boltStopX, boltStopY, boltStopCode, boltStartX, boltStartY, boltDirection, 2, false, false);
    boltFlying = 1;
    if (!g_pEffect->StartFlying(3, ItemStaff, boltStartX, boltStartY, boltStopX, boltStopY, boltDirection, {},
                                staffItem->kind)) {
        OnBoltArrived();
    }
}

void CCharacter::OnBoltArrived()
{
    // The rebounded flag allows a single turn back. It must be set before FireBolt, which can call
    // this method again directly when no flight starts.
    if (boltClass == 1 && !rebounded && IsBoltStopper(boltStopX, boltStopY)) {
        rebounded = 1;
        boltStartX = boltStopX;
        boltStartY = boltStopY;
        // Later steps read the reversed direction. If she faces 2 and the bolt comes back along 6,
        // a push staff throws her along 6, away from the reflector.
        boltDirection = ReverseDirection(boltDirection);
        FireBolt();
        return;
    }
    boltFlying = 0;
    boltDone = 1;
}

bool CCharacter::IsBoltStopper(int x, int y)
{
    // The grid test guards the map lookup below, since a traced line may stop outside the grid.
    if (!IsInGrid(x, y)) {
        return false;
    }
    if (g_pMap->TileAt(x, y) == TileObstacle) {
        return true;
    }
    EnemyData* enemy = g_pEnemy->GetEnemyAt(x, y);
    return enemy != nullptr && g_pEnemy->HasTrait(enemy, TraitReflectsBolts);
}

// ---------------------------------------------------------------------------------------------
// Applying the effect

void CCharacter::ApplyStaff()
{
    ItemData* staff = staffItem;
    staffCounter = 0;
    if (staff->count <= 0) {
        staffStep = StepNoEffect;
        // Waving an empty staff shows that nothing is left in it, so its values become known even
        // though its kind stays open.
        if (!staff->valuesKnown) {
            CItem::SetIdentified(staff);
            g_pItem->UpdateName(staff);
        }
        g_pMessageWindow->ShowFixedText(FixedText::ButNothingHappened);
        return;
    }
    // The use is booked before the target is looked for, so a miss costs as much as a hit. An
    // empty staff has already returned above.
    ChangeItemUses(staff, {.chargeShop = true}, 1, 0);
    const int kind = staff->kind;
    // The look of the wave is a clue: no bolt or a rebounding bolt narrows the candidates to that
    // class, while any other class gives the kind away.
    if (boltClass == 0) {
        g_pItem->ExcludeStaffKindsB(kind);
    } else if (boltClass == 1) {
        g_pItem->ExcludeStaffKindsA(kind);
    } else {
        IdentifyStaff();
    }
    if (!FindStaffTarget()) {
        return;
    }
    DispatchStaff(kind);
}

// What the bolt hit; false when the enemy hit shrugs staffs off (the line is already given).
bool CCharacter::FindStaffTarget()
{
    staffTarget = nullptr;
    staffHit = StaffHit::Nothing;
    // A bolt that stopped in a wall or another closed tile hit nobody. Class 0 has no stop cell,
    // so its coordinates must not be read as one.
    if (boltClass == 0 || !g_pMap->IsOpenTile(boltStopX, boltStopY)) {
        return true;
    }
    // The bolt can end on her own cell after a rebound. staffTarget stays null then, and the
    // blowback takes null to mean the heroine.
    if (boltStopX == cellX && boltStopY == cellY) {
        staffHit = StaffHit::Heroine;
        return true;
    }
    EnemyData* enemy = g_pEnemy->GetEnemyAt(boltStopX, boltStopY);
    if (enemy == nullptr) {
        return true;
    }
    staffTarget = enemy;
    staffHit = StaffHit::Enemy;
    // Called with 0 damage before the resistance test, so an enemy that shrugs the staff off is
    // still told that it was hit.
    g_pEnemy->OnDamaged(enemy, 0);
    if (g_pEnemy->CanTakeStaffBolt(enemy)) {
        return true;
    }
    staffStep = StepNoEffect;
    g_pPlaySE->Play(SoundNoEffect, true);
    g_pMessageWindow->ShowBattleEvent(BattleNoEffect, enemy, nullptr, 0, false);
    return false;
}

void CCharacter::DispatchStaff(int kind)
{
    // Relies on the condition kinds being consecutive; ApplyConditionStaff uses the kind directly
    // as a table index.
    if (kind >= StaffConfusion && kind <= StaffScapegoat) {
        ApplyConditionStaff(kind);
        return;
    }
    switch (kind) {
    case StaffDamageBolt:
        if (staffHit == StaffHit::Enemy) {
            StrikeWithStaff();
        } else {
            // On the heroine this kind just takes the no-effect wait; with nothing hit the action
            // ends on the next update.
            staffStep = staffHit == StaffHit::Heroine ? StepNoEffect : StepEndNow;
        }
        return;
    case StaffHeatedFloor:
    case StaffWall: StartTileStaff(); return;
    case StaffPush:
    case StaffPull:
    case StaffLeap:
    case StaffPlaceSwap:
    case StaffWarp: ApplyMoverStaff(kind); return;
    case StaffHealing: ApplyHealingStaff(); return;
    case StaffHalving: ApplyHalvingStaff(); return;
    case StaffDigging: ApplyDiggingStaff(); return;
    case StaffLevelDown:
    case StaffLevelUp: ApplyLevelStaff(kind == StaffLevelUp); return;
    case StaffHaste:
    case StaffInvisibility: ApplySpeedOrSightStaff(kind); return;
    default: break;
    }
    // HP swap, drain and wound act on enemies only.
    if (staffHit == StaffHit::Nothing) {
        // HP swap, drain and wound arrive here. Drain and wound also need CanDrainFrom, while the
        // swap has its own protection rules in SwapHp.
        NoteMissedBolt();
    } else if (staffHit == StaffHit::Heroine) {
        NoStaffEffectOnHeroine();
    } else if (kind == StaffHpSwap) {
        staffStep = StepNoEffect;
        IdentifyStaff();
        SwapHp(staffTarget);
    } else if (!CanDrainFrom(staffTarget)) {
        NoStaffEffectOnEnemy();
    } else {
        IdentifyStaff();
        StrikeWithStaff();
    }
}

void CCharacter::ApplyConditionStaff(int kind)
{
    staffStep = StepNoEffect;
    if (staffHit == StaffHit::Nothing) {
        NoteMissedBolt();
        return;
    }
    if (staffHit == StaffHit::Heroine) {
        const int turns = HeroineValue(kind);
        // Zero turns marks a kind that does nothing to her; that outcome is shown and narrows the
        // candidates instead of identifying the staff.
        if (turns == 0) {
            NoStaffEffectOnHeroine();
            return;
        }
        IdentifyStaff();
        Inflict(kInflictByKind[kind], turns);
        return;
    }
    const int turns = EnemyValue(kind);
    // An enemy value of 0 ends quietly: no message from here, no identification, just the
    // no-effect wait.
    if (turns == 0) {
        return;
    }
    // A sealed enemy may no longer be able to stay on its cell, so EndStaff looks at it again once
    // the effect has been shown.
    if (kConditionByKind[kind] == ConditionSealed) {
        checkStranded = 1;
    }
    IdentifyStaff();
    g_pEnemy->GiveCondition(staffTarget, kConditionByKind[kind], turns, true, true);
}

// Push, pull, leap, place swap and warp: the staffs that move what they hit.
void CCharacter::ApplyMoverStaff(int kind)
{
    // The leap turns the usual rule round: it works when the bolt hit nobody, because it is the
    // heroine who is pulled to the place where the bolt stopped.
    if (kind == StaffLeap) {
        if (staffHit != StaffHit::Nothing) {
            if (staffHit == StaffHit::Heroine) {
                NoStaffEffectOnHeroine();
            } else {
                NoStaffEffectOnEnemy();
            }
        } else if (IsDiagonal(boltDirection)) {
            NoteMissedBolt();
        } else {
            // With one axis unchanged on a straight line, the larger difference is the distance:
            // from (5, 5) to a stop at (9, 5) it is max(4, 0) = 4.
            const int distance = std::max(std::abs(boltStopX - cellX), std::abs(boltStopY - cellY));
            StartStaffBlowback(nullptr, kStaffPullDamage, distance, boltDirection, true);
        }
        return;
    }
    if (staffHit == StaffHit::Nothing) {
        NoteMissedBolt();
        return;
    }
    switch (kind) {
    // staffTarget is null when the bolt came back to her, so push and pull move the heroine
    // herself in that case.
    case StaffPush: StartStaffBlowback(staffTarget, kStaffPushDamage, kFlightCells, boltDirection, false); return;
    case StaffPull:
        // The pull runs against the bolt's last direction. After a rebound that direction is
        // already reversed, so she is drawn towards the reflector.
        StartStaffBlowback(staffTarget, kStaffPullDamage, kFlightCells, ReverseDirection(boltDirection), true);
        return;
    case StaffPlaceSwap:
        if (staffHit == StaffHit::Heroine) {
            NoStaffEffectOnHeroine();
            return;
        }
        staffStep = StepSwap;
        IdentifyStaff();
        StartSwap(staffTarget);
        // The swap puts the enemy on the cell she stood on, which may not suit it; EndStaff checks
        // this when the swap is over.
        checkStranded = 1;
        return;
    default: StartStaffWarp(); return;
    }
}

void CCharacter::StartStaffBlowback(EnemyData* enemy, int damage, int distance, int direction, bool pull)
{
    staffStep = StepBlowback;
    // Checked for an enemy alone; for the heroine there is no staff target to rescue.
    checkStranded = enemy != nullptr;
    IdentifyStaff();
    StartBlowback(enemy, damage, distance, direction, enemy == nullptr, 0, pull);
}

void CCharacter::StartStaffWarp()
{
    staffStep = StepWarp;
    IdentifyStaff();
    // The warp goes by cell instead of by target, so one call covers both the enemy and the
    // heroine.
    WarpAt(boltStopX, boltStopY, {});
}

void CCharacter::ApplyHealingStaff()
{
    if (staffHit == StaffHit::Nothing) {
        NoteMissedBolt();
        return;
    }
    IdentifyStaff();
    if (staffHit == StaffHit::Enemy) {
        // Healing harms the undead: the strike sets its own step and may lead on to a defeat.
        if (g_pEnemy->IsUndead(staffTarget)) {
            StrikeWithStaff();
            return;
        }
        staffStep = StepNoEffect;
        g_pEnemy->Heal(staffTarget, kHealAmount);
        return;
    }
    staffStep = StepNoEffect;
    g_pPlaySE->Play(SoundHealed, true);
    if (hp < maxHp) {
        AddHP(kHealAmount, false);
    }
    // The line is chosen from the hit points after healing: 100 of 500 becomes 300 and reports 200
    // restored, while reaching the maximum reports full.
    if (hp >= maxHp) {
        g_pMessageWindow->ShowHeroineEvent(HeroineHpFull, 0, 0);
    } else {
        g_pMessageWindow->ShowHeroineEvent(HeroineHpRestored, kHealAmount, 0);
    }
}

void CCharacter::ApplyHalvingStaff()
{
    if (staffHit == StaffHit::Nothing) {
        NoteMissedBolt();
        return;
    }
    staffStep = StepNoEffect;
    IdentifyStaff();
    if (staffHit == StaffHit::Enemy) {
        g_pEnemy->HalveHp(staffTarget);
        return;
    }
    // At 1 hit point the halved value would be 1 / 2 = 0 and kill her, so that case is refused
    // together with the two protecting conditions.
    if (HasCondition(ConditionInvulnerable) || HasCondition(ConditionFrozen) || hp == 1) {
        g_pPlaySE->Play(SoundNoEffect, true);
        g_pMessageWindow->ShowFixedText(FixedText::HpNotReduced);
        return;
    }
    g_pPlaySE->Play(SoundWeakened, true);
    // The true argument makes AddHP set the value instead of adding it. Integer division rounds
    // down, so 7 becomes 3.
    AddHP(hp / 2, true);
    g_pMessageWindow->ShowFixedText(FixedText::HpHalved);
}

void CCharacter::ApplyDiggingStaff()
{
    if (staffHit == StaffHit::Enemy) {
        IdentifyStaff();
        StrikeWithStaff();
        return;
    }
    if (staffHit == StaffHit::Heroine) {
        staffStep = StepOwnDamage;
        IdentifyStaff();
        const int damage = TakeDamage(kOwnDigDamage, DamageOwnStaff, boltDirection, nullptr, true);
        // Damage of 0 leaves the flag clear, so the wait runs without the hurt pose. If this
        // damage kills her, EndStaff starts her dying after the wait.
        staffHurt = damage > 0;
        ApplyDamage(damage);
        return;
    }
    // Digging needs a wall inside the grid and a straight bolt; a diagonal bolt into a wall counts
    // as a miss.
    if (IsInGrid(boltStopX, boltStopY) && g_pMap->TileAt(boltStopX, boltStopY) == TileWall &&
        !IsDiagonal(boltDirection)) {
        staffStep = StepDig;
        IdentifyStaff();
        g_pMap->StartDig(boltStopX, boltStopY, boltDirection);
        return;
    }
    NoteMissedBolt();
}

void CCharacter::ApplyLevelStaff(bool up)
{
    if (staffHit == StaffHit::Nothing) {
        NoteMissedBolt();
        return;
    }
    if (staffHit == StaffHit::Heroine) {
        NoStaffEffectOnHeroine();
        return;
    }
    // The attempt is also the test: LevelUp or LevelDown reports whether anything changed, and the
    // staff is identified on success alone.
    const bool changed = up ? g_pEnemy->LevelUp(staffTarget, false) : g_pEnemy->LevelDown(staffTarget);
    if (!changed) {
        NoStaffEffectOnEnemy();
        return;
    }
    IdentifyStaff();
    staffStep = StepLevelChange;
}

void CCharacter::ApplySpeedOrSightStaff(int kind)
{
    if (staffHit == StaffHit::Nothing) {
        NoteMissedBolt();
        return;
    }
    staffStep = StepNoEffect;
    IdentifyStaff();
    const int condition = kind == StaffHaste ? ConditionFast : ConditionInvisible;
    if (staffHit == StaffHit::Enemy) {
        g_pEnemy->GiveCondition(staffTarget, condition, EnemyValue(kind), true, true);
        // Enemy and heroine use the same condition but read separate turn counts from the kind's
        // row.
        return;
    }
    AddCondition(condition, HeroineValue(kind), true, false);
    if (kind == StaffHaste) {
        skipSpeedGrant = 1;
        g_pPlaySE->Play(SoundStrengthened, true);
    } else {
        g_pPlaySE->Play(SoundShimmer, true);
    }
    g_pMessageWindow->ShowHeroineEvent(HeroineConditionBegan, condition, 0);
}

void CCharacter::IdentifyStaff()
{
    IdentifyByEffect(IdentRowStaff, staffItem->kind);
}

// A miss can still teach something. The leap and digging staffs do nothing on a diagonal either,
// so a diagonal miss rules neither of them out and is not noted.
void CCharacter::NoteMissedBolt()
{
    staffStep = StepEndNow;
    if (IsDiagonal(boltDirection)) {
        return;
    }
    if (IsInGrid(boltStopX, boltStopY) && g_pMap->TileAt(boltStopX, boltStopY) == TileWall) {
        // A straight stop at a wall makes two observations: digging would have opened that wall,
        // and the straight-miss note below applies as well.
        g_pItem->NoteUseResult(ItemStaff, staffItem->kind, kObservationDiggingWall);
    }
    g_pItem->NoteUseResult(ItemStaff, staffItem->kind, kObservationStraightMiss);
}

void CCharacter::NoStaffEffectOnHeroine()
{
    staffStep = StepNoEffect;
    // Narrows the candidates by the absence of an effect on her; the kind itself is not
    // identified.
    g_pItem->ExcludeStaffKindsC(staffItem->kind);
    NoEffectOnHeroine();
}

void CCharacter::NoStaffEffectOnEnemy()
{
    staffStep = StepNoEffect;
    // What can be ruled out depends on this enemy and on her current hit points, so it must be
    // worked out while both are as the staff found them.
    ExcludeStaffKindsByEnemy(staffItem->kind, staffTarget, false);
    g_pPlaySE->Play(SoundNoEffect, true);
    g_pMessageWindow->ShowBattleEvent(BattleNoEffect, staffTarget, nullptr, 0, false);
}

// The kinds whose "no effect" on this enemy is still possible stay candidates: the leap (waved
// only), drain and wound when it cannot be drained, the level staffs when it cannot change level.
void CCharacter::ExcludeStaffKindsByEnemy(int kind, EnemyData* enemy, bool thrown)
{
    g_pItem->ExcludeStaffKindsD(kind, {.thrown = thrown,
                                       .drainable = CanDrainFrom(enemy),
                                       .canLevelDown = g_pEnemy->CanLevelDown(enemy),
                                       .canLevelUp = g_pEnemy->CanLevelUp(enemy)});
}

void CCharacter::StrikeWithStaff()
{
    staffStep = StepStrike;
    // Restarts the 16-frame wait of StepStrike. The hit points change here at once, but
    // UpdateStaff looks for a kill when the wait is over.
    staffCounter = 0;
    EnemyData* enemy = staffTarget;
    bool critical = false;
    const int damage = g_pEnemy->CalcDamage(enemy, EnemyDamageStaff, staffItem, 0, &critical, false);
    g_pEnemy->AddHp(enemy, -damage, false);
    // An enemy that took no damage keeps its state and does not flinch.
    if (damage > 0) {
        enemy->actionState = EnemyHurtByStaff;
    }
    g_pEnemy->OnDamaged(enemy, damage);
    switch (staffItem->kind) {
    case StaffDrain:
        g_pPlaySE->Play(damage > 0 ? SoundHealed : SoundNoEffect, true);
        // She gains exactly the damage dealt, so 12 damage gives 12 hit points and no damage gives
        // none.
        AddHP(damage, false);
        g_pMessageWindow->ShowBattleEvent(BattleHpDrained, enemy, nullptr, damage, false);
        return;
    case StaffWound:
        g_pPlaySE->Play(damage > 0 ? SoundEnemyHurt : SoundNoEffect, true);
        g_pMessageWindow->ShowBattleEvent(BattleHpReduced, enemy, nullptr, damage, false);
        return;
    default:
        g_pPlaySE->Play(damage > 0 ? SoundEnemyHurt : SoundNoDamage, true);
        g_pMessageWindow->ShowBattleEvent(BattleDamage, enemy, nullptr, damage, false);
        return;
    }
}

bool CCharacter::CanDrainFrom(EnemyData* enemy)
{
    // She must have lost hit points herself for this to hold. The wound staff uses the same test,
    // so it too has no effect while she is at full health. The shift binds tighter than the mask,
    // so one trait bit is read.
    return hp < maxHp && !g_pEnemy->HasCondition(enemy, ConditionInvulnerable) &&
           !g_pEnemy->HasCondition(enemy, ConditionFrozen) && (enemy->traits >> TraitImmune & 1u) == 0;
}

void CCharacter::SwapHp(EnemyData* enemy)
{
    // Both values are read before either side changes; otherwise the second one would receive its
    // own hit points back.
    const int heroineHp = hp;
    const int enemyHp = g_pEnemy->GetHp(enemy);
    // Protection blocks a loss but not a gain. With 80 hit points against an enemy's 30 she keeps
    // her 80; with 30 against 80 she still rises, up to her maximum.
    const bool heroineKeeps = (HasCondition(ConditionInvulnerable) || HasCondition(ConditionFrozen)) &&
                              heroineHp >= std::min(enemyHp, maxHp);
    if (!heroineKeeps) {
        AddHP(std::min(enemyHp, maxHp), true);
    }
    // Each side is capped by its own maximum. She has 30 of 100 and the enemy 150 of 200: she gets
    // min(150, 100) = 100 and the enemy min(30, 200) = 30.
    const int enemyNew = std::min(heroineHp, g_pEnemy->GetMaxHp(enemy));
    const bool enemyProtected = g_pEnemy->HasCondition(enemy, ConditionInvulnerable) ||
                                g_pEnemy->HasCondition(enemy, ConditionFrozen) ||
                                (enemy->traits >> TraitImmune & 1u) != 0;
    if (!(enemyProtected && enemyHp >= enemyNew)) {
        g_pEnemy->AddHp(enemy, enemyNew, true);
    }
    g_pPlaySE->Play(SoundHpSwapped, true);
    g_pMessageWindow->ShowBattleEvent(BattleSwappedHp, enemy, nullptr, 0, false);
}

// ---------------------------------------------------------------------------------------------
// The heated-floor and wall staffs: three cells ahead, one every 15 frames

void CCharacter::StartTileStaff()
{
    staffStep = StepTileLine;
    staffCounter = 0;
    // The line starts on her own cell, and StepTileStaff moves before it places, so the first tile
    // lies directly ahead of her.
    tileCellX = cellX;
    tileCellY = cellY;
    tilesLeft = kTileCells;
    tileMode = staffItem->kind == StaffHeatedFloor ? 0 : 1;
}

void CCharacter::StepTileStaff()
{
    if (tilesLeft <= 0) {
        staffStep = StepEndNow;
        return;
    }
    // Must be worked out before the count goes down; afterwards the first cell would look like the
    // second.
    const bool firstCell = tilesLeft == kTileCells;
    --tilesLeft;
    StepToward(tileCellX, tileCellY, facing);
    if (!IsInGrid(tileCellX, tileCellY)) {
        staffStep = StepEndNow;
        return;
    }
    // Tries both staffs' tiles without placing them. If heated floor and wall would give different
    // results on this cell, the outcome tells them apart and identifies the staff, even when
    // nothing gets placed.
    const TempTileResult asHeated =
        g_pMap->PlaceTempTile(tileCellX, tileCellY, false, kTileTurns, TempTileTest, firstCell);
    const TempTileResult asWall = g_pMap->PlaceTempTile(tileCellX, tileCellY, true, kTileTurns, TempTileTest, false);
    if (asHeated != asWall) {
        IdentifyStaff();
    }
    const bool blocking = tileMode == 1;
    // Draining water is left to the heated-floor staff on the cell right ahead of her; further
    // cells and the wall staff do not attempt it.
    const bool drainWater = !blocking && firstCell;
    switch (g_pMap->PlaceTempTile(tileCellX, tileCellY, blocking, kTileTurns, TempTilePlaceNow, drainWater)) {
    case TempTilePlaced:
        g_pPlaySE->Play(SoundHeatedFloor, true);
        IdentifyStaff();
        return;
    case TempTileWaterDrained:
        g_pPlaySE->Play(SoundHeatedFloor, true);
        IdentifyStaff();
        // Drained water uses up the whole line. The next tile step, 15 frames later, finds no
        // cells left and ends the wave.
        tilesLeft = 0;
        return;
    // A blocked cell is skipped and the line goes on behind it, whereas a refused one ends it.
    case TempTileBlocked: return;
    case TempTileRefused: staffStep = StepEndNow; return;
    }
}

// ---------------------------------------------------------------------------------------------
// A target killed by the staff, and the end of the action

void CCharacter::DefeatStaffTarget()
{
    staffStep = StepDefeat;
    staffCounter = 0;
    staffDropped = 0;
    staffTarget->actionState = EnemyKilledByStaff;
    staffExp = g_pEnemy->GetExperience(staffTarget, true);
    // Experience goes in before CanLevelUp is asked, so this kill counts towards the level. The
    // level itself rises later, after the drop has landed.
    AddExp(staffExp);
    staffLevelUpPending = CanLevelUp();
    g_pMessageWindow->ShowBattleEvent(BattleDefeated, staffTarget, nullptr, staffExp, false);
}

void CCharacter::UpdateStaffDefeat()
{
    ++staffCounter;
    if (!staffDropped) {
        if (staffCounter < kDeathDropFrame) {
            return;
        }
        // The drop reads the enemy, so it must come before Remove. The pointer is cleared
        // afterwards because EndStaff passes it on and must not hand over a removed enemy.
        g_pEnemy->DropOnDeath(staffTarget, staffItem);
        g_pEnemy->Remove(staffTarget);
        staffTarget = nullptr;
        staffDropped = 1;
        staffDropWait = staffExp > 0 ? 10 : 5;
        staffCounter = 0;
        return;
    }
    // UpdateDropFlight stands first so that it runs on every call; behind the counter test the
    // item would not move until the wait was over.
    if (!g_pEnemy->UpdateDropFlight() || staffCounter < staffDropWait) {
        return;
    }
    if (!staffLevelUpPending) {
        EndStaff();
        return;
    }
    staffStep = StepLevelUp;
    staffCounter = 0;
    CheckLevelUp();
    g_pMessageWindow->ShowHeroineEvent(HeroineLevelUp, 0, 0);
}

void CCharacter::EndStaff()
{
    // The flag is cleared first because the warp started here comes back to EndStaff, where the
    // remaining checks must then go through.
    if (checkStranded) {
        checkStranded = 0;
        if (WarpIfStranded(staffTarget)) {
            staffStep = StepWarp;
            return;
        }
    }
    // Her death comes before the trap: a heroine without hit points must not trigger an enemy's
    // trap or end the turn normally.
    if (hp <= 0) {
        StartDying();
        return;
    }
    if (enemyLandedOnTrap) {
        enemyLandedOnTrap = 0;
        TreadTrap(landedTrapX, landedTrapY, {.forced = true, .reveal = true});
        // TreadTrap carries on from here, so this action is not ended as well.
        return;
    }
    g_pReplay->WaitAfterMessage(40);
    EndAction(false);
}

// ---------------------------------------------------------------------------------------------
// A thrown staff (only uncursed ones get here): a variant of its effect on the enemy it hit

void CCharacter::ApplyThrownStaff()
{
    // A throw has its own item and target; staffItem and staffTarget belong to the waved staff and
    // are not used here.
    EnemyData* enemy = projectileTarget;
    const int kind = projectile.kind;
    if (kind >= StaffConfusion && kind <= StaffScapegoat) {
        IdentifyThrownStaff();
        if (kConditionByKind[kind] == ConditionSealed) {
            checkStranded = 1;
        }
        SetHitStep(ThrowHitEffectWait, 0);
        g_pEnemy->GiveCondition(enemy, kConditionByKind[kind], EnemyValue(kind), true, true);
        return;
    }
    // Kept so that the cases below can tell whether the hit did damage.
    const int hpBefore = g_pEnemy->GetHp(enemy);
    switch (kind) {
    case StaffDamageBolt:
    case StaffPush:
    case StaffDigging:
        ApplyThrownHit();
        // These kinds show themselves through damage, so a hit that takes no hit points leaves the
        // staff unidentified.
        if (g_pEnemy->GetHp(enemy) < hpBefore) {
            IdentifyThrownStaff();
        }
        return;
    case StaffHeatedFloor:
    case StaffWall:
    case StaffPull:
    case StaffLeap:
        ApplyThrownHit();
        // These kinds have no special effect when thrown. The kind stays unnamed, but damage or
        // the lack of it rules out different sets of candidates.
        if (g_pEnemy->GetHp(enemy) < hpBefore) {
            g_pItem->ExcludeStaffKindsF(kind);
        } else {
            g_pItem->ExcludeStaffKindsE(kind);
        }
        return;
    case StaffPlaceSwap:
        IdentifyThrownStaff();
        SetHitStep(ThrowHitStaff, 0);
        StartSwap(enemy);
        // The same stranding check as for the waved swap, asked for by the throw.
        checkStranded = 1;
        return;
    case StaffHpSwap:
        IdentifyThrownStaff();
        SetHitStep(ThrowHitEffectWait, 0);
        SwapHp(enemy);
        return;
    case StaffDrain:
    case StaffWound:
        // Tested before the hit, as for the waved staff: failing it means a no-effect message and
        // no damage at all.
        if (!CanDrainFrom(enemy)) {
            ThrownStaffNoEffect();
            return;
        }
        IdentifyThrownStaff();
        ApplyThrownHit();
        return;
    case StaffWarp:
        IdentifyThrownStaff();
        WarpHitTarget();
        return;
    case StaffHealing:
        IdentifyThrownStaff();
        if (g_pEnemy->IsUndead(enemy)) {
            ApplyThrownHit();
            return;
        }
        SetHitStep(ThrowHitEffectWait, 0);
        g_pEnemy->Heal(enemy, kHealAmount);
        return;
    case StaffHalving:
        IdentifyThrownStaff();
        SetHitStep(ThrowHitEffectWait, 0);
        g_pEnemy->HalveHp(enemy);
        return;
    case StaffLevelDown:
    case StaffLevelUp: {
        const bool changed = kind == StaffLevelUp ? g_pEnemy->LevelUp(enemy, false) : g_pEnemy->LevelDown(enemy);
        if (!changed) {
            ThrownStaffNoEffect();
            return;
        }
        IdentifyThrownStaff();
        SetHitStep(ThrowHitSecondWait, 0);
        // Uses the waved staff's 30 frames, so a level change is shown for the same time either
        // way.
        hitSecondWait = kLevelChangeFrames;
        return;
    }
    case StaffHaste:
    case StaffInvisibility:
        IdentifyThrownStaff();
        SetHitStep(ThrowHitEffectWait, 0);
        g_pEnemy->GiveCondition(enemy, kind == StaffHaste ? ConditionFast : ConditionInvisible, EnemyValue(kind), true,
                                true);
        return;
    default: ApplyThrownHit(); return;
    }
}

void CCharacter::ThrownStaffNoEffect()
{
    SetHitStep(ThrowHitEffectWait, 0);
    // The thrown flag changes the candidates: the leap has no effect of this sort when thrown, so
    // it is kept for waved staffs.
    ExcludeStaffKindsByEnemy(projectile.kind, projectileTarget, true);
    g_pPlaySE->Play(SoundNoEffect, true);
    g_pMessageWindow->ShowBattleEvent(BattleNoEffect, projectileTarget, nullptr, 0, false);
}

void CCharacter::IdentifyThrownStaff()
{
    IdentifyByEffect(IdentRowStaff, projectile.kind);
    // The thrown staff sits in projectile, apart from her items, so its displayed name is
    // refreshed separately once the kind is known.
    g_pItem->RefreshKnownName(&projectile);
}
