// The score tables of every dungeon and the global statistics with the play settings.
#pragma once

#include "frame/PlayClock.h"
#include "platform/types.h"

class CScore {
public:
    static constexpr int kPlaySettingCount = 8;

    CScore();
    ~CScore();

    void Load();
    bool AddResult();
    void CountTurn();
    void CountAttempt();

    PlayClock totalPlayClock;                  // all play time, advanced once a frame
    BYTE playSettings[kPlaySettingCount] = {};  // the in-game settings menu's choices
};
