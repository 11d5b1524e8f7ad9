/*
 * Implements the midiOut calls on top of an output object whose pointer serves as the handle.
 * midiOutOpen creates either a recorder or a synthesiser, depending on the shared settings; the
 * message calls check their arguments and pass the bytes to its Send, and midiOutClose destroys
 * it. The settings are read under their lock at open time, so changing the recorder or the sound
 * fonts affects only outputs opened afterwards. A long message must have its header prepared
 * before it is sent.
 */
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "MidiOutput.h"
#include "MidiSynth.h"
#include "platform/midi.h"
#include "platform/testing.h"
#include "platform/time.h"

namespace {

const std::vector<std::string> kSystemSoundFonts = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

struct MidiOutSettings {
    std::mutex lock;
    bool recording = false;
    PlatformMidiRecorder recorder{};
    std::vector<std::string> soundFonts = kSystemSoundFonts;
};

// Built on first use, starting with the system sound fonts and recording off.
MidiOutSettings& Settings()
{
    static MidiOutSettings settings;
    return settings;
}

class RecordingMidiOut final : public PlatformMidiOut {
public:
    // Copies the callback and its context pointer, so whatever the context points to must outlive
    // this output.
    explicit RecordingMidiOut(const PlatformMidiRecorder& recorder) : m_recorder(recorder) {}

    void Send(const BYTE* bytes, std::size_t count) override
    {
        // Stamped with the time of the call, on the caller's thread.
        m_recorder.record(m_recorder.context, timeGetTime(), bytes, count);
    }

private:
    PlatformMidiRecorder m_recorder;
};

// Bytes of a short message by its status; 0 for a data byte, which this output does not take as
// running status.
std::size_t ShortMessageLength(BYTE status)
{
    if (status < 0x80) {
        return 0;
    }
    if (status < 0xF0) {
        // The low four bits are the channel, so 0xC5 is a program change with 2 bytes and 0x93 a
        // note-on with 3.
        const BYTE kind = status & 0xF0;
        return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
    }
    switch (status) {
    case 0xF1:
    case 0xF3: return 2;
    case 0xF2: return 3;
    default: return 1;
    }
}

bool IsValidHeader(const MIDIHDR* header, UINT headerSize)
{
    return header != nullptr && headerSize >= sizeof(MIDIHDR) && header->lpData != nullptr;
}

}  // namespace

MMRESULT midiOutOpen(HMIDIOUT* out, UINT deviceId, std::uintptr_t, std::uintptr_t, DWORD flags)
{
    if (out == nullptr || flags != CALLBACK_NULL) {
        return MMSYSERR_INVALPARAM;
    }
    *out = nullptr;
    // There is a single device, reachable as number 0 or through the mapper.
    if (deviceId != MIDI_MAPPER && deviceId != 0) {
        return MMSYSERR_BADDEVICEID;
    }
    MidiOutSettings& settings = Settings();
    std::lock_guard<std::mutex> guard(settings.lock);
    if (settings.recording) {
        *out = new (std::nothrow) RecordingMidiOut(settings.recorder);
        return *out != nullptr ? MMSYSERR_NOERROR : MMSYSERR_NOMEM;
    }
    std::unique_ptr<PlatformMidiOut> synth = OpenMidiSynth(settings.soundFonts);
    if (!synth) {
        // Covers every way the synthesiser can fail to open, including no readable sound font.
        return MMSYSERR_NODRIVER;
    }
    *out = synth.release();
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT out, DWORD message)
{
    if (out == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    // The status is in the lowest byte: 0x007F3C90 unpacks to 90 3C 7F, a note-on of 3 bytes.
    // Unpacking by shifts does not depend on the machine's byte order.
    const BYTE bytes[3] = {static_cast<BYTE>(message), static_cast<BYTE>(message >> 8),
                           static_cast<BYTE>(message >> 16)};
    const std::size_t count = ShortMessageLength(bytes[0]);
    if (count == 0) {
        return MMSYSERR_INVALPARAM;
    }
    out->Send(bytes, count);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutPrepareHeader(HMIDIOUT out, MIDIHDR* header, UINT headerSize)
{
    if (out == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    if (!IsValidHeader(header, headerSize)) {
        return MMSYSERR_INVALPARAM;
    }
    // Clears a done mark left by an earlier send, so a header can be prepared again for reuse.
    header->dwFlags = (header->dwFlags & ~MHDR_DONE) | MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutLongMsg(HMIDIOUT out, MIDIHDR* header, UINT headerSize)
{
    if (out == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    if (!IsValidHeader(header, headerSize)) {
        return MMSYSERR_INVALPARAM;
    }
    if ((header->dwFlags & MHDR_PREPARED) == 0) {
        return MIDIERR_UNPREPARED;
    }
    // Send reads the first byte to choose its path, so an empty buffer must not reach it; it still
    // completes as done.
    if (header->dwBufferLength > 0) {
        out->Send(reinterpret_cast<const BYTE*>(header->lpData), header->dwBufferLength);
    }
    // Set once Send has returned: the message is handed over within this call, with no queue or
    // later notification.
    header->dwFlags |= MHDR_DONE;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT out, MIDIHDR* header, UINT headerSize)
{
    if (out == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    if (!IsValidHeader(header, headerSize)) {
        return MMSYSERR_INVALPARAM;
    }
    // Leaves MHDR_DONE as it was, and also succeeds on a header that was never prepared.
    header->dwFlags &= ~MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT out)
{
    if (out == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    // Runs the output's own destructor through the virtual one; the handle is invalid from here
    // on.
    delete out;
    return MMSYSERR_NOERROR;
}

void PlatformSetMidiRecorder(const PlatformMidiRecorder* recorder)
{
    MidiOutSettings& settings = Settings();
    std::lock_guard<std::mutex> guard(settings.lock);
    settings.recording = recorder != nullptr;
    // Null switches recording off and forgets the old callback.
    settings.recorder = recorder != nullptr ? *recorder : PlatformMidiRecorder{};
}

void PlatformSetMidiSoundFonts(const char* const* paths, std::size_t count)
{
    MidiOutSettings& settings = Settings();
    std::lock_guard<std::mutex> guard(settings.lock);
    if (paths == nullptr) {
        settings.soundFonts = kSystemSoundFonts;
        return;
    }
    // Copies the strings, so the caller may free its array. A count of 0 leaves an empty list, and
    // opening the synthesiser then ends in MMSYSERR_NODRIVER.
    settings.soundFonts.assign(paths, paths + count);
}
