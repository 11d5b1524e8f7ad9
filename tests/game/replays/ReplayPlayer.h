// Plays a saved replay back through the real replay screens, the way a player watches it, and
// compares what each floor's end looked like with the run that was recorded.
#pragma once

#include <vector>

#include "support/ScriptedRun.h"

class HeadlessGame;
struct ScoreRecord;

// The ways a replay is watched: floor by floor or chained, at normal or at the fastest speed.
struct PlaybackWay {
    const char* name;
    bool chained;
    bool fastest;
};
inline constexpr PlaybackWay kPlaybackWays[] = {
    {"floor by floor at normal speed", false, false},
    {"floor by floor at the fastest speed", false, true},
    {"chained at normal speed", true, false},
    {"chained at the fastest speed", true, true},
};

// Plays the floors of the replay file at `path` until the run's end or the end of floor `floors`:
// floor by floor, each started from the floor selection, or chained with the auto-continue setting;
// at normal speed or with the keys held that give the fastest. The states seen at every floor end.
std::vector<FloorEndState> PlayBackFloors(HeadlessGame& game, const char16_t* path, int floors, bool chained,
                                          bool fastest);

// Every floor end of the playback equals the recorded one.
void ExpectSameFloorEnds(const std::vector<FloorEndState>& played, const std::vector<FloorEndState>& recorded);

// Plays the replay back floor by floor and chained, at normal and at the fastest speed: every floor
// end equals the recorded one, and the run ends on the result screen with the recorded result.
void ExpectPlaybackInEveryWay(HeadlessGame& game, const char16_t* path, const std::vector<FloorEndState>& recorded,
                              const std::vector<BYTE>& result);

// A result record as the score files store it.
std::vector<BYTE> StoredScore(const ScoreRecord& record);
