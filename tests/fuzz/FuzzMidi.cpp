// A standard MIDI file loaded into a song slot, started and stopped.
#include <cstring>

#include "FuzzInputFile.h"
#include "Vemo.h"

// Writes each input to a file, loads it into song slot 0 of one shared player, and plays and stops
// it only if the load succeeds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Runs once per process; a failure is kept as null, so later inputs return at once.
    static Vemo::CMidi* const midi = [] {
        Vemo::CMidi* made = CreateMidi();
        return made != nullptr && made->Initialize(1, false) ? made : nullptr;
    }();
    if (midi == nullptr) {
        return 0;
    }
    WriteFuzzInput("Fuzz.mid", data, size);
    Vemo::MidiLoadParams params{};
    std::strcpy(params.path, "Fuzz.mid");
    params.volume = 1.0;
    params.markStart = params.markLoop = params.markEnd = -1;
    if (midi->Load(0, &params)) {
        midi->Play(0);
        midi->Stop(0);
    }
    return 0;
}
