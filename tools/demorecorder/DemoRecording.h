// The title's demo replay: a run of the first built-in dungeon, played by the scripted player in a
// headless game from fixed seeds, so that every build records the same replay file.
#pragma once

#include <vector>

#include "headless/FakeEngine.h"
#include "platform/types.h"

// The run goes down to this floor and gives up there; the title's demo plays one of the floors
// above it.
constexpr int kDemoFloors = 3;

// Records the demo with the game data given (the data pack need not hold a demo yet) and returns
// the replay file's bytes; false when no fixed seeds let the run reach its last floor. Call it
// while no other headless game exists.
bool RecordDemo(const GameDataFiles& data, std::vector<BYTE>& file);
