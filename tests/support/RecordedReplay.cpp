/*
 * Plays one scripted run in a game of its own, takes the replay's file image and reads the score
 * record out of it. The outcome is kept in a function-local static, so an empty replay is kept too
 * and not tried again.
 */
#include "support/RecordedReplay.h"

#include "frame/Globals.h"
#include "scenes/Replay.h"
#include "headless/FixedSeeds.h"
#include "headless/HeadlessGame.h"
#include "support/ScriptedRun.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr int kFloors = 2;
constexpr DWORD kSeed = 3;
constexpr int kRunFrameLimit = 40000;
constexpr int kResultOffset = 62;  // magic, summary and head come first

RecordedReplay Record()
{
    RecordedReplay replay;
    TemporaryFolder folder("quill-recorded-replay");
    const FixedSeeds fixedSeeds(kSeed);
    HeadlessGame game(EngineDevice::Software);
    if (!game.engine.HasGameData()) {
        return replay;
    }
    const std::vector<BYTE> dungeon = MakeTestDungeon(kFloors);
    // The order matters: the run must be over before its image is built, and the size check keeps
    // the score record read below inside the buffer.
    if (PlayScriptedRun(game, dungeon, kRunFrameLimit).size() != kFloors || !g_pReplay->BuildFileImage(replay.file) ||
        replay.file.size() < kResultOffset + kScoreRecordSize) {
        replay.file.clear();
        return replay;
    }
    ReadScoreRecord(replay.file.data() + kResultOffset, replay.result);
    return replay;
}

}  // namespace

const RecordedReplay& RecordReplay()
{
    static const RecordedReplay replay = Record();
    return replay;
}
