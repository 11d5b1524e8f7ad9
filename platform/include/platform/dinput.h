// The DirectInput 8 calls the engine's key input makes: the system keyboard (buffered key events
// and key state) and game controllers (axes and buttons through a data format of the caller's),
// served by SDL2's keyboard events and joysticks.
//
// The keyboard device sees every key event that reaches SDL, as it is queued, whoever later takes
// it from the queue; it keeps its own key state from those events. A foreground device is lost
// when its window loses the input focus and cannot be acquired again until the window has it
// back. Controllers are SDL joysticks: axis i is X, Y, Z, RX, RY, RZ, then sliders; button i is
// the button of instance i. Every call is made from one thread; key events may arrive from any.
#pragma once

#include <cstdint>

#include "platform/guid.h"
#include "platform/types.h"

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

// ---------------------------------------------------------------------------------------------
// Results
constexpr HRESULT DI_OK = S_OK;
constexpr HRESULT DI_NOEFFECT = S_FALSE;
constexpr HRESULT DI_BUFFEROVERFLOW = S_FALSE;
constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006u);
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DIERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);
constexpr HRESULT DIERR_OBJECTNOTFOUND = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT DIERR_NOTBUFFERED = static_cast<HRESULT>(0x80040207u);

// ---------------------------------------------------------------------------------------------
// Identities. The values identify this layer's devices, objects and properties only.
inline constexpr GUID IID_IDirectInput8A{0x51ad0101, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01}};
inline constexpr GUID GUID_SysKeyboard{0x51ad0102, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02}};
inline constexpr GUID GUID_XAxis{0x51ad0110, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x10}};
inline constexpr GUID GUID_YAxis{0x51ad0111, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x11}};
inline constexpr GUID GUID_ZAxis{0x51ad0112, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x12}};
inline constexpr GUID GUID_RxAxis{0x51ad0113, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x13}};
inline constexpr GUID GUID_RyAxis{0x51ad0114, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x14}};
inline constexpr GUID GUID_RzAxis{0x51ad0115, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x15}};
inline constexpr GUID GUID_Slider{0x51ad0116, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x16}};
inline constexpr GUID GUID_Button{0x51ad0117, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x17}};

// Properties for SetProperty.
inline constexpr GUID DIPROP_BUFFERSIZE{0x51ad0120, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x20}};
inline constexpr GUID DIPROP_RANGE{0x51ad0121, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x21}};

// ---------------------------------------------------------------------------------------------
// Constants

// SetCooperativeLevel.
constexpr DWORD DISCL_EXCLUSIVE = 0x00000001;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x00000002;
constexpr DWORD DISCL_FOREGROUND = 0x00000004;
constexpr DWORD DISCL_BACKGROUND = 0x00000008;

// EnumDevices.
constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;
constexpr DWORD DIEDFL_ATTACHEDONLY = 0x00000001;
constexpr BOOL DIENUM_STOP = 0;
constexpr BOOL DIENUM_CONTINUE = 1;

// Device types (low byte of dwDevType).
constexpr DWORD DI8DEVTYPE_KEYBOARD = 0x13;
constexpr DWORD DI8DEVTYPE_GAMEPAD = 0x15;

// Capabilities.
constexpr DWORD DIDC_ATTACHED = 0x00000001;
constexpr DWORD DIDC_POLLEDDEVICE = 0x00000002;
constexpr DWORD DIDC_POLLEDDATAFORMAT = 0x00000008;

// Data formats and object types. An object's identifier is its type bits with its instance.
constexpr DWORD DIDF_ABSAXIS = 0x00000001;
constexpr DWORD DIDF_RELAXIS = 0x00000002;
constexpr DWORD DIDFT_ALL = 0x00000000;
constexpr DWORD DIDFT_ABSAXIS = 0x00000002;
constexpr DWORD DIDFT_AXIS = 0x00000003;
constexpr DWORD DIDFT_PSHBUTTON = 0x00000004;
constexpr DWORD DIDFT_BUTTON = 0x0000000C;
constexpr DWORD DIDFT_ANYINSTANCE = 0x00FFFF00;
constexpr DWORD DIDFT_INSTANCEMASK = DIDFT_ANYINSTANCE;
// An object of the format that the device may lack: it then reads as zero.
constexpr DWORD DIDFT_OPTIONAL = 0x80000000;
constexpr DWORD DIDFT_MAKEINSTANCE(DWORD instance) { return (instance & 0xFFFF) << 8; }
constexpr DWORD DIDFT_GETINSTANCE(DWORD type) { return (type >> 8) & 0xFFFF; }

// How a property header names its object.
constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPH_BYOFFSET = 1;
constexpr DWORD DIPH_BYID = 2;

// Keyboard scan codes.
constexpr BYTE DIK_1 = 0x02;
constexpr BYTE DIK_2 = 0x03;
constexpr BYTE DIK_3 = 0x04;
constexpr BYTE DIK_4 = 0x05;
constexpr BYTE DIK_5 = 0x06;
constexpr BYTE DIK_6 = 0x07;
constexpr BYTE DIK_7 = 0x08;
constexpr BYTE DIK_8 = 0x09;
constexpr BYTE DIK_9 = 0x0A;
constexpr BYTE DIK_0 = 0x0B;
constexpr BYTE DIK_Q = 0x10;
constexpr BYTE DIK_W = 0x11;
constexpr BYTE DIK_E = 0x12;
constexpr BYTE DIK_R = 0x13;
constexpr BYTE DIK_T = 0x14;
constexpr BYTE DIK_RETURN = 0x1C;
constexpr BYTE DIK_A = 0x1E;
constexpr BYTE DIK_S = 0x1F;
constexpr BYTE DIK_D = 0x20;
constexpr BYTE DIK_F = 0x21;
constexpr BYTE DIK_Z = 0x2C;
constexpr BYTE DIK_X = 0x2D;
constexpr BYTE DIK_C = 0x2E;
constexpr BYTE DIK_B = 0x30;
constexpr BYTE DIK_UP = 0xC8;
constexpr BYTE DIK_LEFT = 0xCB;
constexpr BYTE DIK_RIGHT = 0xCD;
constexpr BYTE DIK_DOWN = 0xD0;

