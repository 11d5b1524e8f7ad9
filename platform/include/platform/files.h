// Folder listings: the files of a folder that match a pattern, one after another.
#pragma once

#include "platform/types.h"

constexpr int MAX_PATH = 260;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};

// The pattern is a folder path and a last part that may hold "*" and "?" ("SaveData\Replay\*.rilorpl");
// names match it whatever their case. The entries come in case-insensitive name order, "." and ".."
// left out. A name that does not fit cFileName is skipped. INVALID_HANDLE_VALUE when nothing matches
// or the folder cannot be read.
HANDLE FindFirstFileW(const WCHAR* pattern, WIN32_FIND_DATAW* found);
// FALSE when no further entry matches.
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* found);
BOOL FindClose(HANDLE find);
