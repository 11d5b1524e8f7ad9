// File creation times. Linux keeps no creation time that a program can set, so the layer keeps
// the value itself: in the per-user store, keyed by the file's device and inode. A copy of the
// file is a new inode and does not carry it; a file that was never stamped reports its last
// modification time. A file deleted through DeleteFileW takes its creation time with it, so that
// a later file given the same inode does not inherit it.
#pragma once

#include "platform/files.h"
#include "platform/types.h"

// fd is an open file descriptor. FALSE when the file cannot be examined.
BOOL GetFileCreationTime(int fd, FILETIME* creation);
// FALSE when the value cannot be kept.
BOOL SetFileCreationTime(int fd, const FILETIME* creation);

// Deletes the file (a path as the programs write it, "SaveData\Interrupt.sav") and, when that was
// its last name, forgets its creation time. FALSE when it cannot be deleted.
BOOL DeleteFileW(const WCHAR* path);

// The current time as a FILETIME (100-nanosecond ticks since 1601-01-01, UTC).
void GetSystemTimeAsFileTime(FILETIME* now);
