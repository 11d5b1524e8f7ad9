// The replay check: seeded runs of the built-in dungeons played by the random player, each
// recorded, saved, read back and played back in several ways (floor by floor and chained, at
// normal and at the fastest speed, in the game object that played it and in a new one), with the
// game compared at every command and at every floor's end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HeadlessGame;

constexpr int kCommandKindCount = 18;

struct ReplayCheckFigures {
    int runs = 0;
    int floors = 0;
    int commands = 0;     // commands of the runs
    int playbacks = 0;
    int comparisons = 0;  // states compared: one a command and one a floor end, for every playback
    int suspends = 0;     // suspended and resumed runs
    int commandKinds[kCommandKindCount] = {};  // the runs' commands by HeroineCommand
    std::vector<std::string> faults;  // every difference found, with the run's seed
};

// Plays, records and plays back the run of `seed` (the dungeon and the player's choices follow
// from it). `game` is the object to play in; it is replaced by a new one for the last playback and
// stays so for the next run. The game folder must be the current folder.
void CheckRun(std::unique_ptr<HeadlessGame>& game, std::uint32_t seed, ReplayCheckFigures& figures);
