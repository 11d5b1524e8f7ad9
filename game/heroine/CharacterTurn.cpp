// The heroine's turn state machine: the per-frame dispatch, the start and end of every action, the
// enemy phase, the end of the turn and the upkeep.
#include "heroine/Character.h"

#include "Vemo.h"
#include "common/FloorData.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/WalkStep.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"

namespace {

constexpr int kAfterWaitFrames = 2;
// Added on top of the 1 from Update, so tick rises by 4 in each after-wait frame.
constexpr int kAfterWaitTicks = 3;
constexpr int kPassWaitFrames = 18;

// What the upkeep's hunger step reports.
enum HungerResult : int {
    HungerQuiet = 0,
    HungerLineScrolling = 1,
    HungerStarved = 2,
    HungerLineShown = 3,
};

}  // namespace

void CCharacter::Update()
{
    ++tick;
    ++g_pEffect->animCounter;
    ++frameCount;
    // The latches are read before the dispatch, so the state that runs this frame already sees a
    // key pressed in it.
    UpdateKeyLatches();
    DispatchState();
    g_pReplay->CountPlaybackFrame();
}

// The pressed latches tell the command state that a key was pressed again during the last action.
void CCharacter::UpdateKeyLatches()
{
    // A latch stays set until an action clears it: BeginAction(true) resets cancel, step and
    // attack to 0 but leaves directionsReleased at 1.
    if (!directionsReleased && g_pKeyInput->GetPressedDirections() == 0) {
        directionsReleased = 1;
    }
    if (!cancelPressed && g_pKeyInput->IsTriggered(1)) {
        cancelPressed = 1;
    }
    if (!stepPressed && g_pKeyInput->IsTriggered(7)) {
        stepPressed = 1;
    }
    if (!attackPressed && g_pKeyInput->IsTriggered(0)) {
        attackPressed = 1;
    }
}

