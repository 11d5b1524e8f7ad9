// Runs the game frame by frame without a window, pacing or sleeping: the engine objects are the
// stand-ins of FakeEngine, the keys come from the fake key input's script.
#pragma once

#include "support/FakeEngine.h"

class HeadlessGame {
public:
    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Runs frames as the frame loop does; stops early when a frame throws or an error is reported.
    // Returns the number of frames run.
    int RunFrames(int count);

    FakeEngine engine;
};
