/*
 * Moves settings between the live fields and a ConfigFileRecord, the form that is parsed and
 * serialized. Load fills a local record and hands it to Apply after both checks pass, while Save
 * goes the other way through ToRecord. A new setting therefore has to be added to both Apply and
 * ToRecord, or it is lost in one direction.
 */
#include "frame/Config.h"

#include "platform/path.h"

#include <fstream>
#include <iterator>
#include <string>


CConfig::CConfig() : saveAtExit(false)
{
    SetDefault();
}

CConfig::~CConfig()
{
    SaveAtExit();
}

void CConfig::SaveAtExit()
{
    if (saveAtExit) {
        // Cleared before the write, so a second call, the destructor's included, writes nothing.
        saveAtExit = false;
        Save();
    }
}

void CConfig::SetDefault()
{
    // The default values come from a freshly initialised record; Apply leaves saveAtExit alone.
    Apply(ConfigFileRecord{});
    XPos = 0;
    YPos = 0;
    positionRead = false;
}

bool CConfig::Load()
{
    std::ifstream file(PlatformPath(kConfigFilePath), std::ios::binary);
    if (!file) {
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ConfigFileRecord record;
    if (!ParseConfigFile(text, record) || !IsPlayableConfig(record)) {
        return false;
    }
    Apply(record);
    // Apply turns a missing coordinate into 0, so this flag tells a stored 0 from an absent one. A
    // file giving just x = 100 yields XPos 100, YPos 0 and false.
    positionRead = record.xPos.has_value() && record.yPos.has_value();
    return true;
}

void CConfig::Save() const
{
    WriteConfigFile(kConfigFilePath, SerializeConfigFile(ToRecord()));
}

void CConfig::Apply(const ConfigFileRecord& record)
{
    XPos = record.xPos.value_or(0);
    YPos = record.yPos.value_or(0);
    BGMVol = record.bgmVol;
    SoundVol = record.soundVol;
    for (int i = 0; i < kBoundKeyCount; ++i) {
        Key[i] = record.keys[i];
    }
    for (int i = 0; i < kBoundButtonCount; ++i) {
        Joy[i] = record.buttons[i];
    }
    Window = record.window ? 1 : 0;
    Keyboard = record.keyboard;
    Joystick = record.joystick;
    AP_BGM = record.apBgm;
    AP_Sound = record.apSound;
    ShowWarn = record.showWarn;
}

ConfigFileRecord CConfig::ToRecord() const
{
    ConfigFileRecord record;
    record.xPos = XPos;  // the game always writes the position as numbers
    record.yPos = YPos;
    record.keyboard = Keyboard;
    record.joystick = Joystick;
    record.apBgm = AP_BGM;
    record.apSound = AP_Sound;
    record.window = Window != 0;
    record.showWarn = ShowWarn;
    record.bgmVol = BGMVol;
    record.soundVol = SoundVol;
    for (int i = 0; i < kBoundKeyCount; ++i) {
        record.keys[i] = Key[i];
    }
    for (int i = 0; i < kBoundButtonCount; ++i) {
        record.buttons[i] = Joy[i];
    }
    return record;
}
