/*
 * Carries a Win32-style interface for windows, messages, timers and accelerators on SDL. One
 * shared WindowSystem holds the classes, windows, timers and message queue. Asking for a message
 * first pumps SDL: its events become queued messages, due timers add theirs, and the caller then
 * dispatches each message to the procedure its window took from the class. A handle is the address
 * of a PlatformWindow, and one given by the caller is looked up in the list of live windows before
 * it is followed. A class has to be registered before a window can be created from it.
 */
#include "platform/window.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../png/PngCodec.h"
#include "InstanceLock.h"
#include "platform/keys.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/time.h"

// Has no destructor that releases sdl or instanceLock, so both must be released before the
// structure is dropped, as DestroyWindow does.
struct PlatformWindow {
    SDL_Window* sdl = nullptr;
    WNDPROC procedure = nullptr;
    std::string className;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    int instanceLock = -1;  // held while the window exists, for FindWindowA in other processes
};

struct PlatformAccelTable {
    std::vector<ACCEL> entries;
};

namespace {

struct Timer {
    HWND window;
    std::uintptr_t id;
    UINT periodMs;
    // In timeGetTime milliseconds, which wrap, so it is compared by signed difference.
    DWORD dueMs;
};

struct WindowSystem {
    bool sdlReady = false;
    std::map<std::string, WNDCLASSEXA> classes;
    // Held by pointer so that a window's address, and with it the HWND, stays the same when the
    // vector grows or shrinks.
    std::vector<std::unique_ptr<PlatformWindow>> windows;
    std::deque<MSG> queue;
    std::vector<Timer> timers;
    // Kept apart from the queue, so WM_QUIT is given only once no matching message is queued.
    bool quitPosted = false;
    int quitCode = 0;
    int cursorCount = 0;
};

WindowSystem& System()
{
    static WindowSystem system;
    return system;
}

// A failed start leaves sdlReady false, so the next call tries again.
bool EnsureVideo()
{
    WindowSystem& system = System();
    if (!system.sdlReady) {
        // The graphics device draws in software and hands whole frames to the window; a GL-backed
        // window surface would only add a copy (and a software GL on displays without a GPU).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        system.sdlReady = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    return system.sdlReady;
}

bool IsHeadless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// A foreign window found through its lock: callers only test it against null.
PlatformWindow g_foreignWindow;

// The lock of a window is named by its class and title.
std::string WindowLockName(const std::string& className, const std::string& title)
{
    // The newline keeps the parts apart: class "ab" with title "c" and class "a" with title "bc"
    // get different names.
    return className + '\n' + title;
}

constexpr const char* kWindowLock = "window";
// The windows show through SDL: its driver variable tells a headless run.
constexpr const char* kDriverVariable = "SDL_VIDEODRIVER";

PlatformWindow* FindOwnWindow(SDL_Window* sdl)
{
    for (auto& window : System().windows) {
        if (window->sdl == sdl) {
            return window.get();
        }
    }
    return nullptr;
}

// Gives null when the id belongs to no window in the list; the translators then drop the event.
PlatformWindow* WindowOfEvent(Uint32 windowId)
{
    return FindOwnWindow(SDL_GetWindowFromID(windowId));
}

PlatformWindow* FirstWindow()
{
    auto& windows = System().windows;
    return windows.empty() ? nullptr : windows.front().get();
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    System().queue.push_back(msg);
}

// The state goes in the low word and the minimised flag in the high word: WA_INACTIVE (0) with
// minimised gives 0x10000.
WPARAM ActivateParam(WORD state, bool minimised)
{
    return static_cast<WPARAM>(state) | (static_cast<WPARAM>(minimised ? 1 : 0) << 16);
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    PlatformWindow* window = WindowOfEvent(event.windowID);
    if (window == nullptr) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Post(window, WM_ACTIVATE, ActivateParam(WA_ACTIVE, (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0), 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Post(window, WM_ACTIVATE, ActivateParam(WA_INACTIVE, false), 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Post(window, WM_ACTIVATE, ActivateParam(WA_INACTIVE, true), 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        // A window can be restored without the focus; it is then reported active only when a focus
        // event arrives.
        if ((SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_INPUT_FOCUS) != 0) {
            Post(window, WM_ACTIVATE, ActivateParam(WA_ACTIVE, false), 0);
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Post(window, WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Post(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        Post(window, WM_MOVE, 0, 0);
        // The system tells only where a move ended, so every move is a finished one.
        Post(window, WM_EXITSIZEMOVE, 0, 0);
        break;
    default:
        break;
    }
}

void TranslateKeyEvent(const SDL_KeyboardEvent& event)
{
    PlatformWindow* window = WindowOfEvent(event.windowID);
    const KeyCode* key = FindKeyOfActiveLayout(event.keysym.scancode);
    if (window == nullptr || key == nullptr) {
        return;
    }
    const bool down = event.type == SDL_KEYDOWN;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    UINT message = down ? WM_KEYDOWN : WM_KEYUP;
    // Alt held, or the Alt key itself, selects the system form of the message. The second test
    // covers the release of Alt, when the modifier may already be cleared.
    if (alt || key->virtualKey == VK_MENU) {
        message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    }
    // Bit 0 is a repeat count of one and the scan code starts at bit 16: code 0x1E gives 0x1E0001.
    // Bit 29 then marks Alt, which TranslateAcceleratorA reads back, and bit 30 an auto-repeat.
    LPARAM lParam = 1 | (static_cast<LPARAM>(key->scanCode) << 16);
    if (alt) {
        lParam |= LPARAM{1} << 29;
    }
    if (event.repeat != 0) {
        lParam |= LPARAM{1} << 30;
    }
    Post(window, message, key->virtualKey, lParam);
}

void TranslateEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKeyEvent(event.key);
        break;
    case SDL_MOUSEMOTION:
        if (PlatformWindow* window = WindowOfEvent(event.motion.windowID)) {
            constexpr LPARAM kHitClient = 1;
            // Motion is reported only as a cursor request, with the hit code in the low word and
            // the mouse message in the high word: 1 and 0x200 give 0x2000001.
            Post(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), kHitClient | (LPARAM{WM_MOUSEMOVE} << 16));
        }
        break;
    case SDL_QUIT:
        // A request to quit the whole program goes to the oldest window as an ordinary close, so
        // its procedure decides what happens.
        if (PlatformWindow* window = FirstWindow()) {
            Post(window, WM_CLOSE, 0, 0);
        }
        break;
    default:
        break;
    }
}

void PostDueTimers()
{
    const DWORD now = timeGetTime();
    for (Timer& timer : System().timers) {
        // The signed difference holds across the wrap: due at 0xFFFFFFF0 and now at 0x10 gives 32,
        // so the timer is due.
        if (static_cast<std::int32_t>(now - timer.dueMs) >= 0) {
            Post(timer.window, WM_TIMER, timer.id, 0);
            // The next period counts from now, so missed periods are not made up: a 10 ms timer
            // found 35 ms late posts once and is due again in 10 ms.
            timer.dueMs = now + timer.periodMs;
        }
    }
}

void Pump()
{
    if (System().sdlReady) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            TranslateEvent(event);
        }
    }
    PostDueTimers();
}

// A null window accepts the messages of any window, and a range of 0 to 0 accepts any number;
// otherwise both ends of the range are included.
bool Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax)
{
    if (window != nullptr && message.hwnd != window) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0) {
        return true;
    }
    return message.message >= filterMin && message.message <= filterMax;
}

// Takes the oldest match, not just the front, so messages that a filter passes over keep their
// order. With remove false the message stays queued and can be found again.
bool TakeQueued(MSG* message, HWND window, UINT filterMin, UINT filterMax, bool remove)
{
    auto& queue = System().queue;
    const auto found = std::find_if(queue.begin(), queue.end(),
                                    [&](const MSG& msg) { return Matches(msg, window, filterMin, filterMax); });
    if (found == queue.end()) {
        return false;
    }
    *message = *found;
    if (remove) {
        queue.erase(found);
    }
    return true;
}

void MakeQuitMessage(MSG* message)
{
    *message = MSG{};
    message->message = WM_QUIT;
    message->wParam = static_cast<WPARAM>(System().quitCode);
    message->time = timeGetTime();
}

// The time until the next timer is due, for blocking waits.
int WaitTimeoutMs()
{
    const auto& timers = System().timers;
    if (timers.empty()) {
        return -1;
    }
    const DWORD now = timeGetTime();
    std::int32_t soonest = INT32_MAX;
    for (const Timer& timer : timers) {
        // An overdue timer gives a negative value, raised to 0 below so that the wait ends at
        // once: one timer with 30 ms to go and one 5 ms late give -5, then 0.
        soonest = std::min(soonest, static_cast<std::int32_t>(timer.dueMs - now));
    }
    return std::max(soonest, 0);
}

// Compares addresses without following the handle, so it can be asked about null or
// g_foreignWindow, which both give false.
bool IsOwnWindow(HWND window)
{
    const auto& windows = System().windows;
    return std::any_of(windows.begin(), windows.end(), [&](const auto& own) { return own.get() == window; });
}

void Move(PlatformWindow* window, int x, int y)
{
    if (window->sdl != nullptr) {
        SDL_SetWindowPosition(window->sdl, x, y);
    }
}

void Resize(PlatformWindow* window, int width, int height)
{
    // A size that is not positive in both directions is ignored and the old one stays.
    if (window->sdl != nullptr && width > 0 && height > 0) {
        SDL_SetWindowSize(window->sdl, width, height);
    }
}

}  // namespace

