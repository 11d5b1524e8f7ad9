/*
 * Presents an SDL joystick as a DirectInput device. The constructor lists the axes and buttons
 * once; SetDataFormat matches the caller's format against that list and keeps a placement for each
 * format entry, and GetDeviceState writes current values at the placed offsets. Ranges set through
 * SetProperty are stored in the same list and scale each axis value when it is read. Format and
 * ranges can change only while the device is not acquired, and a state read needs both a format
 * and a successful Acquire in the base class.
 */
#include "ControllerDevice.h"

#include <cstdio>
#include <cstring>

namespace dinput {

namespace {

// The first six SDL axes take the X, Y, Z, Rx, Ry and Rz types in that order. Any later axis is a
// slider, so axes 6 and 7 share a type and differ only by instance.
const GUID& AxisType(int index)
{
    static const GUID* const kAxes[] = {&GUID_XAxis, &GUID_YAxis, &GUID_ZAxis, &GUID_RxAxis, &GUID_RyAxis, &GUID_RzAxis};
    return index < 6 ? *kAxes[index] : GUID_Slider;
}

// Numbering restarts at 0 for the buttons, so axis 0 and button 0 share an instance number and
// only the type bits keep their ids apart. Placements store positions in this vector, so its order
// must not change once a format is set.
std::vector<ControllerObject> ObjectsOf(SDL_Joystick* joystick)
{
    std::vector<ControllerObject> objects;
    for (int axis = 0; axis < SDL_JoystickNumAxes(joystick); ++axis) {
        objects.push_back({AxisType(axis), DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(axis), true, axis});
    }
    for (int button = 0; button < SDL_JoystickNumButtons(joystick); ++button) {
        objects.push_back({GUID_Button, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(button), false, button});
    }
    return objects;
}

// Whether a device object answers an object of a data format (its type GUID, its kind and instance).
bool Answers(const ControllerObject& object, const DIOBJECTDATAFORMAT& wanted)
{
    // A null type GUID accepts every type.
    if (wanted.pguid != nullptr && !(*wanted.pguid == object.type)) {
        return false;
    }
    // An entry that names neither kind accepts both axes and buttons.
    const DWORD kinds = wanted.dwType & (DIDFT_AXIS | DIDFT_BUTTON);
    if (kinds != 0 && (object.axis ? (kinds & DIDFT_AXIS) : (kinds & DIDFT_BUTTON)) == 0) {
        return false;
    }
    const DWORD instance = wanted.dwType & DIDFT_INSTANCEMASK;
    return instance == DIDFT_ANYINSTANCE || DIDFT_GETINSTANCE(wanted.dwType) == static_cast<DWORD>(object.index);
}

bool ValidFormat(const DIDATAFORMAT* format)
{
    // The size checks come before the array is walked, since the walk relies on the caller's
    // entries having this layout. A null array is accepted only when the format has no objects.
    return format != nullptr && format->dwSize == sizeof(DIDATAFORMAT) &&
           format->dwObjSize == sizeof(DIOBJECTDATAFORMAT) && format->dwDataSize % 4 == 0 &&
           (format->dwNumObjs == 0 || format->rgodf != nullptr);
}

// An axis takes an aligned 32-bit value, a button one byte; both inside the state.
bool FitsInState(bool axis, DWORD offset, DWORD dataSize)
{
    // The 64-bit size keeps the sum from wrapping: a button at offset 0xFFFFFFFF would end at 0 in
    // 32 bits and pass the test.
    const std::uint64_t size = axis ? 4 : 1;
    return (!axis || offset % 4 == 0) && offset + size <= dataSize;
}

}  // namespace

ControllerDevice::ControllerDevice(SDL_Joystick* joystick) : m_joystick(joystick), m_objects(ObjectsOf(joystick)) {}

ControllerDevice::~ControllerDevice()
{
    // The joystick is closed before the subsystem reference is given back, because that reference
    // may be the last one and would shut down the subsystem under an open handle.
    SDL_JoystickClose(m_joystick);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

HRESULT ControllerDevice::GetCapabilities(DIDEVCAPS* caps)
{
    if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) {
        return DIERR_INVALIDPARAM;
    }
    *caps = DIDEVCAPS{};
    caps->dwSize = sizeof(DIDEVCAPS);
    // SDL's joysticks need no polling: every read brings the state up to date.
    caps->dwFlags = SDL_JoystickGetAttached(m_joystick) ? DIDC_ATTACHED : 0;
    caps->dwDevType = DI8DEVTYPE_GAMEPAD;
    caps->dwAxes = static_cast<DWORD>(SDL_JoystickNumAxes(m_joystick));
    caps->dwButtons = static_cast<DWORD>(SDL_JoystickNumButtons(m_joystick));
    caps->dwPOVs = static_cast<DWORD>(SDL_JoystickNumHats(m_joystick));
    return DI_OK;
}

HRESULT ControllerDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context, DWORD flags)
{
    if (callback == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    // Flags with neither kind bit list every object.
    const DWORD kinds = flags & (DIDFT_AXIS | DIDFT_BUTTON);
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        const ControllerObject& object = m_objects[i];
        if (kinds != 0 && (object.axis ? (kinds & DIDFT_AXIS) : (kinds & DIDFT_BUTTON)) == 0) {
            continue;
        }
        DIDEVICEOBJECTINSTANCEA instance{};
        instance.dwSize = sizeof instance;
        instance.guidType = object.type;
        // The offset is the object's place in the current data format; an object that has no place
        // reports 0.
        instance.dwOfs = OffsetOf(static_cast<int>(i));
        instance.dwType = object.id;
        std::snprintf(instance.tszName, sizeof instance.tszName, object.axis ? "Axis %d" : "Button %d", object.index);
        // A callback that stops early still makes the enumeration a success.
        if (callback(&instance, context) == DIENUM_STOP) {
            break;
        }
    }
    return DI_OK;
}

