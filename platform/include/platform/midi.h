// MIDI output: the system's MIDI mapper, played by a General MIDI synthesiser (FluidSynth with a
// sound font installed on the system) into an audio device of its own.
#pragma once

#include <cstddef>

#include "platform/mmresult.h"

struct PlatformMidiOut;
using HMIDIOUT = PlatformMidiOut*;

constexpr UINT MIDI_MAPPER = 0xFFFFFFFFu;
constexpr DWORD CALLBACK_NULL = 0;

// A long (system-exclusive) message and its state.
struct MIDIHDR {
    char* lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    std::uintptr_t dwUser;
    DWORD dwFlags;
    MIDIHDR* lpNext;
    std::uintptr_t reserved;
    DWORD dwOffset;
    std::uintptr_t dwReserved[8];
};

constexpr DWORD MHDR_DONE = 0x00000001;
constexpr DWORD MHDR_PREPARED = 0x00000002;

// Only the mapper (or device 0, the same synthesiser) can be opened; without a sound font the
// open fails with MMSYSERR_NODRIVER.
MMRESULT midiOutOpen(HMIDIOUT* out, UINT deviceId, std::uintptr_t callback, std::uintptr_t instance, DWORD flags);
// A channel message packed little-endian: status in the low byte, then the data bytes.
MMRESULT midiOutShortMsg(HMIDIOUT out, DWORD message);
MMRESULT midiOutPrepareHeader(HMIDIOUT out, MIDIHDR* header, UINT headerSize);
// Sends the whole buffer at once: the header is done when the call returns.
MMRESULT midiOutLongMsg(HMIDIOUT out, MIDIHDR* header, UINT headerSize);
MMRESULT midiOutUnprepareHeader(HMIDIOUT out, MIDIHDR* header, UINT headerSize);
MMRESULT midiOutClose(HMIDIOUT out);
