// The music player: two channels of streamed tracks from the play list.
#pragma once

class CPlayBGM {
public:
    CPlayBGM();
    ~CPlayBGM();

    // Sets both streams to the stored music volume.
    void ApplyVolume();
    void Update();
    void Play(int track, bool prefill, bool cancelPending);
    void Switch();
    void FadeOut(unsigned ms);
};
