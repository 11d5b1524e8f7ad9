/*
 * Checks how the confirmation windows, play settings, volume scales and replay windows answer
 * keys, and what they leave in the score, config and replay globals. The tests in play call
 * OpenMenuInPlay, jump to a window with OpenFrom and send keys through Press. The playback tests
 * put keys into world.Keys() and call menu.Update themselves, which lets them read the MenuAction
 * it fills. They raise g_pReplay->playingBack before opening a window and lower it again at the
 * end, because that flag is shared state.
 */
#include <gtest/gtest.h>

#include "MenuInfoWorld.h"
#include "frame/Config.h"
#include "platform/window.h"
#include "presentation/EndCause.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"

namespace {

constexpr int SoundRefused = 4;

TEST_F(MenuInfoTest, GivingUpNeedsTheDirectionKeyHeldOnYes)
{
    OpenMenuInPlay();
    OpenFrom(MenuOther, MenuGiveUp);
    EXPECT_EQ(menu.confirm.giveUpCursor, YesNo::No);  // starts on いいえ
    Press(0, kUp);
    ASSERT_EQ(menu.confirm.giveUpCursor, YesNo::Yes);

    // Drops the sounds of the cursor moves, so the check below can only be met by the decide that
    // follows.
    Sounds().clear();
    Press(kDecide);
    EXPECT_TRUE(Played(SoundRefused));
    EXPECT_EQ(menu.kind, MenuGiveUp);
    EXPECT_EQ(g_pCharacter->actionState, StateMenu);

    // The same decide with kTurn held in the third argument is accepted: the cause is recorded and
    // the heroine leaves StateMenu.
    Press(kDecide, 0, kTurn);
    EXPECT_EQ(g_pCharacter->resultCause, EndCauseGaveUp);
    EXPECT_NE(g_pCharacter->actionState, StateMenu);
}

TEST_F(MenuInfoTest, NoOnGiveUpGoesBackToTheOtherMenu)
{
    OpenMenuInPlay();
    OpenFrom(MenuOther, MenuGiveUp);
    // The cursor is still on No. kTurn is held here too, so the return to the other menu comes
    // from the answer and not from a missing held key.
    Press(kDecide, 0, kTurn);
    EXPECT_EQ(menu.kind, MenuOther);
    EXPECT_EQ(g_pCharacter->actionState, StateMenu);
}

TEST_F(MenuInfoTest, AFailedSuspendSaveIsShownAndAnyKeyReturnsToThePlay)
{
    // A plain file now occupies the name SaveData, so the save cannot use it as a folder and
    // suspendSaved ends as 0.
    WriteFile("SaveData", "a file where the save folder belongs");
    OpenMenuInPlay();
    OpenFrom(MenuOther, MenuSuspend);
    Press(0, kDown);  // wraps from いいえ to はい
    ASSERT_EQ(menu.confirm.suspendCursor, YesNo::Yes);
    Press(kDecide);
    EXPECT_EQ(menu.kind, MenuSuspended);
    EXPECT_EQ(menu.confirm.suspendSaved, 0);
    // kThrow is neither decide nor cancel; it stands for an arbitrary key. The notice closes onto
    // the other menu, and the heroine stays in StateMenu.
    Press(kThrow);
    EXPECT_EQ(menu.kind, MenuOther);
    EXPECT_EQ(g_pCharacter->actionState, StateMenu);
}

TEST_F(MenuInfoTest, AfterASuccessfulSaveAKeyStartsTheFadeAndThenTheGameCloses)
{
    OpenMenuInPlay();
    OpenFrom(MenuSuspend, MenuSuspended);
    // Set by hand after the window is open, so the success path runs without a save being written.
    menu.confirm.suspendSaved = 1;
    // Frames without a key must not move the notice on; it waits until one is pressed.
    world.Hold(0, 0, 5);
    EXPECT_EQ(menu.confirm.noticeState, SuspendNotice::WaitingForKey);
    Press(kCancel);
    EXPECT_EQ(menu.kind, MenuSuspended);  // cancel does not go back once the run is saved
    EXPECT_EQ(menu.confirm.noticeState, SuspendNotice::Closing);
    MSG message{};
    world.Hold(0, 0, 46);  // 47 frames counted since the key; the 48th closes
    // The filter admits WM_CLOSE alone, so other queued messages cannot satisfy the check.
    // PM_REMOVE takes the message out of the queue, so a close found here would not be left for a
    // later test.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    world.Hold(0, 0, 1);
    EXPECT_GT(menu.confirm.noticeCounter, 47);
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE));  // the game closes
    EXPECT_EQ(g_pCharacter->actionState, StateMenu);
}