// Reads an icon from a PNG file; other image types and built-in resources give null. The caller
// owns the returned surface and gives it back through DestroyIcon.
HANDLE LoadImageA(HINSTANCE, const char* name, UINT type, int, int, UINT flags)
{
    if (name == nullptr || type != IMAGE_ICON || (flags & LR_LOADFROMFILE) == 0) {
        return nullptr;
    }
    std::FILE* file = std::fopen(PlatformPath(name).c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    constexpr unsigned kLargestIcon = 256;
    PngImage image;
    if (!DecodePng(bytes.data(), bytes.size(), kLargestIcon, image)) {
        return nullptr;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                       static_cast<int>(image.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) {
        return nullptr;
    }
    for (unsigned y = 0; y < image.height; ++y) {
        // Copied row by row because pitch, the byte length of a surface row, may be larger than
        // width times 4.
        std::memcpy(static_cast<Uint8*>(icon->pixels) + static_cast<std::size_t>(y) * icon->pitch,
                    image.pixels.data() + static_cast<std::size_t>(y) * image.width, image.width * 4u);
    }
    return icon;
}

BOOL DestroyIcon(HICON icon)
{
    if (icon == nullptr) {
        return FALSE;
    }
    SDL_FreeSurface(static_cast<SDL_Surface*>(icon));
    return TRUE;
}

// A name that is already registered gives 0 until UnregisterClassA removes it. The structure is
// copied, but its hIcon is still the caller's surface and must live as long as windows are created
// from the class.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr) {
        return 0;
    }
    auto& classes = System().classes;
    if (classes.count(windowClass->lpszClassName) != 0) {
        return 0;
    }
    classes[windowClass->lpszClassName] = *windowClass;
    return static_cast<ATOM>(classes.size());
}

