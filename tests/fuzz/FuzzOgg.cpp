// An Ogg Vorbis music file: its loop comments read as the play list reader does, then loaded into
// a music stream with that loop (decoding its first buffer at once), played and stopped.
#include <cstring>

#include "FuzzInputFile.h"
#include "Vemo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Vemo::COggVorbis* const music = [] {
        Vemo::COggVorbis* made = CreateOggVorbis();
        return made != nullptr && SUCCEEDED(made->Initialize(1, 0x40000, true, true, 2, 44100)) ? made : nullptr;
    }();
    if (music == nullptr) {
        return 0;
    }
    WriteFuzzInput("BGM/Fuzz.ogg", data, size);
    Vemo::OggLoadParams params{};
    std::strcpy(params.path, "BGM\\Fuzz.ogg");
    params.volumeFactor = 1.0;
    music->GetLoopPoints(params.path, &params.loopStart, &params.loopEnd);
    params.loopSegmentCount = params.loopStart != 0 || params.loopEnd != 0 ? 1 : 0;
    if (music->Load(0, &params, true, false)) {
        music->Play(0);
        music->GetLengthMs(0);
        music->Stop(0);
    }
    return 0;
}
