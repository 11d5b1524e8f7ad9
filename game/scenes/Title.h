// The title screen and its menus.
#pragma once

class CTitle {
public:
    static constexpr int kBuiltInDungeonCount = 4;
    static constexpr int kRowsPerPage = 10;

    CTitle();
    ~CTitle();

    void Reset(bool withMusic);
    void ReturnAfterRun();
    // The replay's floor selection was left: back to where the replay was started from.
    void ReturnFromReplay();
    void Update();
    void Draw();
    bool StartSelectedDungeon();

    bool resumedRun = false;  // the run came from a suspend save
    int page = 0;             // the dungeon list's page and cursor row
    int cursorRow = 0;
};
