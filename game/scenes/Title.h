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
};
