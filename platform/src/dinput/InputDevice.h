// What the keyboard and the controller devices share: reference counting, the cooperative level,
// acquisition, and the loss of a foreground device when its window loses the input focus.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <mutex>

#include "platform/dinput.h"

namespace dinput {

class InputDevice : public IDirectInputDevice8A {
public:
    // Starts seeing SDL's events; called once the device is fully made.
    void StartWatching();

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;

protected:
    InputDevice();
    virtual ~InputDevice();

    // DI_OK while acquired; otherwise why the device cannot be read. Called with m_mutex held.
    HRESULT ReadableLocked() const;
    // Marks an acquired device lost (its next reads say DIERR_INPUTLOST). Called with m_mutex held.
    void LoseLocked();

    virtual bool HasDataFormat() const = 0;
    // A device-specific refusal to be acquired, DI_OK otherwise. Called with m_mutex held.
    virtual HRESULT AcquireRefusalLocked() const { return DI_OK; }
    // The device was acquired or gave up. Called with m_mutex held.
    virtual void OnAcquiredLocked() {}
    // A key went down or up. Called on the thread that queued the event, without m_mutex.
    virtual void OnKey(const SDL_KeyboardEvent& /*event*/) {}

    mutable std::mutex m_mutex;
    bool m_acquired = false;

private:
    static int Watch(void* self, SDL_Event* event);
    void OnWindowFocus(Uint32 windowId, bool focused);

    std::atomic<ULONG> m_references{1};
    bool m_eventsReady = false;
    bool m_watching = false;
    bool m_lost = false;
    bool m_foreground = false;
    bool m_focusLost = false;
    Uint32 m_windowId = 0;
};

}  // namespace dinput
