// The heroine's command state: reading the keys into one command, the step in eight directions with
// its walking animation and arrival, and the weapon swing with its targets, digging and defeats.
#include "heroine/Character.h"

#include <algorithm>

#include "Vemo.h"
#include "enemy/Condition.h"
#include "enemy/DefeatTiming.h"
#include "enemy/Enemy.h"
#include "frame/ActionKey.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "frame/WalkStep.h"
#include "heroine/Trap.h"
#include "heroine/WeaponSeal.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"

namespace {

// Turns the keys into at most one command per frame and plays that command out over later frames.
// UpdateCommand handles events and forced turns first, then tries menu, attack, shot, turn, step
// and wait, leaving as soon as one is taken. Move and Attack record the command, count the turn
// and settle its outcome immediately; UpdateWalk and UpdateSwing only catch up with the picture,
// sound and messages. A swing goes through its listed cells one at a time, each with its own
// defeat and level-up, and FinishSwingTarget ends the action when none is left.
constexpr int kDashFrameStep = 5;
constexpr int kDashExtraTicks = 3;
constexpr int kQuickTurnFrames = 30;
constexpr int kArrivalWait = 40;
constexpr int kArrivalWaitFrames = 18;

// She leans out and comes back to zero, because a step with bound feet leaves her in the same
// cell.
constexpr float kBumpOffset[kStepFrames] = {0, 2, 4, 6, 7, 8, 9, 10, 10, 11, 11, 11, 10, 9, 7, 4, 0, 0, 0, 0};

// Indexed by attackKind. Each length must stay above kBlowSoundFrame, or the frame that plays the
// sound and shows the damage would not be reached.
constexpr int kSwingLength[kBlowResultCount] = {18, 24, 20};
constexpr int kBlowSoundFrame = 8;
constexpr float kBlockedLungeLimit = 8.0f;
constexpr int kNextTargetPause = 8;
constexpr int kDigFrames = 30;
constexpr int kAfterDigFrames = 18;
constexpr int kDigFailWait = 48;
constexpr int kDigBreakWait = 30;


bool Held(int key)
{
    return g_pKeyInput->IsPressed(key);
}

bool Pressed(int key)
{
    return g_pKeyInput->IsTriggered(key);
}

// Both kinds can be dug away by a digging weapon, although only walls yield to wallOk in
// IsBlockedToward.
bool IsWallOrObstacle(int x, int y)
{
    const BYTE kind = g_pMap->TileAt(x, y);
    return kind == TileWall || kind == TileObstacle;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The command state

void CCharacter::UpdateCommand()
{
    // These events come before any key is read, and each one returns because it puts her into
    // another state.
    if (IsInMonsterHouse()) {
        StartScriptedWait(ScriptedWaitMode::MonsterHouse);
        return;
    }
    if (g_pMap->hasSpecialEnemy && !specialNoticeShown) {
        // Set before the wait starts, so the notice does not begin again when the command state
        // resumes.
        specialNoticeShown = 1;
        StartScriptedWait(ScriptedWaitMode::SpecialEnemyNotice);
        return;
    }
    if (CheckTurnLimit()) {
        return;
    }
    const bool unable =
        HasCondition(ConditionParalysed) || HasCondition(ConditionAsleep) || HasCondition(ConditionFrozen);
    // Runs once per turn, although this method is called every frame while she waits for a key.
    if (newTurn) {
        newTurn = 0;
        BeginNewTurn();
        if (!g_pReplay->IsPlayingBack() && !unable && AutoOpenFeetMenu()) {
            return;
        }
    }
    // During playback the keys are ignored and the next recorded command is requested instead.
    if (g_pReplay->IsPlayingBack()) {
        g_pReplay->stepRequest = true;
        return;
    }
    // A helpless heroine passes without input. The pass is recorded like a chosen command, so that
    // playback consumes it in the same place.
    if (unable) {
        g_pReplay->RecordCommand(CommandPass, static_cast<BYTE>(facing), 0, noteByte);
        PassTurn();
        return;
    }
    if (HandleViewKeys()) {
        return;
    }
    // A key already held counts only while its HeldAccepted flag allows it; a new press counts
    // regardless. Attack and wait below follow the same pattern.
    if ((menuHeldAccepted && Held(KeyMenu)) || Pressed(KeyMenu)) {
        OpenMenu(true);
        return;
    }
    UpdateQuickTurn();
    const bool diagonalOnly = Held(KeyDiagonal);
    if (diagonalOnly) {
        turnMode = 0;
        diagonalHeld = 1;
        ++diagonalHoldFrames;
    } else {
        diagonalHeld = 0;
        diagonalHoldFrames = 0;
    }
    // Decide together with cancel means waiting in place, which ReadStepKeys handles, so it must
    // not start an attack.
    if (((attackHeldAccepted && Held(KeyDecide)) || Pressed(KeyDecide)) && !Held(KeyCancel)) {
        Attack(false);
        return;
    }
    // When nothing could be shot, the other keys are still read in this frame.
    if (Pressed(KeyThrow) && ShootEquipped()) {
        return;
    }
    if (Held(KeyTurn) || turnMode) {
        TurnOnly(g_pKeyInput->GetPressedDirections(), diagonalOnly);
    } else if (ReadMoveKeys(diagonalOnly)) {
        // A step has begun, so reading the wait keys now would spend a second action in the same
        // frame.
        return;
    }
    ReadStepKeys();
}

// The wind warnings before the turn limit, and the wind at it.
bool CCharacter::CheckTurnLimit()
{
    // Tested from the latest stage back to the earliest. With a limit of 1500, the warnings come
    // at 1300 and 1400 and the wind itself at 1500.
    if (floorTurns >= turnLimit) {
        StartWind(2);
        return true;
    }
    if (floorTurns >= turnLimit - 100 && !windWarning100) {
        // Also marks the earlier warning as given, so it cannot appear after the later one if its
        // moment was skipped.
        windWarning100 = windWarning200 = 1;
        StartWind(1);
        return true;
    }
    if (floorTurns >= turnLimit - 200 && !windWarning200) {
        windWarning200 = 1;
        StartWind(0);
        return true;
    }
    return false;
}

// A tap of the cancel key shorter than 30 frames turns her to a visible enemy beside her and leaves
// the direction keys only turning her.
void CCharacter::UpdateQuickTurn()
{
    if (turnMode) {
        // Pressing cancel in turn mode only leaves the mode. No new tap begins, since turnTap
        // stays 0, so releasing the key does not switch it back on.
        if (Held(KeyCancel)) {
            turnMode = 0;
        }
        return;
    }
    if (Pressed(KeyCancel)) {
        turnTap = 1;
        turnTapFrame = frameCount;
        return;
    }
    if (!turnTap || !g_pKeyInput->IsReleased(KeyCancel)) {
        return;
    }
    turnTap = 0;
    if (frameCount - turnTapFrame >= kQuickTurnFrames) {
        return;
    }
    // The mode is switched on even when no enemy is found, in which case she keeps her facing.
    turnMode = 1;
    // Starts one direction past her facing and leaves the facing itself out, so repeated taps move
    // on to the next enemy around her.
    for (int i = 1; i < 8; ++i) {
        const int direction = (facing + i) % 8;
        int x = cellX;
        int y = cellY;
        StepToward(x, y, direction);
        if (g_pEnemy->IsVisibleAt(x, y)) {
            facing = direction;
            return;
        }
    }
}

// Turning only: the last matching diagonal wins, else the last matching orthogonal. The keys of a
// diagonal just chosen are ignored while they stay held together with a new one.
void CCharacter::TurnOnly(int dirs, bool diagonalOnly)
{
    // Lifting the two keys of a diagonal rarely happens in the same frame. Dropping both until
    // neither is held keeps the last remaining key from turning her away from the diagonal.
    if (lastDiagonalMask != 0 && (dirs & lastDiagonalMask) != 0) {
        dirs &= ~lastDiagonalMask;
    } else {
        lastDiagonalMask = 0;
    }
    int chosen = -1;
    for (int d = 0; d < 8; ++d) {
        const int mask = GetDirectionMask(d);
        if ((diagonalOnly && !IsDiagonal(d)) || (dirs & mask) != mask) {
            continue;
        }
        // An orthogonal never replaces a diagonal. Two held keys match both orthogonals and the
        // diagonal between them, and the diagonal is kept whatever the order.
        if (chosen < 0 || !IsDiagonal(chosen) || IsDiagonal(d)) {
            chosen = d;
        }
    }
    if (chosen >= 0) {
        facing = chosen;
        lastDiagonalMask = IsDiagonal(chosen) ? GetDirectionMask(chosen) : 0;
    }
}

bool CCharacter::ReadMoveKeys(bool diagonalOnly)
{
    // Forgets the diagonal kept by TurnOnly, so the next turn begins without ignored keys.
    lastDiagonalMask = 0;
    const bool stopsForSight = IsEnemyNewlyInSight() || IsBellyJustEmptied();
    // A dash carried over from the previous step stops when an enemy comes into sight or her belly
    // runs empty. Pressing cancel anew, the setting or the force key overrides this.
    if (stopsForSight && !cancelPressed && Held(KeyCancel) && g_pScore->playSettings[PlaySetting::DashGoesOn] == 0 &&
        !Held(KeyForce)) {
        return false;
    }
    if (!directionsReleased && Held(KeyCancel)) {
        return false;
    }
    const int dirs = g_pKeyInput->GetPressedDirections();
    if (dirs == 0) {
        return false;
    }
    // When no neighbouring cell is open, the choice fails and the keys are read as usual, which at
    // least turns her.
    if (HasCondition(ConditionConfused) && ChooseConfusedStep()) {
        return true;
    }
    bool diagonalMatched = false;
    // Odd numbers are the diagonals. They go first because the two keys of a diagonal also match
    // the orthogonals on either side.
    for (int d = 1; d < 8; d += 2) {
        if ((dirs & GetDirectionMask(d)) == GetDirectionMask(d)) {
            diagonalMatched = true;
            if (TryStep(d)) {
                return true;
            }
        }
    }
    // A blocked diagonal does not turn into a step along the wall: she has only been turned that
    // way, and no turn is spent.
    if (diagonalMatched || diagonalOnly) {
        return false;
    }
    for (int d = 0; d < 8; d += 2) {
        if ((dirs & GetDirectionMask(d)) == GetDirectionMask(d) && TryStep(d)) {
            return true;
        }
    }
    return false;
}

// A step where the rules allow it; else she only turns that way.
bool CCharacter::TryStep(int direction)
{
    if (CanStep(cellX, cellY, direction, {.waterOk = mayStandOnWater != 0, .wallOk = mayPassWalls != 0})) {
        Move(direction, {});
        return true;
    }
    // Turning by itself is not recorded. The commands for attack and pass carry her facing
    // instead.
    facing = direction;
    ObserveBraceletOnTurn(direction);
    return false;
}

// A confused heroine steps in a direction of the cosmetic generator, recorded as the move's.
bool CCharacter::ChooseConfusedStep()
{
    int open[8];
    int count = 0;
    for (int d = 0; d < 8; ++d) {
        if (CanStep(cellX, cellY, d, {.waterOk = mayStandOnWater != 0, .wallOk = mayPassWalls != 0})) {
            open[count++] = d;
        }
    }
    if (count == 0) {
        return false;
    }
    // Scales a draw below 32768 to the number of open cells: 16384 with 5 cells picks index 2. The
    // cosmetic generator leaves the main sequence untouched, so playback needs only the recorded
    // direction.
    const int pick = count == 1 ? 0 : g_pRandom->NextCosmetic() * count / 32768;
    Move(open[pick], {});
    return true;
}

void CCharacter::ReadStepKeys()
{
    const bool stepKey = (stepHeldAccepted && Held(KeyStepInPlace)) || Pressed(KeyStepInPlace);
    const bool combination = Held(KeyDecide) && Held(KeyCancel);
    if (!stepKey && !combination) {
        return;
    }
    // Tells a new press from a held key, using the flag of whichever input asked for the wait.
    // Only the held key is subject to the stops below.
    const bool fresh = stepKey ? stepPressed != 0 : attackPressed != 0;
    // The force key waits in spite of hunger and enemies in sight.
    if (Held(KeyForce)) {
        Wait();
        return;
    }
    // With an empty belly each further wait needs a new press, so holding the key cannot run her
    // down unnoticed.
    if (belly == 0 && !fresh) {
        return;
    }
    if ((IsEnemyNewlyInSight() || IsBellyJustEmptied()) && !fresh &&
        g_pScore->playSettings[PlaySetting::WaitGoesOn] == 0) {
        return;
    }
    Wait();
}

// ---------------------------------------------------------------------------------------------
// The step

void CCharacter::Move(int direction, StepFlags flags)
{
    g_pReplay->RecordCommand(CommandMove, static_cast<BYTE>(direction), 0, noteByte);
    // Both values are read before BeginAction and CountTurn start the turn, so the dash is judged
    // by the situation in which the key was pressed.
    const bool cancelPressedAgain = cancelPressed != 0;
    const bool stopsForSight = IsEnemyNewlyInSight() || IsBellyJustEmptied();
    BeginAction(true);
    CountTurn();
    facing = stepDirection = direction;
    actionState = StateWalk;
    stepFrame = 0;
    // Fixed for the whole step, so a condition that changes on the way cannot switch the animation
    // or the arrival rules halfway.
    feetBound = HasCondition(ConditionFeetBound);
    // Playback takes the recorded flag, since the keys of the moment have nothing to do with the
    // recorded ones. Live, a dash needs cancel held and, without the force key, food in her belly.
    if (flags.fromReplay) {
        dashing = flags.dash;
    } else if (Held(KeyForce)) {
        dashing = Held(KeyCancel);
    } else {
        const bool sightStops =
            stopsForSight && !cancelPressedAgain && g_pScore->playSettings[PlaySetting::DashGoesOn] != 1;
        dashing = belly > 0 && Held(KeyCancel) && !sightStops;
    }
    if (flags.fromReplay) {
        pickUpOnArrival = flags.arrival.pickUp;
        treadRevealedTrap = flags.arrival.treadTrap;
        pickUpTrapItem = flags.arrival.pickUpTrapItem;
    } else {
        // Holding cancel means walking over things without picking them up.
        pickUpOnArrival = !Held(KeyCancel);
        treadRevealedTrap = Held(KeyTread);
        pickUpTrapItem = !Held(KeyCancel);
        // Adds the arrival choices to the command recorded at the top of this method, so no other
        // command may be recorded in between.
        g_pReplay->MarkLastCommand({.pickUp = pickUpOnArrival != 0,
                                    .treadTrap = treadRevealedTrap != 0,
                                    .pickUpTrapItem = pickUpTrapItem != 0});
    }
    StartStepMove(direction);
}

// Moves her to the new cell at once, while the sprite follows in UpdateWalk. With bound feet the
// cell stays the same, but the turn still passes and the enemies still act.
void CCharacter::StartStepMove(int direction)
{
    const bool wasInRoom = g_pMap->SelectRoomAt(cellX, cellY, true);
    prevCellX = cellX;
    prevCellY = cellY;
    if (!feetBound) {
        g_pMiniMap->SnapshotExplored();
        actionIsStep = 1;
        int x = cellX;
        int y = cellY;
        StepToward(x, y, direction);
        SetCell(x, y, {.dashTest = true, .arrivalMarks = true, .recordTrail = true});
        const bool isInRoom = g_pMap->SelectRoomAt(cellX, cellY, true);
        enteredRoom = !wasInRoom && isInRoom;
        // Only crossing between room and corridor changes the lighting mode, and the area is then
        // set from both the old and the new cell.
        if (wasInRoom != isInRoom) {
            litMode = SteppingLitMode(wasInRoom);
            if (isInRoom) {
                g_pMap->SelectRoomAt(cellX, cellY, false);
            }
            g_pMap->SetLitArea(prevCellX, prevCellY, cellX, cellY, litMode);
        }
        if ((!wasInRoom || !isInRoom) && IsDiagonal(direction)) {
            g_pMap->SetLitRects(prevCellX, prevCellY, cellX, cellY);
        }
    }
    RevealMiniMapAround(cellX, cellY, false);
    UpdateLitRect();
    // The enemies look at her new cell, so this and BeginPhase must follow SetCell.
    g_pEnemy->NoticeHeroine(prevCellX, prevCellY, cellX, cellY, true, facing, nullptr);
    GrantEnemySpeed();
    stepAction = 1;
    g_pEnemy->BeginPhase();
}

void CCharacter::FollowWithCamera(float offset, bool arrived)
{
    g_pMap->SetCamera(pixelX, pixelY, pixelX, pixelY, litMode, offset / 64.0f, cellX, cellY, stepDirection, arrived,
                      !arrived);
}

void CCharacter::UpdateWalk()
{
    // A dash covers five animation frames per update, so a step takes about a fifth of the time.
    if (dashing) {
        stepFrame += kDashFrameStep;
        tick += kDashExtraTicks;
    } else {
        ++stepFrame;
    }
    if (stepFrame < kStepFrames) {
        // The position is computed from the step's origin each time, so skipped frames in a dash
        // leave no error behind.
        const float offset = feetBound ? kBumpOffset[stepFrame] : kWalkOffset[stepFrame];
        OffsetToward(pixelX, pixelY, originX, originY, offset, stepDirection);
        FollowWithCamera(kWalkOffset[stepFrame], false);
        g_pEnemy->AnimateSteps(stepFrame);
        return;
    }
    ArriveAtStepEnd();
}

// Settles what lies in the new cell once the sprite and the enemies have stopped. The first thing
// that takes effect wins: an item, then a trap, then a trap picked up or a mimic.
void CCharacter::ArriveAtStepEnd()
{
    SnapSpriteToCell();
    litMode = StandingLitMode(g_pMap->SelectRoomAt(cellX, cellY, true));
    ObserveBraceletOnStep();
    FollowWithCamera(0.0f, true);
    g_pEnemy->EndSteps();
    RollEnemyWake(cellX, cellY, false, false);
    UpdateMusic();
    // She has not left her cell, so what lies there must not be picked up or set off again.
    if (feetBound) {
        EndStep(true);
        return;
    }
    IdentifyBraceletOnWalk();
    g_pMap->MarkRoomFloor(cellX, cellY);
    if (PickUpAtFeet(pickUpOnArrival)) {
        WaitAfterArrival();
        return;
    }
    // The step is not ended here after a trap has been trodden on; calling EndStep as well would
    // end it while the trap is still at work.
    if (TreadTrapAtFeet(treadRevealedTrap)) {
        return;
    }
    if (PickUpTrapAtFeet(pickUpTrapItem) || CheckMimicAtFeet()) {
        WaitAfterArrival();
        return;
    }
    EndStep(true);
}

// Something at her feet was taken or announced: the step ends after a short wait.
void CCharacter::WaitAfterArrival()
{
    g_pReplay->StartWait(kArrivalWait);
    FinishWithWait(kArrivalWaitFrames, {.endsStep = true});
}

// ---------------------------------------------------------------------------------------------
// The swing

bool CCharacter::HasWeaponSeal(int seal) const
{
    // Reads both words as one, so single and doubled seals count alike where only the presence
    // matters.
    return ((weaponSeals | weaponSeals2) >> seal & 1u) != 0;
}

void CCharacter::Attack(bool fromReplay)
{
    // Talking is not recorded and costs no turn, so it is decided before both.
    if (!fromReplay && IsShopkeeperAhead()) {
        TalkToShopkeeper();
        return;
    }
    g_pReplay->RecordCommand(CommandAttack, static_cast<BYTE>(facing), 0, noteByte);
    // The recorded facing is the intended one, and the confused direction is drawn afterwards from
    // the main generator. Playback repeats that draw, so it has to stay at this point in the
    // sequence.
    if (HasCondition(ConditionConfused)) {
        facing = g_pRandom->Range(0, 8);
    }
    BeginAction(true);
    CountTurn();
    prevCellX = cellX;
    prevCellY = cellY;
    // The swing runs over many frames from these members, so leftovers of an earlier swing must be
    // cleared before the first target is struck.
    swingFrame = 0;
    lunge = 1;
    digFailed = 0;
    swingTargetCount = 0;
    swingTargetIndex = 0;
    revealTrapAhead = 0;
    damageDealt = damageShown = 0;
    levelUpPending = 0;
    expGained = 0;
    critical = 0;
    targetEnemy = nullptr;
    attackKind = blow_result::Nothing;
    int aheadX = cellX;
    int aheadY = cellY;
    StepToward(aheadX, aheadY, facing);
    // Digging works only straight ahead, not diagonally.
    if ((HasWeaponSeal(WeaponSealDigs) || HasWeaponSeal(WeaponSealDigsWithoutWear)) && !IsDiagonal(facing)) {
        if (IsInInterior(aheadX, aheadY) && IsWallOrObstacle(aheadX, aheadY)) {
            actionState = StateDig;
            swingBlocked = 0;
            digX = aheadX;
            digY = aheadY;
            // Leaves with the target list empty, so when UpdateDig finishes, FinishSwingTarget
            // finds nobody to strike and ends the action.
            return;
        }
        // The outer border cannot be dug. The swing still plays, and SoundTheBlow reports the
        // failure on its sound frame.
        if (!IsInInterior(aheadX, aheadY)) {
            g_pReplay->StartWait(kDigFailWait);
            digFailed = 1;
        }
    }
    actionState = StateSwing;
    const bool threeWay = HasWeaponSeal(WeaponSealThreeWay);
    swingBlocked = IsBlockedToward(cellX, cellY, facing, {.wallOk = mayPassWalls != 0, .threeWay = threeWay});
    ListSwingTargets();
    bool enemyListed = false;
    for (int i = 0; i < swingTargetCount; ++i) {
        enemyListed = enemyListed || g_pEnemy->GetEnemyAt(swingX[i], swingY[i]) != nullptr;
    }
    // A swing through empty air uncovers a hidden trap on the floor ahead. Any enemy in reach, a
    // blocked blow or a cell already cleared or revealed prevents this.
    if (!enemyListed && !swingBlocked && IsInGrid(aheadX, aheadY) && g_pMap->IsInRoom(aheadX, aheadY) &&
        g_pMap->TileAt(aheadX, aheadY) != TileClearedRoomFloor && !g_pTrap->GetCell(aheadX, aheadY).revealed) {
        revealTrapAhead = 1;
        revealTrapX = aheadX;
        revealTrapY = aheadY;
    }
    // The result may be false: attackKind then stays at Nothing and she swings at the air.
    HitNextTarget();
}

void CCharacter::ListSwingTargets()
{
    swingTargetCount = ListSwingCells(swingBlocked, swingX, swingY, swingDirections);
}

// The cells a swing reaches: the one ahead unless the blow is blocked, or with the three-way seal
// the three in front; never outside the interior nor, unless she passes walls, a wall.
int CCharacter::ListSwingCells(bool blocked, int (&xs)[3], int (&ys)[3], int (&directions)[3]) const
{
    const bool threeWay = HasWeaponSeal(WeaponSealThreeWay);
    // Only the ordinary swing is cancelled by a block ahead; the three-way swing still tests each
    // of its cells.
    if (!threeWay && blocked) {
        return 0;
    }
    int count = 0;
    // Adding 7 and 9 instead of -1 and 1 keeps the sum positive before the remainder: facing 0
    // gives directions 7, 0 and 1.
    const int first = threeWay ? facing + 7 : facing;
    const int last = threeWay ? facing + 9 : facing;
    for (int i = first; i <= last; ++i) {
        const int direction = i % 8;
        int x = cellX;
        int y = cellY;
        StepToward(x, y, direction);
        if (IsInInterior(x, y) && (mayPassWalls || g_pMap->TileAt(x, y) != TileWall)) {
            xs[count] = x;
            ys[count] = y;
            directions[count] = direction;
            ++count;
        }
    }
    return count;
}

// Uses the same block and cell rules as a real swing but writes to local arrays, so a swing in
// progress is not disturbed.
bool CCharacter::HasSwingTarget()
{
    const bool blocked = IsBlockedToward(cellX, cellY, facing,
                                         {.wallOk = mayPassWalls != 0, .threeWay = HasWeaponSeal(WeaponSealThreeWay)});
    int xs[3];
    int ys[3];
    int directions[3];
    const int count = ListSwingCells(blocked, xs, ys, directions);
    for (int i = 0; i < count; ++i) {
        EnemyData* enemy = g_pEnemy->GetEnemyAt(xs[i], ys[i]);
        // A peaceful enemy counts only when she faces it directly, not when it stands to the side
        // of a three-way swing.
        if (enemy != nullptr && (directions[i] == facing || !g_pEnemy->HasTrait(enemy, TraitPeaceful))) {
            return true;
        }
    }
    return false;
}

// The next listed target with an enemy she can strike; the blow's hit roll and damage are settled now.
bool CCharacter::HitNextTarget()
{
    while (swingTargetIndex < swingTargetCount) {
        // Advances before the checks, so a skipped cell is not looked at again and each call
        // carries on where the last one stopped.
        const int i = swingTargetIndex++;
        bool hit = false;
        EnemyData* enemy = g_pEnemy->GetTargetAt(swingX[i], swingY[i], &hit);
        if (enemy == nullptr || !CanStrikePeaceful(enemy, swingDirections[i])) {
            continue;
        }
        targetEnemy = enemy;
        attackKind = hit ? blow_result::Hit : blow_result::Miss;
        if (hit) {
            g_pEnemy->Provoke(enemy);
            bool isCritical = false;
            damageDealt = g_pEnemy->CalcDamage(enemy, EnemyDamageBlow, nullptr, 0, &isCritical, false);
            critical = isCritical;
            // Read before the HP is taken away: an enemy with 5 HP that suffers 12 shows a damage
            // of 5, while healing on hit still works with 12.
            damageShown = std::min(g_pEnemy->GetHp(enemy), damageDealt);
            // The HP drops now, but the sound, the message and the defeat wait for their frames in
            // UpdateSwingFrames.
            g_pEnemy->AddHp(enemy, -damageDealt, false);
            if (damageDealt > 0) {
                enemy->actionState = EnemyHitByBlow;
            }
            WearWeapon();
        }
        return true;
    }
    return false;
}

// Moves the swing on by one frame according to its state. A target goes from the swing to the
// defeat and perhaps the level-up, then FinishSwingTarget either pauses before the next target or
// ends the action.
void CCharacter::UpdateSwing()
{
    switch (actionState) {
    case StateSwing: UpdateSwingFrames(); break;
    case StateDefeat: UpdateDefeat(); break;
    case StateLevelUp:
        if (++defeatFrame >= kLevelUpFrames) {
            FinishSwingTarget();
        }
        break;
    case StateNextTarget:
        if (++swingFrame >= kNextTargetPause) {
            actionState = StateSwing;
            swingFrame = 0;
        }
        break;
    case StateDig: UpdateDig(); break;
    case StateAfterDig:
        if (++swingFrame >= kAfterDigFrames) {
            FinishSwingTarget();
        }
        break;
    default: break;
    }
}

void CCharacter::ApplyLunge()
{
    // The frame test keeps the index inside the lunge table, because a swing may last longer than
    // the lunge. Later targets of a three-way swing have lunge off and are struck from where she
    // stands.
    if (!lunge || swingFrame >= kLungeFrames) {
        return;
    }
    float offset = static_cast<float>(lungeTables[spriteVariant & 1][facing][swingFrame]);
    // Against a blocked cell the forward part of the lunge is held to 8 pixels, so she does not
    // slide into the wall.
    if (swingBlocked && swingFrame >= kLungeTurnFrame) {
        offset = std::min(offset, kBlockedLungeLimit);
    }
    OffsetToward(pixelX, pixelY, originX, originY, offset, facing);
}

void CCharacter::RevealSwungTrap()
{
    if (revealTrapAhead) {
        // Cleared before revealing, so the second call at the end of the swing does nothing when
        // the first has already run.
        revealTrapAhead = 0;
        g_pTrap->Reveal(revealTrapX, revealTrapY, true);
    }
}

void CCharacter::UpdateSwingFrames()
{
    ++swingFrame;
    if (swingFrame < kSwingLength[attackKind]) {
        ApplyLunge();
        if (swingFrame == kLungeTurnFrame) {
            RevealSwungTrap();
        }
        if (swingFrame == kBlowSoundFrame) {
            SoundTheBlow();
        }
        return;
    }
    RevealSwungTrap();
    SnapSpriteToCell();
    if (lunge) {
        ObserveBraceletAfterLunge();
    }
    // The HP was taken when the target was chosen; the fall begins only after the whole swing has
    // been shown.
    if (attackKind == blow_result::Hit && targetEnemy != nullptr && g_pEnemy->GetHp(targetEnemy) <= 0) {
        StartDefeat();
    } else {
        FinishSwingTarget();
    }
}

void CCharacter::SoundTheBlow()
{
    if (attackKind == blow_result::Hit) {
        // A hit may deal no damage and then has its own sound, but it still counts as a hit for
        // the message.
        g_pPlaySE->Play(damageDealt > 0 ? SoundHeroineBlow : SoundNoDamage, true);
        HealOnHit(damageDealt);
        g_pEnemy->OnDamaged(targetEnemy, damageDealt);
        g_pMessageWindow->ShowBattleEvent(BattleDamage, targetEnemy, nullptr, damageShown, critical != 0);
    } else if (attackKind == blow_result::Miss) {
        g_pPlaySE->Play(SoundSwing, true);
        g_pEnemy->OnDamaged(targetEnemy, 0);
        g_pMessageWindow->ShowBattleEvent(BattleMissed, targetEnemy, nullptr, 0, false);
    } else if (digFailed) {
        g_pPlaySE->Play(SoundDigFails, true);
        g_pMessageWindow->ShowHeroineEvent(HeroineCannotDig, 0, 0);
    } else {
        g_pPlaySE->Play(SoundSwing, true);
    }
}

void CCharacter::StartDefeat()
{
    actionState = StateDefeat;
    defeatFrame = 0;
    g_pEnemy->EndDisguise(targetEnemy);
    targetEnemy->actionState = EnemyKilledByBlow;
    const int experience = g_pEnemy->GetExperience(targetEnemy, true);
    // Must come before CanLevelUp, which reads the new total. The level itself rises later in
    // UpdateDefeat, after the fall.
    AddExp(experience);
    expGained = experience > 0;
    levelUpPending = CanLevelUp();
    g_pMessageWindow->ShowBattleEvent(BattleDefeated, targetEnemy, nullptr, experience, false);
}

// 18 frames of the enemy's fall; then it drops what it carries and leaves, and the swing waits for
// the drop to land and for the defeat wait.
void CCharacter::UpdateDefeat()
{
    ++defeatFrame;
    if (defeatFrame < kDeathDropFrame) {
        return;
    }
    if (defeatFrame == kDeathDropFrame) {
        // The enemy must still exist when it drops its things. After Remove the pointer is dead,
        // so it is cleared for the calls that follow.
        g_pEnemy->DropOnDeath(targetEnemy, FindEquipped(ItemWeapon));
        g_pEnemy->Remove(targetEnemy);
        targetEnemy = nullptr;
        defeatWait = GetDefeatWait(expGained, levelUpPending);
        return;
    }
    // The flight is tested first, so the drop moves on every frame even while the wait has not
    // passed. Both must be over before the swing continues.
    if (!g_pEnemy->UpdateDropFlight() || defeatFrame - kDeathDropFrame < defeatWait) {
        return;
    }
    if (levelUpPending) {
        actionState = StateLevelUp;
        defeatFrame = 0;
        CheckLevelUp();
        g_pMessageWindow->ShowHeroineEvent(HeroineLevelUp, 0, 0);
    } else {
        FinishSwingTarget();
    }
}

// The frames a defeat waits after the enemy has left: longer when it gave experience.
int CCharacter::GetDefeatWait(bool gainedExp, bool)
{
    return gainedExp ? 10 : 5;
}

void CCharacter::UpdateDig()
{
    ++swingFrame;
    ApplyLunge();
    if (swingFrame == kBlowSoundFrame) {
        g_pPlaySE->Play(SoundWallCrumbles, true);
        g_pMap->BreakWalls(digX, digY, digX + 1, digY + 1, true);
        // Set on frame 8 and read when the digging ends on frame 30. A weapon that broke adds a
        // further pause for its message.
        digBroke = WearDiggingWeapon();
    }
    if (swingFrame < kDigFrames) {
        return;
    }
    SnapSpriteToCell();
    if (!digBroke) {
        FinishSwingTarget();
        return;
    }
    g_pReplay->StartWait(kDigBreakWait);
    actionState = StateAfterDig;
    swingFrame = 0;
    g_pMessageWindow->FlushIdentified();
}

// Each path through a swing or a dig ends here. It either starts the next target or finishes the
// action, so nothing else should call EndAction for a swing.
void CCharacter::FinishSwingTarget()
{
    g_pEnemy->SetIdle(targetEnemy);
    if (HitNextTarget()) {
        actionState = StateNextTarget;
        swingFrame = 0;
        // She lunges for the first target only.
        lunge = 0;
        return;
    }
    // The enemies are alerted from the cell she struck, with the direction reversed to point back
    // at her; a blocked blow does not reach that cell.
    if (!swingBlocked) {
        int x = cellX;
        int y = cellY;
        StepToward(x, y, facing);
        g_pEnemy->NoticeHeroine(x, y, cellX, cellY, true, (facing + 4) % 8, nullptr);
    }
    EndAction(true);
}

// ---------------------------------------------------------------------------------------------
// The eight-direction rules

bool CCharacter::CanStep(int x, int y, int direction, CellEntryFlags flags) const
{
    const int dx = kDirectionDx[direction & 7];
    const int dy = kDirectionDy[direction & 7];
    if (!g_pMap->CanEnter(x + dx, y + dy, flags)) {
        return false;
    }
    // A diagonal step may not cut a corner: from (5,5) to (6,6) both (5,6) and (6,5) must be
    // passable too.
    return !IsDiagonal(direction) ||
           (g_pMap->CanEnterSimple(x, y + dy, flags.wallOk) && g_pMap->CanEnterSimple(x + dx, y, flags.wallOk));
}

// Tells whether a blow is stopped before the next cell. Walls yield to wallOk, but blocking tiles
// and obstacles do not.
bool CCharacter::IsBlockedToward(int x, int y, int direction, BlowBlockFlags flags) const
{
    const int dx = kDirectionDx[direction & 7];
    const int dy = kDirectionDy[direction & 7];
    const int tx = x + dx;
    const int ty = y + dy;
    if (!IsInInterior(tx, ty)) {
        return true;
    }
    const bool diagonal = IsDiagonal(direction);
    auto cornerIs = [&](BYTE kind) {
        return diagonal && (g_pMap->TileAt(x + dx, y) == kind || g_pMap->TileAt(x, y + dy) == kind);
    };
    // A diagonal blow is stopped by a blocking tile at either corner; a three-way swing passes
    // such corners unless plain is set.
    if (g_pMap->TileAt(tx, ty) == TileBlocking || ((!flags.threeWay || flags.plain) && cornerIs(TileBlocking))) {
        return true;
    }
    if (!flags.wallOk && (g_pMap->TileAt(tx, ty) == TileWall || (!flags.threeWay && cornerIs(TileWall)))) {
        return true;
    }
    // An obstacle stops the blow only in the target cell, not at the corners.
    return g_pMap->TileAt(tx, ty) == TileObstacle;
}

void CCharacter::StepToward(int& x, int& y, int direction)
{
    // The mask wraps the direction into 0 to 7, so callers may pass sums that run past 7.
    StepCell(x, y, direction & 7);
}

// On a diagonal the distance applies to both axes in full, so the sprite reaches the next cell in
// the same number of frames as a straight step.
void CCharacter::OffsetToward(float& x, float& y, float fromX, float fromY, float distance, int direction)
{
    x = fromX + static_cast<float>(kDirectionDx[direction & 7]) * distance;
    y = fromY + static_cast<float>(kDirectionDy[direction & 7]) * distance;
}
