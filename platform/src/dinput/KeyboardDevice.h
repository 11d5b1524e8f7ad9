// The system keyboard: a key state and a buffer of key events, both kept from SDL's key events.
#pragma once

#include <array>
#include <deque>

#include "InputDevice.h"

namespace dinput {

class KeyboardDevice final : public InputDevice {
public:
    HRESULT GetCapabilities(DIDEVCAPS* caps) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context, DWORD flags) override;
    HRESULT SetProperty(const GUID& property, const DIPROPHEADER* header) override;
    HRESULT GetDeviceState(DWORD size, void* state) override;
    HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags) override;
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT Poll() override;

private:
    bool HasDataFormat() const override { return m_formatSet; }
    void OnAcquiredLocked() override;
    void OnKey(const SDL_KeyboardEvent& event) override;

    bool m_formatSet = false;
    bool m_overflow = false;
    DWORD m_bufferSize = 0;
    DWORD m_sequence = 0;
    std::array<BYTE, 256> m_keys{};  // 0x80 while down
    std::deque<DIDEVICEOBJECTDATA> m_events;
};

}  // namespace dinput
