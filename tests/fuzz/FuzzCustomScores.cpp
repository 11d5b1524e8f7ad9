// A custom dungeon's score file: read as the ranking screen does; a table it takes has a cleared run
// entered into every ranking, as the end of a run does, and is written back and must read back.
#include <cstdlib>

#include "FuzzGame.h"
#include "FuzzInputFile.h"
#include "frame/Globals.h"
#include "scenes/Score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzGame();
    WriteFuzzInput("Fuzz.scr", data, size);
    CScore& score = *g_pScore;
    if (!score.LoadCustom(u"Fuzz.scr", score.custom, score.header, false)) {
        return 0;
    }
    ScoreRecord cleared{};
    cleared.clock = {0, 3, 0, 0};
    cleared.score = 100;
    cleared.turns = 500;
    CScore::InsertRecord(score.custom, cleared);
    if (!score.SaveCustom(u"Fuzz.scr") || !score.LoadCustom(u"Fuzz.scr", score.custom, score.header, false)) {
        std::abort();
    }
    return 0;
}
