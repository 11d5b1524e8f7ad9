/*
 * Plays MIDI messages through FluidSynth into an SDL audio device. OpenMidiSynth picks the first
 * readable sound font and builds the settings, the synthesiser and the device in that order, since
 * each step needs the one before. From then on two paths meet in the synthesiser: Send feeds it
 * events from the caller's thread, while SDL's audio thread calls Render to pull samples. Teardown
 * runs in reverse, and the destructor also cleans up after an Open that stopped halfway.
 */
#include "MidiSynth.h"

#include <SDL.h>
#include <fluidsynth.h>
#include <unistd.h>

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr Uint16 kFramesPerCallback = 1024;

struct FluidSettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct FluidSynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};

// Returns a pointer into the caller's list, valid only while that list is unchanged.
const std::string* FindReadableFile(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        if (access(path.c_str(), R_OK) == 0) {
            return &path;
        }
    }
    return nullptr;
}

// FluidSynth renders into an SDL audio device of its own, so the mixer of the sound buffers and
// the synthesiser never wait for each other.
class SynthMidiOut final : public PlatformMidiOut {
public:
    ~SynthMidiOut() override
    {
        if (m_device != 0) {
            // Closing the device first stops the callback, which would otherwise render from a
            // destroyed synthesiser.
            SDL_CloseAudioDevice(m_device);
        }
        // The synthesiser was created from the settings, so it has to go before them.
        m_synth.reset();
        m_settings.reset();
        // Balances this object's own SDL_InitSubSystem; SDL counts these, so other users of audio
        // keep running.
        if (m_audioInitialised) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    bool Open(const std::string& soundFont)
    {
        m_settings.reset(new_fluid_settings());
        if (!m_settings) {
            return false;
        }
        // Must be set before the synthesiser is created and equal the device's rate, or the pitch
        // would be off.
        fluid_settings_setnum(m_settings.get(), "synth.sample-rate", kSampleRate);
        m_synth.reset(new_fluid_synth(m_settings.get()));
        // The final 1 resets the channels' presets, so they take their instruments from the new
        // font.
        if (!m_synth || fluid_synth_sfload(m_synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
            return false;
        }
        return OpenAudioDevice();
    }

    void Send(const BYTE* bytes, std::size_t count) override
    {
        if (bytes[0] == 0xF0) {
            SendSystemExclusive(bytes, count);
        } else {
            SendChannelMessage(bytes, count);
        }
    }

private:
    bool OpenAudioDevice()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        m_audioInitialised = true;
        SDL_AudioSpec wanted{};
        wanted.freq = kSampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = kChannels;
        wanted.samples = kFramesPerCallback;
        wanted.callback = &SynthMidiOut::Render;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // Allowing no changes (the last 0) makes SDL convert for the hardware, so Render can count
        // on 16-bit stereo at the rate asked for.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_device == 0) {
            return false;
        }
        // SDL opens devices paused; the callback starts running from here, with the synthesiser
        // already complete.
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    static void Render(void* context, Uint8* stream, int bytes)
    {
        auto* self = static_cast<SynthMidiOut*>(context);
        // A frame is 2 channels of 2 bytes, so a 4096 byte buffer holds 1024 frames.
        const int frames = bytes / static_cast<int>(kChannels * sizeof(Sint16));
        // Both channels go to the same buffer, left from sample 0 and right from sample 1, with a
        // step of 2, which interleaves them.
        fluid_synth_write_s16(self->m_synth.get(), frames, stream, 0, kChannels, stream, 1, kChannels);
    }

    void SendChannelMessage(const BYTE* bytes, std::size_t count)
    {
        fluid_synth_t* synth = m_synth.get();
        const int channel = bytes[0] & 0x0F;
        // Data bytes absent from a short message read as 0 instead of past its end.
        const int data1 = count > 1 ? bytes[1] : 0;
        const int data2 = count > 2 ? bytes[2] : 0;
        switch (bytes[0] & 0xF0) {
        case 0x80: fluid_synth_noteoff(synth, channel, data1); break;
        case 0x90: fluid_synth_noteon(synth, channel, data1, data2); break;
        case 0xA0: fluid_synth_key_pressure(synth, channel, data1, data2); break;
        case 0xB0: fluid_synth_cc(synth, channel, data1, data2); break;
        case 0xC0: fluid_synth_program_change(synth, channel, data1); break;
        case 0xD0: fluid_synth_channel_pressure(synth, channel, data1); break;
        // Joins two 7-bit halves, low one first: data bytes 0x00 and 0x40 give 64 << 7 = 8192, the
        // centre of the wheel.
        case 0xE0: fluid_synth_pitch_bend(synth, channel, (data2 << 7) | data1); break;
        // Other system messages, 0xF1 to 0xFF, have no effect on the synthesiser.
        default: break;
        }
    }

    // FluidSynth takes the message without its framing F0 and F7.
    void SendSystemExclusive(const BYTE* bytes, std::size_t count)
    {
        // An unterminated message is dropped; the check on count also keeps a lone F0 from giving
        // a negative length.
        if (count < 2 || bytes[count - 1] != 0xF7) {
            return;
        }
        // For F0 43 10 F7 the count is 4, so the 2 bytes from 43 are passed. The null arguments
        // mean no reply is collected.
        fluid_synth_sysex(m_synth.get(), reinterpret_cast<const char*>(bytes + 1), static_cast<int>(count - 2),
                          nullptr, nullptr, nullptr, 0);
    }

    std::unique_ptr<fluid_settings_t, FluidSettingsDeleter> m_settings;
    std::unique_ptr<fluid_synth_t, FluidSynthDeleter> m_synth;
    SDL_AudioDeviceID m_device = 0;
    bool m_audioInitialised = false;
};

}  // namespace

std::unique_ptr<PlatformMidiOut> OpenMidiSynth(const std::vector<std::string>& soundFonts)
{
    const std::string* soundFont = FindReadableFile(soundFonts);
    if (soundFont == nullptr) {
        return nullptr;
    }
    auto synth = std::make_unique<SynthMidiOut>();
    // Only the chosen font is tried: if it fails to load, the later paths are not attempted and
    // the half-open object is destroyed on return.
    if (!synth->Open(*soundFont)) {
        return nullptr;
    }
    return synth;
}
