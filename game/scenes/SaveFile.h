// Whole-file reading and replacing for the game's own save files, so that a failed write or a file
// that would not load never costs the player what was stored before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

// The system path of a path as the game writes it ("SaveData\Global.sav").
std::string SaveFilePath(const WCHAR* path);

enum class ReadResult { Read, Missing, Failed };

// Reads a whole file of at most maxSize bytes; Failed when it exists but cannot be read whole or
// is larger.
ReadResult ReadWholeFile(const std::string& path, std::uint64_t maxSize, std::vector<BYTE>& bytes);

// Writes the bytes to path + ".tmp" and renames that over the file; on any failure the temporary
// file is removed and the old file stays as it was.
bool ReplaceFile(const std::string& path, const BYTE* bytes, std::size_t size);

// Writes a new file: the bytes go to path + ".tmp" and are then linked under the path, which must
// not exist yet. On any failure nothing is left under either name and an existing file stays as it
// was.
bool CreateNewFile(const std::string& path, const BYTE* bytes, std::size_t size);

// Renames a file that exists but would not load to path + ".bad" (".bad2", ".bad3" ... when taken),
// so that the next write does not destroy it. False when nothing was renamed.
bool SetAsideDamagedFile(const std::string& path);