// Windows already made from the class keep working, as they hold their own procedure and name.
BOOL UnregisterClassA(const char* className, HINSTANCE)
{
    return className != nullptr && System().classes.erase(className) != 0 ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, void*)
{
    auto& classes = System().classes;
    const auto found = className != nullptr ? classes.find(className) : classes.end();
    if (found == classes.end() || !EnsureVideo()) {
        return nullptr;
    }
    auto window = std::make_unique<PlatformWindow>();
    window->procedure = found->second.lpfnWndProc;
    window->className = className;
    window->title = title != nullptr ? title : "";
    window->style = style;
    window->exStyle = exStyle;
    window->instanceLock =
        TakeInstanceLock(kWindowLock, WindowLockName(window->className, window->title), kDriverVariable);
    const Uint32 flags = (style & WS_VISIBLE) != 0 ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    // The stored title is CP932 while SDL takes UTF-8. A width or height below 1 is raised to 1.
    window->sdl = SDL_CreateWindow(SjisToUtf8(window->title).c_str(), x, y, std::max(width, 1), std::max(height, 1), flags);
    if (window->sdl == nullptr) {
        if (window->instanceLock >= 0) {
            // The unique_ptr frees only the structure, so the descriptor has to be closed by hand,
            // or this process would hold the lock with no window.
            close(window->instanceLock);
        }
        return nullptr;
    }
    if (found->second.hIcon != nullptr) {
        SDL_SetWindowIcon(window->sdl, static_cast<SDL_Surface*>(found->second.hIcon));
    }
    System().windows.push_back(std::move(window));
    return System().windows.back().get();
}

