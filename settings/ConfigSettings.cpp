/*
 * Reads, writes and resets the settings record. Loading parses into a scratch record, checks it,
 * then copies it over the caller's in one assignment, so a rejected file changes nothing.
 */
#include "ConfigSettings.h"

#include "platform/path.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool IsVolume(int volume) { return volume >= 0 && volume <= 10; }

// The largest int is the unset coordinate however it was written.
void ForgetUnsetCoordinate(std::optional<int>& coordinate)
{
    if (coordinate == INT_MAX) {
        coordinate.reset();
    }
}

}  // namespace

bool LoadConfig(ConfigSettings& settings, const char* path)
{
    std::ifstream file(PlatformPath(path), std::ios::binary);
    if (!file) {
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ConfigSettings read;
    // One bad volume rejects the whole file: 10 passes, 11 does not.
    if (!ParseConfigFile(text, read) || !IsVolume(read.bgmVol) || !IsVolume(read.soundVol)) {
        return false;
    }
    ForgetUnsetCoordinate(read.xPos);
    ForgetUnsetCoordinate(read.yPos);
    settings = read;
    return true;
}

void SaveConfig(const ConfigSettings& settings, const char* path)
{
    WriteConfigFile(path, SerializeConfigFile(settings));
}

// Starts from a fresh record and carries the window position over, so fields added later are reset
// too.
void SetDefaultConfig(ConfigSettings& settings)
{
    ConfigSettings defaults;
    defaults.xPos = settings.xPos;
    defaults.yPos = settings.yPos;
    settings = defaults;
}
