// Buffered reading of whole files by handle, as the multimedia file calls do it.
#pragma once

#include "platform/mmresult.h"

struct PlatformMmioFile;
using HMMIO = PlatformMmioFile*;
struct MMIOINFO;

constexpr DWORD MMIO_READ = 0x00000000;

// Opens a file for reading (only MMIO_READ is supported; info must be null); backslashes in the
// path are folder separators. Null when the file cannot be opened.
HMMIO mmioOpenA(const char* path, MMIOINFO* info, DWORD flags);
// Reads up to count bytes; the number read, 0 at the end of the file, -1 on an error.
LONG mmioRead(HMMIO file, char* buffer, LONG count);
MMRESULT mmioClose(HMMIO file, UINT flags);
