// A real replay file, recorded once per test program by playing a short scripted run of two floors
// (built from fixed seeds, so the same every time) through the game and saving it, for tests that
// need a replay the reader accepts and the player can play to its end.
#pragma once

#include <vector>

#include "platform/types.h"
#include "presentation/ScoreRecord.h"

struct RecordedReplay {
    std::vector<BYTE> file;  // the replay file, byte for byte
    ScoreRecord result{};    // the run's result, as stored in the file
};

// Records the run on the first call (in a game of its own, so it must be called while no other
// headless game exists) and hands out the same replay afterwards. The file is empty when the game
// data has not been built or the run could not be recorded.
const RecordedReplay& RecordReplay();
