/*
 * Plays a saved replay through the game's own frames and compares it with the run it was recorded
 * from. PlayBackFloors gathers the floor end states, ExpectSameFloorEnds holds two such lists
 * against each other, and ExpectPlaybackInEveryWay does both for each entry of kPlaybackWays. The
 * game state lives in globals, and PlayBackFloors leaves the playback open, so its caller can
 * still read the result from them and must then call StopPlayback.
 */
#include "ReplayPlayer.h"

#include <gtest/gtest.h>

#include "frame/Globals.h"
#include "heroine/Character.h"
#include "presentation/MessageWindow.h"
#include "presentation/ScoreRecord.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "headless/HeadlessGame.h"

namespace {

constexpr int kPlaybackFrameLimit = 40000;
constexpr int kKeyDecide = 1 << 0;
constexpr int kKeyStepInPlace = 1 << 7;
constexpr int kKeyForce = 1 << 10;

}  // namespace

std::vector<FloorEndState> PlayBackFloors(HeadlessGame& game, const char16_t* path, int floors, bool chained,
                                          bool fastest)
{
    std::vector<FloorEndState> ends;
    // Written on every call, so a chained playback does not leave the setting on for the next one.
    g_pScore->playSettings[PlaySetting::AutoContinue] = chained ? 1 : 0;
    if (!g_pReplay->StartPlayback(path, true, nullptr, 0, false)) {
        return ends;
    }
    g_gameMode = GAMEMODE_REPLAY;
    const int held = fastest ? kKeyStepInPlace | kKeyForce : 0;
    RunFrameWithKeys(game, kKeyDecide, 0);  // the first floor from the selection
    for (int frame = 0; frame < kPlaybackFrameLimit && !g_hasError; ++frame) {
        if (g_pReplay->screen == ReplayScreenFloorSelect && g_pReplay->selectState == FloorSelectChoose) {
            // The ends seen so far give the next floor: after one end, floor 2 is started.
            if (static_cast<int>(ends.size()) >= floors) {
                break;
            }
            g_pReplay->StartFloor(static_cast<int>(ends.size()) + 1, false, false);
        }
        RunFrameWithKeys(game, held, 0);
        // Off the playback screen there is no floor whose end could be noted.
        if (g_pReplay->screen != ReplayScreenPlayback) {
            continue;
        }
        NoteFloorEnd(ends);
        // A finished run stays on its result and does not return to the selection.
        if (g_pCharacter->actionState == StateResult) {
            break;
        }
    }
    return ends;
}

void ExpectSameFloorEnds(const std::vector<FloorEndState>& played, const std::vector<FloorEndState>& recorded)
{
    // Stops here on a mismatch, since the loop indexes both lists by the size of one.
    ASSERT_EQ(played.size(), recorded.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(played[i].heroine, recorded[i].heroine);
        EXPECT_EQ(played[i].inventory, recorded[i].inventory);
        EXPECT_EQ(played[i].enemies, recorded[i].enemies);
        EXPECT_EQ(played[i].items, recorded[i].items);
        EXPECT_EQ(played[i].ident, recorded[i].ident);
        EXPECT_EQ(played[i].nextDraws, recorded[i].nextDraws);
    }
}

std::vector<BYTE> StoredScore(const ScoreRecord& record)
{
    std::vector<BYTE> bytes(kScoreRecordSize);
    WriteScoreRecord(record, bytes.data());
    return bytes;
}

void ExpectPlaybackInEveryWay(HeadlessGame& game, const char16_t* path, const std::vector<FloorEndState>& recorded,
                              const std::vector<BYTE>& result)
{
    for (const PlaybackWay& way : kPlaybackWays) {
        SCOPED_TRACE(way.name);
        ExpectSameFloorEnds(PlayBackFloors(game, path, static_cast<int>(recorded.size()), way.chained, way.fastest),
                            recorded);
        EXPECT_EQ(g_pCharacter->actionState, StateResult);
        EXPECT_EQ(StoredScore(g_pMessageWindow->runRecord), result);
        g_pReplay->StopPlayback();
    }
}
