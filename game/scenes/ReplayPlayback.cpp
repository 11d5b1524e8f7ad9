// Playback: the recorded floor is built again from its seeds and start values, and the heroine's
// command state is fed the recorded commands instead of the keys.
#include <algorithm>
#include <cstdio>

#include "Vemo.h"
#include "common/FloorData.h"
#include "enemy/EnemySec.h"
#include "frame/ActionKey.h"
#include "frame/DrawSortObject.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayBGM.h"
#include "frame/PlayDungeon.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "presentation/Effect.h"
#include "presentation/MenuWindow.h"
#include "presentation/MenuWindowKind.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "scenes/Title.h"

namespace {

// Play settings.

constexpr int kSpeedFrames[] = {2, 3, 4, 8, 16};
constexpr int kForcedFrames = 16;
// Number of updates after the replay menu was opened before a held cancel key may dash again.
// Updates spent inside the menu are not counted.
constexpr int kDashGuardFrames = 45;
constexpr int kFloorEndFrames = 60;
// PlayStep loads this wait for each command, but it takes effect only when holding is set, which
// CarryOut does for item commands.
constexpr int kItemCommandWait = 60;

bool Pressed(int key) { return g_pKeyInput->IsTriggered(key); }
bool Held(int key) { return g_pKeyInput->IsPressed(key); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Starting

bool CReplay::StartPlayback(const WCHAR* path, bool openFloorSelect, const BYTE* bytes, std::size_t size,
                            bool skipLastFloor)
{
    // Set before loading and BeginRun, because Reset, SetDungeonData and the Record calls return
    // early while it is true. A call to one of them during the start therefore can't wipe or
    // extend the records just read. The failure path clears it again so that normal recording goes
    // on.
    playingBack = true;
    const bool loaded = path != nullptr ? ReadFile(path) : bytes != nullptr && Parse(bytes, size);
    if (!loaded || !g_pFloorData->Load(dungeonImage.data(), static_cast<unsigned>(dungeonImage.size())) ||
        !g_pPlayDungeon->BeginRun(true, head.itemSeed, false)) {
        playingBack = false;
        return false;
    }
    if (openFloorSelect) {
        demoPlayback = false;
        OpenFloorSelect(true);
        return true;
    }
    // Leaving out the last floor of a one-floor replay would give zero floors, so at least one is
    // kept.
    const int floors = std::max(LastFloor() - (skipLastFloor ? 1 : 0), 1);
    // Scales the draw to a floor number. With 7 floors a draw of 16384 gives 16384 * 7 / 32768 =
    // 3, so floor 4 starts.
    StartFloor(g_pRandom->NextCosmetic() * floors / 32768 + 1, false, true);
    return true;
}

int CReplay::LastFloor() const
{
    // The value can come from a replay file, so it is limited while still unsigned. A 0 becomes
    // floor 1, and a huge number can't turn negative in the cast. Callers use the result as an
    // index into floorRecords.
    return static_cast<int>(std::clamp<DWORD>(head.lastFloor, 1, kReplayMaxFloor));
}

// Moves to the floor first and resets the playback state afterwards, so a wait or message noted
// while the floor is being built doesn't delay the first command. With keepSettings the
// fast-forward mode and speed carry over from the floor watched before.
void CReplay::StartFloor(int floor, bool keepSettings, bool demo)
{
    const int n = std::clamp(floor, 1, LastFloor());
    g_pPlayDungeon->GoToFloor(n, true);
    currentCommand = {};
    std::fill(std::begin(stepText), std::end(stepText), WCHAR{0});
    std::fill(std::begin(commandCountText), std::end(commandCountText), WCHAR{0});
    screen = ReplayScreenPlayback;
    pauseState = ReplayPlaying;
    playStep = 0;
    fadeCounter = 0;
    lastFormattedStep = -1;
    frameCounter = waitLength = lastMessageFrame = 0;
    holding = false;
    dashArmed = true;
    autoStopStep = 0;
    autoStopSet = false;
    blinkCounter = 0;
    previousFast = false;
    demoPlayback = demo;
    if (!keepSettings) {
        fast = continuousFast = false;
        speed = std::min<int>(g_pScore->playSettings[PlaySetting::FastForwardSpeed], kTopSpeed);
    }
    FindFloorReseeds(n);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", floorRecords[n].commandCount);
    // Copies at most four digits and no terminator, relying on the zero fill above to end shorter
    // numbers.
    std::copy(digits, digits + std::min<std::size_t>(std::char_traits<char>::length(digits), 4), commandCountText);
}

// Narrows the reseed list to one index range, so PlayStep needn't search the whole list for each
// command. First index and count describe one unbroken run, so entries of the same floor must lie
// side by side. A floor without reseeds gets the count 0.
void CReplay::FindFloorReseeds(int floor)
{
    floorReseedFirst = floorReseedCount = 0;
    for (std::size_t i = 0; i < reseeds.size(); ++i) {
        if (reseeds[i].floor == static_cast<DWORD>(floor)) {
            if (floorReseedCount == 0) {
                floorReseedFirst = static_cast<int>(i);
            }
            ++floorReseedCount;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

void CReplay::Update()
{
    if (screen == ReplayScreenPlayback) {
        UpdatePlayback();
    } else {
        UpdateFloorSelect();
    }
}

// Runs one update: the floor-end fade and the paused menu each take it over completely, otherwise
// keys are read and one or more playback frames follow. Fast mode is switched off at the start and
// decided anew each time, so neither the fade nor the menu runs with skipped animations.
void CReplay::UpdatePlayback()
{
    ++blinkCounter;
    previousFast = fast;
    SetFast(false);
    if (pauseState == ReplayFloorEndFade) {
        // The scene keeps running during the fade, and PlayStep answers with SetReplayEnd instead
        // of a new command once any hold is over.
        RunPlaybackFrame();
        if (++fadeCounter >= kFloorEndFrames) {
            // Undoes the Disable from BeginFloorEndFade before the next screen needs music.
            g_pPlayBGM->Enable();
            if (demoPlayback) {
                ReturnToTitle();
            } else {
                OpenFloorSelect(false);
            }
        }
        return;
    }
    if (pauseState == ReplayPausedInMenu) {
        UpdateReplayMenu();
        g_pDrawSort->SetDrawList();
        return;
    }
    if (demoPlayback) {
        // In a demo any action key ends the floor. The update still goes on to run its frame
        // below.
        if (g_pKeyInput->GetPressedMask(kActionKeyCount) != 0) {
            BeginFloorEndFade();
        }
    } else if (Pressed(KeyMenu) && !g_pCharacter->IsResultPending()) {
        g_pPlaySE->Play(SoundMenuOpenClose, false);
        pauseState = ReplayPausedInMenu;
        // The cancel key may still be down when the menu closes. Disarming the dash keeps that
        // press from dashing at once; a fresh press or the guard time arms it again.
        dashArmed = false;
        dashGuard = 0;
        continuousFast = false;
        g_pCharacter->CloseMapView();
        g_pMenuWindow->Open(MenuMain, false);
        return;
    } else {
        if (!dashArmed && (++dashGuard >= kDashGuardFrames || Pressed(KeyCancel))) {
            dashArmed = true;
        }
        // Comes before the fast-forward keys, so a stop set at the current step already counts as
        // reached there and ends continuous fast-forward in the same update.
        UpdateAutoStopKey();
        UpdateFastForwardKeys();
        if (GetFramesPerUpdate() >= 2) {
            UpdateSpeedKeys();
        } else {
            // Outside fast-forward the speed falls back to the saved setting, so a change made
            // with the left and right keys lasts only for the current fast-forward.
            speed = std::min<int>(g_pScore->playSettings[PlaySetting::FastForwardSpeed], kTopSpeed);
        }
    }
    const int frames = GetFramesPerUpdate();
    SetFast(frames >= 2);
    if (fast && !previousFast) {
        blinkCounter = 0;
    }
    if (fast) {
        g_pPlaySE->Mute();
    }
    // Sampled once before the loop. While music fades, even a 16-frame update runs a single frame.
    const bool musicFading = g_pOggVorbis->IsAnyFading();
    for (int i = 0; i < frames; ++i) {
        // The first frame runs in any case; the extra ones stop as soon as the floor ends or the
        // auto-stop holds the heroine.
        if (i > 0 && (pauseState != ReplayPlaying || g_pCharacter->IsReplayStopped() || musicFading)) {
            break;
        }
        RunPlaybackFrame();
    }
}

// Fast-forwarded frames skip the heroine's animations: effects end at once and the log stays quiet.
void CReplay::SetFast(bool on)
{
    fast = on;
    g_pCharacter->skipAnimation = on ? 1 : 0;
}

void CReplay::RunPlaybackFrame()
{
    g_pMap->UpdateWater();
    // Cleared before the heroine's update and tested after it, so a command is played only if that
    // update asked for one. A request left from an earlier frame has no effect.
    stepRequest = false;
    g_pCharacter->Update();
    if (stepRequest) {
        PlayStep();
    }
    g_pEffect->Update();
    g_pMessageWindow->Update();
    g_pCharacter->UpdateGoldPanel();
    g_pDrawSort->SetDrawList();
}

// ---------------------------------------------------------------------------------------------
// One recorded command

void CReplay::PlayStep()
{
    const int floor = std::clamp(g_pMap->floorNumber, 0, kReplayMaxFloor);
    const ReplayFloorRecord& record = floorRecords[floor];
    if (holding && frameCounter < waitLength) {
        g_pCharacter->SetReplayHold();
        return;
    }
    if (pauseState == ReplayFloorEndFade) {
        g_pCharacter->SetReplayEnd();
        return;
    }
    if (playStep >= std::clamp(record.commandCount, 0, kReplayMaxCommands)) {
        BeginFloorEndFade();
        g_pCharacter->SetReplayEnd();
        return;
    }
    if (IsAutoStopReached()) {
        // Reaching the stop ends continuous fast-forward. The decide key removes the stop and
        // falls through, so the waiting command is played in this same call.
        continuousFast = false;
        if (Pressed(KeyDecide)) {
            g_pPlaySE->Play(SoundDecide, true);
            ClearAutoStopStep();
        } else {
            if (!g_pCharacter->IsReplayStopped()) {
                blinkCounter = 0;
            }
            g_pCharacter->SetReplayStop();
            return;
        }
    }
    // The step is kept because playStep moves on before the command is carried out. The learned
    // kinds, the reseeds and the observer below all need the command's own index.
    const int step = playStep;
    currentCommand = record.commands[step];
    playStep = step + 1;
    ApplySideData(currentCommand.note);
    for (int i = 0; i < kReplayLearnKinds; ++i) {
        // learnSteps holds the number of commands recorded when the kind was learned. A kind
        // learned after 5 commands is thus known here before the command with index 5 runs.
        if (record.learnedHere[i] != 0 && record.learnSteps[i] == step) {
            g_pItem->LearnScrollKind(kReplayLearnScrollKinds[i], false);
        }
    }
    for (int i = floorReseedFirst; i < floorReseedFirst + floorReseedCount; ++i) {
        const ReseedRecord& reseed = reseeds[static_cast<std::size_t>(i)];
        if (reseed.floor == static_cast<DWORD>(floor) && reseed.step == static_cast<DWORD>(step)) {
            // Must happen before CarryOut, so that the command's random draws come from the new
            // seeds, as they did when it was recorded.
            g_pRandom->Seed(reseed.seed0, reseed.seed1);
        }
    }
    // The upper five bits are masked off because a scroll command keeps its target slot there.
    g_pCharacter->facing = currentCommand.direction & 7;
    const bool underfoot = currentCommand.argument == CCharacter::kFeetSlot;
    // The wait state is reset before CarryOut. If the command itself calls StartWait, that length
    // replaces the default set here; resetting afterwards would lose it.
    holding = false;
    frameCounter = 0;
    lastMessageFrame = 0;
    waitLength = kItemCommandWait;
    if (commandObserver != nullptr) {
        // Receives the same index that RecordCommand passes before it appends a command, so
        // recorded and played steps can be matched one to one.
        commandObserver(step);
    }
    CarryOut(currentCommand, underfoot);
}

// Unpacks the fourth command byte before the command runs. Bits 2 to 6 hold the arrow slot plus
// one, with 0 for no arrows: 0x0C gives 3 - 1 = slot 2. Bits 0 and 1 restore the water-walk and
// wall-walk effects, which are dropped when no bracelet is worn.
void CReplay::ApplySideData(BYTE sideData)
{
    if ((sideData & 0x7C) != 0) {
        g_pCharacter->ReplayEquipArrows(((sideData & 0x7C) >> 2) - 1);
    }
    ItemData* bracelet = g_pCharacter->FindEquipped(ItemBracelet);
    if (bracelet == nullptr) {
        return;
    }
    if (sideData & 1) {
        g_pCharacter->RecordBraceletEffect(bracelet, BraceletWaterWalk, true);
    }
    if (sideData & 2) {
        g_pCharacter->RecordBraceletEffect(bracelet, BraceletWallWalk, true);
    }
}

// Limits only the upper end. The callers pass values taken from unsigned bytes, so a negative slot
// doesn't occur.
int CReplay::ClampSlot(int slot)
{
    return std::min(slot, CCharacter::kMaxItems - 1);
}

// Turns a recorded command into a call on the heroine. The underfoot flag was taken from the raw
// argument, since the clamped slot may no longer show it.
void CReplay::CarryOut(const ReplayCommand& command, bool underfoot)
{
    CCharacter& heroine = *g_pCharacter;
    const int slot = ClampSlot(command.argument);
    const BYTE flags = command.argument;
    // Relies on the item commands standing together in the enum from CommandPickUp to
    // CommandReadScroll. A kind inserted between them gets the item wait too.
    const bool itemCommand = command.kind >= CommandPickUp && command.kind <= CommandReadScroll;
    holding = itemCommand;
    switch (command.kind) {
    case CommandWait: heroine.Wait(); break;
    case CommandMove:
        // The argument bits are those set by MarkLastCommand: 5 means pickUp and pickUpTrapItem
        // without treadTrap. The dash isn't recorded but chosen by the viewer's keys and settings.
        heroine.Move(command.direction & 7,
                     {.fromReplay = true,
                      .arrival = {.pickUp = (flags & 1) != 0,
                                  .treadTrap = (flags & 2) != 0,
                                  .pickUpTrapItem = (flags & 4) != 0},
                      .dash = IsPlaybackDash()});
        break;
    case CommandAttack: heroine.Attack(true); break;
    case CommandPickUp: heroine.PickUp(); break;
    case CommandPut: heroine.PutItem(slot); break;
    case CommandSwap: heroine.SwapItem(slot); break;
    case CommandEquip: heroine.Equip(slot); break;
    case CommandUnequip: heroine.Unequip(slot); break;
    case CommandThrow: heroine.Throw(slot, underfoot); break;
    case CommandEat: heroine.Eat(slot, underfoot); break;
    case CommandTreadTrap: heroine.TreadTrapUnderfoot(); break;
    case CommandWaveStaff: heroine.WaveStaff(slot, underfoot); break;
    case CommandReadScroll: PlayReadScroll(); break;
    case CommandStairs: heroine.TakeStairs(true, true); break;
    case CommandGiveUp: heroine.GiveUp(); break;
    case CommandTalk:
        if (!heroine.TalkToShopkeeper()) {
            heroine.PassTurn();
        }
        break;
    // An unknown kind still passes the turn, so the heroine isn't left without an action for this
    // step.
    default: heroine.PassTurn(); break;
    }
}

// Reverses the packing of RecordActionCommand. Direction 163 is target 20, the item underfoot,
// with facing 3; argument 37 is slot 5 with the target-chosen bit 32. The feet slot becomes a flag
// with slot 0, and other slots are clamped to the inventory.
void CReplay::PlayReadScroll()
{
    MenuAction action;
    action.action = MenuActionReadScroll;
    const int slot = currentCommand.argument & 31;
    const int target = currentCommand.direction >> 3;
    action.slotIsFloorItem = slot == CCharacter::kFeetSlot ? 1 : 0;
    action.slot = slot == CCharacter::kFeetSlot ? 0 : ClampSlot(slot);
    action.targetIsFloorItem = target == CCharacter::kFeetSlot ? 1 : 0;
    action.targetSlot = target == CCharacter::kFeetSlot ? 0 : ClampSlot(target);
    action.targetChosen = (currentCommand.argument & 32) != 0 ? 1 : 0;
    g_pCharacter->ReadScroll(action);
}

// ---------------------------------------------------------------------------------------------
// Speed, dash and keys

int CReplay::GetFramesPerUpdate() const
{
    if (demoPlayback || g_pCharacter->IsReplayStopped() || g_pCharacter->IsResultPending()) {
        return 1;
    }
    if (!continuousFast && !Held(KeyStepInPlace)) {
        return 1;
    }
    // Both keys together override the chosen speed.
    if (Held(KeyStepInPlace) && Held(KeyForce)) {
        return kForcedFrames;
    }
    return kSpeedFrames[std::clamp(speed, 0, kTopSpeed)];
}

// Fast playback dashes regardless of the dash guard. At normal speed the auto-dash setting applies
// while no enemy is near, and otherwise the cancel key must be held and armed.
bool CReplay::IsPlaybackDash() const
{
    if (demoPlayback) {
        return false;
    }
    if (fast) {
        return true;
    }
    if (g_pScore->playSettings[PlaySetting::AutoDash] != 0 && !g_pEnemySec->IsEnemyNearHeroine()) {
        return true;
    }
    return dashArmed && Held(KeyCancel);
}

void CReplay::UpdateAutoStopKey()
{
    if (!Pressed(KeyTread)) {
        return;
    }
    // The sound is left out when the stop already stands at this step, since pressing again
    // changes nothing.
    if (!(autoStopSet && autoStopStep == playStep)) {
        g_pPlaySE->Play(SoundDecide, true);
    }
    SetAutoStopStep(playStep);
}

void CReplay::UpdateFastForwardKeys()
{
    // Holding the step key gives fast-forward only for as long as it is down, so it also ends the
    // continuous mode. A reached stop keeps that mode from being started.
    if (Held(KeyStepInPlace) || IsAutoStopReached()) {
        continuousFast = false;
    } else if (Pressed(KeyDiagonal)) {
        if (!continuousFast) {
            g_pPlaySE->Play(SoundDecide, true);
        }
        continuousFast = true;
    } else if (Pressed(KeyThrow)) {
        if (continuousFast) {
            g_pPlaySE->Play(SoundCancel, true);
        }
        continuousFast = false;
    }
}

void CReplay::UpdateSpeedKeys()
{
    if (g_pKeyInput->IsLeftTriggered()) {
        if (speed > 0) {
            g_pPlaySE->Play(SoundCursor, true);
        }
        speed = std::max(speed - 1, 0);
    }
    if (g_pKeyInput->IsRightTriggered()) {
        if (speed < kTopSpeed) {
            g_pPlaySE->Play(SoundCursor, true);
        }
        speed = std::min(speed + 1, kTopSpeed);
    }
}

// ---------------------------------------------------------------------------------------------
// The replay menu and the end of a floor

void CReplay::UpdateReplayMenu()
{
    CCharacter& heroine = *g_pCharacter;
    // The heroine's own Update isn't called here while paused, so her frame counter is advanced by
    // hand.
    ++heroine.frameCount;
    if (g_pMenuWindow->kind == MenuMain) {
        // When the view keys are in use, the menu gets no update in this frame.
        if (heroine.HandleViewKeys()) {
            return;
        }
    } else {
        heroine.ResetMapView();
        heroine.ResetLookView();
    }
    MenuAction action;
    g_pMenuWindow->Update(action);
    if (action.action == MenuActionEndFloorPlayback) {
        Finish();
    } else if (action.action != MenuActionNone) {
        blinkCounter = 0;
        heroine.ResetMapView();
        heroine.ResetLookView();
        pauseState = ReplayPlaying;
    }
}

// Only starts the fade. UpdatePlayback counts its 60 updates, enables the music again and leaves
// the floor.
void CReplay::BeginFloorEndFade()
{
    pauseState = ReplayFloorEndFade;
    fadeCounter = 0;
    g_pPlayBGM->FadeOut(kMusicFadeMs);
    g_pPlayBGM->Disable();
}

void CReplay::Finish()
{
    blinkCounter = 0;
    g_pCharacter->ResetMapView();
    g_pCharacter->ResetLookView();
    BeginFloorEndFade();
}

void CReplay::ReturnToTitle()
{
    g_gameMode = GAMEMODE_TITLE;
    g_pTitle->Reset(true);
}

void CReplay::StopPlayback()
{
    playingBack = false;
    demoPlayback = false;
    // Also clears skipAnimation on the heroine, which would otherwise stay on in normal play after
    // a fast-forward.
    SetFast(false);
}

// ---------------------------------------------------------------------------------------------
// Waits

void CReplay::CountPlaybackFrame()
{
    if (playingBack) {
        ++frameCounter;
    }
}

// Replaces a running wait instead of adding to it, and counts from the current frame. PlayStep
// holds back the next command until frameCounter reaches n.
void CReplay::StartWait(int n)
{
    if (playingBack) {
        holding = true;
        frameCounter = 0;
        waitLength = n;
    }
}

void CReplay::NoteMessage()
{
    if (playingBack) {
        lastMessageFrame = frameCounter;
    }
}

// Waits only for the part of n that hasn't passed since the last message. With n = 30, a message
// at frame 10 and the counter at 25, 15 frames are gone and the wait is 16. After 30 or more
// frames nothing changes.
void CReplay::WaitAfterMessage(int n)
{
    if (playingBack && frameCounter - lastMessageFrame < n) {
        StartWait(n - (frameCounter - lastMessageFrame) + 1);
    }
}

// ---------------------------------------------------------------------------------------------
// The auto-stop

int CReplay::GetAutoStopStep() const
{
    return autoStopSet ? autoStopStep : playStep;
}

void CReplay::SetAutoStopStep(int n)
{
    autoStopSet = true;
    autoStopStep = n;
}

void CReplay::ClearAutoStopStep()
{
    autoStopSet = false;
}

bool CReplay::IsAutoStopReached() const
{
    // The comparison comes before the command of that index is played: a stop at 12 lets commands
    // 0 to 11 run. A stop behind the current step counts as reached too.
    return autoStopSet && autoStopStep <= playStep;
}
