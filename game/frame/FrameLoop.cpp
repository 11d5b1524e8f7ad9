/*
 * Runs the program's main loop: window messages are taken first, and a game frame runs only when
 * the queue is empty and enough time has passed. Each pass reports whether to go on, to go on
 * unless an error is flagged, or to stop. An inactive window or a lost device replaces the game
 * update with audio fading or waiting. The clock passed in by the caller carries the pacing state
 * between the main loop and the closing audio fade.
 */
#include "frame/FrameLoop.h"

#include "Vemo.h"
#include "frame/Config.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "frame/Initialize.h"
#include "frame/PlayBGM.h"
#include "platform/d3d9.h"
#include "platform/time.h"

namespace {

// The intervals are used in rotation, one per frame.
constexpr DWORD kFrameTimeMs[3] = {16, 16, 16};

void StepAudioFades()
{
    g_pOggVorbis->UpdateFade();
    g_pSoundStatic->UpdateFades();
}

bool AnyKeptAudioFading()
{
    return (g_pOggVorbis->IsAnyFading() && g_config.AP_BGM) || (g_pSoundStatic->IsAnyFading() && g_config.AP_Sound);
}

// Offers a message to the accelerators, then dispatches it; false for the quit message.
bool HandleMessage(HWND window, HACCEL accelerators, MSG& message)
{
    // A translated accelerator has already been delivered as a command, so dispatching the key
    // message too would handle it twice.
    if (TranslateAcceleratorA(window, accelerators, &message)) {
        return true;
    }
    if (message.message == WM_QUIT) {
        return false;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return true;
}

// Continue skips the g_hasError test in RunFrameLoop, CheckError ends the loop only if that flag
// is set, and Stop ends it at once.
enum class PassEnd { Continue, CheckError, Stop };

// While inactive the game is not updated: kept-playing audio fades on, or the loop blocks until
// the next message.
PassEnd InactivePass(HWND window, HACCEL accelerators, WPARAM& lastWParam)
{
    if (AnyKeptAudioFading()) {
        StepAudioFades();
        return PassEnd::Continue;
    }
    MSG message{};
    const BOOL result = GetMessageA(&message, window, 0, 0);
    if (result == 0 || result == -1) {
        return PassEnd::Stop;
    }
    lastWParam = message.wParam;
    if (!HandleMessage(window, accelerators, message)) {
        return PassEnd::Stop;
    }
    g_nowMs = timeGetTime();
    return PassEnd::Continue;
}

// A lost device skips frames until it can be reset; only the audio fades step meanwhile.
PassEnd LostDevicePass()
{
    const HRESULT level = g_pDevice->TestCooperativeLevel();
    if (level == D3DERR_DEVICENOTRESET) {
        if (!g_initialize.ResetDevice()) {
            return PassEnd::Stop;
        }
        g_isDeviceLost = false;
        return PassEnd::CheckError;
    }
    if (level == D3D_OK) {
        g_isDeviceLost = false;
        // For FramePass this means the device is usable again, so a game frame follows in the same
        // pass.
        return PassEnd::CheckError;
    }
    StepAudioFades();
    return PassEnd::Continue;
}

PassEnd FramePass(HWND window, HACCEL accelerators, WPARAM& lastWParam)
{
    if (!g_isActive) {
        return InactivePass(window, accelerators, lastWParam);
    }
    if (g_isDeviceLost) {
        const PassEnd lost = LostDevicePass();
        if (lost != PassEnd::CheckError) {
            return lost;
        }
    }
    return RunFrame() ? PassEnd::CheckError : PassEnd::Stop;
}

}  // namespace

bool RunFrame()
{
    g_pKeyInput->Update();
    StepAudioFades();
    // Any exception from the game ends here and becomes false, which FramePass turns into Stop.
    try {
        if (g_pGameMain != nullptr) {
            g_pGameMain->Frame();
        }
    } catch (...) {
        return false;
    }
    return true;
}

bool PaceFrame(FrameClock& clock)
{
    g_nowMs = timeGetTime();
    if (g_nowMs - clock.lastFrameMs < kFrameTimeMs[clock.intervalIndex]) {
        // The clock reads less than the last frame's time when the millisecond counter has wrapped
        // round; restarting from 0 lets the pacing recover.
        if (g_nowMs < clock.lastFrameMs) {
            clock.lastFrameMs = 0;
        } else {
            Sleep(1);
        }
        return false;
    }
    // The next interval counts from now, so time lost in a slow frame is not made up by a burst of
    // frames.
    clock.lastFrameMs = g_nowMs;
    clock.intervalIndex = (clock.intervalIndex + 1) % 3;
    return true;
}

WPARAM RunFrameLoop(HWND window, HACCEL accelerators, FrameClock& clock)
{
    WPARAM lastWParam = 0;
    for (;;) {
        MSG message{};
        PassEnd end = PassEnd::CheckError;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            lastWParam = message.wParam;
            if (!HandleMessage(window, accelerators, message)) {
                end = PassEnd::Stop;
            }
        } else if (PaceFrame(clock)) {
            end = FramePass(window, accelerators, lastWParam);
        }
        if (end == PassEnd::Stop || (end == PassEnd::CheckError && g_hasError)) {
            return lastWParam;
        }
    }
}

// Blocks until music and sounds have both finished fading. No messages are handled meanwhile, and
// the fades advance once per paced frame.
void FadeOutAudio(FrameClock& clock)
{
    g_nowMs = timeGetTime();
    g_pPlayBGM->FadeOut(150);
    g_pSoundStatic->FadeOutAll();
    for (;;) {
        if (!PaceFrame(clock)) {
            continue;
        }
        if (!g_pOggVorbis->IsAnyFading() && !g_pSoundStatic->IsAnyFading()) {
            return;
        }
        StepAudioFades();
    }
}
