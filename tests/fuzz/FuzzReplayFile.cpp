// The replay file as stored: read from the replay folder as the replay browser opens it, and an
// accepted file played.
#include "FuzzInputFile.h"
#include "FuzzReplayPlaying.h"
#include "frame/Globals.h"
#include "scenes/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BeginGameInput();
    WriteFuzzInput("SaveData/Replay/Fuzz.rilorpl", data, size);
    if (g_pReplay->StartPlayback(u"SaveData\\Replay\\Fuzz.rilorpl", true, nullptr, 0, false)) {
        PlayReplayFloors();
    }
    return 0;
}
