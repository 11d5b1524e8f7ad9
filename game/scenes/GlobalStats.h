// The statistics that outlive a run and the play settings of the in-game settings menu, as the
// head of "SaveData\Global.sav" stores them.
#pragma once

#include "frame/PlayClock.h"
#include "platform/types.h"

namespace PlaySetting {
// The play settings, one byte each, by their place in PlaySettings. A held dash or a held wait goes on
// when something comes into sight (1) or stops (0); the name entry holds a NameEntryMode.
enum Index : int {
    DashGoesOn,
    NameEntry,
    FastForwardSpeed,
    MiniMapInPlay,
    WaitGoesOn,
    MiniMapInPlayback,
    AutoDash,
    AutoContinue,
};
}  // namespace PlaySetting

constexpr int kPlaySettingCount = PlaySetting::AutoContinue + 1;

// How a name is typed: on the kana grid, or on the keyboard in romaji or in kana.
enum class NameEntryMode : BYTE { KanaGrid, Romaji, KanaKeys };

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
