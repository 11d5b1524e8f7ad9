// The one table that maps host keys to the codes the programs speak: virtual-key codes (window
// messages, name entry) and keyboard scan codes of the DirectInput kind (key bindings). A key
// takes the codes of what it prints under the keyboard layout, so that it binds, and the game acts
// on it, under the name printed on it: the symbol keys of a Japanese layout take the codes of its
// symbols; every other key, and every key of any other layout, the codes of its place on a US
// keyboard.
#pragma once

#include "platform/types.h"

struct KeyCode {
    int sdlScancode;  // SDL_Scancode
    BYTE virtualKey;
    BYTE scanCode;  // DIK_ value
};

// What a keyboard layout gives for each key pressed without modifiers: SDL's key code, which is
// the character for a key that prints one.
using KeyLayout = int (*)(int sdlScancode);

// The entry of a host key by its place and what it prints there; null when the programs do not
// know the key.
const KeyCode* FindKeyByPrintedKey(int sdlScancode, int printed);
// The same under a whole layout, which also tells the virtual key of the one key whose print
// alone does not tell it: a Japanese layout's ";". The scan code is the same either way.
const KeyCode* FindKeyOfLayout(int sdlScancode, KeyLayout layout);
// Under the layout the window system has now (as SDL has read it).
const KeyCode* FindKeyOfActiveLayout(int sdlScancode);

// The entry of a key by its place on a US keyboard, or null when the programs do not know the key.
const KeyCode* FindKeyByScanCode(BYTE dik);
const KeyCode* FindKeyByVirtualKey(BYTE virtualKey);
// By the Linux input code of the physical key (an X or Wayland key code less 8).
const KeyCode* FindKeyByLinuxKeycode(int linuxCode);

// Every known key, for iterating.
const KeyCode* KeyCodeTable(int* count);
