// The statistics that outlive a run and the play settings of the in-game settings menu, as the
// head of "SaveData\Global.sav" stores them.
#pragma once

#include "frame/PlayClock.h"
#include "platform/types.h"

constexpr int kPlaySettingCount = 8;

// One byte a setting: 0 dash stop, 1 name entry, 2 fast-forward speed, 3 minimap in play, 4 step
// stop, 5 minimap in playback, 6 auto-dash, 7 auto-continue.
using PlaySettings = BYTE[kPlaySettingCount];

constexpr BYTE kDefaultPlaySettings[kPlaySettingCount] = {1, 0, 0, 1, 1, 1, 0, 0};
// The highest value of each setting; the lowest is 0.
constexpr BYTE kPlaySettingMaxima[kPlaySettingCount] = {1, 2, 4, 1, 1, 1, 1, 1};

struct GlobalStats {
    DWORD key;  // the scrambling key, stored plain
    DWORD sum;  // of the eight plain words after it
    PlayClock totalPlayClock;
    DWORD attempts;
    DWORD turns;
    PlaySettings playSettings;
};

constexpr DWORD kGlobalStatsSize = 40;
constexpr DWORD kGlobalStatsScrambledOffset = 8;
