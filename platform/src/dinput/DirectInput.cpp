/*
 * Finds game controllers through SDL and creates keyboard and controller devices. EnumDevices
 * gives each joystick a GUID that holds its SDL instance id; CreateDevice reads the id back and
 * looks up the joystick's present index to open it. The interface object and each controller
 * device hold their own references to the joystick subsystem, so they can be released in either
 * order.
 */
#include <SDL2/SDL.h>

#include <atomic>
#include <cstring>

#include "ControllerDevice.h"
#include "KeyboardDevice.h"
#include "platform/dinput.h"
#include "platform/mmsystem.h"

namespace {

// A controller's instance identity carries SDL's joystick instance id.
constexpr DWORD kControllerMark = 0x51ad0200;

// The id fills the last four bytes, lowest byte first: id 0x0102 gives Data4[4] = 0x02 and
// Data4[5] = 0x01. IsControllerInstanceGuid must read the same layout.
GUID ControllerInstanceGuid(SDL_JoystickID id)
{
    GUID guid{kControllerMark, 0x7a1e, 0x4c11, {0x9d, 0x10, 0, 0, 0, 0, 0, 0}};
    const auto value = static_cast<std::uint32_t>(id);
    for (int i = 0; i < 4; ++i) {
        guid.Data4[4 + i] = static_cast<BYTE>(value >> (8 * i));
    }
    return guid;
}

// Clearing the id bytes and comparing with the GUID for id 0 checks all the fixed bytes at once.
// The id is written only on a match.
bool IsControllerInstanceGuid(const GUID& guid, SDL_JoystickID* id)
{
    GUID probe = guid;
    std::memset(probe.Data4 + 4, 0, 4);
    if (!(probe == ControllerInstanceGuid(0))) {
        return false;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(guid.Data4[4 + i]) << (8 * i);
    }
    *id = static_cast<SDL_JoystickID>(value);
    return true;
}

// The device index of a joystick by its instance id, or -1 when it is gone.
int JoystickIndexOf(SDL_JoystickID id)
{
    // SDL's device indices shift as joysticks come and go while instance ids stay, so the index is
    // looked up anew at each use.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            return index;
        }
    }
    return -1;
}

DIDEVICEINSTANCEA ControllerInstance(int index)
{
    DIDEVICEINSTANCEA instance{};
    instance.dwSize = sizeof instance;
    instance.guidInstance = ControllerInstanceGuid(SDL_JoystickGetDeviceInstanceID(index));
    // The product number goes in the high word and the vendor in the low: product 0x5678 of vendor
    // 0x1234 gives 0x56781234.
    instance.guidProduct.Data1 = (static_cast<DWORD>(SDL_JoystickGetDeviceProduct(index)) << 16) |
                                 SDL_JoystickGetDeviceVendor(index);
    instance.dwDevType = DI8DEVTYPE_GAMEPAD;
    const char* name = SDL_JoystickNameForIndex(index);
    std::snprintf(instance.tszInstanceName, sizeof instance.tszInstanceName, "%s", name != nullptr ? name : "");
    std::snprintf(instance.tszProductName, sizeof instance.tszProductName, "%s", instance.tszInstanceName);
    return instance;
}

class DirectInput final : public IDirectInput8A {
public:
    // A failed start is remembered rather than reported: keyboards can still be created, and
    // EnumDevices then lists nothing.
    DirectInput() : m_joysticksReady(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {}

    ULONG AddRef() override { return ++m_references; }

    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0) {
            delete this;
        }
        // The count was copied before the deletion, because the member no longer exists here once
        // the last reference is gone.
        return left;
    }

    HRESULT CreateDevice(const GUID& instance, IDirectInputDevice8A** device, void* outer) override
    {
        if (device == nullptr || outer != nullptr) {
            return DIERR_INVALIDPARAM;
        }
        *device = nullptr;
        dinput::InputDevice* made = nullptr;
        SDL_JoystickID id = 0;
        if (instance == GUID_SysKeyboard) {
            made = new dinput::KeyboardDevice();
        } else if (IsControllerInstanceGuid(instance, &id)) {
            made = OpenController(id);
        }
        // An unknown GUID and a controller unplugged since it was listed both end here.
        if (made == nullptr) {
            return DIERR_DEVICENOTREG;
        }
        // The watch calls virtual methods, possibly from another thread at once, so it is added
        // only after the derived constructor has finished.
        made->StartWatching();
        *device = made;
        return DI_OK;
    }

    HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* context, DWORD) override
    {
        if (deviceClass != DI8DEVCLASS_GAMECTRL || callback == nullptr) {
            return DIERR_INVALIDPARAM;
        }
        if (!m_joysticksReady) {
            return DI_OK;
        }
        SDL_JoystickUpdate();  // takes in controllers plugged in since
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            const DIDEVICEINSTANCEA instance = ControllerInstance(index);
            if (callback(&instance, context) == DIENUM_STOP) {
                break;
            }
        }
        return DI_OK;
    }

private:
    ~DirectInput()
    {
        if (m_joysticksReady) {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        }
    }

    // The device keeps the joystick subsystem up for as long as it lives.
    dinput::InputDevice* OpenController(SDL_JoystickID id)
    {
        // This reference passes to the new device, whose destructor gives it back; when the
        // joystick cannot be opened it is returned here instead.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            return nullptr;
        }
        const int index = JoystickIndexOf(id);
        SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        if (joystick == nullptr) {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            return nullptr;
        }
        return new dinput::ControllerDevice(joystick);
    }

    std::atomic<ULONG> m_references{1};
    bool m_joysticksReady;
};

}  // namespace

HRESULT DirectInput8Create(HINSTANCE, DWORD version, const GUID& iid, void** object, void* outer)
{
    if (object == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    *object = nullptr;
    if (version != DIRECTINPUT_VERSION || outer != nullptr) {
        return DIERR_INVALIDPARAM;
    }
    // Past this check the new object starts with one reference, which belongs to the caller.
    if (!(iid == IID_IDirectInput8A)) {
        return E_NOINTERFACE;
    }
    *object = static_cast<IDirectInput8A*>(new DirectInput());
    return DI_OK;
}

UINT joyGetNumDevs()
{
    // The count of joysticks the system could serve, as the multimedia functions report it.
    constexpr UINT kJoystickSlots = 16;
    // Starting the subsystem is only a test that joysticks can be served. SDL counts these calls,
    // so the matching quit does not disturb other users, and the result does not depend on how
    // many joysticks are connected.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        return 0;
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return kJoystickSlots;
}
