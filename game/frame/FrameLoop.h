// The frame loop of the game's entry: one frame every 16 ms, paced by the millisecond timer.
#pragma once

#include "platform/window.h"

// The pacing state: when the last frame ran and which of the three intervals comes next.
struct FrameClock {
    DWORD lastFrameMs = 0;
    unsigned intervalIndex = 0;
};

// Reads g_nowMs. True when a frame is due (the clock then counts it); otherwise sleeps 1 ms, or
// restarts the clock when the timer wrapped.
bool PaceFrame(FrameClock& clock);

// Runs the loop until the quit message, an error, a failed reset or an exception leaving a frame.
// Returns the wParam of the last message taken (0 when none was).
WPARAM RunFrameLoop(HWND window, HACCEL accelerators, FrameClock& clock);

// One frame: key input, the audio fades, then the game object's update and render. False when
// an exception left the frame.
bool RunFrame();

// After the loop: fades the music and the effects out, pacing frames until nothing fades.
void FadeOutAudio(FrameClock& clock);
