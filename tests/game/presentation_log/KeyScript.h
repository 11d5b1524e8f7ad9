// Plays one frame of held keys through the fake key input without running a game frame, for driving
// one part's input directly.
#pragma once

#include "headless/FakeEngine.h"

inline void PressForOneFrame(FakeKeyInput& input, int keys, int directions)
{
    input.script.resize(static_cast<size_t>(input.updates));
    input.script.push_back({keys, directions});
    input.Update();
}
