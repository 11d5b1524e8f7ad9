// A game in a temporary game folder with a user configuration folder of its own, a run of the
// test dungeon under way and standing at a command, and the tools to take a suspend file apart and
// put a changed snapshot back into it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ConfigFolder.h"
#include "support/ScriptedRun.h"
#include "platform/types.h"
#include "headless/HeadlessGame.h"
#include "support/TemporaryFolder.h"

class SuspendFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a run of the test dungeon and runs frames until the heroine waits for a command.
    void StartRun(int floors);
    // Runs frames until she waits for a command; false when she never does.
    bool RunToCommand();
    // Plays one command of the fixed script (a step or a blow), with its release frames.
    void PlayCommand(int index);

    static std::string SavePath();
    static std::vector<BYTE> ReadSave();
    // Rewrites the file in place (the same file, so its creation time stays).
    static void RewriteSave(const std::vector<BYTE>& bytes);
    // The snapshot inside a suspend file, and the file rebuilt around a changed one.
    static std::vector<BYTE> UnpackSnapshot(const std::vector<BYTE>& file);
    static std::vector<BYTE> RepackSnapshot(const std::vector<BYTE>& file, std::vector<BYTE> snapshot);

    std::unique_ptr<TemporaryFolder> folder;
    std::unique_ptr<ConfigFolder> config;
    std::unique_ptr<HeadlessGame> game;
};

// What the tests compare of the game: the floor end state (without the generator's next draws)
// and the replay's records.
FloorEndState CaptureGame();
std::vector<BYTE> CaptureReplay();