BOOL DestroyWindow(HWND window)
{
    if (!IsOwnWindow(window)) {
        return FALSE;
    }
    // The procedure runs first, while the window is still listed and its handle works. Messages it
    // posts to this window are removed below with the rest, but a quit posted here survives, as it
    // is a flag and not a queue entry.
    window->procedure(window, WM_DESTROY, 0, 0);
    WindowSystem& system = System();
    std::erase_if(system.timers, [&](const Timer& timer) { return timer.window == window; });
    std::erase_if(system.queue, [&](const MSG& msg) { return msg.hwnd == window; });
    SDL_DestroyWindow(window->sdl);
    if (window->instanceLock >= 0) {
        close(window->instanceLock);
    }
    // This frees the structure, so it comes after the last use of sdl and instanceLock; the handle
    // must not be used afterwards.
    std::erase_if(system.windows, [&](const auto& own) { return own.get() == window; });
    return TRUE;
}

BOOL ShowWindow(HWND window, int command)
{
    if (!IsOwnWindow(window)) {
        return FALSE;
    }
    // Read before the change, since the result tells the earlier state and not success: showing a
    // hidden window returns FALSE.
    const bool wasVisible = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
    switch (command) {
    case SW_HIDE:
        SDL_HideWindow(window->sdl);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        SDL_MinimizeWindow(window->sdl);
        break;
    case SW_SHOWMAXIMIZED:
        SDL_MaximizeWindow(window->sdl);
        break;
    case SW_RESTORE:
        // Restoring alone does not show a hidden window.
        SDL_ShowWindow(window->sdl);
        SDL_RestoreWindow(window->sdl);
        break;
    default:
        SDL_ShowWindow(window->sdl);
        SDL_RaiseWindow(window->sdl);
        break;
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindow(HWND window)
{
    return IsOwnWindow(window) ? TRUE : FALSE;
}

// Null arguments are compared as empty strings, not as wildcards. Windows of this process are
// searched first; only then is the lock tested for another process, and a hit there returns a
// placeholder that IsOwnWindow rejects.
HWND FindWindowA(const char* className, const char* title)
{
    const std::string wantedClass = className != nullptr ? className : "";
    const std::string wantedTitle = title != nullptr ? title : "";
    for (auto& window : System().windows) {
        if (window->className == wantedClass && window->title == wantedTitle) {
            return window.get();
        }
    }
    const bool elsewhere = IsInstanceLockedElsewhere(kWindowLock, WindowLockName(wantedClass, wantedTitle), kDriverVariable);
    return elsewhere ? &g_foreignWindow : nullptr;
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (!IsOwnWindow(window) || rect == nullptr) {
        return FALSE;
    }
    // Right and bottom lie one past the last pixel: position 100,50 with size 640 by 480 gives
    // 100,50,740,530.
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &width, &height);
    *rect = RECT{x, y, x + width, y + height};
    return TRUE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement)
{
    if (!IsOwnWindow(window) || placement == nullptr) {
        return FALSE;
    }
    const Uint32 flags = SDL_GetWindowFlags(window->sdl);
    placement->flags = 0;
    placement->showCmd = (flags & SDL_WINDOW_MINIMIZED) != 0   ? SW_SHOWMINIMIZED
                         : (flags & SDL_WINDOW_MAXIMIZED) != 0 ? SW_SHOWMAXIMIZED
                                                               : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    GetWindowRect(window, &placement->rcNormalPosition);
    return TRUE;
}

// Only the style can be changed; any other index returns 0. Of the new style, only WS_CAPTION
// reaches the SDL window, where it switches the border on or off.
LONG SetWindowLongA(HWND window, int index, LONG value)
{
    if (!IsOwnWindow(window) || index != GWL_STYLE) {
        return 0;
    }
    const LONG previous = static_cast<LONG>(window->style);
    window->style = static_cast<DWORD>(value);
    SDL_SetWindowBordered(window->sdl, (window->style & WS_CAPTION) != 0 ? SDL_TRUE : SDL_FALSE);
    return previous;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags)
{
    if (!IsOwnWindow(window)) {
        return FALSE;
    }
    // Each flag turns off its own half, so with both set nothing changes and the call still
    // returns TRUE.
    if ((flags & SWP_NOSIZE) == 0) {
        Resize(window, width, height);
    }
    if ((flags & SWP_NOMOVE) == 0) {
        Move(window, x, y);
    }
    return TRUE;
}

// The desktop draws the frame outside the client area here, so window and client rectangles agree.
BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD)
{
    return rect != nullptr ? TRUE : FALSE;
}