HRESULT ControllerDevice::SetProperty(const GUID& property, const DIPROPHEADER* header)
{
    if (!(property == DIPROP_RANGE)) {
        return DIERR_UNSUPPORTED;
    }
    // The caller passes only a header pointer, so the sizes must prove that a whole DIPROPRANGE
    // lies behind it before the cast below.
    if (header == nullptr || header->dwSize != sizeof(DIPROPRANGE) || header->dwHeaderSize != sizeof(DIPROPHEADER)) {
        return DIERR_INVALIDPARAM;
    }
    const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
    if (range->lMin >= range->lMax) {
        return DIERR_INVALIDPARAM;
    }
    std::lock_guard lock(m_mutex);
    if (m_acquired) {
        return DIERR_ACQUIRED;
    }
    // The target axes are gathered and checked first and changed afterwards, so a failed request
    // leaves every range as it was.
    std::vector<ControllerObject*> axes;
    switch (header->dwHow) {
    case DIPH_DEVICE:
        for (ControllerObject& object : m_objects) {
            if (object.axis) {
                axes.push_back(&object);
            }
        }
        break;
    case DIPH_BYID:
        axes.push_back(FindById(header->dwObj));
        break;
    // Lookup by offset goes through the placements, so before a data format is set it finds
    // nothing and the call ends in DIERR_OBJECTNOTFOUND.
    case DIPH_BYOFFSET:
        axes.push_back(FindByOffset(header->dwObj));
        break;
    default:
        return DIERR_INVALIDPARAM;
    }
    for (ControllerObject* axis : axes) {
        // Both lookups return null for an unknown object, and they can also find a button, which
        // has no range to set.
        if (axis == nullptr || !axis->axis) {
            return DIERR_OBJECTNOTFOUND;
        }
    }
    for (ControllerObject* axis : axes) {
        axis->min = range->lMin;
        axis->max = range->lMax;
    }
    return DI_OK;
}

HRESULT ControllerDevice::GetDeviceState(DWORD size, void* state)
{
    if (state == nullptr || !m_formatSet || size != m_dataSize) {
        return DIERR_INVALIDPARAM;
    }
    // Updating first lets the attachment test and all the values below see the same fresh state.
    SDL_JoystickUpdate();
    std::lock_guard lock(m_mutex);
    // An unplugged joystick makes the device lost, so ReadableLocked reports DIERR_INPUTLOST
    // rather than stale values being returned.
    if (m_acquired && !SDL_JoystickGetAttached(m_joystick)) {
        LoseLocked();
    }
    if (const HRESULT readable = ReadableLocked(); FAILED(readable)) {
        return readable;
    }
    auto* bytes = static_cast<std::uint8_t*>(state);
    // Bytes without a placement, and optional objects the joystick lacks, read as 0. For a missing
    // axis that is plain 0, whatever range the other axes have.
    std::memset(bytes, 0, size);
    for (const Placement& placement : m_placements) {
        if (placement.object < 0) {
            continue;
        }
        const ControllerObject& object = m_objects[placement.object];
        if (object.axis) {
            const LONG value = AxisValue(object);
            // SetDataFormat has already checked that the offset fits in the state; memcpy also
            // spares the caller's buffer any alignment demand.
            std::memcpy(bytes + placement.offset, &value, sizeof value);
        } else {
            bytes[placement.offset] = SDL_JoystickGetButton(m_joystick, object.index) != 0 ? 0x80 : 0;
        }
    }
    return DI_OK;
}

