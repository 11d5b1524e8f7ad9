// The menus of replay playback: the replay menu, the minimap and end-of-playback choices and the
// auto-stop turn.
#include <algorithm>
#include <cstdio>

#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "Vemo.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"

using namespace menu;

namespace {

// Runs the menus available during replay playback. UpdateReplayMenu opens the window of the chosen
// entry; the two yes-or-no style windows share UpdateReplayChoice and DrawReplayChoice, and the
// auto-stop window edits a four-digit step. PrepareAutoStop must fill the autoStop state before
// that window is updated or drawn. Edits stay in this state and reach the replay only when the
// player decides, so cancelling changes nothing there.
constexpr int kReplayEntries = 6;
// Indexed by the menu cursor, so the order must match the lines of text in DrawReplayMenu.
constexpr MenuWindowKind kReplayEntryKinds[kReplayEntries] = {MenuReplayMinimap, MenuConditions, MenuHistory,
                                                   MenuAutoStop,      MenuEndPlayback, MenuSettings};
// Bound to the five-unit text buffers, which hold four digits and a terminator, and to the weights
// in DigitWeight.
constexpr int kDigits = 4;

// "%04d" of the value; empty when it does not fit.
void FormatStep(WCHAR (&text)[5], int value)
{
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%04d", value);
    std::fill(std::begin(text), std::end(text), WCHAR{0});
    // The printed length decides: 7 becomes 0007, while 12345 needs five characters and leaves the
    // text empty.
    if (n < 0 || n > kDigits) {
        return;
    }
    std::copy(digits, digits + n, text);
}

}  // namespace

void CMenuWindow::UpdateReplayMenu(MenuAction& action)
{
    if (ReadCloseKeys(action, MenuMain)) {
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        g_pPlaySE->Play(SoundDecide, false);
        ResetRepeat();
        Open(kReplayEntryKinds[replayMenu.cursor], false);
        return;
    }
    replayMenu.cursor = WrapCursor(replayMenu.cursor, ReadVerticalRepeat(), kReplayEntries, true);
}

void CMenuWindow::DrawReplayMenu(bool active)
{
    const DWORD colour = WindowColour(active);
    DrawFrame(48, 80, 276, 308, kD0, colour);
    DrawLabel(78, 100, kD1, colour, u"マップ\n状態\n文章履歴\n自動停止\nリプレイ終了\n設定", 32);
    DrawCursor(62, LineY(100, replayMenu.cursor), kD1, CursorFrame(active), colour);
}

// Serves both choice windows; windowKind tells what a decision means, and value points to the
// selected line, with count lines to move through.
void CMenuWindow::UpdateReplayChoice(MenuAction& action, MenuWindowKind windowKind, int* value, int count)
{
    if (ReadCloseKeys(action, MenuReplay)) {
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        g_pPlaySE->Play(SoundDecide, false);
        ResetRepeat();
        if (windowKind == MenuReplayMinimap) {
            g_pScore->playSettings[PlaySetting::MiniMapInPlayback] = *value == 0 ? 1 : 0;
            SetKind(MenuReplay);
        } else if (*value == 0) {
            // Confirming the end of playback only fills in the action for the caller; the window
            // kind is not changed here.
            action.action = MenuActionEndFloorPlayback;
        } else {
            SetKind(MenuReplay);
        }
        return;
    }
    *value = WrapCursor(*value, ReadVerticalRepeat(), count, true);
}

void CMenuWindow::DrawReplayChoice(int value)
{
    // The replay menu is drawn first, in its inactive state, as the background of the choice.
    DrawReplayMenu(false);
    if (kind == MenuReplayMinimap) {
        DrawFrame(66, 140, 574, 240, kD2, kWhite);
        DrawLabel(96, 160, kD3, kWhite, u"リプレイ時のミニマップ表示方法を\n選んでください", 32);
        DrawFrame(220, 240, 420, 340, kD2, kWhite);
        DrawLabel(250, 260, kD3, kWhite, u"表示する\n表示しない", 32);
        DrawCursor(234, LineY(260, value), kD3, 0, kWhite);
    } else {
        DrawFrame(80, 140, 560, 240, kD2, kWhite);
        DrawLabel(110, 160, kD3, kWhite, u"現在の階層のリプレイを終了して\n階層選択画面に戻りますか？", 32);
        DrawFrame(248, 240, 392, 340, kD2, kWhite);
        DrawLabel(278, 260, kD3, kWhite, u"はい\nいいえ", 32);
        DrawCursor(262, LineY(260, value), kD3, 0, kWhite);
    }
}

