// The one table that maps host keys to the codes the programs speak: virtual-key codes (window
// messages, name entry) and keyboard scan codes of the DirectInput kind (key bindings).
#pragma once

#include "platform/types.h"

struct KeyCode {
    int sdlScancode;  // SDL_Scancode
    BYTE virtualKey;
    BYTE scanCode;  // DIK_ value
};

// The entry of a host key, or null when the programs do not know the key.
const KeyCode* FindKeyBySdlScancode(int sdlScancode);
const KeyCode* FindKeyByScanCode(BYTE dik);
const KeyCode* FindKeyByVirtualKey(BYTE virtualKey);
// By the Linux input code of the physical key (an X or Wayland key code less 8).
const KeyCode* FindKeyByLinuxKeycode(int linuxCode);

// Every known key, for iterating.
const KeyCode* KeyCodeTable(int* count);
