// The dungeon run and the start of each floor.
#pragma once

struct FloorSettings;
struct ItemSet;
struct TrapSet;

class CPlayDungeon {
public:
    CPlayDungeon();
    ~CPlayDungeon();
};

// The current floor's records in the dungeon definition, published at every floor start.
extern const FloorSettings* g_curFloorSettings;
extern const ItemSet* g_curItemSet;
extern const ItemSet* g_curShopSet;
extern const ItemSet* g_curSingleKindShopSet;
extern const TrapSet* g_curTrapSet;
