#pragma once

#include <cstdint>

#include "SoundDevice.h"
#include "platform/dsound.h"
#include "vemo/CSoundStatic.h"

constexpr int kVoicesPerEffect = 8;

// One effect: a loaded buffer (voice 0) and seven duplicates sharing its memory, so that the
// effect can sound up to eight times at once.
struct SoundEffect {
    FadeState voiceFades[kVoicesPerEffect];
    IDirectSoundBuffer8* voices[kVoicesPerEffect];
    HANDLE stopEvents[kVoicesPerEffect];  // auto reset, set when the voice stops
    DWORD playFlags;                      // DSBPLAY_LOOPING for a looping effect
    int entry;                            // pack entry it was loaded from
    bool voicePlaying[kVoicesPerEffect];  // started, and its stop not seen yet
    bool pausedPlaying[kVoicesPerEffect];
    BYTE lastVoice;
    bool loaded;
    bool failed;  // switched off for good after a voice error it could not recover from
    bool fromLooseFile;
};

// Short sounds held whole in memory, all at one volume level, each voice with its own fade.
class CSoundStaticDerived final : public Vemo::CSoundStatic {
public:
    CSoundStaticDerived();

    HRESULT Initialize(unsigned soundCount, int pack, unsigned fadeMs, bool softwareMixing) override;
    bool Load(int sound, int entry, bool fromLooseFile, bool loop, bool createVoices) override;
    void UpdateFades() override;
    void Play(int sound) override;
    void Resume(int sound) override;
    void FadeIn(int sound) override;
    void Stop(int sound) override;
    void FadeOut(int sound) override;
    void FadeOutAll() override;
    bool SetVolume(int level) override;
    bool GetVolume(int sound, LONG* attenuation) override;
    bool IsAnyFading() override;
    void RestoreLostBuffers() override;
    void PauseAll(bool resume) override;
    void Release() override;

private:
    // The effect, when the number names one; null otherwise.
    SoundEffect* Effect(int sound);
    // The effect, when it is loaded and not switched off.
    SoundEffect* UsableEffect(int sound);
    bool ReadImage(int sound, int entry, bool fromLooseFile, std::uint8_t** image, std::uint32_t* size);
    bool CreateVoices(SoundEffect& effect, std::uint32_t sampleBytes);
    bool CreateVoice(SoundEffect& effect, int voice);
    void ReleaseVoices(SoundEffect& effect);
    void ReclaimStoppedVoices(SoundEffect& effect);
    bool StartFade(int sound, int voice, int toAttenuation, int mode);
    void VoiceError(int sound, int voice, HRESULT result, bool replay);
    void SwitchOff(SoundEffect& effect);

    WAVEFORMATEX m_format;  // of the image being loaded
    DSBUFFERDESC m_description;
    SoundEffect* m_effects;
    unsigned m_fadeMs;
    int m_attenuation;  // of the current volume level; INT_MAX until SetVolume, which every buffer refuses
    unsigned m_soundCount;
    int m_pack;
    int m_fadeSteps;
    bool m_initialised;
    bool m_softwareMixing;
};
