// The dungeon run: loading the chosen dungeon, preparing a run, and starting each floor with its
// sets and seeds.
#pragma once

#include "platform/types.h"

struct FloorSettings;
struct ItemSet;
struct TrapSet;

class CPlayDungeon {
public:
    static constexpr int kMaxPathLength = 260;
    static constexpr int kPathUnits = kMaxPathLength + 1;  // a path with its terminator

    CPlayDungeon();
    ~CPlayDungeon();

    // Starts a run on floor 1 from a custom dungeon file (path), a built-in dungeon's image, or,
    // with keepLoaded, the definition already loaded. False when the dungeon cannot be loaded or the
    // run cannot be prepared.
    bool Start(const WCHAR* path, const BYTE* image, DWORD imageSize, int index, bool keepLoaded);
    bool LoadDungeon(const BYTE* image, DWORD size);
    bool ReadDungeonFile(const WCHAR* path);
    bool BeginRun(bool playback, DWORD itemSeed, bool keepFloor);
    // Makes floor n current: its floor settings and sets, and the tables built from them.
    void SetFloor(int n);
    // Resets every floor part, takes the floor's seeds and builds it.
    void StartFloor(bool newRun, bool playback);
    // Makes floor n current and starts it (a new run on floor 1). In playback the seeds are the
    // recorded ones of the floor, which the floor start takes from the floor's record.
    void GoToFloor(int n, bool playback);
    void ResetAll(bool newRun, bool playback);
    void MeasureName();
    // value raised to lo, then lowered to hi (hi wins when lo is above it).
    static int ClampSetIndex(int value, int lo, int hi);

    int nameWidth;  // of the dungeon name in the 64-pixel text texture, 0 when unmeasured
    DWORD seed0;    // the game generator's seeds of the current floor
    DWORD seed1;
    DWORD musicSeed;  // its low 16 bits choose the floor's track
    int dungeonIndex;  // 0..3 built in, above 3 a custom dungeon file
    int pathLength;
    WCHAR path[kPathUnits];
};

// The current floor's records in the dungeon definition, published at every floor start.
extern const FloorSettings* g_curFloorSettings;
extern const ItemSet* g_curItemSet;
extern const ItemSet* g_curShopSet;
extern const ItemSet* g_curSingleKindShopSet;
extern const TrapSet* g_curTrapSet;
