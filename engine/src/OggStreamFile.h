// Ogg Vorbis files as the music streams open them.
#pragma once

#include <cstdint>
#include <cstdio>

// Opens a music file for reading; backslashes in the path are folder separators.
std::FILE* OpenOggFile(const char* path);

// The loop segment of a file from its "LOOPSTART" and "LOOPLENGTH" comments: the end is start +
// length, or 0 without a length. Both are 0 when the file has no such comments or cannot be read.
void ReadOggLoopComments(const char* path, std::uint64_t* loopStart, std::uint64_t* loopEnd);
