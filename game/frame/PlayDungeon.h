// The dungeon run and the start of each floor.
#pragma once

class CPlayDungeon {
public:
    CPlayDungeon();
    ~CPlayDungeon();
};
