// The sound-effect player.
#pragma once

class CPlaySE {
public:
    CPlaySE();
    ~CPlaySE();

    bool Load();
    void BeginFrame();
    // Plays the effect at once, or at the end of the frame.
    void Play(int effect, bool now);
    void PlayDeferred();
    void NextFrame();
};
