// The settings record: window, volumes, key and controller bindings and the input options, read
// from the settings file at start-up and written back at process exit.
#pragma once

#include "common/ConfigFile.h"

class CConfig {
public:
    CConfig();
    // SaveAtExit.
    ~CConfig();

    CConfig(const CConfig&) = delete;
    CConfig& operator=(const CConfig&) = delete;

    // Reads and checks the settings file; false when it cannot be opened or is invalid in any
    // way, leaving the record unchanged.
    bool Load();
    // Every field to its default except saveAtExit.
    void SetDefault();
    // Writes the settings file; a failure is silent and keeps the old file.
    void Save() const;
    // Writes the settings file once when start-up completed (saveAtExit), then clears saveAtExit.
    void SaveAtExit();

    int XPos;
    int YPos;
    int BGMVol;
    int SoundVol;
    int Key[kBoundKeyCount];        // scan codes of ActionKey 0..10, then up, down, left, right
    int Joy[kBoundButtonCount];     // controller buttons of ActionKey 0..10
    int Window;                     // 1 window, 0 full screen
    bool Keyboard;
    bool Joystick;
    bool AP_BGM;                    // music goes on while the window is inactive
    bool AP_Sound;                  // sound effects go on while the window is inactive
    bool ShowWarn;
    bool positionRead;              // the file gave both window coordinates
    bool saveAtExit;                // set by start-up as its last step

private:
    void Apply(const ConfigFileRecord& record);
    ConfigFileRecord ToRecord() const;
};

// The one settings record of the game.
extern CConfig g_config;
