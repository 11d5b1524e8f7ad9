/*
 * Runs the program from start-up to exit and answers the window's messages. WinMain initialises
 * the engine, creates the players and the game object, runs the frame loop, then shows an error or
 * fades the audio out before destroying the objects. The message handlers share state with it
 * through globals: g_loopStarted holds back activation changes and mode switching until the
 * objects exist, and g_isClosing marks a shutdown under way.
 */
#include "frame/WinMain.h"

#include <new>

#include "Vemo.h"
#include "frame/Config.h"
#include "frame/FrameLoop.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "frame/Initialize.h"
#include "frame/PlayBGM.h"
#include "frame/PlaySE.h"
#include "frame/Resources.h"
#include "common/ZeroFilled.h"

bool g_isActive = true;
bool g_isDeviceLost = false;
bool g_hasError = false;
bool g_loopStarted = false;
bool g_isClosing = false;
DWORD g_nowMs = 0;
bool g_cursorShown = true;
BYTE* g_keyDownTable = nullptr;
bool g_keyArrived = false;
bool g_kanaEntryActive = false;

CPlayBGM* g_pPlayBGM = nullptr;
CPlaySE* g_pPlaySE = nullptr;

namespace {

constexpr std::uintptr_t kCursorTimerId = 1;
constexpr UINT kCursorTimerPeriodMs = 500;
constexpr DWORD kCursorHideDelayMs = 2000;

bool g_cursorTimerOn = false;
DWORD g_cursorHideAtMs = 0;
POINT g_lastCursorPos = {0, 0};
bool g_firstPaintSeen = false;
bool g_firstSetCursorSeen = false;

bool IsWindowMode()
{
    return g_config.Window != 0;
}

void OnDeactivate()
{
    // Closing the window also deactivates it; ignoring that message leaves the audio unpaused for
    // the fade-out in WinMain.
    if (!g_isActive || !g_loopStarted || g_isClosing) {
        return;
    }
    g_isActive = false;
    // AP_BGM and AP_Sound let music and effects go on in the background; OnActivate tests the same
    // settings before it resumes either.
    if (g_pOggVorbis != nullptr && !g_config.AP_BGM) {
        g_pOggVorbis->PauseAll(false);
    }
    if (g_pSoundStatic != nullptr && !g_config.AP_Sound) {
        g_pSoundStatic->PauseAll(false);
    }
    if (g_pKeyInput != nullptr) {
        g_pKeyInput->SetAcquire(false);
    }
}

void OnActivate(bool minimised)
{
    if (minimised || g_isActive || !g_loopStarted) {
        return;
    }
    g_isActive = true;
    if (g_pOggVorbis != nullptr) {
        g_pOggVorbis->RestoreLostBuffers();
        if (!g_config.AP_BGM) {
            g_pOggVorbis->PauseAll(true);
        }
    }
    if (g_pSoundStatic != nullptr) {
        g_pSoundStatic->RestoreLostBuffers();
        if (!g_config.AP_Sound) {
            g_pSoundStatic->PauseAll(true);
        }
    }
    if (g_pKeyInput != nullptr) {
        g_pKeyInput->SetAcquire(true);
    }
}

void OnActivateMessage(WPARAM wParam)
{
    // The low word tells activation from deactivation and the high word is nonzero for a minimised
    // window, whose activation does not resume the game.
    if (LOWORD(wParam) == WA_INACTIVE) {
        OnDeactivate();
    } else {
        OnActivate(HIWORD(wParam) != 0);
    }
}

// A mouse move over the window shows the cursor; the timer hides it again 2 seconds later.
void OnSetCursor(HWND window, LPARAM lParam)
{
    // The first message only records where the pointer is, so a pointer at rest over the new
    // window does not count as moved.
    if (!g_firstSetCursorSeen) {
        g_firstSetCursorSeen = true;
        GetCursorPos(&g_lastCursorPos);
        return;
    }
    if (HIWORD(static_cast<std::uintptr_t>(lParam)) == WM_MOUSEMOVE) {
        POINT now{};
        GetCursorPos(&now);
        // Windows can send mouse moves without any movement; an unchanged position must not bring
        // the cursor back.
        if (now.x == g_lastCursorPos.x && now.y == g_lastCursorPos.y) {
            return;
        }
        g_lastCursorPos = now;
    }
    if (!IsWindowMode()) {
        return;
    }
    if (!g_cursorTimerOn) {
        if (SetTimer(window, kCursorTimerId, kCursorTimerPeriodMs, nullptr) != 0) {
            g_cursorTimerOn = true;
        } else {
            g_pError->Warn(Vemo::WarningTimerCreate);
        }
    }
    // Each further move pushes the time on. A move at g_nowMs 10000 sets 12000, and the first 500
    // ms tick that finds g_nowMs at 12000 or later hides the cursor.
    g_cursorHideAtMs = g_nowMs + kCursorHideDelayMs;
    if (!g_cursorShown) {
        SetCursorShown(true);
    }
}

void OnTimer(HWND window, WPARAM id)
{
    if (id != kCursorTimerId || !g_cursorTimerOn) {
        return;
    }
    if (g_cursorHideAtMs > g_nowMs && IsWindowMode()) {
        return;
    }
    g_cursorTimerOn = false;
    if (!KillTimer(window, kCursorTimerId)) {
        g_pError->Warn(Vemo::WarningTimerDelete);
        // The timer still runs, so the flag is set again and the next tick retries.
        g_cursorTimerOn = true;
    }
    if (g_cursorShown) {
        SetCursorShown(false);
    }
    // Remembers where the cursor was hidden, so that only a real move from there shows it again.
    GetCursorPos(&g_lastCursorPos);
}

void OnPaint(HWND window)
{
    if (!g_firstPaintSeen) {
        g_firstPaintSeen = true;
        return;
    }
    if (g_pGameMain != nullptr && !g_isDeviceLost) {
        g_pGameMain->Render();
        ValidateRect(window, nullptr);
    }
}

void OnKeyDown(WPARAM key)
{
    // The table is indexed by virtual-key code and must hold 256 entries.
    if (g_kanaEntryActive && g_keyDownTable != nullptr && key < 256) {
        g_keyArrived = true;
        g_keyDownTable[key] = 1;
    }
}

void OnCommand(WORD command)
{
    switch (command) {
    case CMD_TOGGLE_WINDOW:
        if (g_loopStarted && !g_initialize.ToggleWindowMode()) {
            g_pError->Report("WinMain", __LINE__, Vemo::ErrorWindowModeSwitch);
        }
        break;
    case CMD_SCREENSHOT_CLIPBOARD:
    case CMD_SCREENSHOT_FILE:
        if (g_pGraphic != nullptr) {
            const RECT& adjusted = g_initialize.AdjustedRect();
            g_pGraphic->TakeScreenShot(IsWindowMode(), command == CMD_SCREENSHOT_FILE, -adjusted.left, -adjusted.top);
        }
        break;
    case CMD_REINIT_INPUT:
        if (g_pKeyInput != nullptr && g_pKeyInput->Reinitialize() != 0) {
            g_pError->Report("WinMain", __LINE__, Vemo::ErrorDirectInputInit);
        }
        break;
    default:
        break;
    }
}

// Takes the caller's line so that the report tells which allocation failed.
template <class T>
T* AllocateOrReport(int line)
{
    T* object = CreateZeroFilled<T>();
    if (object == nullptr) {
        g_pError->Report("WinMain", line, Vemo::ErrorMemory);
    }
    return object;
}

// Creates the players and the game object; false when the game must not start its loop.
bool CreateGameObjects()
{
    try {
        g_pPlayBGM = AllocateOrReport<CPlayBGM>(__LINE__);
        if (g_pPlayBGM == nullptr) {
            throw 1;
        }
        g_pPlaySE = AllocateOrReport<CPlaySE>(__LINE__);
        if (g_pPlaySE == nullptr) {
            throw 1;
        }
        g_pGameMain = AllocateOrReport<CGameMain>(__LINE__);
    } catch (...) {
        // Objects made before the failure stay in their globals, and WinMain's call of
        // DestroyGameObjects frees them.
        return false;
    }
    return g_pGameMain != nullptr && !g_hasError;
}

void DestroyGameObjects()
{
    DestroyZeroFilled(g_pGameMain);
    g_pGameMain = nullptr;
    DestroyZeroFilled(g_pPlaySE);
    g_pPlaySE = nullptr;
    DestroyZeroFilled(g_pPlayBGM);
    g_pPlayBGM = nullptr;
}

bool StartUp(HINSTANCE instance, int showCommand)
{
    try {
        return g_initialize.Init(instance, showCommand);
    } catch (...) {
        // An exception, such as the code thrown by ReportAndThrow, counts as a failed start.
        return false;
    }
}

}  // namespace

