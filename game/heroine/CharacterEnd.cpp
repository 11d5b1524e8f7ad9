// The end of a run: the result sheet and the three questions that follow it (save the score, save
// the replay, play again), and the give-up command.
#include <vemo/CError.h>
#include <vemo/CKeyInput.h>
#include <vemo/CTextTexture.h>

#include "frame/ActionKey.h"
#include "frame/Globals.h"
#include "frame/PlayBGM.h"
#include "frame/PlayDungeon.h"
#include "frame/PlaySE.h"
#include "frame/ReportAndThrow.h"
#include "heroine/Character.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "scenes/Title.h"

namespace {

// The order matters: IsResultPending tests the range from ResultSheet to ResultFadeOut, so a step
// placed between them counts as pending.
enum ResultStep : int {
    ResultStarting = 0,
    ResultSheet = 1,
    ResultHandedToReplay = 2,
    ResultFadeOut = 3,
    ResultAskScore = 4,
    ResultScoreFailed = 5,
    ResultAskReplay = 6,
    ResultReplayFailed = 7,
    ResultAskAgain = 8,
    ResultLeaving = 9,
};

constexpr int kMaskedKeys = KeyMenu + 1;  // decide, cancel and menu
constexpr int kSheetDelay = 30;
constexpr int kDemoSheetFrames = 240;
constexpr int kFadeFrames = 30;
constexpr int kLeaveFrames = 60;
constexpr unsigned kRunEndMusicFadeMs = 400;

constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
// The depths decrease from frame to text to fade, the same order in which the layers are drawn.
constexpr float kFrameDepth = 0.0942383f;
constexpr float kTextDepth = 0.0941162f;
constexpr float kFadeDepth = 0.09375f;
constexpr float kLineHeight = 32.0f;

// With yesNo the answers sit in a second box at a fixed place; without it they are lines of the
// text itself, and the cursor starts level with the first line.
struct PromptLayout {
    float left, top, right, bottom;  // the question box
    const WCHAR* text;
    float textX, textY;
    bool yesNo;  // with the answer box below
    float cursorX, cursorY;
};

constexpr const WCHAR* kYesNo = u"はい\nいいえ";

constexpr PromptLayout kSaveScore = {136, 156, 504, 224, u"スコアを保存しますか？", 166, 176, true, 262, 244};
constexpr PromptLayout kSaveReplay = {122, 156, 518, 224, u"リプレイを保存しますか？", 152, 176, true, 262, 244};
constexpr PromptLayout kAgainNormal = {150, 190, 490, 290, u"もう一度プレイする\nダンジョン選択に戻る", 180, 210, false,
                                       164, 210};
constexpr PromptLayout kAgainResumed = {164, 190, 476, 290, u"もう一度プレイする\nタイトルに戻る", 194, 210, false,
                                        178, 210};
// This is only drawn with withCursor false, so the cursor position of -1 is never used.
constexpr PromptLayout kSaveFailed = {108, 206, 532, 274, u"データの保存に失敗しました", 138, 226, false, -1, -1};

// The text must end in a zero. A line break counts as a character, so kYesNo has length 6.
int TextLength(const WCHAR* text)
{
    int n = 0;
    while (text[n] != 0) {
        ++n;
    }
    return n;
}

// Unlike the status line, which reports a failed draw and carries on, a prompt that cannot be
// drawn goes to ReportAndThrow.
void DrawPromptText(float x, float y, const WCHAR* text)
{
    if (!g_pTextShadow->DrawText(x, y, kTextDepth, kWhite, text, nullptr, TextLength(text), kLineHeight, 65536.0f,
                                 -1024.0f, 65536.0f, 0)) {
        ReportAndThrow("Character", __LINE__, Vemo::ErrorMemory);
    }
}

void DrawPrompt(const PromptLayout& prompt, int cursor, bool withCursor)
{
    g_pMenuWindow->DrawFrame(prompt.left, prompt.top, prompt.right, prompt.bottom, kFrameDepth, kWhite);
    DrawPromptText(prompt.textX, prompt.textY, prompt.text);
    if (prompt.yesNo) {
        g_pMenuWindow->DrawFrame(248, 224, 392, 324, kFrameDepth, kWhite);
        DrawPromptText(278, 244, kYesNo);
    }
    if (withCursor) {
        // The step of 32 equals kLineHeight, so the cursor lands on text lines: in the score
        // question, answer 0 is at y 244 and answer 1 at 276.
        g_pMenuWindow->DrawCursor(prompt.cursorX, prompt.cursorY + 32.0f * cursor, kTextDepth, 0, kWhite);
    }
}

}  // namespace

