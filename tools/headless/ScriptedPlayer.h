// A small scripted player for the headless game. On each floor she strikes once, collects up to
// eight items (striking what stands in her way), uses the item menu and takes the stairs; on the
// floor she is told to stop on she gives up. Her keys follow only from what the game shows, so a
// run played from the same seeds and dungeon is the same every time.
#pragma once

#include <functional>
#include <vector>

#include "platform/types.h"

class HeadlessGame;

struct ScriptedRunPlan {
    int giveUpFloor = 0;  // she gives up on this floor, or on the dungeon's last floor when 0
    int frameLimit = 0;
    std::function<void()> beforeFrame;  // called before every frame of the run
};

// Starts a run of the dungeon image and plays it until the result sequence opens, an error is
// reported or the frame limit is reached. False when the run could not start.
bool PlayScriptedRun(HeadlessGame& game, const std::vector<BYTE>& dungeon, const ScriptedRunPlan& plan);

// Feeds the keys of the next frame and runs it.
void RunFrameWithKeys(HeadlessGame& game, int keys, int directions);
