// Placing windows shown on an X display. Elsewhere (a Wayland desktop, the headless drivers) SDL is
// left to it.
#pragma once

struct SDL_Window;

// True when a window manager that follows the desktop conventions runs on the window's X display
// and lists full screen among what it does; also true where the window does not show through X,
// where SDL's full screen is all there is.
bool WindowManagerDoesFullScreen(SDL_Window* window);
