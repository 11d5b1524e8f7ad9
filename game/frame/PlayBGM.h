// The music player: the engine's two music streams used in turn, so that the next track loads
// while the last one fades out; the built-in track list or the play list "BGM\PlayList.txt".
#pragma once

#include <vector>

#include "common/BgmTrackList.h"
#include "vemo/COggVorbis.h"

// What COggVorbis::Load takes for a track.
using BgmListEntry = Vemo::OggLoadParams;

constexpr int kBuiltInBgmCount = kBgmTrackCount;

// How long the music fades when one screen hands over to another (a run starting or ending, a
// playback, the title).
constexpr unsigned kMusicFadeMs = 500;

// The music shipped with the game: files in "BGM" with their loop points (the same as their
// "LOOPSTART" and "LOOPLENGTH" comments) and volume factors.
extern const BgmListEntry kBuiltInBgmList[kBuiltInBgmCount];

class CPlayBGM {
public:
    // Reads the play list.
    CPlayBGM();
    // Writes the play list when there is none.
    ~CPlayBGM();

    CPlayBGM(const CPlayBGM&) = delete;
    CPlayBGM& operator=(const CPlayBGM&) = delete;

    // Sets both streams to the music volume of the settings.
    void ApplyVolume();
    // Loads a track into the current channel.
    void Play(int track, bool prefill, bool cancelPending);
    // Starts the current channel and makes the other one current.
    void Switch();
    // Fades the channel started last out.
    void FadeOut(unsigned ms);
    // Applies and stores a new music volume 0..10.
    void SetVolume(int level);
    // Fades the old track out and switches to the new one after delayFrames.
    void PlayAfterFade(int track, int delayFrames, unsigned fadeMs);
    // Once a frame: counts a pending switch down.
    void Update();
    // Blocks music changes (and cancels a pending switch) until Enable.
    void Disable();
    void Enable();
    // The number of tracks in the list in use.
    int Count() const;
    // The track of the channel started last; 0 when none.
    int CurrentTrack() const;
    const BgmListEntry& GetEntry(int track) const;

private:
    int ValidTrack(int track) const;
    void ReadPlayList();
    void WritePlayList() const;

    std::vector<BgmListEntry> m_playList;
    int m_previousChannel = -1;  // the stream started last; -1 none
    int m_currentChannel = 0;    // the stream the next track loads into
    int m_track[2] = {-1, -1};   // track loaded in each stream; -1 none
    int m_delayCounter = 0;
    int m_delayLength = 0;
    bool m_paused[2] = {};  // faded out or stopped by FadeOut
    bool m_listLoaded = false;
    bool m_disabled = false;
    bool m_switchPending = false;
};
