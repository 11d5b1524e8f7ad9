/*
 * Feeds made-up key, focus and joystick input into SDL, so the input devices receive it the way
 * they receive real input. Key and focus changes are pushed as events, while a controller is an
 * SDL virtual joystick kept open so that its state can be set. Each attached controller holds a
 * joystick subsystem reference until it is detached.
 */
#include <SDL2/SDL.h>

#include "platform/dinput.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "platform/window.h"

struct PlatformVirtualController {
    SDL_Joystick* joystick;
};

namespace {

Uint32 WindowIdOf(HWND window)
{
    SDL_Window* sdl = PlatformWindowSdl(window);
    // PlatformSendKey goes ahead with id 0, while PlatformSendWindowFocus refuses it, since a
    // focus change needs a window to belong to.
    return sdl != nullptr ? SDL_GetWindowID(sdl) : 0;
}

}  // namespace

bool PlatformSendKey(HWND window, BYTE scanCode, bool down)
{
    const KeyCode* key = FindKeyByScanCode(scanCode);
    if (key == nullptr || SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return false;
    }
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowIdOf(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(key->sdlScancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    // SDL returns 0 for an event that a filter dropped, and that still counts as sent; only a
    // negative result is a failure.
    return SDL_PushEvent(&event) >= 0;
}

bool PlatformSendWindowFocus(HWND window, bool focused)
{
    const Uint32 id = WindowIdOf(window);
    if (id == 0) {
        return false;
    }
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = id;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return SDL_PushEvent(&event) >= 0;
}

PlatformVirtualController* PlatformAttachVirtualController(int axes, int buttons)
{
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        return nullptr;
    }
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
    SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (joystick == nullptr) {
        // Attaching can succeed and opening still fail, in which case the virtual joystick must be
        // detached again or it would stay listed.
        if (index >= 0) {
            SDL_JoystickDetachVirtual(index);
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return nullptr;
    }
    return new PlatformVirtualController{joystick};
}

void PlatformSetVirtualAxis(PlatformVirtualController* controller, int axis, std::int16_t value)
{
    // The new value shows only after the next SDL_JoystickUpdate, which the controller's
    // GetDeviceState makes itself.
    SDL_JoystickSetVirtualAxis(controller->joystick, axis, value);
}

void PlatformSetVirtualButton(PlatformVirtualController* controller, int button, bool pressed)
{
    SDL_JoystickSetVirtualButton(controller->joystick, button, pressed ? SDL_PRESSED : SDL_RELEASED);
}

void PlatformDetachVirtualController(PlatformVirtualController* controller)
{
    if (controller == nullptr) {
        return;
    }
    // The id must be read before the handle is closed; it then finds the joystick's current index,
    // which may have moved since attachment.
    const SDL_JoystickID id = SDL_JoystickInstanceID(controller->joystick);
    SDL_JoystickClose(controller->joystick);
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    delete controller;
}
