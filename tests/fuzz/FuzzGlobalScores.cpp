// "SaveData\Global.sav", the built-in dungeons' rankings and the statistics: read as the game does
// at start-up; what it takes is written back and must read back.
#include <cstdlib>

#include "FuzzGame.h"
#include "FuzzInputFile.h"
#include "frame/Globals.h"
#include "scenes/Score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzGame();
    WriteFuzzInput("SaveData/Global.sav", data, size);
    g_pScore->Load();
    g_pScore->CountAttempt();
    const DWORD attempts = g_pScore->attempts;
    if (!g_pScore->Save()) {
        std::abort();
    }
    g_pScore->Load();
    if (g_pScore->attempts != attempts) {
        std::abort();  // the statistics written did not read back
    }
    return 0;
}
