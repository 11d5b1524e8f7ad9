/*
 * Moves a device between not acquired, acquired and lost, and passes SDL's events to it. Acquire
 * and Unacquire act for the caller, while a focus loss seen by the event watch makes a foreground
 * device lost. The watch may run on another thread, so this state is guarded by m_mutex. Derived
 * classes add their own conditions for acquiring and are told through OnAcquiredLocked when
 * acquisition changes.
 */
#include "InputDevice.h"

#include "platform/window.h"

namespace dinput {

namespace {

// Exactly one flag of each pair must be set: both, neither, or any unknown bit is refused.
bool ValidLevel(DWORD level)
{
    const DWORD exclusive = level & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD focus = level & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    const DWORD known = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND;
    return (level & ~known) == 0 && (exclusive == DISCL_EXCLUSIVE || exclusive == DISCL_NONEXCLUSIVE) &&
           (focus == DISCL_FOREGROUND || focus == DISCL_BACKGROUND);
}

}  // namespace

// A failed start is remembered so that the destructor gives back only a reference that was really
// taken.
InputDevice::InputDevice() : m_eventsReady(SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {}

InputDevice::~InputDevice()
{
    if (m_eventsReady) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

void InputDevice::StartWatching()
{
    SDL_AddEventWatch(&InputDevice::Watch, this);
    m_watching = true;
}

ULONG InputDevice::AddRef()
{
    return ++m_references;
}

// The watch is removed here and not in the base destructor, because by then the derived part is
// gone and an event could still call its virtual methods.
ULONG InputDevice::Release()
{
    const ULONG left = --m_references;
    if (left == 0) {
        // No event may reach the device once it starts going.
        if (m_watching) {
            SDL_DelEventWatch(&InputDevice::Watch, this);
        }
        delete this;
    }
    return left;
}

HRESULT InputDevice::SetCooperativeLevel(HWND window, DWORD level)
{
    if (!ValidLevel(level)) {
        return DIERR_INVALIDPARAM;
    }
    SDL_Window* sdl = PlatformWindowSdl(window);
    const bool foreground = (level & DISCL_FOREGROUND) != 0;
    if (foreground && sdl == nullptr) {
        return E_HANDLE;
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_acquired) {
            return DIERR_ACQUIRED;
        }
        m_foreground = foreground;
        // A background device may have no window; its id 0 then matches no focus event.
        m_windowId = sdl != nullptr ? SDL_GetWindowID(sdl) : 0;
        // Whether the window has the focus now is not known to a headless display; only a loss
        // reported afterwards counts.
        m_focusLost = false;
    }
    if (!foreground) {
        // Controllers read in the background must keep updating while no window has the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    return DI_OK;
}

HRESULT InputDevice::Acquire()
{
    std::lock_guard lock(m_mutex);
    if (!HasDataFormat()) {
        return DIERR_INVALIDPARAM;
    }
    if (m_acquired) {
        return DI_NOEFFECT;
    }
    // After a focus loss the device cannot be acquired until the window reports focus again or a
    // new cooperative level is set.
    if (m_foreground && m_focusLost) {
        return DIERR_OTHERAPPHASPRIO;
    }
    if (const HRESULT refusal = AcquireRefusalLocked(); FAILED(refusal)) {
        return refusal;
    }
    m_acquired = true;
    m_lost = false;
    OnAcquiredLocked();
    return DI_OK;
}

HRESULT InputDevice::Unacquire()
{
    std::lock_guard lock(m_mutex);
    // Clearing this even when nothing is acquired makes later reads report DIERR_NOTACQUIRED
    // instead of DIERR_INPUTLOST.
    m_lost = false;
    if (!m_acquired) {
        return DI_NOEFFECT;
    }
    m_acquired = false;
    OnAcquiredLocked();
    return DI_OK;
}

HRESULT InputDevice::ReadableLocked() const
{
    if (m_acquired) {
        return DI_OK;
    }
    return m_lost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
}

void InputDevice::LoseLocked()
{
    // A device the caller has already given up is not marked lost.
    if (m_acquired) {
        m_acquired = false;
        m_lost = true;
        OnAcquiredLocked();
    }
}

int InputDevice::Watch(void* self, SDL_Event* event)
{
    auto* device = static_cast<InputDevice*>(self);
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        device->OnKey(event->key);
        break;
    case SDL_WINDOWEVENT:
        if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            device->OnWindowFocus(event->window.windowID, event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        break;
    default:
        break;
    }
    return 1;
}

void InputDevice::OnWindowFocus(Uint32 windowId, bool focused)
{
    std::lock_guard lock(m_mutex);
    if (windowId == 0 || windowId != m_windowId) {
        return;
    }
    // The flag is kept for background devices too, but only a foreground one is lost. Regaining
    // focus merely permits a new Acquire; it does not acquire the device again.
    m_focusLost = !focused;
    if (!focused && m_foreground) {
        LoseLocked();
    }
}

}  // namespace dinput
