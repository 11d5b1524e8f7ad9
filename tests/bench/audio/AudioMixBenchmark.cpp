// Mixing eight sound effects and two music streams into 44100 Hz stereo output, one device
// period (1024 frames) per iteration. percent_of_core is the share of one core the mixing takes
// in real time; the budget is 3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dsound.h"
#include "platform/sync.h"
#include "platform/testing.h"

namespace {

constexpr std::size_t kPeriodFrames = 1024;
constexpr double kOutputRate = 44100.0;

WAVEFORMATEX Pcm(WORD bits, WORD channels, DWORD rate)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = static_cast<WORD>(bits / 8 * channels);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

IDirectSoundBuffer* MakePlayingBuffer(IDirectSound8* device, WAVEFORMATEX format, DWORD bytes, LONG volume)
{
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2;
    description.dwBufferBytes = bytes;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (device->CreateSoundBuffer(&description, &buffer, nullptr) != DS_OK) {
        return nullptr;
    }
    void* region = nullptr;
    DWORD regionBytes = 0;
    buffer->Lock(0, 0, &region, &regionBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    auto* data = static_cast<std::uint8_t*>(region);
    for (DWORD i = 0; i < regionBytes; ++i) {
        data[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    buffer->Unlock(region, regionBytes, nullptr, 0);
    buffer->SetVolume(volume);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    return buffer;
}

void MixEffectsAndMusic(benchmark::State& state)
{
    PlatformSetManualSoundMixing(true);
    IDirectSound8* device = nullptr;
    if (DirectSoundCreate8(nullptr, &device, nullptr) != DS_OK) {
        state.SkipWithError("no sound device");
        return;
    }
    device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);

    // Effects in the formats a wave file may bring, all playing at once and looping so that
    // none ends during the measurement.
    const WAVEFORMATEX effectFormats[] = {Pcm(16, 1, 44100), Pcm(16, 2, 44100), Pcm(8, 1, 22050), Pcm(16, 1, 22050),
                                          Pcm(8, 2, 11025), Pcm(16, 2, 48000), Pcm(16, 1, 32000), Pcm(8, 1, 44100)};
    std::vector<IDirectSoundBuffer*> buffers;
    for (const WAVEFORMATEX& format : effectFormats) {
        buffers.push_back(MakePlayingBuffer(device, format, 40000, -602));
    }
    // Music streams: 0x40000-byte 16-bit stereo buffers with a notification per quarter.
    std::vector<HANDLE> events;
    for (int stream = 0; stream < 2; ++stream) {
        IDirectSoundBuffer* music = MakePlayingBuffer(device, Pcm(16, 2, 44100), 0x40000, -444);
        music->Stop();
        IDirectSoundNotify* notify = nullptr;
        music->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify));
        DSBPOSITIONNOTIFY positions[4];
        for (DWORD q = 0; q < 4; ++q) {
            events.push_back(CreateEventA(nullptr, FALSE, FALSE, nullptr));
            positions[q] = {q * 0x10000, events.back()};
        }
        notify->SetNotificationPositions(4, positions);
        notify->Release();
        music->Play(0, 0, DSBPLAY_LOOPING);
        buffers.push_back(music);
    }

    std::vector<std::int16_t> out(kPeriodFrames * 2);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        PlatformMixSound(out.data(), kPeriodFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of mixing per second of sound, in percent.
    const std::chrono::duration<double> mixing = std::chrono::steady_clock::now() - start;
    const double sound = static_cast<double>(state.iterations()) * kPeriodFrames / kOutputRate;
    state.counters["percent_of_core"] = 100.0 * mixing.count() / sound;

    for (IDirectSoundBuffer* buffer : buffers) {
        buffer->Release();
    }
    for (HANDLE event : events) {
        CloseHandle(event);
    }
    device->Release();
}
BENCHMARK(MixEffectsAndMusic)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
