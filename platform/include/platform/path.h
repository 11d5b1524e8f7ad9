// Paths as the programs write them ("SaveData\Config.cfg") mapped to this system's.
#pragma once

#include <string>

// Backslashes become slashes; everything else stays as it is.
std::string PlatformPath(const char* path);
