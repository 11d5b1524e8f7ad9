// A test that walks the game program with real key presses on a virtual display of its own, in its
// own folder laid out as the game's folder. Without the display's programs the test is skipped.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "GameProcess.h"
#include "GameScreen.h"
#include "VirtualDisplay.h"
#include "platform/types.h"
#include "support/TempFolder.h"

class GameWalkTest : public TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game on the display with the settings file the folder has, and waits until its
    // window takes keys.
    ::testing::AssertionResult StartGame();

    // The dungeon select fades out to a black screen, and the run starts as the fade ends: waits
    // until a still screen shows something.
    bool WaitForTheFloor();

    void ExpectNoErrorLogs();

    // The dungeon attempts the game stored at exit.
    static DWORD StoredAttempts();

    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<GameProcess> m_game;
    std::unique_ptr<GameScreen> m_screen;

private:
    bool FocusUntilKeysArrive();
    bool ScreenshotWritten();
};
