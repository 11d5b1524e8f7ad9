// The settings menu: the two volume scales and the play-setting choices.
#include <algorithm>

#include "Vemo.h"
#include "frame/Config.h"
#include "frame/Globals.h"
#include "frame/PlayBGM.h"
#include "frame/PlaySE.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MenuSettingTables.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"

using namespace menu;

namespace {

// Runs the settings menu, its volume scales and its play-setting choices, and supplies the
// close-key and label helpers that other menus use too. PrepareSettingWindow copies the current
// value into the window's state when it opens; the update methods edit that copy and write it back
// on decide, so cancel or close discards it. The mode chosen when the settings menu is prepared
// selects one of two entry sets, one for dungeon play and one for replay playback.
constexpr int kSettingsEntries = 5;
// The settings menu's entries and the windows they open, in dungeon play and in replay playback.
constexpr const WCHAR* kEntryNames[2][kSettingsEntries] = {
    {u"BGM音量", u"SE音量", u"足踏み", u"ダッシュ", u"名前入力"},
    {u"BGM音量", u"SE音量", u"自動ダッシュ", u"早送り速度", u"自動継続"},
};
// Both indices must agree with kEntryNames, otherwise a label opens another entry's window. The
// volume windows are shared by both modes, the three choices are not.
constexpr MenuWindowKind kEntryKinds[2][kSettingsEntries] = {
    {MenuMusicVolume, MenuSoundVolume, MenuSettingChoice0, MenuSettingChoice1, MenuSettingChoice2},
    {MenuMusicVolume, MenuSoundVolume, MenuSettingChoice3, MenuSettingChoice4, MenuSettingChoice5},
};

}  // namespace

// Returns true when a key was handled, and the caller must then stop, because the window kind or
// the action has already changed. The menu key asks to close the whole menu, while cancel goes
// back to backKind; the menu key is tested first and wins if both are triggered.
bool CMenuWindow::ReadCloseKeys(MenuAction& action, MenuWindowKind backKind)
{
    if (g_pKeyInput->IsTriggered(KeyMenu)) {
        g_pPlaySE->Play(SoundMenuOpenClose, false);
        action.action = MenuActionClose;
        return true;
    }
    if (g_pKeyInput->IsTriggered(KeyCancel)) {
        g_pPlaySE->Play(SoundCancel, false);
        SetKind(backKind);
        return true;
    }
    return false;
}

// Takes the length from the text itself, so the text must be terminated; buffers filled by code,
// such as the auto-stop digits, need their closing zero.
void CMenuWindow::DrawLabel(float x, float y, float depth, D3DCOLOR colour, const WCHAR* text, float lineHeight)
{
    DrawMenuText(x, y, depth, colour, text, Units(text), lineHeight);
}

// Returns the x position just after the drawn text, so that the next run, perhaps in another
// colour, can continue there.
float CMenuWindow::DrawTextRun(float x, float y, float depth, D3DCOLOR colour, const WCHAR* text, int count)
{
    DrawMenuText(x, y, depth, colour, text, count, 0);
    return x + static_cast<float>(g_pTextShadow->MeasureWidth(text, count));
}

// Loads the starting state for the settings and replay windows by kind. Kinds that are neither
// listed nor a play-setting choice leave the state untouched.
void CMenuWindow::PrepareSettingWindow(MenuWindowKind windowKind)
{
    switch (windowKind) {
    case MenuSettings:
        returnKind[MenuSettings] = callerKind;
        settings.cursor = 0;
        // Fixed at this point and kept while the menu and its windows are open; it indexes both
        // entry tables.
        settings.mode = g_pReplay->IsPlayingBack() ? SettingsMode::ReplayPlayback : SettingsMode::DungeonPlay;
        break;
    case MenuMusicVolume:
        // A configured value outside the scale is moved to its nearest end, so the cursor starts
        // on an existing step.
        settings.musicVolume = std::clamp(g_config.BGMVol, 0, kVolumeSteps - 1);
        break;
    case MenuSoundVolume:
        settings.soundVolume = std::clamp(g_config.SoundVol, 0, kVolumeSteps - 1);
        break;
    case MenuReplay:
        replayMenu.cursor = 0;
        break;
    case MenuReplayMinimap:
        replayMenu.choice = ReplayChoice::MiniMap;
        replayMenu.choiceLine = g_pScore->playSettings[PlaySetting::MiniMapInPlayback] == 0 ? 1 : 0;
        break;
    case MenuEndPlayback:
        replayMenu.choice = ReplayChoice::EndOfPlayback;
        // Starts on the second line, no, so that pressing decide at once does not end the
        // playback.
        replayMenu.choiceLine = 1;
        break;
    default: {
        const int choice = PlaySettingChoiceOf(windowKind);
        if (choice >= 0) {
            const PlaySettingChoice& row = kPlaySettingChoices[choice];
            settings.choice = choice;
            // Turns the stored byte into the line it stands for; UpdatePlaySettingChoice goes the
            // other way with PlaySettingByte.
            settings.choiceLine = PlaySettingLine(row, g_pScore->playSettings[row.settingByte]);
        }
        break;
    }
    }
}

// Cancel returns to the window that was recorded when the menu was prepared, which need not be the
// same each time.
void CMenuWindow::UpdateSettings(MenuAction& action)
{
    if (ReadCloseKeys(action, returnKind[MenuSettings])) {
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        g_pPlaySE->Play(SoundDecide, false);
        ResetRepeat();
        Open(kEntryKinds[settings.mode][settings.cursor], false);
        return;
    }
    settings.cursor = WrapCursor(settings.cursor, ReadVerticalRepeat(), kSettingsEntries, true);
}

