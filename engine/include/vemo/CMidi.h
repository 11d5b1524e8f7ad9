#pragma once

#include "platform/types.h"

namespace Vemo {

// What the host hands the MIDI player for each song it loads.
struct MidiLoadParams {
    char path[128];
    double volume;
    int markStart;  // -1: play begins at the first note-on
    int markLoop;   // -1: no loop
    int markEnd;    // -1: every event is kept
    bool replaceResets;
    bool chaseThroughLoop;
};

// Standard MIDI files played through the system's MIDI output.
class CMidi {
public:
    virtual bool Initialize(unsigned songCount, bool highResTimer) = 0;
    virtual void UpdateFade() = 0;
    virtual bool Load(int song, const MidiLoadParams* params) = 0;
    virtual void Play(int song) = 0;
    virtual bool Stop(int song) = 0;
    virtual void Resume(int song) = 0;
    virtual void SetVolume(int level) = 0;
    virtual void Fade(int song, int fromLevel, int toLevel, unsigned ms, bool keepLevel) = 0;
    virtual void PlayWithFade(int song, int toLevel, unsigned ms, bool keepLevel) = 0;
    virtual void PauseAll(bool resume) = 0;
    virtual bool IsFading() = 0;
    virtual void FadeOut(unsigned ms) = 0;
    virtual bool IsPlaying(int song) = 0;
    virtual void Release() = 0;

protected:
    ~CMidi() = default;
};

}  // namespace Vemo
