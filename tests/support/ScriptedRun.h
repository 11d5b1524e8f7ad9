// A run of the real game played by the scripted player through the keys, and what the game
// looks like at the end of each floor, for comparing a run with its playback.
#pragma once

#include <cstdint>
#include <vector>

#include "headless/ScriptedPlayer.h"
#include "platform/types.h"

class CFloorData;

// The state of the game at the moment a floor ends (stairs taken, or the result sequence opened).
struct FloorEndState {
    int floor = 0;
    // Cell, values (the experience left to the next level among them), the floor's turns,
    // conditions, facing. The run's total of turns is not among them: a floor record does not hold
    // it, and the result shows the recorded one.
    std::vector<int> heroine;
    std::vector<BYTE> inventory;
    std::vector<int> enemies;  // kind, cell and hit points of every enemy, in list order
    std::vector<int> items;    // category, kind and cell of every floor item, in list order
    std::vector<BYTE> ident;
    std::vector<int> nextDraws;  // of a copy of the game generator

    bool operator==(const FloorEndState&) const = default;
};

FloorEndState CaptureFloorEnd();

// Adds the state of the floor's end when the heroine has just left the floor by the stairs or the
// run has ended on it, once a floor. Nothing of the game changes during the stairs descent or the
// first frames of the result, so any frame of them shows the same state.
void NoteFloorEnd(std::vector<FloorEndState>& ends);

// Loads the first built-in dungeon into the game's dungeon definition with `floors` floors, the
// heroine starting equipped and no enemies appearing over time; null when the pack is missing.
CFloorData* LoadStartingDungeon(int floors);

// Loads the first built-in dungeon, changed so that the floor items are arrows and gold, no
// monsters live there, and the heroine starts equipped; `floors` floors. Empty when the pack
// is missing.
std::vector<BYTE> MakeTestDungeon(int floors);

// Plays a run of the dungeon image with the scripted player, who gives up on the last floor.
// Returns the state at every floor end, in order. At most `frameLimit` frames. A run played while
// the fresh seeds are fixed (FixedSeeds) is the same every time.
std::vector<FloorEndState> PlayScriptedRun(HeadlessGame& game, const std::vector<BYTE>& dungeon, int frameLimit);
