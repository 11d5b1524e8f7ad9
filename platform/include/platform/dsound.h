// The DirectSound 8 calls the engine's audio makes, served by a software mixer over SDL2 audio.
//
// Every secondary buffer has its own memory (shared with its duplicates), play cursor, volume and
// position notifications; the mixer converts each buffer's PCM format (8 or 16 bits, mono or
// stereo, any rate) to the output, 44100 Hz 16-bit stereo unless the primary buffer's format is
// set. Every call is safe from any thread. Headless, SDL's dummy audio driver or its disk driver
// (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=path) serves as the device; the test hooks in
// platform/testing.h mix without any device.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/guid.h"
#include "platform/types.h"

// ---------------------------------------------------------------------------------------------
// Interface identities
// The values identify this layer's interfaces only.
inline constexpr GUID IID_IUnknown{0x51ad0001, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
inline constexpr GUID IID_IDirectSound{0x51ad0002, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}};
inline constexpr GUID IID_IDirectSound8{0x51ad0003, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03}};
inline constexpr GUID IID_IDirectSoundBuffer{0x51ad0004, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04}};
inline constexpr GUID IID_IDirectSoundBuffer8{0x51ad0005, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05}};
inline constexpr GUID IID_IDirectSoundNotify{0x51ad0006, 0x7a1e, 0x4c11, {0x9d, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06}};

// ---------------------------------------------------------------------------------------------
// Results
constexpr HRESULT DS_OK = S_OK;
constexpr HRESULT MakeDSResult(unsigned code) { return static_cast<HRESULT>(0x88780000u | code); }
constexpr HRESULT DSERR_CONTROLUNAVAIL = MakeDSResult(30);
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_INVALIDCALL = MakeDSResult(50);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = MakeDSResult(70);
constexpr HRESULT DSERR_BADFORMAT = MakeDSResult(100);
constexpr HRESULT DSERR_NODRIVER = MakeDSResult(120);
constexpr HRESULT DSERR_BUFFERLOST = MakeDSResult(150);
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);

// ---------------------------------------------------------------------------------------------
// Constants
constexpr DWORD DSSCL_NORMAL = 0x1;
constexpr DWORD DSSCL_PRIORITY = 0x2;
constexpr DWORD DSSCL_WRITEPRIMARY = 0x4;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;

constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;

constexpr DWORD DSBPN_OFFSETSTOP = 0xFFFFFFFFu;

constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;

constexpr WORD WAVE_FORMAT_PCM = 1;

// ---------------------------------------------------------------------------------------------
// Records
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

struct DSBUFFERDESC {
    DWORD dwSize;  // sizeof(DSBUFFERDESC)
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
    GUID guid3DAlgorithm;
};

struct DSBPOSITIONNOTIFY {
    DWORD dwOffset;  // a byte offset in the buffer, or DSBPN_OFFSETSTOP
    HANDLE hEventNotify;
};

// ---------------------------------------------------------------------------------------------
// Interfaces. Reference counted: AddRef and Release return the new count; the object goes when
// the count reaches 0. QueryInterface hands out another interface of the same object.
class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

class IDirectSoundBuffer : public IUnknown {
public:
    virtual HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) = 0;
    virtual HRESULT GetVolume(LONG* volume) = 0;
    virtual HRESULT GetStatus(DWORD* status) = 0;
    // Two regions when the range wraps past the end (the second at offset 0); audioPtr2 may be
    // null, which limits the lock to the first region.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** audioPtr1, DWORD* audioBytes1, void** audioPtr2,
                         DWORD* audioBytes2, DWORD flags) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    // Primary buffer only, at DSSCL_PRIORITY or above: sets the output's rate and channel count.
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    // Hundredths of a decibel, DSBVOLUME_MIN..DSBVOLUME_MAX; anything else is DSERR_INVALIDPARAM.
    virtual HRESULT SetVolume(LONG volume) = 0;
    // Keeps the position; signals the DSBPN_OFFSETSTOP notifications when the buffer was playing.
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unlock(void* audioPtr1, DWORD audioBytes1, void* audioPtr2, DWORD audioBytes2) = 0;
    // Gives a lost buffer its memory back (silence); the caller writes the samples again.
    virtual HRESULT Restore() = 0;

protected:
    ~IDirectSoundBuffer() = default;
};

class IDirectSoundBuffer8 : public IDirectSoundBuffer {
protected:
    ~IDirectSoundBuffer8() = default;
};

// Offered by buffers made with DSBCAPS_CTRLPOSITIONNOTIFY. Each event is set as the play cursor
// passes its offset, in cursor order (across the wrap of a looping buffer); DSBPN_OFFSETSTOP events
// are set when the buffer stops, by Stop or at the end of a one-shot play. The positions can only
// be set while the buffer is stopped; a count of 0 removes them.
class IDirectSoundNotify : public IUnknown {
public:
    virtual HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) = 0;

protected:
    ~IDirectSoundNotify() = default;
};

class IDirectSound : public IUnknown {
public:
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                      IUnknown* outer) = 0;
    // The duplicate shares the original's memory and format; cursor, volume, state and
    // notifications are its own.
    virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) = 0;
    // The window is only recorded; a null window is accepted.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual HRESULT Compact() = 0;

protected:
    ~IDirectSound() = default;
};

class IDirectSound8 : public IDirectSound {
protected:
    ~IDirectSound8() = default;
};

// Creates a device on the default output; deviceGuid must be null and outer null. The first
// device opens the audio output, the release of the last one closes it. DSERR_NODRIVER when no
// audio output can be opened.
HRESULT DirectSoundCreate8(const GUID* deviceGuid, IDirectSound8** device, IUnknown* outer);
