// Named mutexes, as the dialog programs use them to run only once: the name stands for a lock file
// of this user that the creating process holds until it ends, so that a second creation, in this
// process or in another, finds the name taken.
#pragma once

#include "platform/types.h"

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// The handle of the named mutex. The last error becomes ERROR_ALREADY_EXISTS when the name was
// taken already (the handle is still returned), else ERROR_SUCCESS; null when the lock file cannot
// be opened. security and initialOwner are ignored; the handle is never closed.
HANDLE CreateMutexA(void* security, BOOL initialOwner, const char* name);

// The error code the last platform call of this thread left (only CreateMutexA sets it).
DWORD GetLastError();
void SetLastError(DWORD error);
