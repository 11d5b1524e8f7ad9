// The game program's entry and its window procedure.
#pragma once

#include "platform/window.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Flags of the window procedure that the entry and start-up share.
extern bool g_loopStarted;
extern bool g_isClosing;
extern bool g_cursorShown;

// Shows or hides the cursor, moving the display count by one at most.
void SetCursorShown(bool shown);
