// The music play list "BGM\PlayList.txt": read when the music player is made, then every track
// asked for as the game does.
#include "FuzzGame.h"
#include "FuzzInputFile.h"
#include "common/ZeroFilled.h"
#include "frame/PlayBGM.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzGame();
    WriteFuzzInput("BGM/PlayList.txt", data, size);
    CPlayBGM* player = CreateZeroFilled<CPlayBGM>();
    for (int track = -1; track <= kBuiltInBgmCount; ++track) {
        player->Play(track, true, true);
    }
    DestroyZeroFilled(player);
    return 0;
}
