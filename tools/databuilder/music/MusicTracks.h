// The music of the game folder's "BGM": the 18 tracks of the built-in list, each composed from its
// row of music.txt, rendered and encoded as Ogg Vorbis (stereo, 44100 Hz) with the LOOPSTART and
// LOOPLENGTH comments of the built-in list.
#pragma once

#include "music/Score.h"

#include <cstdint>
#include <string>
#include <vector>

// The plans of music.txt, checked against the built-in list: one per track in list order, file
// names as listed, and a tempo and bar counts that give exactly the listed loop points.
bool LoadMusicPlans(const std::string& tablesFolder, std::vector<TrackPlan>& plans, std::string& error);

// The Ogg Vorbis image of one track.
bool BuildMusicTrack(const TrackPlan& plan, std::vector<std::uint8_t>& image);

// Writes all 18 files into the folder (made when missing), on up to `threads` threads.
bool WriteMusicFiles(const std::string& tablesFolder, const std::string& folder, int threads, std::string& error);