void CMenuWindow::DrawSettings(bool active)
{
    const DWORD colour = WindowColour(active);
    // The frame is wider in replay playback, where the entry names are longer.
    DrawFrame(48, 80, settings.mode == SettingsMode::DungeonPlay ? 220.0f : 276.0f, 276, kD0, colour);
    for (int i = 0; i < kSettingsEntries; ++i) {
        const WCHAR* name = kEntryNames[settings.mode][i];
        DrawLabel(78, LineY(100, i), kD1, colour, name);
    }
    DrawCursor(62, LineY(100, settings.cursor), kD1, CursorFrame(active), colour);
}

// Moving along the scale changes only the copy in the settings state. The player hears the new
// music volume after deciding, not while moving.
void CMenuWindow::UpdateMusicVolume(MenuAction& action)
{
    if (ReadCloseKeys(action, MenuSettings)) {
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        g_pPlaySE->Play(SoundDecide, false);
        ResetRepeat();
        g_pPlayBGM->SetVolume(settings.musicVolume);
        SetKind(MenuSettings);
        return;
    }
    settings.musicVolume = WrapCursor(settings.musicVolume, ReadHorizontalRepeat(), kVolumeSteps, true);
}

void CMenuWindow::UpdateSoundVolume(MenuAction& action)
{
    if (ReadCloseKeys(action, MenuSettings)) {
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        ResetRepeat();
        // Set before the decide sound is played, so that this sound serves as a sample of the
        // chosen level.
        g_pPlaySE->SetVolume(settings.soundVolume);
        SetKind(MenuSettings);
        g_pPlaySE->Play(SoundDecide, false);  // at the new volume
        return;
    }
    settings.soundVolume = WrapCursor(settings.soundVolume, ReadHorizontalRepeat(), kVolumeSteps, true);
}

void CMenuWindow::DrawVolumeGauge(float x, float y, float depth)
{
    static constexpr const WCHAR* kSteps[kVolumeSteps] = {u"0", u"1", u"2", u"3", u"4", u"5",
                                                          u"6", u"7", u"8", u"9", u"10"};
    // Steps are 34 apart, and the volume windows place their cursor by the same spacing, 16 to the
    // left: step 3 has its label at 238 and its cursor at 222.
    for (int i = 0; i < kVolumeSteps; ++i) {
        DrawLabel(x + 34.0f * static_cast<float>(i), y, depth, kWhite, kSteps[i]);
    }
}

void CMenuWindow::DrawMusicVolume()
{
    // Draws the settings menu as an inactive background first, then the question and the scale
    // over it.
    DrawSettings(false);
    DrawFrame(115, 172, 525, 240, kD2, kWhite);
    DrawLabel(145, 192, kD3, kWhite, u"BGMの音量を選んでください");
    DrawFrame(106, 240, 534, 308, kD2, kWhite);
    DrawVolumeGauge(136, 260, kD3);
    DrawCursor(120.0f + 34.0f * static_cast<float>(settings.musicVolume), 260, kD3, 0, kWhite);
}

void CMenuWindow::DrawSoundVolume()
{
    DrawSettings(false);
    DrawFrame(122, 172, 518, 240, kD2, kWhite);
    DrawLabel(152, 192, kD3, kWhite, u"SEの音量を選んでください");
    DrawFrame(106, 240, 534, 308, kD2, kWhite);
    DrawVolumeGauge(136, 260, kD3);
    DrawCursor(120.0f + 34.0f * static_cast<float>(settings.soundVolume), 260, kD3, 0, kWhite);
}

// One method serves all the play-setting choices: windowKind finds the table row that says which
// byte to write, and value points to the selected line.
void CMenuWindow::UpdatePlaySettingChoice(MenuAction& action, MenuWindowKind windowKind, int* value, int count)
{
    if (ReadCloseKeys(action, MenuSettings)) {
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        g_pPlaySE->Play(SoundDecide, false);
        ResetRepeat();
        const int choice = PlaySettingChoiceOf(windowKind);
        // A kind without a table row stores nothing, but the window still returns to the settings
        // menu.
        if (choice >= 0) {
            const PlaySettingChoice& row = kPlaySettingChoices[choice];
            // The selected line is not stored as it is; the row translates it into the byte that
            // the setting uses.
            g_pScore->playSettings[row.settingByte] = PlaySettingByte(row, *value);
        }
        SetKind(MenuSettings);
        return;
    }
    *value = WrapCursor(*value, ReadVerticalRepeat(), count, true);
}

// Takes the frames, texts and cursor position from the table row, so a new choice needs a row
// there rather than drawing code here.
void CMenuWindow::DrawPlaySettingChoice(int value)
{
    DrawSettings(false);
    // Limits the index to the table, so that a choice value out of range still reads an existing
    // row.
    const PlaySettingChoice& row = kPlaySettingChoices[std::clamp(settings.choice, 0, kPlaySettingChoiceCount - 1)];
    const float(&q)[4] = row.questionFrame;
    const float(&a)[4] = row.answerFrame;
    DrawFrame(q[0], q[1], q[2], q[3], kD2, kWhite);
    DrawLabel(row.questionX, row.questionY, kD3, kWhite, row.question, 32);
    DrawFrame(a[0], a[1], a[2], a[3], kD2, kWhite);
    DrawLabel(row.answersX, row.answersY, kD3, kWhite, row.answers, 32);
    DrawCursor(row.cursorX, LineY(row.cursorY, value), kD3, 0, kWhite);
}