BOOL ValidateRect(HWND window, const RECT*)
{
    if (window != nullptr && !IsOwnWindow(window)) {
        return FALSE;
    }
    // The rectangle is ignored: every queued paint message of the window goes at once. A null
    // window matches only messages posted without a window.
    std::erase_if(System().queue, [&](const MSG& msg) { return msg.message == WM_PAINT && msg.hwnd == window; });
    return TRUE;
}

BOOL SystemParametersInfoA(UINT action, UINT, void* value, UINT)
{
    if (action != SPI_GETWORKAREA || value == nullptr || !EnsureVideo()) {
        return FALSE;
    }
    // Position and size become edges: an area at 0,30 of 1920 by 1050 gives 0,30,1920,1080.
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) {
        return FALSE;
    }
    *static_cast<RECT*>(value) = RECT{area.x, area.y, area.x + area.w, area.y + area.h};
    return TRUE;
}

int GetSystemMetrics(int index)
{
    SDL_DisplayMode mode{};
    if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return 0;
    }
    switch (index) {
    case SM_CXSCREEN:
        return mode.w;
    case SM_CYSCREEN:
        return mode.h;
    default:
        return 0;
    }
}

// Does not wait for a message. Without PM_REMOVE the message, or the pending quit, stays for the
// next call.
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (message == nullptr) {
        return FALSE;
    }
    Pump();
    if (TakeQueued(message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) {
        return TRUE;
    }
    if (System().quitPosted) {
        MakeQuitMessage(message);
        if ((removeFlags & PM_REMOVE) != 0) {
            System().quitPosted = false;
        }
        return TRUE;
    }
    return FALSE;
}

// Returns TRUE for a message, FALSE for the quit, and -1 for a bad argument or when SDL is not
// running, so a loop has to test for greater than 0 and not for non-zero.
BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax)
{
    if (message == nullptr || (window != nullptr && !IsOwnWindow(window))) {
        return -1;
    }
    for (;;) {
        Pump();
        if (TakeQueued(message, window, filterMin, filterMax, true)) {
            return TRUE;
        }
        if (System().quitPosted) {
            System().quitPosted = false;
            MakeQuitMessage(message);
            return FALSE;
        }
        if (!System().sdlReady) {
            return -1;
        }
        SDL_Event event;
        // Waits until an event comes or the next timer is due. The event taken here has left SDL's
        // queue, so it is translated at once; the next pass pumps the rest and posts the timer.
        if (SDL_WaitEventTimeout(&event, WaitTimeoutMs()) != 0) {
            TranslateEvent(event);
        }
    }
}

// Only reports whether the message is a key press; no character message is posted.
BOOL TranslateMessage(const MSG* message)
{
    return message != nullptr && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* message)
{
    if (message == nullptr || !IsOwnWindow(message->hwnd)) {
        return 0;
    }
    return message->hwnd->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

// Closing is the only message with a default: it destroys the window, which calls the procedure
// back with WM_DESTROY before this returns.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE) {
        DestroyWindow(window);
    }
    return 0;
}

// A null window is allowed; its message is found only by callers that ask for the messages of any
// window.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window != nullptr && !IsOwnWindow(window)) {
        return FALSE;
    }
    Post(window, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    System().quitPosted = true;
    System().quitCode = exitCode;
}

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count)
{
    if (entries == nullptr || count <= 0) {
        return nullptr;
    }
    auto* table = new PlatformAccelTable;
    // Copied, so the caller's array need not outlive the call.
    table->entries.assign(entries, entries + count);
    return table;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    delete table;
    return table != nullptr ? TRUE : FALSE;
}