// Switches to StateResult with step, frame and cursor at zero, and UpdateResult carries on from
// there. The flags are only stored here: the jingle is read when the sheet opens, and standing
// decides the pose in GetStatePose.
void CCharacter::StartResult(EndCause cause, int value, ResultFlags flags)
{
    g_pMessageWindow->Hide();
    g_pMessageWindow->MakeResult(cause, value);
    actionState = StateResult;
    resultCause = cause;
    resultStep = ResultStarting;
    resultFrame = 0;
    resultCursor = 0;
    resultShowsFloor = flags.showFloor;
    resultStanding = flags.standing;
    resultJingle = flags.jingle;
}

// True while the sheet is up or fading, which DrawResultPrompt uses to draw the score record. The
// initial delay and the questions do not count.
bool CCharacter::IsResultPending() const
{
    return actionState == StateResult && resultStep >= ResultSheet && resultStep <= ResultFadeOut;
}

// Each step starts with its own frame count and with the cursor on the first answer. A caller that
// still needs the old cursor must save it first, as ResultAskAgain does.
void CCharacter::SetResultStep(int step)
{
    resultStep = step;
    resultFrame = 0;
    resultCursor = 0;
    g_pMenuWindow->ResetRepeat();
}

// The turn is counted before StartResult has the message window make the result. The jingle flag
// is not named and keeps its default.
void CCharacter::GiveUp()
{
    CountTurn();
    StartResult(EndCauseGaveUp, 0, {.showFloor = true, .standing = true});
}

// Moves the cursor of a two-answer question; true when the question was answered or cancelled, with
// the answer in *first (false for the second answer or a cancel) and *cancelled.
static bool ReadAnswer(int& cursor, bool* first, bool* cancelled)
{
    const int keys = g_pKeyInput->GetTriggeredMask(kMaskedKeys);
    // Cancel is tested before decide, so pressing both in one frame cancels. While the question
    // stays open the function returns false and leaves both outputs untouched.
    if (keys & KeyBit(KeyCancel)) {
        g_pPlaySE->Play(SoundCancel, true);
        *first = false;
        *cancelled = true;
        return true;
    }
    if (keys & KeyBit(KeyDecide)) {
        g_pPlaySE->Play(SoundDecide, true);
        *first = cursor == 0;
        *cancelled = false;
        return true;
    }
    const int step = g_pMenuWindow->ReadVerticalRepeat();
    if (step != 0) {
        cursor = g_pMenuWindow->WrapCursor(cursor, step, 2, true);
    }
    return false;
}

