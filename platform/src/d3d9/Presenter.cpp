#include "Presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#include "platform/window.h"

namespace {

SDL_Window* SdlWindowOf(HWND window) { return window != nullptr ? PlatformWindowSdl(window) : nullptr; }

SDL_Rect LetterboxedArea(int windowWidth, int windowHeight, UINT imageWidth, UINT imageHeight)
{
    // The largest area of the image's aspect ratio that fits, centred.
    long long scaledWidth = static_cast<long long>(windowHeight) * imageWidth / imageHeight;
    SDL_Rect area{0, 0, windowWidth, windowHeight};
    if (scaledWidth <= windowWidth) {
        area.w = static_cast<int>(scaledWidth);
    } else {
        area.h = static_cast<int>(static_cast<long long>(windowWidth) * imageHeight / imageWidth);
    }
    area.x = (windowWidth - area.w) / 2;
    area.y = (windowHeight - area.h) / 2;
    return area;
}

// The part of the window surface that is really on screen. SDL takes a window switched to full
// screen to be the size of the display at once; until the window manager has carried that out, or
// where it refuses, the window keeps its size and a picture made for SDL's size would be shown
// magnified and cut off. So on X the server is asked for the window's size.
SDL_Point ShownSize(SDL_Window* window, const SDL_Surface& surface)
{
    SDL_Point size{surface.w, surface.h};
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    XWindowAttributes attributes{};
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
        XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
        size.x = std::min(size.x, attributes.width);
        size.y = std::min(size.y, attributes.height);
    }
#endif
    return size;
}

}  // namespace

void ShowInWindow(HWND window, const PresentedImage& image)
{
    SDL_Window* sdlWindow = SdlWindowOf(window);
    if (sdlWindow == nullptr || image.width == 0 || image.height == 0) {
        return;
    }
    SDL_Surface* windowSurface = SDL_GetWindowSurface(sdlWindow);
    if (windowSurface == nullptr) {
        return;
    }
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(image.pixels), static_cast<int>(image.width), static_cast<int>(image.height), 32,
        static_cast<int>(image.width * 4), image.hasAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    if (source == nullptr) {
        return;
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const SDL_Point shown = ShownSize(sdlWindow, *windowSurface);
    SDL_Rect area = LetterboxedArea(shown.x, shown.y, image.width, image.height);
    SDL_FillRect(windowSurface, nullptr, SDL_MapRGB(windowSurface->format, 0, 0, 0));
    if (area.w > 0 && area.h > 0) {
        SDL_BlitScaled(source, nullptr, windowSurface, &area);
    }
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(sdlWindow);
}

POINT ClientOriginOnScreen(HWND window)
{
    POINT origin{0, 0};
    SDL_Window* sdlWindow = SdlWindowOf(window);
    if (sdlWindow != nullptr) {
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(sdlWindow, &x, &y);
        origin = POINT{x, y};
    }
    return origin;
}
