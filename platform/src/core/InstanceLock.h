// Lock files that tell other processes of this user that something is held: a window of a class
// and title, or a named mutex. The lock goes with the process, however it ends.
#pragma once

#include <string>

// Takes the lock of this kind and name without waiting: the open file that holds it, or -1 when
// another holder has it or the lock file cannot be made.
int TakeInstanceLock(const char* kind, const std::string& name);

// Whether another open file holds the lock of this kind and name now.
bool IsInstanceLockedElsewhere(const char* kind, const std::string& name);
