// The yes/no prompt of the shop talk. During replay playback it answers by itself.
#include "Vemo.h"
#include "frame/ActionKey.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "frame/ReportAndThrow.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"

namespace {

constexpr float kWindowDepth = 0.203125f;
constexpr float kTextDepth = 0.1875f;
constexpr DWORD kWhite = 0xFFFFFFFF;

}  // namespace

void CMessageWindow::OpenPrompt(YesNo defaultChoice)
{
    promptOpen = true;
    promptChoice = defaultChoice;
    promptFrame = 0;
}

bool CMessageWindow::UpdatePrompt(YesNo* answer)
{
    if (g_pReplay->IsPlayingBack()) {
        if (++promptFrame < kPromptAutoFrames) {
            return false;
        }
        g_pPlaySE->Play(SoundDecide, false);
        *answer = promptChoice;
        return true;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        g_pPlaySE->Play(SoundDecide, false);
        *answer = promptChoice;
        return true;
    }
    if (g_pKeyInput->IsTriggered(KeyCancel)) {
        g_pPlaySE->Play(SoundCancel, false);
        *answer = YesNo::No;
        return true;
    }
    if (g_pKeyInput->IsUpTriggered() || g_pKeyInput->IsDownTriggered()) {
        promptChoice = OtherAnswer(promptChoice);
    }
    return false;
}

// The line the error log gives for answers that cannot be drawn; it is part of the log's wording, not
// this file's line.
constexpr int kPromptTextErrorLine = 2290;

void CMessageWindow::DrawPrompt()
{
    g_pMenuWindow->DrawFrame(20.0f, 260.0f, 164.0f, 360.0f, kWindowDepth, kWhite);
    if (!g_pTextShadow->DrawText(50.0f, 280.0f, kTextDepth, kWhite, u"はい\nいいえ", nullptr, 6, 32.0f, 65536.0f,
                                 -1024.0f, 65536.0f, 0)) {
        ReportAndThrow("MessageWindow", kPromptTextErrorLine, Vemo::ErrorMemory);
    }
    g_pMenuWindow->DrawCursor(34.0f, promptChoice == YesNo::Yes ? 280.0f : 312.0f, kTextDepth - 1.0f / 65536.0f, 0, kWhite);
}