// One row of the parameterized test. The choice windows begin at entry 2: entry 2 opens
// MenuSettingChoice0, entry 3 MenuSettingChoice1 and entry 4 MenuSettingChoice2.
struct SettingCase {
    int entry;     // line of the settings menu
    int line;      // line chosen in the choice window
    int byte;      // the play setting written
    BYTE stored;
};

class PlaySettingTest : public MenuInfoTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(PlaySettingTest, TheChosenLineIsStoredByItsRuleAndShownAgainOnReopening)
{
    const SettingCase& c = GetParam();
    OpenMenuInPlay();
    OpenFrom(MenuOther, MenuSettings);
    // No row expects 0xFF, so even an expected 0 proves that the decide wrote the byte.
    g_pScore->playSettings[c.byte] = 0xFF;
    for (int i = 0; i < c.entry; ++i) {
        Press(0, kDown);
    }
    Press(kDecide);
    ASSERT_EQ(menu.kind, MenuSettingChoice0 + c.entry - 2);
    // Reads the line back after each press instead of counting presses, so the test does not
    // depend on where the cursor starts. The loop ends only on c.line, which must therefore be a
    // line the window has.
    for (int i = menu.settings.choiceLine; i != c.line;) {
        Press(0, kDown);
        i = menu.settings.choiceLine;
    }
    Press(kDecide);
    EXPECT_EQ(menu.kind, MenuSettings);
    EXPECT_EQ(g_pScore->playSettings[c.byte], c.stored);
    // The settings cursor still stands on the same entry, so this reopens the choice window. Its
    // line now has to be worked out from the stored byte.
    Press(kDecide);
    EXPECT_EQ(menu.settings.choiceLine, c.line);
}

INSTANTIATE_TEST_SUITE_P(DungeonPlay, PlaySettingTest,
                         ::testing::Values(SettingCase{2, 0, PlaySetting::WaitGoesOn, 0},  // 足踏み はい: stop
                                           SettingCase{2, 1, PlaySetting::WaitGoesOn, 1},
                                           SettingCase{3, 1, PlaySetting::DashGoesOn, 1},
                                           SettingCase{4, 2, PlaySetting::NameEntry, 2}));

TEST_F(MenuInfoTest, PlaybackSettingsOfferTheReplayChoicesWithTheirInverseRules)
{
    g_pReplay->playingBack = true;
    OpenFrom(MenuReplay, MenuSettings);
    EXPECT_EQ(menu.settings.mode, SettingsMode::ReplayPlayback);
    // 自動ダッシュ はい stores 1; 自動継続 いいえ stores 0; 早送り 16倍 stores 4.
    const struct {
        MenuWindowKind windowKind;
        int line, byte;
        BYTE stored;
    } cases[] = {{MenuSettingChoice3, 0, PlaySetting::AutoDash, 1},
                 {MenuSettingChoice5, 1, PlaySetting::AutoContinue, 0},
                 {MenuSettingChoice4, 4, PlaySetting::FastForwardSpeed, 4}};
    for (const auto& c : cases) {
        OpenFrom(MenuSettings, c.windowKind);
        // Puts the cursor on the line directly; the single Update below then handles the decide
        // alone.
        menu.settings.choiceLine = c.line;
        PressForOneFrame(world.Keys(), kDecide, 0);
        MenuAction action;
        menu.Update(action);
        EXPECT_EQ(g_pScore->playSettings[c.byte], c.stored) << c.windowKind;
        OpenFrom(MenuSettings, c.windowKind);
        EXPECT_EQ(menu.settings.choiceLine, c.line) << c.windowKind;
        // Leaves no key down in world.Keys() before the next row's decide.
        PressForOneFrame(world.Keys(), 0, 0);
    }
    g_pReplay->playingBack = false;
}

TEST_F(MenuInfoTest, TheVolumeScaleWrapsAndCancelKeepsTheOldVolume)
{
    // 10 is the top of the scale: right wraps to 0, the first left wraps back to 10 and the second
    // gives 9. The window edits menu.settings.musicVolume, so cancelling at 9 leaves the
    // configured 10.
    g_config.BGMVol = 10;
    OpenMenuInPlay();
    OpenFrom(MenuSettings, MenuMusicVolume);
    Press(0, kRight);
    EXPECT_EQ(menu.settings.musicVolume, 0);
    Press(0, kLeft);
    Press(0, kLeft);
    EXPECT_EQ(menu.settings.musicVolume, 9);
    Press(kCancel);
    EXPECT_EQ(menu.kind, MenuSettings);
    EXPECT_EQ(g_config.BGMVol, 10);

    OpenFrom(MenuSettings, MenuSoundVolume);
    const int before = g_config.SoundVol;
    // Steps away from the end of the scale so that no wrap is involved: 0 goes up to 1, while 7,
    // for example, goes down to 6.
    Press(0, before == 0 ? kRight : kLeft);
    Press(kDecide);
    EXPECT_EQ(g_config.SoundVol, before == 0 ? 1 : before - 1);
}

