// Plays what a replay reader took, as the replay screens do, for the targets whose reader is a
// replay: a bounded number of frames, so that one input never runs long.
#pragma once

#include <cstddef>
#include <cstdint>

// Clears what the previous input left (an error report stops every later frame).
void BeginGameInput();

// The loaded replay opened on its floor selection: its first and its last floor are each started
// from the selection and fast-forwarded for a while.
void PlayReplayFloors();

// Runs frames of whatever the game is doing, with the keys held (no directions), until the count
// is reached or an error is reported.
void RunGameFrames(int frames, int keys);