HRESULT ControllerDevice::GetDeviceData(DWORD, DIDEVICEOBJECTDATA*, DWORD*, DWORD)
{
    return DIERR_NOTBUFFERED;
}

// The placements are built in a local vector and stored only at the end, so a refused format
// leaves the previous one working.
HRESULT ControllerDevice::SetDataFormat(const DIDATAFORMAT* format)
{
    if (!ValidFormat(format)) {
        return DIERR_INVALIDPARAM;
    }
    if ((format->dwFlags & DIDF_RELAXIS) != 0) {
        return DIERR_UNSUPPORTED;  // controllers report absolute positions only
    }
    std::lock_guard lock(m_mutex);
    if (m_acquired) {
        return DIERR_ACQUIRED;
    }
    // An object serves at most one entry. Two entries that both ask for any button therefore get
    // buttons 0 and 1.
    std::vector<bool> taken(m_objects.size());
    std::vector<Placement> placements;
    for (DWORD i = 0; i < format->dwNumObjs; ++i) {
        const DIOBJECTDATAFORMAT& wanted = format->rgodf[i];
        int found = -1;
        // The first free match in list order wins, so entry order matters: an "any button" entry
        // placed before one for button 0 takes button 0 itself.
        for (std::size_t j = 0; j < m_objects.size() && found < 0; ++j) {
            if (!taken[j] && Answers(m_objects[j], wanted)) {
                found = static_cast<int>(j);
            }
        }
        if (found < 0 && (wanted.dwType & DIDFT_OPTIONAL) == 0) {
            return DIERR_INVALIDPARAM;
        }
        // Without a matching object the entry's own type bits decide the kind, so even a missing
        // optional object must fit in the state.
        const bool axis = found >= 0 ? m_objects[found].axis : (wanted.dwType & DIDFT_AXIS) != 0;
        if (!FitsInState(axis, wanted.dwOfs, format->dwDataSize)) {
            return DIERR_INVALIDPARAM;
        }
        if (found >= 0) {
            taken[found] = true;
        }
        placements.push_back({found, wanted.dwOfs});
    }
    m_placements = std::move(placements);
    m_dataSize = format->dwDataSize;
    m_formatSet = true;
    return DI_OK;
}

HRESULT ControllerDevice::Poll()
{
    std::lock_guard lock(m_mutex);
    // There is nothing to fetch here; the call only tells whether the device can be read.
    if (const HRESULT readable = ReadableLocked(); FAILED(readable)) {
        return readable;
    }
    return DI_NOEFFECT;
}

HRESULT ControllerDevice::AcquireRefusalLocked() const
{
    return SDL_JoystickGetAttached(m_joystick) ? DI_OK : DIERR_INPUTLOST;
}

ControllerObject* ControllerDevice::FindById(DWORD id)
{
    for (ControllerObject& object : m_objects) {
        if (object.id == id) {
            return &object;
        }
    }
    return nullptr;
}

ControllerObject* ControllerDevice::FindByOffset(DWORD offset)
{
    // Missing optional entries are skipped, and if two entries share an offset the first one is
    // returned.
    for (const Placement& placement : m_placements) {
        if (placement.object >= 0 && placement.offset == offset) {
            return &m_objects[placement.object];
        }
    }
    return nullptr;
}

DWORD ControllerDevice::OffsetOf(int object) const
{
    for (const Placement& placement : m_placements) {
        if (placement.object == object) {
            return placement.offset;
        }
    }
    return 0;
}

// SDL's -32768..32767 spread linearly over the axis's range, both ends included.
LONG ControllerDevice::AxisValue(const ControllerObject& object) const
{
    constexpr std::int64_t kSdlMin = -32768;
    constexpr std::int64_t kSdlSpan = 65535;
    const std::int64_t raw = SDL_JoystickGetAxis(m_joystick, object.index);
    const std::int64_t span = static_cast<std::int64_t>(object.max) - object.min;
    // With a range of -1000..1000, a raw 0 gives -1000 + 32768 * 2000 / 65535 = 0, and 32767 gives
    // 1000. The product needs 64 bits, since a wide range times 65535 exceeds 32.
    return static_cast<LONG>(object.min + (raw - kSdlMin) * span / kSdlSpan);
}

}  // namespace dinput