TEST_F(MenuInfoTest, TheReplayMenuEndsTheFloorsPlaybackOnlyOnYes)
{
    g_pReplay->playingBack = true;
    OpenFrom(MenuMain, MenuReplay);
    // Four steps down reach the entry that ends playback. Each step is followed by an update
    // without keys, so the next down counts as a new press.
    for (int i = 0; i < 4; ++i) {
        PressForOneFrame(world.Keys(), 0, kDown);
        MenuAction moved;
        menu.Update(moved);
        PressForOneFrame(world.Keys(), 0, 0);
        menu.Update(moved);
    }
    PressForOneFrame(world.Keys(), kDecide, 0);
    MenuAction action;
    menu.Update(action);
    ASSERT_EQ(menu.kind, MenuEndPlayback);
    PressForOneFrame(world.Keys(), 0, 0);
    menu.Update(action);
    // The confirmation starts on No, so a bare decide goes back to the replay menu and requests no
    // action.
    PressForOneFrame(world.Keys(), kDecide, 0);
    menu.Update(action);
    EXPECT_EQ(menu.kind, MenuReplay);  // いいえ
    EXPECT_EQ(action.action, MenuActionNone);

    menu.Open(MenuEndPlayback, false);
    menu.replayMenu.choiceLine = 0;
    PressForOneFrame(world.Keys(), 0, 0);
    PressForOneFrame(world.Keys(), kDecide, 0);
    MenuAction end;
    menu.Update(end);
    EXPECT_EQ(end.action, MenuActionEndFloorPlayback);

    g_pScore->playSettings[PlaySetting::MiniMapInPlayback] = 1;
    OpenFrom(MenuReplay, MenuReplayMinimap);
    EXPECT_EQ(menu.replayMenu.choiceLine, 0);  // 表示する
    menu.replayMenu.choiceLine = 1;
    PressForOneFrame(world.Keys(), 0, 0);
    PressForOneFrame(world.Keys(), kDecide, 0);
    menu.Update(end);
    EXPECT_EQ(g_pScore->playSettings[PlaySetting::MiniMapInPlayback], 0);
    g_pReplay->playingBack = false;
}

TEST_F(MenuInfoTest, TheAutoStopStaysBetweenTheCurrentStepAndTheLastCommand)
{
    g_pReplay->playingBack = true;
    // Steps count from 0, so 1500 commands make 1499 the highest turn that can be set.
    g_pReplay->CurrentRecord().commandCount = 1500;
    g_pReplay->playStep = 40;
    OpenFrom(MenuReplay, MenuAutoStop);
    EXPECT_EQ(menu.autoStop.value, 40);
    EXPECT_EQ(std::u16string(menu.autoStop.maximumText), u"1499");
    // Sends one key for one update and then runs an update with the keys released, so equal keys
    // in a row count as separate presses.
    auto frame = [&](int keys, int directions) {
        PressForOneFrame(world.Keys(), keys, directions);
        MenuAction action;
        menu.Update(action);
        PressForOneFrame(world.Keys(), 0, 0);
        menu.Update(action);
    };
    frame(0, kDown);  // below the current step: stays
    EXPECT_EQ(menu.autoStop.value, 40);
    frame(0, kLeft);
    frame(0, kLeft);
    frame(0, kLeft);  // thousands
    ASSERT_EQ(menu.autoStop.digit, 0);
    frame(0, kUp);
    EXPECT_EQ(menu.autoStop.value, 1040);
    // Adding another thousand to 1040 would give 2040, which is past the maximum, so the value
    // stops at 1499.
    frame(0, kUp);
    EXPECT_EQ(menu.autoStop.value, 1499);  // clamped to the last command
    EXPECT_EQ(std::u16string(menu.autoStop.valueText), u"1499");
    // kThrow puts the value back to the current step.
    frame(kThrow, 0);
    EXPECT_EQ(menu.autoStop.value, 40);
    frame(kDecide, 0);
    EXPECT_EQ(menu.kind, MenuReplay);
    EXPECT_EQ(g_pReplay->GetAutoStopStep(), 40);
    // The playback already stands at step 40, so a stop set to 40 counts as reached at once.
    EXPECT_TRUE(g_pReplay->IsAutoStopReached());
    OpenFrom(MenuReplay, MenuAutoStop);
    // In the reopened window kTurn removes the stop altogether instead of changing its value.
    frame(kTurn, 0);
    EXPECT_FALSE(g_pReplay->autoStopSet);
    g_pReplay->playingBack = false;
}

}  // namespace