void SetCursorShown(bool shown)
{
    // ShowCursor moves a counter rather than setting a state. Calling it only on a change keeps
    // the counter within one step, so a single call is enough to flip the visibility.
    if (g_cursorShown != shown) {
        ShowCursor(shown ? TRUE : FALSE);
        g_cursorShown = shown;
    }
}

int WinMain(HINSTANCE instance, HINSTANCE, const char* commandLine, int showCommand)
{
    g_lastCursorPos = POINT{0, 0};
    // Any command-line argument ends the program at once with 0, before anything is created.
    if (commandLine != nullptr && commandLine[0] != '\0') {
        return 0;
    }
    WPARAM lastWParam = 0;
    FrameClock clock;
    if (StartUp(instance, showCommand) && CreateGameObjects()) {
        g_loopStarted = true;
        lastWParam = RunFrameLoop(g_initialize.Window(), g_initialize.Accelerators(), clock);
    }
    if (g_pError != nullptr && g_hasError) {
        g_pError->ShowError();
    } else if (g_loopStarted) {
        FadeOutAudio(clock);
    }
    DestroyGameObjects();
    return static_cast<int>(lastWParam);
}

LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        g_initialize.ClampWindowPosition();
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATE:
        OnActivateMessage(wParam);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        // DefWindowProcA validates the window too, so a paint that OnPaint skipped is not sent
        // again endlessly.
        break;
    case WM_CLOSE:
        // Must be set before DestroyWindow, which sends the deactivation message before it
        // returns.
        g_isClosing = true;
        DestroyWindow(window);
        return 0;
    case WM_SETCURSOR:
        OnSetCursor(window, lParam);
        break;
    case WM_TIMER:
        OnTimer(window, wParam);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_EXITSIZEMOVE:
        g_initialize.StoreWindowPosition();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
