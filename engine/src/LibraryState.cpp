/*
 * Defines the one state object the library's objects share, stores the host's window and cache
 * pointers in it, and passes error positions to a log.
 */
#include "LibraryState.h"

#include "DllErrorLog.h"
#include "Vemo.h"
#include "common/ErrorLogWriter.h"

LibraryState g_library;

void WriteDllErrorLog(const char* file, int line)
{
    static CErrorLogWriter log("DLLErrorLog.txt");
    log.Write(file, line);
}

VEMO_EXPORT void SetVemoAppData(HWND window, void* reserved, DWORD* currentFVF, IDirect3DBaseTexture9** currentTexture)
{
    g_library.window = window;
    g_library.reserved = reserved;
    g_library.currentFVF = currentFVF;
    g_library.currentTexture = currentTexture;
}
