/*
 * Each frame runs on the game that FuzzGame returns, and both loops test g_hasError first, so no
 * input would play until BeginGameInput clears it.
 */
#include "FuzzReplayPlaying.h"

#include "FuzzGame.h"
#include "frame/Globals.h"
#include "scenes/Replay.h"
#include "headless/HeadlessGame.h"
#include "support/ScriptedRun.h"

namespace {

constexpr int kFramesPerFloor = 90;
// Step in place and force: the playback's top speed.
constexpr int kFastForwardKeys = 1 << 7 | 1 << 10;

}  // namespace

void BeginGameInput()
{
    FuzzGame();
    g_hasError = false;
}

void RunGameFrames(int frames, int keys)
{
    for (int frame = 0; frame < frames && !g_hasError; ++frame) {
        RunFrameWithKeys(FuzzGame(), keys, 0);
    }
}

void PlayReplayFloors()
{
    CReplay& replay = *g_pReplay;
    for (const int floor : {1, replay.LastFloor()}) {
        replay.StartFloor(floor, false, false);
        g_gameMode = GAMEMODE_REPLAY;
        // Leaving the playback screen ends the loop before the 90 frames are up.
        for (int frame = 0; frame < kFramesPerFloor && replay.screen == ReplayScreenPlayback && !g_hasError; ++frame) {
            RunFrameWithKeys(FuzzGame(), kFastForwardKeys, 0);
        }
        // With one floor, first and last are the same, so a second pass would only repeat it.
        if (replay.LastFloor() == 1) {
            break;
        }
    }
    replay.StopPlayback();
}
