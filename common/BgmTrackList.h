// The game's built-in music list: the 18 Ogg Vorbis tracks in the game folder's "BGM" folder, with
// their volume factors and loop points. The music player plays from this list and the data builder
// writes the files it names, each carrying the same loop points in its LOOPSTART and LOOPLENGTH
// comments, so the two cannot drift apart.
#pragma once

#include <cstdint>

struct BgmTrack {
    const char* path;          // relative to the game folder, as the music player opens it
    double volumeFactor;       // amplitude factor of the track
    std::uint64_t loopStart;   // sample the loop jumps back to
    std::uint64_t loopEnd;     // sample at which the loop jumps back; 0 with loopStart 0: no loop
};

inline constexpr int kBgmTrackCount = 18;
inline constexpr unsigned kBgmSampleRate = 44100;
inline constexpr unsigned kBgmChannels = 2;
inline constexpr char kBgmFolder[] = "BGM";

// Roles by index: 0 title, 1 end-of-run jingle (played once), 2 monster house, 3 themed monster
// house, 4 shop, 5 after a theft, 6..17 floors.
inline constexpr BgmTrack kBuiltInBgmTracks[kBgmTrackCount] = {
    {"BGM\\title.ogg", 0.5, 220500, 1543500},
    {"BGM\\jingle.ogg", 0.5625, 0, 0},
    {"BGM\\monster_house.ogg", 0.45, 66150, 1124550},
    {"BGM\\themed_house.ogg", 0.45, 63000, 1323000},
    {"BGM\\shop.ogg", 0.45, 94500, 1228500},
    {"BGM\\after_theft.ogg", 0.45, 70560, 1199520},
    {"BGM\\floor01.ogg", 0.4, 105840, 1799280},
    {"BGM\\floor02.ogg", 0.4, 117600, 1528800},
    {"BGM\\floor03.ogg", 0.4, 98000, 1470000},
    {"BGM\\floor04.ogg", 0.4, 126000, 1386000},
    {"BGM\\floor05.ogg", 0.4, 88200, 1499400},
    {"BGM\\floor06.ogg", 0.4, 100800, 1310400},
    {"BGM\\floor07.ogg", 0.4, 126000, 1638000},
    {"BGM\\floor08.ogg", 0.4, 75600, 1285200},
    {"BGM\\floor09.ogg", 0.4, 132300, 1455300},
    {"BGM\\floor10.ogg", 0.4, 73500, 1543500},
    {"BGM\\floor11.ogg", 0.4, 147000, 1323000},
    {"BGM\\floor12.ogg", 0.4, 78400, 1332800},
};
