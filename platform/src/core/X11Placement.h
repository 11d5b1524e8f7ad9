// Placing windows shown on an X display. A window's position here is always that of its own area,
// without the frame a window manager may put around it; the manager is told so once, and then
// places the frame itself, whatever frame the window has at that moment (none in full screen, one
// again just after). Elsewhere (a Wayland desktop, the headless drivers) SDL is left to it.
#pragma once

struct SDL_Window;

// Tells the window manager that the window's position is that of its own area: when the window
// first shows and on every move, the frame goes around that place.
void PlaceByOwnArea(SDL_Window* window);

// Moves the window's own area to (x, y) on the screen; false where the window does not show
// through X, for the caller to ask SDL.
bool MoveOwnArea(SDL_Window* window, int x, int y);

// True when a window manager that follows the desktop conventions runs on the window's X display
// and lists full screen among what it does; also true where the window does not show through X,
// where SDL's full screen is all there is.
bool WindowManagerDoesFullScreen(SDL_Window* window);
