#include "demorecorder/DemoRecording.h"

#include "Vemo.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "headless/FixedSeeds.h"
#include "headless/HeadlessGame.h"
#include "headless/ScriptedPlayer.h"
#include "heroine/Character.h"
#include "scenes/Replay.h"

namespace {

constexpr int kRunFrameLimit = 120000;
// Runs that end early (she falls, or wanders past the frame limit) are played again from the next
// seeds of the list; the first run that reaches the last floor is the demo.
constexpr DWORD kFirstSeedStart = 0x51D0;
constexpr int kSeedStarts = 64;

std::vector<BYTE> LoadDungeon()
{
    int size = 0;
    void* data = g_pFilePack->LoadData(0, kFirstDungeonEntry, &size, false, nullptr);
    if (data == nullptr) {
        return {};
    }
    const auto* bytes = static_cast<const BYTE*>(data);
    std::vector<BYTE> image(bytes, bytes + size);
    g_pFilePack->FreeData(data);
    return image;
}

bool RecordFrom(DWORD seedStart, const GameDataFiles& data, std::vector<BYTE>& file)
{
    const FixedSeeds fixedSeeds(seedStart);
    HeadlessGame game(EngineDevice::Fake, data);
    if (!game.engine.HasGameData()) {
        return false;
    }
    const std::vector<BYTE> dungeon = LoadDungeon();
    int deepest = 0;
    const ScriptedRunPlan plan{kDemoFloors, kRunFrameLimit, [&deepest] { deepest = g_pMap->floorNumber; }};
    return !dungeon.empty() && PlayScriptedRun(game, dungeon, plan) && !g_hasError && deepest == kDemoFloors &&
           g_pCharacter->actionState == StateResult && g_pReplay->BuildFileImage(file);
}

}  // namespace

bool RecordDemo(const GameDataFiles& data, std::vector<BYTE>& file)
{
    bool recorded = false;
    for (int i = 0; i < kSeedStarts && !recorded; ++i) {
        file.clear();
        recorded = RecordFrom(kFirstSeedStart + static_cast<DWORD>(i), data, file);
    }
    return recorded;
}
