/*
 * Sums the playing sound buffers into 16-bit output and runs the SDL audio device that asks for
 * it. SDL enters through Callback, a manual caller through Mix; both end in MixChunkLocked, where
 * the registered buffers add themselves to a stereo float accumulator that is then clamped.
 * m_deviceLock covers the device count and the open output, m_stateLock the buffer list, the
 * output format and the buffers' play state. Where both are needed, m_deviceLock is taken first.
 */
#include "Mixer.h"

#include <algorithm>
#include <cmath>

#include "SoundBuffer.h"

namespace dsound {

namespace {

std::int16_t ToSample(float value)
{
    // Loud buffers can sum past the 16-bit range, so 40000 becomes 32767 instead of wrapping to a
    // negative sample.
    const float clamped = std::clamp(value, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(std::lrintf(clamped));
}

}  // namespace

Mixer& Mixer::Instance()
{
    // Never destroyed: an audio device may still call back while the process exits.
    static Mixer* mixer = new Mixer;
    return *mixer;
}

void Mixer::Register(SoundBuffer* buffer)
{
    std::lock_guard guard(m_stateLock);
    m_buffers.push_back(buffer);
}

void Mixer::Unregister(SoundBuffer* buffer)
{
    // Waits for a running mix to finish, so once this returns the mixer no longer uses the pointer
    // and the buffer can be deleted.
    std::lock_guard guard(m_stateLock);
    m_buffers.erase(std::remove(m_buffers.begin(), m_buffers.end(), buffer), m_buffers.end());
}

bool Mixer::AddDevice()
{
    std::lock_guard guard(m_deviceLock);
    // On failure the count is left alone, so the caller owes no RemoveDevice.
    if (m_deviceCount == 0 && !m_manual && !OpenOutputLocked()) {
        return false;
    }
    ++m_deviceCount;
    return true;
}

void Mixer::RemoveDevice()
{
    std::lock_guard guard(m_deviceLock);
    if (m_deviceCount > 0 && --m_deviceCount == 0) {
        CloseOutputLocked();
    }
}

bool Mixer::SetOutputFormat(DWORD rate, WORD channels)
{
    std::lock_guard guard(m_deviceLock);
    const bool wasOpen = m_output != 0;
    // Closing comes first, so the callback never fills a stream of the old channel count with the
    // new one.
    CloseOutputLocked();
    {
        std::lock_guard state(m_stateLock);
        m_outputRate = rate;
        m_outputChannels = channels;
    }
    return !wasOpen || OpenOutputLocked();
}

void Mixer::SetManualMixing(bool manual)
{
    std::lock_guard guard(m_deviceLock);
    m_manual = manual;
    if (manual) {
        CloseOutputLocked();
    } else if (m_deviceCount > 0 && m_output == 0) {
        OpenOutputLocked();
    }
}

bool Mixer::OpenOutputLocked()
{
    if (OpenSdlOutputLocked()) {
        return true;
    }
    // Without a sound card the game still runs: mix into SDL's silent output instead.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    return OpenSdlOutputLocked();
}

bool Mixer::OpenSdlOutputLocked()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec wanted{};
    {
        std::lock_guard state(m_stateLock);
        wanted.freq = static_cast<int>(m_outputRate);
        wanted.channels = static_cast<Uint8>(m_outputChannels);
    }
    wanted.format = AUDIO_S16SYS;
    wanted.samples = kChunkFrames;
    wanted.callback = &Mixer::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    m_output = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_output == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(m_output, 0);
    return true;
}

void Mixer::CloseOutputLocked()
{
    if (m_output != 0) {
        // SDL waits here for a running callback, and the callback takes m_stateLock; holding that
        // lock at this point would deadlock.
        SDL_CloseAudioDevice(m_output);
        m_output = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SDLCALL Mixer::Callback(void* mixer, Uint8* stream, int bytes)
{
    auto* self = static_cast<Mixer*>(mixer);
    std::size_t channels;
    {
        std::lock_guard state(self->m_stateLock);
        channels = self->m_outputChannels;
    }
    // A sample takes 2 bytes, so 4096 bytes of stereo are 1024 frames.
    self->Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / (2 * channels));
}

void Mixer::Mix(std::int16_t* out, std::size_t frames)
{
    std::lock_guard state(m_stateLock);
    while (frames > 0) {
        // The accumulator holds kChunkFrames frames, so a request for 2500 is mixed as 1024, 1024
        // and 452.
        const std::size_t chunk = std::min(frames, kChunkFrames);
        MixChunkLocked(out, chunk);
        out += chunk * m_outputChannels;
        frames -= chunk;
    }
}

void Mixer::MixChunkLocked(std::int16_t* out, std::size_t frames)
{
    // Buffers mix in stereo even when the output is mono, hence two floats per frame in either
    // case.
    std::fill_n(m_accumulator, frames * 2, 0.0f);
    for (SoundBuffer* buffer : m_buffers) {
        buffer->MixLocked(m_accumulator, frames, m_outputRate);
    }
    if (m_outputChannels == 2) {
        for (std::size_t i = 0; i < frames * 2; ++i) {
            out[i] = ToSample(m_accumulator[i]);
        }
    } else {
        for (std::size_t i = 0; i < frames; ++i) {
            // Halving the sum keeps the level of centred sound: 1000 on both sides gives 1000.
            out[i] = ToSample((m_accumulator[2 * i] + m_accumulator[2 * i + 1]) * 0.5f);
        }
    }
}

void Mixer::LoseAllBuffers()
{
    std::lock_guard state(m_stateLock);
    for (SoundBuffer* buffer : m_buffers) {
        buffer->LoseLocked();
    }
}

}  // namespace dsound
