// The title screen and its menus.
#pragma once

class CTitle {
public:
    CTitle();
    ~CTitle();

    void Reset(bool withMusic);
    void ReturnAfterRun();
    void Update();
    void Draw();

    bool resumedRun = false;  // the run came from a suspend save
};
