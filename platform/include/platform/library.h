// Loading a shared library by name and binding its exports.
#pragma once

#include "platform/types.h"

using FARPROC = void (*)();

// "X.dll" opens "X.so"; backslashes in the path are folder separators.
HMODULE LoadLibraryA(const char* path);
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);

// Binds an export to a typed function pointer; null when it is missing.
template <class Function>
Function GetProcAddressAs(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(GetProcAddress(module, name));
}
