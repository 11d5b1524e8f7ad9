#include "X11Placement.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>
#endif

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

bool g_errorSeen = false;

int NoteError(Display*, XErrorEvent*)
{
    g_errorSeen = true;
    return 0;
}

// The window's X connection and window, when it shows through X.
bool X11WindowOf(SDL_Window* window, Display*& display, Window& x11Window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    x11Window = info.info.x11.window;
    return true;
}

// The 32-bit items (atoms, windows) of a window's property of that type; empty when it has none or
// the window is gone.
std::vector<unsigned long> ReadWordsOf(Display* display, Window window, const char* name, Atom type)
{
    std::vector<unsigned long> values;
    const Atom property = XInternAtom(display, name, True);
    if (property == None) {
        return values;
    }
    constexpr long kMostWords = 1024;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, kMostWords, False, type, &actualType, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr && actualType == type && format == 32) {
        const auto* words = reinterpret_cast<const unsigned long*>(data);
        values.assign(words, words + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return values;
}

// The window a running window manager keeps to announce itself: the root names it, and it names
// itself, so that a name left behind by a manager that died does not count.
bool ManagerAnnounced(Display* display, Window root)
{
    const std::vector<unsigned long> named = ReadWordsOf(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (named.size() != 1) {
        return false;
    }
    const std::vector<unsigned long> itself = ReadWordsOf(display, named[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return itself.size() == 1 && itself[0] == named[0];
}

bool ManagerListsFullScreen(Display* display, Window root)
{
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    const std::vector<unsigned long> supported = ReadWordsOf(display, root, "_NET_SUPPORTED", XA_ATOM);
    return fullScreen != None && std::find(supported.begin(), supported.end(), fullScreen) != supported.end();
}

#endif

}  // namespace

void PlaceByOwnArea([[maybe_unused]] SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window x11Window = None;
    XSizeHints* hints = XAllocSizeHints();
    long given = 0;
    if (hints != nullptr && X11WindowOf(window, display, x11Window)) {
        XGetWMNormalHints(display, x11Window, hints, &given);
        hints->flags |= PWinGravity;
        hints->win_gravity = StaticGravity;
        XSetWMNormalHints(display, x11Window, hints);
    }
    if (hints != nullptr) {
        XFree(hints);
    }
#endif
}

bool MoveOwnArea([[maybe_unused]] SDL_Window* window, [[maybe_unused]] int x, [[maybe_unused]] int y)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window x11Window = None;
    if (X11WindowOf(window, display, x11Window)) {
        XMoveWindow(display, x11Window, x, y);
        XFlush(display);
        return true;
    }
#endif
    return false;
}

bool WindowManagerDoesFullScreen([[maybe_unused]] SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window x11Window = None;
    if (!X11WindowOf(window, display, x11Window)) {
        return true;
    }
    // The announced window may be gone; asking about it must not end the program.
    XSync(display, False);
    g_errorSeen = false;
    const auto previous = XSetErrorHandler(NoteError);
    const Window root = DefaultRootWindow(display);
    const bool does = ManagerAnnounced(display, root) && ManagerListsFullScreen(display, root);
    XSync(display, False);
    XSetErrorHandler(previous);
    return does && !g_errorSeen;
#else
    return true;
#endif
}
