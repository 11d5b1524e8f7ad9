// A loose WAVE sound file ("Sound\nnn.wav") loaded into a sound effect slot, played and stopped.
#include "FuzzInputFile.h"
#include "Vemo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Vemo::CSoundStatic* const sounds = [] {
        Vemo::CSoundStatic* made = CreateSoundStatic();
        return made != nullptr && SUCCEEDED(made->Initialize(1, 0, 150, true)) ? made : nullptr;
    }();
    if (sounds == nullptr) {
        return 0;
    }
    WriteFuzzInput("Sound/000.wav", data, size);
    if (sounds->Load(0, 0, true, false, true)) {
        sounds->Play(0);
        sounds->Stop(0);
    }
    return 0;
}
