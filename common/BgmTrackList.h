// The game's built-in music list: the 18 Ogg Vorbis tracks in the game folder's "BGM" folder, with
// their volume factors and loop points. The music player plays from this list and the data builder
// writes the files it names, each carrying the same loop points in its LOOPSTART and LOOPLENGTH
// comments, so the two cannot drift apart.
#pragma once

#include <cstdint>

struct BuiltInBgmTrack {
    const char* path;          // relative to the game folder, as the music player opens it
    double volumeFactor;       // amplitude factor of the track
    std::uint64_t loopStart;   // sample the loop jumps back to
    std::uint64_t loopEnd;     // sample at which the loop jumps back; 0 with loopStart 0: no loop
};

inline constexpr int kBgmTrackCount = 18;
inline constexpr unsigned kBgmSampleRate = 44100;
inline constexpr unsigned kBgmChannels = 2;
inline constexpr char kBgmFolder[] = "BGM";

// Track roles, by index in the list in use (this one or the play list).
enum BgmTrack : int {
    BGM_TITLE = 0,                 // title screens and the replay's floor selection
    BGM_RUN_END = 1,               // end-of-run jingle; plays once when it has no loop points
    BGM_MONSTER_HOUSE = 2,         // a woken monster house
    BGM_THEMED_MONSTER_HOUSE = 3,  // a woken themed monster house
    BGM_SHOP = 4,                  // the heroine inside a shop
    BGM_THIEF = 5,                 // after a theft from a shop
    BGM_FIRST_FLOOR = 6,           // floor tracks from here on
};

inline constexpr BuiltInBgmTrack kBuiltInBgmTracks[kBgmTrackCount] = {
    {"BGM\\Title.ogg", 0.5, 88200, 1499400},
    {"BGM\\RunEnd.ogg", 0.5625, 0, 0},
    {"BGM\\MonsterHouse.ogg", 0.45, 22050, 727650},
    {"BGM\\ThemedHouse.ogg", 0.45, 22050, 727650},
    {"BGM\\Shop.ogg", 0.4, 44100, 1102500},
    {"BGM\\Thief.ogg", 0.45, 22050, 727650},
    {"BGM\\Floor01.ogg", 0.35, 88200, 1146600},
    {"BGM\\Floor02.ogg", 0.35, 176400, 1587600},
    {"BGM\\Floor03.ogg", 0.3, 88200, 1146600},
    {"BGM\\Floor04.ogg", 0.3, 176400, 1587600},
    {"BGM\\Floor05.ogg", 0.35, 88200, 1146600},
    {"BGM\\Floor06.ogg", 0.3, 176400, 1587600},
    {"BGM\\Floor07.ogg", 0.27, 88200, 1146600},
    {"BGM\\Floor08.ogg", 0.35, 176400, 1587600},
    {"BGM\\Floor09.ogg", 0.3, 88200, 1146600},
    {"BGM\\Floor10.ogg", 0.3, 176400, 1587600},
    {"BGM\\Floor11.ogg", 0.35, 88200, 1146600},
    {"BGM\\Floor12.ogg", 0.3, 176400, 1587600},
};
