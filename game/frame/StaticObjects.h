// The game's two static objects, the settings record and the start-up object.
#pragma once

// Does at the end of the program what the static objects' destruction would do, in its order:
// the settings file is written, then start-up releases the engine objects and unloads the
// engine library. Their destructors then find nothing left to do.
//
// The engine library is loaded at run time, so the exit handlers destroy its statics (and any
// static first used after the program started) before the game's static objects: releasing the
// engine from their destructors would run on destroyed state.
void EndStaticObjects();
