/*
 * Turns the settings text into a record and back, and puts the text on disk. Reading goes through
 * ConfigReader, one stream that each call moves past a key word and its value, so the calls must
 * come in file order. Parsing tests only the syntax; ranges and duplicates are a separate check
 * that the caller asks for. Writing fills a temporary file and renames it over the target only
 * after it is completely written and closed.
 */
#include "common/ConfigFile.h"

#include "platform/path.h"

#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <sstream>

namespace {

// Key names are built from these templates: the index's digits, or the direction's letter, go
// to characters 3 and 4.
std::string KeyName(const char* pattern, int index)
{
    std::string name = pattern;
    const std::string digits = std::to_string(index);
    // As many characters are overwritten as the index has digits, so the key stays eight
    // characters wide: 7 gives "Key7" and four spaces, 10 gives "Key10" and three.
    name.replace(3, digits.size(), digits);
    return name;
}

std::string DirectionKeyName(char letter)
{
    std::string name = "Key0    ";
    name[3] = letter;
    return name;
}

// In the order of the last four entries of the key array: up, down, left, right.
constexpr char kDirectionLetters[4] = {'U', 'D', 'L', 'R'};

class ConfigReader {
public:
    explicit ConfigReader(std::string_view text) : m_in(std::string(text)) {}

    bool Position(std::optional<int>& value)
    {
        int number = 0;
        if (!SkipKey()) {
            return false;
        }
        if (m_in >> number) {
            value = number;
            return true;
        }
        // The failed number read leaves the stream in an error state that would make every later
        // read fail. Once cleared, the same word can be read again as text.
        m_in.clear();
        std::string word;
        if (!(m_in >> word) || word != "None") {
            return false;
        }
        value.reset();
        return true;
    }

    // The key is skipped first; if that fails, the value is not touched. Without boolalpha the
    // stream accepts only 0 or 1 for a bool, so a 2 fails here.
    bool Flag(bool& value) { return SkipKey() && static_cast<bool>(m_in >> value); }
    bool Number(int& value) { return SkipKey() && static_cast<bool>(m_in >> value); }

private:
    // The word before each value names it, but only the order counts.
    bool SkipKey()
    {
        std::string word;
        return static_cast<bool>(m_in >> word);
    }

    std::istringstream m_in;
};

bool AllWithinAndDistinct(const int* values, int count, int highest)
{
    std::set<int> seen;
    for (int i = 0; i < count; ++i) {
        // insert reports false in its second member when the value is already in the set, which is
        // how a repeated code is found.
        if (values[i] < 0 || values[i] > highest || !seen.insert(values[i]).second) {
            return false;
        }
    }
    return true;
}

bool IsVolume(int volume) { return volume >= 0 && volume <= kMaxVolume; }

void AppendLine(std::string& out, const std::string& key, const std::string& value)
{
    out += key;
    out += ' ';
    out += value;
    out += "\r\n";
}

std::string ParentFolder(const std::string& path)
{
    // Only a forward slash separates folders here. A path without one gives an empty string, which
    // OpenCreatingFolder takes as having no folder to create.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::FILE* OpenCreatingFolder(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        return file;
    }
    const std::string folder = ParentFolder(path);
    // Only the last folder level is created. If mkdir fails, also because the folder already
    // exists, the first failure to open was not a missing folder that can be made here, so there
    // is no second try.
    if (folder.empty() || ::mkdir(folder.c_str(), 0777) != 0) {
        return nullptr;
    }
    return std::fopen(path.c_str(), "wb");
}

}  // namespace

bool ParseConfigFile(std::string_view text, ConfigFileRecord& record)
{
    ConfigFileRecord read;
    ConfigReader in(text);
    bool ok = in.Position(read.xPos) && in.Position(read.yPos) && in.Flag(read.keyboard) &&
              in.Flag(read.joystick) && in.Flag(read.apBgm) && in.Flag(read.apSound) &&
              in.Flag(read.window) && in.Flag(read.showWarn) && in.Number(read.bgmVol) &&
              in.Number(read.soundVol);
    for (int& key : read.keys) {
        // Once one value has failed, the short circuit keeps the remaining keys and buttons from
        // being read.
        ok = ok && in.Number(key);
    }
    for (int& button : read.buttons) {
        ok = ok && in.Number(button);
    }
    if (ok) {
        record = read;
    }
    return ok;
}

bool IsPlayableConfig(const ConfigFileRecord& record)
{
    // Keys and buttons are tested as separate groups, so the same number may appear once in each.
    return (record.keyboard || record.joystick) && IsVolume(record.bgmVol) &&
           IsVolume(record.soundVol) && AllWithinAndDistinct(record.keys, kBoundKeyCount, 237) &&
           AllWithinAndDistinct(record.buttons, kBoundButtonCount, 255);
}

std::string SerializeConfigFile(const ConfigFileRecord& record)
{
    const bool hasPosition = record.xPos.has_value() && record.yPos.has_value();
    auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
    std::string out;
    AppendLine(out, "XPos    ", hasPosition ? std::to_string(*record.xPos) : "None");
    AppendLine(out, "YPos    ", hasPosition ? std::to_string(*record.yPos) : "None");
    AppendLine(out, "Keyboard", flag(record.keyboard));
    AppendLine(out, "Joystick", flag(record.joystick));
    AppendLine(out, "AP_BGM  ", flag(record.apBgm));
    AppendLine(out, "AP_Sound", flag(record.apSound));
    AppendLine(out, "Window  ", flag(record.window));
    AppendLine(out, "ShowWarn", flag(record.showWarn));
    AppendLine(out, "BGMVol  ", std::to_string(record.bgmVol));
    AppendLine(out, "SoundVol", std::to_string(record.soundVol));
    for (int i = 0; i < kActionKeyCount; ++i) {
        AppendLine(out, KeyName("Key0    ", i), std::to_string(record.keys[i]));
    }
    for (int i = 0; i < 4; ++i) {
        // The direction keys follow the 11 action keys: "KeyU" takes entry 11, "KeyR" entry 14.
        AppendLine(out, DirectionKeyName(kDirectionLetters[i]),
                   std::to_string(record.keys[kActionKeyCount + i]));
    }
    for (int i = 0; i < kBoundButtonCount; ++i) {
        AppendLine(out, KeyName("Joy0    ", i), std::to_string(record.buttons[i]));
    }
    return out;
}

bool WriteConfigFile(const char* path, const std::string& text)
{
    const std::string target = PlatformPath(path);
    const std::string temporary = target + ".tmp";
    std::FILE* file = OpenCreatingFolder(temporary);
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing flushes buffered bytes, so a full disk may show only here. It also runs after a
    // short write, so the file is closed before it is renamed or removed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