void CCharacter::DispatchState()
{
    // One state runs per frame and changes actionState itself to hand over to the next. Setting
    // the state therefore takes effect on the next frame, unless the code that sets it also calls
    // the handler.
    switch (actionState) {
    case StateCommand: UpdateCommand(); break;
    case StateWalk: UpdateWalk(); break;
    case StateSwing:
    case StateDefeat:
    case StateLevelUp:
    case StateNextTarget:
    case StateDig:
    case StateAfterDig: UpdateSwing(); break;
    case StateEnemySteps: UpdateEnemySteps(); break;
    case StateEnemyActions: UpdateEnemyActions(); break;
    case StateAfterWait: UpdateAfterWait(); break;
    case StateMenu: UpdateMenu(); break;
    case StateTimedWait: UpdateTimedWait(); break;
    case StateProjectile: UpdateProjectile(); break;
    case StateHungerWait: UpdateHungerWait(); break;
    case StateDying: UpdateDying(); break;
    case StateRevival: UpdateRevival(); break;
    case StateEating: UpdateEating(); break;
    case StateTrap: UpdateTrapState(); break;
    case StateCarriedOff: UpdateCarriedOff(); break;
    case StateHeatDamage: UpdateHeatDamageState(); break;
    case StateRecovery: UpdateRecovery(); break;
    case StateStairs: UpdateStairs(); break;
    case StateShop: UpdateShopEntry(); break;
    case StateWind: UpdateWind(); break;
    case StateShopkeeper: UpdateShopTalk(); break;
    case StateEquipIdentify: UpdateEquipIdentify(); break;
    case StateStaff: UpdateStaff(); break;
    case StateWarpNoTurn: UpdateLanding(); break;
    case StateScroll: UpdateScroll(); break;
    case StateScriptedWait: UpdateScriptedWait(); break;
    case StateMimicReveal: UpdateMimicRevealState(); break;
    case StateFloorEntry: UpdateFloorEntry(); break;
    case StateResult: UpdateResult(); break;
    case StateReplayStop:
    case StateReplayHold: g_pReplay->stepRequest = true; break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// The start of an action

void CCharacter::ResetInputState(bool acceptHeldKeys)
{
    mapView = 0;
    lookView = 0;
    hidesEnemies = 0;
    diagonalHeld = 0;
    diagonalHoldFrames = 0;
    newTurn = 1;
    // The view keys and OpenMenu clear these marks; a new action sets them again. With false they
    // keep their values.
    if (acceptHeldKeys) {
        attackHeldAccepted = menuHeldAccepted = stepHeldAccepted = 1;
    }
    SnapSpriteToCell();
}

void CCharacter::BeginAction(bool full)
{
    ResetInputState(true);
    actionIsStep = 0;
    stepAction = 0;
    hurtShown = 0;
    wakeRollsDone = 0;
    actionStartX = cellX;
    actionStartY = cellY;
    skipSpeedGrant = 0;
    lastAttackerKind = 0;
    hitByEnemy = false;
    lastDamageCause = DamageNone;
    // The full part runs once per action. The extra enemy phase of a slowed heroine comes through
    // here with full false, so the snapshots taken at the start, the latches and upkeepDone carry
    // over into it.
    if (full) {
        stairsArrival = 0;
        shopItemArrival = 0;
        upkeepDone = 0;
        carriedThisAction = terrainDamagedThisAction = 0;
        g_pEnemy->ClearAttackDirections();
        conditionsAtStart = conditions;
        cancelPressed = stepPressed = attackPressed = 0;
        enemyInSightAtStart = enemyInSight;
        // The copy has to come before stopMark is cleared below.
        stopMarkAtStart = stopMark;
        enteredRoom = 0;
        levelAtStart = level;
        directionsReleased = 1;
        stopMark = 0;
    }
    turnMode = 0;
    g_pEnemy->UpdatePacks();
    // FinishAction leaves 0 here. A slowed heroine thus gets 1 for the first phase and 2 for the
    // second, while at other speeds the count goes straight to 2 and AfterEnemyPhase adds no extra
    // phase.
    phaseCount = speedClass == speed_class::Slowed ? phaseCount + 1 : 2;
}

void CCharacter::CountTurn(int)
{
    ++floorTurns;
    ++totalTurns;
    g_pScore->CountTurn();
    // Only the floor count is held at turnLimit; totalTurns goes on rising.
    if (floorTurns > turnLimit) {
        floorTurns = turnLimit;
    }
    RefreshStatusText();
}

void CCharacter::BeginStandingAction(bool countTurn, bool full)
{
    BeginAction(full);
    if (countTurn) {
        CountTurn();
    }
    // She does not move in this action, so the previous cell is made equal to the current one.
    prevCellX = cellX;
    prevCellY = cellY;
    g_pEnemy->NoticeHeroine(cellX, cellY, cellX, cellY, true, facing, nullptr);
}

// Puts the rest of the turn off for the given frames: UpdateTimedWait counts them and then calls
// EndStep or EndAction, as endsStep says. The same flag is handed back to the caller.
bool CCharacter::FinishWithWait(int frames, ActionWaitFlags flags)
{
    if (flags.full) {
        BeginAction(true);
    } else {
        ResetInputState(true);
    }
    if (flags.countTurn) {
        CountTurn();
    }
    prevCellX = cellX;
    prevCellY = cellY;
    actionState = StateTimedWait;
    waitFrame = 0;
    waitLength = frames;
    waitEndsStep = flags.endsStep;
    return flags.endsStep;
}

void CCharacter::UpdateTimedWait()
{
    if (++waitFrame < waitLength) {
        return;
    }
    // EndStep goes on to the end of the turn without a new enemy phase or speed grant; EndAction
    // runs both.
    if (waitEndsStep) {
        EndStep(false);
    } else {
        EndAction(false);
    }
}

void CCharacter::Wait()
{
    // Recorded before the action runs, while noteByte still holds its value; FinishAction sets it
    // to 0 at the end of the turn.
    g_pReplay->RecordCommand(CommandWait, static_cast<BYTE>(facing), 0, noteByte);
    BeginStandingAction(true, true);
    // A true result means a hazard has taken over the flow, so the enemy phase is not started
    // here.
    if (CheckHazards()) {
        return;
    }
    RunEnemyPhase(true, false);
    // The enemy phase may have moved on to steps, traps, enemy actions or death. The short
    // after-wait follows only if the turn has already closed and returned to the command state.
    if (actionState == StateCommand) {
        tick += kAfterWaitTicks;
        actionState = StateAfterWait;
        afterWaitFrame = 0;
    }
}

void CCharacter::UpdateAfterWait()
{
    tick += kAfterWaitTicks;
    if (++afterWaitFrame >= kAfterWaitFrames) {
        actionState = StateCommand;
    }
}

void CCharacter::PassTurn()
{
    FinishWithWait(kPassWaitFrames, {.full = true, .countTurn = true});
}

// ---------------------------------------------------------------------------------------------
// The end of an action and the enemy phase

void CCharacter::EndAction(bool toCommand)
{
    SnapSpriteToCell();
    g_pMap->SetCamera(pixelX, pixelY, pixelX, pixelY, litMode, 0.0f, cellX, cellY, stepDirection, true, false);
    g_pEnemy->NoticeHeroine(cellX, cellY, cellX, cellY, true, facing, nullptr);
    if (CheckHazards()) {
        return;
    }
    RunEnemyPhase(true, toCommand);
}

// The enemies get 1 speed point an action against a fast heroine, else 2; the temporary tiles age
// by the same amount.
void CCharacter::GrantEnemySpeed()
{
    // The tiles age even when skipSpeedGrant holds back the enemies' points. The flag covers a
    // single grant and is cleared here.
    const int points = SpeedPointsOfHeroineAction(speedClass);
    g_pMap->TickTempTiles(points);
    if (!skipSpeedGrant) {
        g_pEnemy->AddSpeedPoints(points);
    }
    skipSpeedGrant = 0;
}

void CCharacter::RunEnemyPhase(bool grantSpeed, bool toCommand)
{
    if (grantSpeed) {
        GrantEnemySpeed();
        RollEnemyWake(cellX, cellY, false, false);
    }
    g_pEnemy->BeginPhase();
    // If enemies walk, UpdateEnemySteps ends the turn after the animation and always passes
    // toCommand as true. Otherwise the turn goes on in this same call, with the caller's toCommand
    // and actionState untouched.
    if (g_pEnemy->stepping) {
        actionState = StateEnemySteps;
        stepFrame = 0;
        dashing = 0;
        return;
    }
    g_pEnemy->EndSteps();
    EndTurn({.toCommand = toCommand, .heat = true, .enemyTraps = true});
}

void CCharacter::UpdateEnemySteps()
{
    if (++stepFrame < kStepFrames) {
        g_pEnemy->AnimateSteps(stepFrame);
        return;
    }
    g_pEnemy->EndSteps();
    EndTurn({.toCommand = true, .resetState = true, .heat = true, .enemyTraps = true});
}

void CCharacter::EndStep(bool toCommand)
{
    if (CheckHazards()) {
        return;
    }
    EndTurn({.toCommand = toCommand, .resetState = true, .heat = true, .enemyTraps = true});
}

// Tries the stages in a fixed order: enemy traps, heat damage, mimic reveal, enemy actions, close.
// The first that starts takes over actionState, and its update method resumes the chain when done.
// After enemy traps EndTurn is called again with heat only, and after heat with no flags, so a
// finished stage is not asked for twice.
void CCharacter::EndTurn(TurnEndFlags flags)
{
    if (flags.resetState) {
        actionState = StateCommand;
    }
    if (flags.enemyTraps && g_pFloorData->basic.trapsUsableAsItems != 0 && g_pTrap->StartEnemyTraps()) {
        actionState = StateTrap;
        enemyTrapsRunning = 1;
        return;
    }
    if (flags.heat && g_pEnemy->StartHeatDamage()) {
        actionState = StateHeatDamage;
        return;
    }
    if (g_pItem->StartMimicReveal()) {
        actionState = StateMimicReveal;
        return;
    }
    if (g_pEnemy->StartActing()) {
        actionState = StateEnemyActions;
        return;
    }
    CloseTurn(flags.toCommand);
}

void CCharacter::UpdateHeatDamageState()
{
    if (g_pEnemy->UpdateHeatDamage()) {
        EndTurn({});
    }
}

// While enemies set off the traps they stand on, the trap layer runs them; else the heroine's trap.
void CCharacter::UpdateTrapState()
{
    if (!enemyTrapsRunning) {
        UpdateTrap();
    } else if (g_pTrap->UpdateEnemyTraps()) {
        // Cleared before the chain resumes, so that a later StateTrap runs the heroine's own trap
        // again.
        enemyTrapsRunning = 0;
        EndTurn({.heat = true});
    }
}

void CCharacter::UpdateMimicRevealState()
{
    if (!g_pItem->UpdateMimicReveal()) {
        return;
    }
    // Repeats the last two stages of EndTurn rather than calling it, which would ask for a reveal
    // again.
    if (g_pEnemy->StartActing()) {
        actionState = StateEnemyActions;
    } else {
        CloseTurn(false);
    }
}

void CCharacter::UpdateEnemyActions()
{
    if (g_pEnemy->UpdateActing()) {
        CloseTurn(true);
    }
}

void CCharacter::CloseTurn(bool toCommand)
{
    // Her death is settled here, after the enemies are done, and skips the upkeep altogether.
    if (hp > 0) {
        AfterEnemyPhase(toCommand);
    } else {
        StartDying();
    }
}

// ---------------------------------------------------------------------------------------------
// The upkeep

void CCharacter::AfterEnemyPhase(bool toCommand)
{
    // A slowed heroine gives the enemies a second phase for one action. BeginStandingAction raises
    // phaseCount from 1 to 2 without counting a turn, and the next arrival here falls through to
    // the upkeep, so conditions and hunger are handled once for both phases.
    if (phaseCount == 1 && speedClass == speed_class::Slowed) {
        g_pMessageWindow->newPage = true;
        BeginStandingAction(false, false);
        RunEnemyPhase(true, toCommand);
        return;
    }
    if (!upkeepDone) {
        // Marked before the conditions tick, so coming back here within the same action goes on to
        // hunger without ticking them twice.
        upkeepDone = 1;
        if (TickConditions()) {
            actionState = StateRecovery;
            return;
        }
    }
    const int hunger = ApplyHunger();
    // Starving returns before the periodic spawn and the shop check.
    if (hunger == HungerStarved) {
        StartDying(DeathKind::Starved, {.faceAttacker = false, .wakeRolls = false, .periodicSpawn = false});
        return;
    }
    g_pEnemy->PeriodicSpawn(floorTurns);
    FaceAttacker();
    if (CheckShop(hunger == HungerQuiet)) {
        return;
    }
    // Set before FinishAction so the closing work runs with the new state in place. If the hunger
    // line scrolls, UpdateHungerWait holds back the command state until it stops.
    actionState = hunger == HungerLineScrolling ? StateHungerWait : StateCommand;
    FinishAction(false);
    if (hunger == HungerLineScrolling) {
        return;
    }
    if (toCommand) {
        // Reads the next command in this same frame, so no idle frame falls between two turns.
        UpdateCommand();
    }
}

void CCharacter::FinishAction(bool keepNote)
{
    g_pMessageWindow->promptOpen = false;
    // The next action must start from 0, or a slowed heroine would not get her extra enemy phase.
    phaseCount = 0;
    g_pMessageWindow->ReleaseHold();
    if (keepNote) {
        return;
    }
    noteByte = 0;
    UpdateEnemyInSight();
    IdentifyUnderfoot();
    g_pEnemy->ReaimPending();
    g_pMap->RestoreExpiredTempTiles();
}

void CCharacter::UpdateHungerWait()
{
    // FinishAction has already run by now, so only the state is left to change.
    if (!g_pMessageWindow->IsScrolling()) {
        actionState = StateCommand;
    }
}