// Runs one step per call. A normal run goes from the sheet through the fade to the score, replay
// and play-again questions, with a detour to a failure notice when a save fails. Playback leaves
// after the sheet and never reaches the questions.
void CCharacter::UpdateResult()
{
    bool first = false;
    bool cancelled = false;
    switch (resultStep) {
    case ResultStarting:
        ++resultFrame;
        // Both conditions must hold: the frame count keeps rising past 30 while the floor card is
        // still shown, and the sheet opens once the card is gone.
        if (resultFrame >= kSheetDelay && !g_pMessageWindow->floorCardShown) {
            SetResultStep(ResultSheet);
            if (resultJingle) {
                g_pPlayBGM->Play(BGM_RUN_END, false, true);
                g_pPlayBGM->Switch();
            }
        }
        break;
    case ResultSheet:
        // A demo ignores the keys and closes the sheet by itself on the 240th update.
        if (g_pReplay->IsPlayingBack() && g_pReplay->demoPlayback) {
            if (++resultFrame >= kDemoSheetFrames) {
                SetResultStep(ResultHandedToReplay);
                g_pReplay->Finish();
            }
            break;
        }
        if (const int keys = g_pKeyInput->GetTriggeredMask(kMaskedKeys);
            keys & (KeyBit(KeyDecide) | KeyBit(KeyCancel) | KeyBit(KeyMenu))) {
            g_pPlaySE->Play(keys & KeyBit(KeyCancel) ? SoundCancel : SoundDecide, true);
            if (g_pReplay->IsPlayingBack()) {
                // The step is set before Finish is called, so this method does not overwrite any
                // result state that Finish may change.
                SetResultStep(ResultHandedToReplay);
                g_pReplay->Finish();
            } else {
                SetResultStep(ResultFadeOut);
                g_pPlayBGM->FadeOut(kRunEndMusicFadeMs);
            }
        }
        break;
    // Nothing advances from here; the replay has control.
    case ResultHandedToReplay:
        break;
    case ResultFadeOut:
        if (++resultFrame >= kFadeFrames) {
            resultShowsFloor = 0;
            SetResultStep(ResultAskScore);
        }
        break;
    case ResultAskScore:
        if (ReadAnswer(resultCursor, &first, &cancelled)) {
            // AddResult runs only after a yes. A no or a cancel skips it and goes on to the replay
            // question, as a successful save does.
            SetResultStep(first && !g_pScore->AddResult() ? ResultScoreFailed : ResultAskReplay);
        }
        break;
    case ResultScoreFailed:
    case ResultReplayFailed:
        // Decide or cancel dismisses the notice, while the menu key does nothing here.
        if (const int keys = g_pKeyInput->GetTriggeredMask(kMaskedKeys);
            keys & (KeyBit(KeyDecide) | KeyBit(KeyCancel))) {
            g_pPlaySE->Play(keys & KeyBit(KeyDecide) ? SoundDecide : SoundCancel, true);
            SetResultStep(resultStep == ResultScoreFailed ? ResultAskReplay : ResultAskAgain);
        }
        break;
    case ResultAskReplay:
        if (ReadAnswer(resultCursor, &first, &cancelled)) {
            // A replay that is not saved under a name goes to the backup file.
            if (first) {
                SetResultStep(g_pReplay->Save(false) ? ResultAskAgain : ResultReplayFailed);
            } else {
                g_pReplay->Save(true);
                SetResultStep(ResultAskAgain);
            }
        }
        break;
    case ResultAskAgain:
        // Cancel is not accepted for this question: one of the two answers has to be chosen.
        if (g_pKeyInput->GetTriggeredMask(kMaskedKeys) & KeyBit(KeyDecide)) {
            g_pPlaySE->Play(SoundDecide, true);
            // SetResultStep clears the cursor, but ResultLeaving needs the answer both to choose
            // where to go and to keep the cursor drawn on it, so it is put back afterwards.
            const int answer = resultCursor;
            SetResultStep(ResultLeaving);
            resultCursor = answer;
        } else if (const int step = g_pMenuWindow->ReadVerticalRepeat(); step != 0) {
            resultCursor = g_pMenuWindow->WrapCursor(resultCursor, step, 2, true);
        }
        break;
    case ResultLeaving:
        // Testing for equality makes the exit happen exactly once, on the 60th update; later calls
        // only keep counting.
        if (++resultFrame != kLeaveFrames) {
            break;
        }
        // Answer 0 starts the dungeon again and answer 1 returns through the title object. A
        // failed start is raised as a file error.
        if (resultCursor != 0) {
            g_pTitle->ReturnAfterRun();
        } else if (!g_pPlayDungeon->Start(nullptr, nullptr, 0, 0, true)) {
            ReportAndThrow("Character", __LINE__, Vemo::ErrorFileRead);
        }
        break;
    default:
        break;
    }
}

void CCharacter::DrawResultPrompt()
{
    if (IsResultPending()) {
        g_pMessageWindow->DrawScoreRecord(g_pMessageWindow->RunRecord(), 0xFFFFFFFF);
    }
    if (actionState != StateResult) {
        return;
    }
    // The two layouts share their first answer and differ in the second: back to the dungeon
    // choice, or back to the title for a resumed run.
    const PromptLayout& again = g_pTitle->resumedRun ? kAgainResumed : kAgainNormal;
    switch (resultStep) {
    case ResultFadeOut: g_pReplay->DrawFade(resultFrame, 0, 12, kFadeDepth); break;
    case ResultAskScore: DrawPrompt(kSaveScore, resultCursor, true); break;
    case ResultScoreFailed:
    case ResultReplayFailed: DrawPrompt(kSaveFailed, 0, false); break;
    case ResultAskReplay: DrawPrompt(kSaveReplay, resultCursor, true); break;
    case ResultAskAgain: DrawPrompt(again, resultCursor, true); break;
    case ResultLeaving:
        // The prompt is still drawn while leaving, with the fade after it, so the chosen answer
        // stays visible as the screen fades.
        DrawPrompt(again, resultCursor, true);
        g_pReplay->DrawFade(resultFrame, 0, 8, kFadeDepth);
        break;
    default:
        break;
    }
}
