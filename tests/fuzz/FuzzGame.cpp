#include "FuzzGame.h"

#include "common/FloorData.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "headless/HeadlessGame.h"

HeadlessGame& FuzzGame()
{
    static HeadlessGame game;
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
