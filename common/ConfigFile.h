// The settings file "SaveData\Config.cfg" shared by the game and the settings program: 36 text
// lines of an 8-character key, one space and a decimal value, read back by position.
#pragma once

#include <optional>
#include <string>
#include <string_view>

constexpr const char* kConfigFilePath = "SaveData\\Config.cfg";
constexpr int kMaxVolume = 10;  // music and sound-effect volumes run 0..10
constexpr int kVolumeSteps = kMaxVolume + 1;
constexpr int kActionKeyCount = 11;
constexpr int kBoundKeyCount = kActionKeyCount + 4;  // action keys, then up, down, left, right
constexpr int kBoundButtonCount = kActionKeyCount;

// One settings file's values, in the order of the file.
struct ConfigFileRecord {
    std::optional<int> xPos;  // none for "None"
    std::optional<int> yPos;
    bool keyboard = true;
    bool joystick = false;
    bool apBgm = true;
    bool apSound = false;
    bool window = true;
    bool showWarn = true;
    int bgmVol = 10;
    int soundVol = 10;
    int keys[kBoundKeyCount] = {44, 45, 46, 47, 30, 31, 32, 33, 16, 17, 57, 200, 208, 203, 205};
    int buttons[kBoundButtonCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
};

// Reads the 36 values by position: each is preceded by one word that is skipped unread, words are
// separated by any whitespace, and anything after the last value is ignored. A position is a
// number or exactly "None"; the six flags must read 0 or 1; every other value must be a number.
// False when a value is missing or unreadable; the record is then left unchanged.
bool ParseConfigFile(std::string_view text, ConfigFileRecord& record);

// The checks the game makes on top of the syntax: a device is on, volumes 0..10, key codes
// 0..237 and buttons 0..255, none repeated.
bool IsPlayableConfig(const ConfigFileRecord& record);

// The 36 lines with CR LF ends. When either position is none, both are written as "None".
std::string SerializeConfigFile(const ConfigFileRecord& record);

// Writes the text to the settings file at the given path (backslashes allowed): into a temporary
// file beside it first, which then replaces the old file, so a failed write leaves the old file as
// it was. The folder "SaveData" is created when the file cannot be opened. False on any failure.
bool WriteConfigFile(const char* path, const std::string& text);
