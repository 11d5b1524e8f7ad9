// A game controller: an SDL joystick read through the caller's data format.
#pragma once

#include <vector>

#include "InputDevice.h"

namespace dinput {

// The device's own objects: its axes, then its buttons.
struct ControllerObject {
    GUID type;
    DWORD id;  // type bits and instance, as DIPH_BYID names it
    bool axis;
    int index;  // SDL's axis or button number
    LONG min = 0;
    LONG max = 65535;
};

class ControllerDevice final : public InputDevice {
public:
    // Takes over an opened joystick (and one reference to SDL's joystick subsystem).
    explicit ControllerDevice(SDL_Joystick* joystick);
    ~ControllerDevice() override;

    HRESULT GetCapabilities(DIDEVCAPS* caps) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context, DWORD flags) override;
    HRESULT SetProperty(const GUID& property, const DIPROPHEADER* header) override;
    HRESULT GetDeviceState(DWORD size, void* state) override;
    HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags) override;
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT Poll() override;

private:
    // Where an object of the data format reads from; object -1 for an optional object it lacks.
    struct Placement {
        int object;
        DWORD offset;
    };

    bool HasDataFormat() const override { return m_formatSet; }
    HRESULT AcquireRefusalLocked() const override;
    ControllerObject* FindById(DWORD id);
    ControllerObject* FindByOffset(DWORD offset);
    DWORD OffsetOf(int object) const;
    LONG AxisValue(const ControllerObject& object) const;

    SDL_Joystick* m_joystick;
    std::vector<ControllerObject> m_objects;
    bool m_formatSet = false;
    DWORD m_dataSize = 0;
    std::vector<Placement> m_placements;
};

}  // namespace dinput
