// The host key of a Qt key event, through the platform's shared key table, so that a binding
// takes the code the game's key input reports for the same key.
#pragma once

class QKeyEvent;
struct KeyCode;

// By the physical key and what it prints where the window system tells the key, else by Qt's key
// code as a US layout has it (as on the offscreen platform, whose key events carry no native
// code). Null for keys the table lacks.
const KeyCode* HostKeyOf(const QKeyEvent& event);

// The virtual-key code of the event's key, 0 when unknown.
int VirtualKeyOf(const QKeyEvent& event);
