// Lock files that tell other processes of this user on the same desktop that something is held: a
// window of a class and title, or a named mutex. The lock goes with the process, however it ends.
//
// A lock is keyed by the user and the desktop the process shows on: the headless driver named by
// `driverVariable` (SDL_VIDEODRIVER for SDL windows, QT_QPA_PLATFORM for the Qt dialog programs)
// when it is one, else the Wayland or X display. So one copy of a program runs per desktop, and
// copies on other displays of the machine do not see each other. The lock files live in
// $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp.
#pragma once

#include <string>

// Takes the lock of this kind and name without waiting: the open file that holds it, or -1 when
// another holder has it or the lock file cannot be made.
int TakeInstanceLock(const char* kind, const std::string& name, const char* driverVariable);

// Whether another open file holds the lock of this kind and name now.
bool IsInstanceLockedElsewhere(const char* kind, const std::string& name, const char* driverVariable);

