#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "SoundDevice.h"
#include "platform/dsound.h"
#include "vemo/CSound.h"

// Wake events of a bank's thread, in wait order: the lowest signalled one is taken first.
enum WaveWake : int {
    WAVE_WAKE_END = 0,
    WAVE_WAKE_STOP = 1,
    WAVE_WAKE_QUARTER1 = 2,  // the cursor entered quarter 1
    WAVE_WAKE_QUARTER2 = 3,
    WAVE_WAKE_QUARTER3 = 4,
    WAVE_WAKE_QUARTER0 = 5,
    WAVE_WAKE_COUNT = 6,
};

enum WaveCommand : int {
    WAVE_COMMAND_END = 0,
    WAVE_COMMAND_PLAY = 1,
    WAVE_COMMAND_RESUME = 2,
    WAVE_COMMAND_COUNT = 3,
};

// One bank of one channel: a looping buffer that its thread fills from a pack entry, a quarter of
// the buffer at a time. The host and the thread share the atomic fields; the host sets them and
// then signals a command, and the thread reads them when it takes the command.
struct WaveChannel {
    FadeState fade;
    IDirectSoundBuffer8* buffer;
    std::FILE* file;  // the pack file, kept open from Initialize to Release
    HANDLE thread;
    HANDLE wakeEvents[WAVE_WAKE_COUNT];
    HANDLE commandEvents[WAVE_COMMAND_COUNT];
    int lastWake;
    int expectedNotify;
    int endNotify;  // the wake at which the entry has played out; -1 none
    std::uint32_t writeOffset;
    std::uint32_t chunkBytes;
    std::uint32_t entryBytes;
    std::uint32_t bytesDone;
    int pack;
    std::atomic<int> pendingEntry;  // -1 none
    int lastEntry;
    std::uint32_t entryWords;
    std::uint32_t filePos;
    std::atomic<int> defaultCommand;  // taken when an entry is pending and no command is set
    std::atomic<bool> idle;
    std::atomic<bool> running;
    bool silenceOnce;
    std::atomic<bool> threadEnded;
    bool active;
};

// Raw PCM entries of the data pack streamed on numbered channels, each with two banks so that a
// new entry starts on one while the old one fades out on the other.
class CSoundDerived final : public Vemo::CSound {
public:
    CSoundDerived();

    HRESULT Initialize(unsigned channelCount, int pack, unsigned bufferBytes, unsigned fadeMs, bool softwareMixing,
                       unsigned short channels, unsigned sampleRate, unsigned short bitsPerSample) override;
    void UpdateFade() override;
    void Play(int channel, int entry) override;
    void Resume(int channel) override;
    void FadeIn(int channel) override;
    void Stop(int channel) override;
    void FadeOut(int channel) override;
    void FadeOutAll() override;
    bool SetVolume(int level) override;
    bool GetVolume(int channel, LONG* attenuation) override;
    bool IsAnyFading() override;
    void RestoreLostBuffers() override;
    void PauseAll(bool resume) override;
    void Release() override;

private:
    bool IsChannel(int channel) const;
    WaveChannel& CurrentBank(int channel);
    HRESULT CreateBank(WaveChannel& bank, int pack);
    HRESULT SetNotifications(WaveChannel& bank);
    void StopBank(WaveChannel& bank);
    void ReapEndedThread(WaveChannel& bank);
    void ReleaseBank(WaveChannel& bank);
    template <class Action>
    void ForEachBank(Action action);

    WaveChannel* m_banks[2];  // bank 0 and bank 1 of every channel
    int* m_currentBank;       // per channel, the bank used last
    unsigned m_channelCount;
    WAVEFORMATEX m_format;
    DSBUFFERDESC m_description;
    bool m_initialised;
};
