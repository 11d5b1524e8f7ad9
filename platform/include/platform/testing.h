// Hooks for tests and scripted play, outside the emulated system API: they drive the software
// devices, the input, the clock and the MIDI output by hand.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3d9_fwd.h"
#include "platform/types.h"

struct D3DDISPLAYMODE;

// ---------------------------------------------------------------------------------------------
// Graphics

// Replaces the adapter's display modes (as EnumAdapterModes lists them) and its current desktop
// mode for every Direct3D object; PlatformRestoreAdapter brings back the built-in ones.
void PlatformSetAdapterModes(const D3DDISPLAYMODE* modes, UINT count, const D3DDISPLAYMODE& desktopMode);
void PlatformRestoreAdapter();

// Makes the device lost, as when another program took the display: Present returns
// D3DERR_DEVICELOST and TestCooperativeLevel D3DERR_DEVICELOST (canReset false) or
// D3DERR_DEVICENOTRESET (canReset true) until a successful Reset.
void PlatformLoseDevice(IDirect3DDevice9* device, bool canReset);

// Makes the next `count` CreateDevice calls of any Direct3D object fail with D3DERR_NOTAVAILABLE.
void PlatformFailNextCreateDevices(UINT count);

// ---------------------------------------------------------------------------------------------
// Sound

// With manual mixing on, no audio output is opened (an open one is closed) and buffers advance
// only through PlatformMixSound, on the caller's thread. Off again, an output reopens when a
// device exists.
void PlatformSetManualSoundMixing(bool manual);
// Mixes the next frames of output into out (interleaved 16-bit samples at the output's format,
// 44100 Hz stereo unless the primary's format was set), advancing every playing buffer and
// signalling its notifications as an audio device would.
void PlatformMixSound(std::int16_t* out, std::size_t frames);
// Every buffer's memory is lost as when another program takes the device: playing buffers stop
// (signalling their stop notifications), GetStatus shows DSBSTATUS_BUFFERLOST, and Lock and Play
// fail with DSERR_BUFFERLOST until Restore.
void PlatformLoseSoundBuffers();

// ---------------------------------------------------------------------------------------------
// Input as the host's devices deliver it, through SDL

// A key event of the key with this scan code, to the window (null: to none; the keyboard devices
// see it either way); false when the key has no host key or SDL's events are not running.
bool PlatformSendKey(HWND window, BYTE scanCode, bool down);

// The window gains or loses the input focus, as the window system reports it.
bool PlatformSendWindowFocus(HWND window, bool focused);

// A controller attached to the system (an SDL virtual joystick) until it is detached.
struct PlatformVirtualController;
PlatformVirtualController* PlatformAttachVirtualController(int axes, int buttons);
void PlatformSetVirtualAxis(PlatformVirtualController* controller, int axis, std::int16_t value);
void PlatformSetVirtualButton(PlatformVirtualController* controller, int button, bool pressed);
void PlatformDetachVirtualController(PlatformVirtualController* controller);

// ---------------------------------------------------------------------------------------------
// Time

// While a clock is installed, timeGetTime reads it and Sleep advances it by the slept
// milliseconds instead of sleeping. Pass null to return to the real clock.
struct PlatformClock {
    DWORD (*now)(void* context);
    void (*sleep)(void* context, DWORD ms);
    void* context;
};
void PlatformSetClock(const PlatformClock* clock);

// ---------------------------------------------------------------------------------------------
// MIDI

// While a recorder is installed, midiOutOpen opens a recording output that needs neither a sound
// font nor an audio device, and every message sent to it is handed to the recorder with the time
// of timeGetTime. Install and remove it while no output is open.
struct PlatformMidiRecorder {
    void (*record)(void* context, DWORD timeMs, const BYTE* bytes, std::size_t count);
    void* context;
};
void PlatformSetMidiRecorder(const PlatformMidiRecorder* recorder);

// The sound fonts midiOutOpen tries, in order; the first that exists is used. Null restores the
// system's General MIDI sound fonts.
void PlatformSetMidiSoundFonts(const char* const* paths, std::size_t count);