int TranslateAcceleratorA(HWND window, HACCEL table, MSG* message)
{
    if (table == nullptr || message == nullptr || !IsOwnWindow(window)) {
        return 0;
    }
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) {
        return 0;
    }
    const SDL_Keymod mods = SDL_GetModState();
    const bool alt = (message->lParam & (LPARAM{1} << 29)) != 0;
    const bool control = (mods & KMOD_CTRL) != 0;
    const bool shift = (mods & KMOD_SHIFT) != 0;
    for (const ACCEL& entry : table->entries) {
        if ((entry.fVirt & FVIRTKEY) == 0 || entry.key != message->wParam) {
            continue;
        }
        // Modifiers must match exactly: an entry for Ctrl+S is not taken for Ctrl+Shift+S. Alt
        // comes from the message, Ctrl and Shift from SDL's state at this moment.
        if (((entry.fVirt & FALT) != 0) != alt || ((entry.fVirt & FCONTROL) != 0) != control ||
            ((entry.fVirt & FSHIFT) != 0) != shift) {
            continue;
        }
        // The 1 in the high word marks an accelerator as the source: command 40 arrives as
        // 0x10028. The procedure is called directly, past the queue.
        window->procedure(window, WM_COMMAND, entry.cmd | (WPARAM{1} << 16), 0);
        return 1;
    }
    return 0;
}

// Setting a timer that already exists replaces it and starts its period afresh. The last argument
// is ignored: ticks arrive as WM_TIMER with the id in wParam.
std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT periodMs, void*)
{
    if (!IsOwnWindow(window)) {
        return 0;
    }
    auto& timers = System().timers;
    std::erase_if(timers, [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    timers.push_back(Timer{window, id, periodMs, timeGetTime() + periodMs});
    return id;
}

// A WM_TIMER already in the queue stays there and can still arrive after this.
BOOL KillTimer(HWND window, std::uintptr_t id)
{
    auto& timers = System().timers;
    const std::size_t removed =
        std::erase_if(timers, [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    return removed != 0 ? TRUE : FALSE;
}

// Knows only Shift, Ctrl and Alt; other keys read as up. A held key sets the top bit, which makes
// the short negative.
short GetKeyState(int virtualKey)
{
    const SDL_Keymod mods = System().sdlReady ? SDL_GetModState() : KMOD_NONE;
    bool held = false;
    switch (virtualKey) {
    case VK_SHIFT:
        held = (mods & KMOD_SHIFT) != 0;
        break;
    case VK_CONTROL:
        held = (mods & KMOD_CTRL) != 0;
        break;
    case VK_MENU:
        held = (mods & KMOD_ALT) != 0;
        break;
    default:
        break;
    }
    return static_cast<short>(held ? 0x8000 : 0);
}

int ShowCursor(BOOL show)
{
    int& count = System().cursorCount;
    // Calls add up: from 0, two hides give -2, and the cursor shows again only after two shows.
    count += show ? 1 : -1;
    if (System().sdlReady) {
        SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return count;
}

BOOL GetCursorPos(POINT* point)
{
    if (point == nullptr || !System().sdlReady) {
        return FALSE;
    }
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *point = POINT{x, y};
    return TRUE;
}

// Without a usable display, or when SDL's box fails, the text goes to stderr. The result is IDOK
// in each case, whatever buttons the type asks for.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type)
{
    const std::string message = SjisToUtf8(text != nullptr ? text : "");
    const std::string title = SjisToUtf8(caption != nullptr ? caption : "");
    if (!System().sdlReady || IsHeadless()) {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), message.c_str());
        return IDOK;
    }
    const Uint32 flags = (type & MB_ICONERROR) != 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* parent = IsOwnWindow(owner) ? owner->sdl : nullptr;
    if (SDL_ShowSimpleMessageBox(flags, title.c_str(), message.c_str(), parent) != 0) {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), message.c_str());
    }
    return IDOK;
}

// The SDL window still belongs to the PlatformWindow and ends with DestroyWindow, so callers must
// not destroy or keep it.
SDL_Window* PlatformWindowSdl(HWND window)
{
    return IsOwnWindow(window) ? window->sdl : nullptr;
}
