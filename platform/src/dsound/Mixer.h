// The one mixer of the process: every secondary buffer that plays is mixed into the output, which
// an SDL audio device pulls (or a test, through PlatformMixSound).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/types.h"

namespace dsound {

class SoundBuffer;

class Mixer {
public:
    static constexpr std::size_t kChunkFrames = 1024;  // frames mixed at a time; also the device's period

    static Mixer& Instance();

    // Guards the play state of every buffer; the mixing holds it while it runs.
    std::mutex& StateLock() { return m_stateLock; }
    // Output rate, read with the state lock held.
    DWORD OutputRateLocked() const { return m_outputRate; }

    void Register(SoundBuffer* buffer);
    void Unregister(SoundBuffer* buffer);

    // The first device opens the output, the last one closes it. False when no output opens.
    bool AddDevice();
    void RemoveDevice();
    // Reopens the output with this rate and channel count when it is open.
    bool SetOutputFormat(DWORD rate, WORD channels);
    void SetManualMixing(bool manual);

    // Mixes frames of interleaved 16-bit output and advances every playing buffer.
    void Mix(std::int16_t* out, std::size_t frames);
    void LoseAllBuffers();

private:
    Mixer() = default;

    bool OpenOutputLocked();  // with m_deviceLock held
    bool OpenSdlOutputLocked();
    void CloseOutputLocked();
    void MixChunkLocked(std::int16_t* out, std::size_t frames);
    static void SDLCALL Callback(void* mixer, Uint8* stream, int bytes);

    std::mutex m_deviceLock;  // opening and closing the output; never taken inside m_stateLock
    int m_deviceCount = 0;
    bool m_manual = false;
    SDL_AudioDeviceID m_output = 0;

    std::mutex m_stateLock;
    std::vector<SoundBuffer*> m_buffers;
    DWORD m_outputRate = 44100;
    WORD m_outputChannels = 2;
    float m_accumulator[kChunkFrames * 2] = {};
};

}  // namespace dsound