// ---------------------------------------------------------------------------------------------
// Records
struct DIOBJECTDATAFORMAT {
    const GUID* pguid;  // null: any object of the type
    DWORD dwOfs;        // of the object's value in the device state
    DWORD dwType;       // type bits, DIDFT_ANYINSTANCE or an instance, DIDFT_OPTIONAL
    DWORD dwFlags;
};

struct DIDATAFORMAT {
    DWORD dwSize;     // sizeof(DIDATAFORMAT)
    DWORD dwObjSize;  // sizeof(DIOBJECTDATAFORMAT)
    DWORD dwFlags;    // DIDF_ABSAXIS or DIDF_RELAXIS
    DWORD dwDataSize; // of the device state, a multiple of 4
    DWORD dwNumObjs;
    const DIOBJECTDATAFORMAT* rgodf;
};

// The keyboard's format: 256 bytes indexed by scan code, bit 7 set while the key is down.
extern const DIDATAFORMAT c_dfDIKeyboard;

// A buffered event: for the keyboard, the scan code and bit 7 of the data set for a key-down.
struct DIDEVICEOBJECTDATA {
    DWORD dwOfs;
    DWORD dwData;
    DWORD dwTimeStamp;  // milliseconds
    DWORD dwSequence;
    std::uintptr_t uAppData;
};

struct DIDEVCAPS {
    DWORD dwSize;  // sizeof(DIDEVCAPS)
    DWORD dwFlags;
    DWORD dwDevType;
    DWORD dwAxes;
    DWORD dwButtons;
    DWORD dwPOVs;
    DWORD dwFFSamplePeriod;
    DWORD dwFFMinTimeResolution;
    DWORD dwFirmwareRevision;
    DWORD dwHardwareRevision;
    DWORD dwFFDriverVersion;
};

struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    GUID guidInstance;  // what CreateDevice takes
    GUID guidProduct;
    DWORD dwDevType;
    char tszInstanceName[260];
    char tszProductName[260];
};

struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    DWORD dwType;  // the object's identifier, as DIPH_BYID takes it
    DWORD dwFlags;
    char tszName[260];
};

struct DIPROPHEADER {
    DWORD dwSize;        // of the whole property record
    DWORD dwHeaderSize;  // sizeof(DIPROPHEADER)
    DWORD dwObj;         // 0 for DIPH_DEVICE, an offset or an identifier
    DWORD dwHow;
};

struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};

// An axis's range: its values run linearly from lMin (the axis at one end) to lMax.
struct DIPROPRANGE {
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};

using LPDIENUMDEVICESCALLBACKA = BOOL (*)(const DIDEVICEINSTANCEA* instance, void* context);
using LPDIENUMDEVICEOBJECTSCALLBACKA = BOOL (*)(const DIDEVICEOBJECTINSTANCEA* object, void* context);

// ---------------------------------------------------------------------------------------------
// Interfaces. Reference counted: AddRef and Release return the new count; the object goes when
// the count reaches 0.
class IDirectInputDevice8A {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetCapabilities(DIDEVCAPS* caps) = 0;
    // flags: DIDFT_ALL or the type bits of the objects wanted (DIDFT_AXIS, DIDFT_BUTTON).
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context, DWORD flags) = 0;
    // DIPROP_BUFFERSIZE (keyboard, not while acquired) and DIPROP_RANGE (controller axes).
    virtual HRESULT SetProperty(const GUID& property, const DIPROPHEADER* header) = 0;
    // DI_NOEFFECT when already acquired.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // The state in the device's data format; size must be the format's data size.
    virtual HRESULT GetDeviceState(DWORD size, void* state) = 0;
    // Takes up to *count buffered events, oldest first (keyboard). DI_BUFFEROVERFLOW when events
    // were dropped since the last read because the buffer was full (the newest are kept).
    virtual HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags) = 0;
    // Not while acquired. Objects the device lacks fail the call unless DIDFT_OPTIONAL.
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    // A foreground level needs the window; a background level accepts a null window.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual HRESULT Poll() = 0;

protected:
    ~IDirectInputDevice8A() = default;
};

class IDirectInput8A {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // GUID_SysKeyboard or the guidInstance of an enumerated controller; outer must be null.
    virtual HRESULT CreateDevice(const GUID& instance, IDirectInputDevice8A** device, void* outer) = 0;
    // Game controllers only (DI8DEVCLASS_GAMECTRL), in the system's order.
    virtual HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* context, DWORD flags) = 0;

protected:
    ~IDirectInput8A() = default;
};

using IDirectInput8 = IDirectInput8A;
using IDirectInputDevice8 = IDirectInputDevice8A;

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, const GUID& iid, void** object, void* outer);