// Digit 0 is the leftmost one, the thousands. Positions out of range weigh 0, so stepping them
// changes nothing.
int CMenuWindow::DigitWeight(int digit)
{
    switch (digit) {
    case 0: return 1000;
    case 1: return 100;
    case 2: return 10;
    case 3: return 1;
    default: return 0;
    }
}

// Starts on the units digit with the replay's present stop step. The highest step is one below the
// record's command count, and 0 for an empty record.
void CMenuWindow::PrepareAutoStop()
{
    autoStop.digit = kDigits - 1;
    autoStop.value = g_pReplay->GetAutoStopStep();
    // Differs from every step that is not negative, so the first UpdateAutoStopText formats such a
    // value.
    autoStop.lastFormatted = -1;
    autoStop.maximum = std::max(g_pReplay->CurrentRecord().commandCount - 1, 0);
    FormatStep(autoStop.maximumText, autoStop.maximum);
    UpdateAutoStopText();
}

// Formats again only after the value has changed, since it is called on each update that keeps the
// window open.
void CMenuWindow::UpdateAutoStopText()
{
    if (autoStop.value != autoStop.lastFormatted) {
        FormatStep(autoStop.valueText, autoStop.value);
        autoStop.lastFormatted = autoStop.value;
    }
}

void CMenuWindow::UpdateAutoStop(MenuAction& action)
{
    if (ReadCloseKeys(action, MenuReplay)) {
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        g_pPlaySE->Play(SoundDecide, false);
        g_pReplay->SetAutoStopStep(autoStop.value);
        SetKind(MenuReplay);
        return;
    }
    // Clears the stop step in the replay and leaves, dropping whatever value was being edited.
    if (g_pKeyInput->IsTriggered(KeyTurn)) {
        g_pPlaySE->Play(SoundDecide, false);
        g_pReplay->ClearAutoStopStep();
        SetKind(MenuReplay);
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDiagonal) || g_pKeyInput->IsTriggered(KeyThrow)) {
        g_pPlaySE->Play(SoundDecide, false);
        ResetRepeat();
        // One key jumps to the highest step and the other to the step now being played; if both
        // are triggered, the highest step wins.
        autoStop.value = g_pKeyInput->IsTriggered(KeyDiagonal) ? autoStop.maximum : g_pReplay->playStep;
    } else {
        // Up adds the digit's weight, down takes it away.
        const int step = ReadVerticalRepeat();
        if (step != 0) {
            const int moved = autoStop.value - step * DigitWeight(autoStop.digit);
            // Limits the result to the range from the current play step to the maximum. Raising
            // the hundreds digit of 120 gives 220, which becomes 150 if that is the maximum. The
            // lower limit is applied last and wins if the two cross.
            const int value = std::max(std::min(moved, autoStop.maximum), g_pReplay->playStep);
            if (value != autoStop.value) {
                g_pPlaySE->Play(SoundCursor, false);
                autoStop.value = value;
            }
        }
        autoStop.digit = WrapCursor(autoStop.digit, ReadHorizontalRepeat(), kDigits, true);
    }
    UpdateAutoStopText();
}

void CMenuWindow::DrawAutoStop()
{
    DrawReplayMenu(false);
    DrawFrame(94, 119, 546, 283, kD2, kWhite);
    DrawLabel(124, 139, kD3, kWhite,
              u"自動で停止させるターン数を\n設定してください\n設定をリセットする場合は\n向き変更キーを押してください", 32);
    DrawFrame(213, 283, 427, 361, kD2, kWhite);
    DrawLabel(243, 313, kD3, kWhite, autoStop.valueText);
    DrawLabel(313, 313, kD3, kWhite, u"/");
    DrawLabel(341, 313, kD3, kWhite, autoStop.maximumText);
    // The marker moves 14 per digit, from 236 to 278, and covers 297 to 311 vertically, just above
    // the digits at 313.
    DrawDigitMarker(236.0f + 14.0f * static_cast<float>(autoStop.digit), 297, kD3);
}
