// Runs the game frame by frame without a window, pacing or sleeping: the engine objects are those
// of FakeEngine (drawing on the software device unless asked otherwise), the keys come from the
// fake key input's script.
#pragma once

#include "headless/FakeEngine.h"

class HeadlessGame {
public:
    explicit HeadlessGame(EngineDevice drawing = EngineDevice::Software,
                          const GameDataFiles& data = GameDataFiles::OfBuiltGame());
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Runs frames as the frame loop does; stops early when a frame throws or an error is reported.
    // Returns the number of frames run.
    int RunFrames(int count);

    // Saves what the last frame drew as a PNG file; false on the stand-in device.
    bool SaveScreenshot(const char* path);

    FakeEngine engine;
};
