// Giving up the run and suspending it: the two confirmations and the notice after the save.
#include <algorithm>

#include "Vemo.h"
#include "frame/Globals.h"
#include "frame/Initialize.h"
#include "frame/PlayBGM.h"
#include "frame/PlaySE.h"
#include "platform/window.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MenuWindow.h"
#include "scenes/Interruption.h"
#include "scenes/Replay.h"

using namespace menu;

namespace {

// UpdateSuspendedNotice compares with "greater than", so the counter must reach 48 before the
// close request goes out.
constexpr int kCloseAfterFrames = 47;  // the fade runs 48 frames before the game closes
constexpr float kFadeDepth = 0.0499878f;

}  // namespace

void CMenuWindow::UpdateGiveUp(MenuAction& action)
{
    // A true result ends the update, so a decide press in the same frame is not read as well.
    if (ReadCloseKeys(action, MenuOther)) {
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        // Only "Yes" asks for the held key; "No" goes back to the other menu with or without it.
        if (confirm.giveUpCursor != YesNo::Yes) {
            g_pPlaySE->Play(SoundDecide, false);
            SetKind(MenuOther);
        } else if (g_pKeyInput->IsPressed(KeyTurn)) {
            // Giving up needs the direction-change key held as well, so that it is never chosen by chance.
            g_pPlaySE->Play(SoundDecide, false);
            action.action = MenuActionGiveUp;
        } else {
            // A refused press changes nothing else: the window stays open with the cursor on
            // "Yes", so the player can hold the key and decide again.
            g_pPlaySE->Play(SoundRefused, false);
        }
        return;
    }
    confirm.giveUpCursor = MoveYesNoCursor(confirm.giveUpCursor);
}

void CMenuWindow::DrawGiveUp()
{
    DrawOtherMenu(false);
    DrawFrame(108, 108, 532, 272, kD2, kWhite);
    DrawLabel(138, 128, kD3, kWhite,
              u"冒険を諦めますか？\n諦める場合は\n向き変更キーを押しながら\n「はい」を選択してください", 32);
    DrawFrame(248, 272, 392, 372, kD2, kWhite);
    // The colour follows the same key test as UpdateGiveUp, so "Yes" looks refused until a decide
    // press on it would be accepted.
    DrawLabel(278, 292, kD3, g_pKeyInput->IsPressed(KeyTurn) ? kWhite : kRefused, u"はい");
    DrawLabel(278, 324, kD3, kWhite, u"いいえ");
    // 292 is also the y of the first label above; move both together, or the cursor leaves its
    // answer.
    DrawCursor(262, LineY(292, LineOf(confirm.giveUpCursor)), kD3, 0, kWhite);
}

void CMenuWindow::UpdateSuspend(MenuAction& action)
{
    if (ReadCloseKeys(action, MenuOther)) {
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        g_pPlaySE->Play(SoundDecide, false);
        if (confirm.suspendCursor == YesNo::Yes) {
            // The save runs before the notice opens, because the notice reads this result both to
            // choose its text and to decide whether the game closes.
            confirm.suspendSaved = g_pInterruption->Save() ? 1 : 0;
            // The notice opens after a failed save too, since it also reports the failure.
            Open(MenuSuspended, false);
        } else {
            SetKind(MenuOther);
        }
        return;
    }
    confirm.suspendCursor = MoveYesNoCursor(confirm.suspendCursor);
}

void CMenuWindow::DrawSuspend()
{
    DrawOtherMenu(false);
    DrawFrame(136, 124, 504, 256, kD2, kWhite);
    DrawLabel(166, 144, kD3, kWhite, u"現在のデータを保存して\nゲームを終了します\nよろしいですか？", 32);
    DrawFrame(248, 256, 392, 356, kD2, kWhite);
    DrawLabel(278, 276, kD3, kWhite, u"はい\nいいえ", 32);
    DrawCursor(262, LineY(276, LineOf(confirm.suspendCursor)), kD3, 0, kWhite);
}

void CMenuWindow::UpdateSuspendedNotice(MenuAction&)
{
    if (confirm.noticeState == SuspendNotice::WaitingForKey) {
        const int pressed = g_pKeyInput->GetTriggeredMask(kActionKeyCount);
        if (pressed == 0) {
            return;
        }
        // The shift binds tighter than the &, so this tests the cancel key's bit alone. Cancel
        // changes only the sound; what follows is the same for every key in the mask.
        g_pPlaySE->Play((pressed & 1 << KeyCancel) != 0 ? SoundCancel : SoundDecide, false);
        // After a failed save the game goes on: the key leads back to the other menu and the
        // Closing state is never entered.
        if (confirm.suspendSaved == 0) {
            SetKind(MenuOther);
            return;
        }
        // From here on the updates read no keys, so the closing cannot be called off.
        confirm.noticeState = SuspendNotice::Closing;
        confirm.noticeCounter = 0;
        g_pPlayBGM->FadeOut(kMusicFadeMs);
        return;
    }
    ++confirm.noticeCounter;
    // The key press sets the counter to 0 and returns, so the 48th update after it is the first to
    // pass this test.
    if (confirm.noticeCounter > kCloseAfterFrames) {
        RequestClose();
    }
}

void CMenuWindow::DrawSuspendedNotice()
{
    DrawOtherMenu(false);
    if (confirm.suspendSaved != 0) {
        DrawFrame(108, 190, 532, 290, kD2, kWhite);
        DrawLabel(138, 210, kD3, kWhite, u"中断データを保存しました\n何かキーを押すと終了します", 32);
    } else {
        DrawFrame(80, 206, 560, 274, kD2, kWhite);
        DrawLabel(110, 226, kD3, kWhite, u"中断データの保存に失敗しました", 32);
    }
    // Drawn after the menu and the notice, and driven by the counter that also times the close.
    if (confirm.noticeState == SuspendNotice::Closing) {
        g_pReplay->DrawFade(confirm.noticeCounter, 0, 8, kFadeDepth);
    }
}

void CMenuWindow::RequestClose()
{
    // Posting only queues the message and returns at once, so the current frame still runs to its
    // end before the window handles it.
    PostMessageA(g_initialize.Window(), WM_CLOSE, 0, 0);
}
