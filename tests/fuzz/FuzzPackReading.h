// Opens a data pack file as the game does and reads every entry it lists, whole and partially
// unscrambled, through the engine's file pack object.
#pragma once

#include <string>

void ReadEveryPackEntry(const std::string& path);
