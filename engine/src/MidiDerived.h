/*
 * Declares the caller's side of the MIDI player: public calls work on shared slots and one fade,
 * while private helpers join threads and pass commands on. The members have no initial values, so
 * the object relies on being created in zero-filled memory.
 */
#pragma once

#include "MidiSong.h"
#include "vemo/CMidi.h"

// Standard MIDI files in numbered slots, played one at a time by the player thread.
class CMidiDerived final : public Vemo::CMidi {
public:
    bool Initialize(unsigned songCount, bool highResTimer) override;
    void UpdateFade() override;
    bool Load(int song, const Vemo::MidiLoadParams* params) override;
    void Play(int song) override;
    bool Stop(int song) override;
    void Resume(int song) override;
    void SetVolume(int level) override;
    void Fade(int song, int fromLevel, int toLevel, unsigned ms, bool keepLevel) override;
    void PlayWithFade(int song, int toLevel, unsigned ms, bool keepLevel) override;
    void PauseAll(bool resume) override;
    bool IsFading() override;
    void FadeOut(unsigned ms) override;
    bool IsPlaying(int song) override;
    void Release() override;

private:
    enum FadeMode : int { kFadeNone = 0, kFadeToLevel = 1, kFadeOutAndStop = 2 };

    bool IsSong(int song) const;
    bool FailSlot(MidiSong& slot);
    bool JoinLoader(MidiSong& slot);
    bool WaitForIdlePlayer(MidiSong& slot);
    bool EnsurePlayer(MidiSong& slot);
    bool StartPlayer();
    void Command(int song, int command);
    void ResumeSong(int song, bool keepFade);
    void SetAmplitudeForLevel(int level);

    HANDLE playerThread;
    MidiSong* songs;
    double fadeStartPower;
    // Kept as an amplitude, ready to store, while start and span are powers, in which the fade is
    // linear.
    double fadeEndAmplitude;
    double fadePowerSpan;
    int fadeMode;
    // Carries the mode across a pause, because Stop clears fadeMode.
    int savedFadeMode;
    unsigned songCount;
    int fadeStep;
    int fadeSteps;
    char path[128];
    bool highResTimer;
    bool wasPlaying;
};
