#include "FuzzGame.h"

#include <cstdlib>

#include "FuzzInputFile.h"
#include "common/FloorData.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "headless/HeadlessGame.h"

namespace {

// The per-user store (suspend tokens, creation times) of the fuzz process is a folder of its own.
HeadlessGame& MakeGame()
{
    setenv("XDG_CONFIG_HOME", (FuzzFolder() / "config").c_str(), 1);
    static HeadlessGame game;
    return game;
}

}  // namespace

HeadlessGame& FuzzGame()
{
    static HeadlessGame& game = MakeGame();
    return game;
}

// The game is made before the first input, outside the per-input time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzGame();
    return 0;
}

void PlayDungeonImage(const std::uint8_t* image, std::size_t size)
{
    FuzzGame();
    if (size > UINT32_MAX || !g_pPlayDungeon->Start(nullptr, image, static_cast<DWORD>(size), 0, false)) {
        return;
    }
    const int lastFloor = g_pFloorData->basic.floorCount;
    if (lastFloor > 1) {
        g_pPlayDungeon->GoToFloor(lastFloor, false);
    }
}
