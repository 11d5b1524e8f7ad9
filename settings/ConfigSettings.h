// The settings program's record of the settings file, and the file itself: loaded at start
// (defaults when that fails) and written whole when the user decides.
#pragma once

#include "common/ConfigFile.h"

// Spelled as the settings program has always spelled it; the game's backslash form names the
// same file.
constexpr const char* kSettingsFilePath = "SaveData/Config.cfg";

// The values of the settings file, in the file's order. A window coordinate without a value is
// unset ("None" in the file).
using ConfigSettings = ConfigFileRecord;

// Reads the settings file. Unlike the game it takes any keys and buttons (the binding pages check
// them) and needs no device turned on; volumes must lie in 0..10. False when the file cannot be
// opened or read, leaving the record unchanged.
bool LoadConfig(ConfigSettings& settings, const char* path = kSettingsFilePath);

// Writes the whole record; a failure is silent and leaves the old file as it was.
void SaveConfig(const ConfigSettings& settings, const char* path = kSettingsFilePath);

// Every value to its default but the window position. The binding pages keep their own state
// and are reset with it (ResetKeyBindings, ResetJoyBindings).
void SetDefaultConfig(ConfigSettings& settings);
