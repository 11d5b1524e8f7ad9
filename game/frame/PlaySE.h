// The sound-effect player: loads the game's effects, plays each at most once a frame, and offers a
// deferred play in which only the frame's last request sounds, at the end of the frame.
#pragma once

#include "common/SoundEffect.h"

class CPlaySE {
public:
    CPlaySE();

    // Loads every effect (from "Sound\%03u.wav" when that file exists, else from the pack) and sets
    // the effect volume; false when an effect fails to load.
    bool Load();
    // Plays the effect at once (now) or at the end of the frame; nothing while muted or when the
    // effect already played or was asked for in this frame.
    void Play(SoundEffect effect, bool now);
    // Applies and stores the effect volume 0..10; a refused change is a warning.
    void SetVolume(int level);
    // Suppresses effects until the next frame begins.
    void Mute();
    void BeginFrame();
    void PlayDeferred();
    void NextFrame();

private:
    int m_lastPlayed[kSoundEffectCount];  // frame stamp of the last play or request
    int m_frameStamp;
    int m_deferredEffect;
    bool m_muted;
    bool m_deferredPending;
};
