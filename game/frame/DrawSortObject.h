// The depth-sorted list of the moving sprites of a dungeon scene (the heroine, the enemies, a flying
// item and a rising popup sprite), built once a frame and drawn bodies first, then their overlays.
#pragma once

#include "frame/RecordsFwd.h"
#include "platform/types.h"

enum DrawSortKind : BYTE {
    DrawSortHeroine = 0,
    DrawSortEnemy = 1,
    DrawSortFlyingItem = 2,
    DrawSortPopupSprite = 3,
};

struct DrawSortEntry {
    float x;  // screen pixels
    float y;
    float depth;        // the z of the sprite's quads; larger lies further back
    EnemyData* enemy;   // enemies only
    int drawValue;      // what drawing the enemy returned, handed to its overlay
    int pose;
    int alpha;          // 0..255
    BYTE kind;          // DrawSortKind
    BYTE onTop;         // drawn after the others of equal depth
};

class CDrawSortObject {
public:
    static constexpr int kMaxEntries = 64;

    CDrawSortObject();
    ~CDrawSortObject();

    void SetDrawList();
    void Draw();
    void Clear();
    // Orders the entries in use: the greater depth first, then those not on top, then by screen x;
    // entries that tie keep the order they were added in.
    void Sort();

    // The depth of a sprite whose depth line (the top of its cell row, in world pixels) is line.
    static float DepthOf(float line, bool inFront);

    DrawSortEntry entries[kMaxEntries];
    int order[kMaxEntries];
    int scratch[kMaxEntries];
    int count;

private:
    void AddFlyingItem();
    void AddEnemies();
    void AddHeroine();
    void AddPopupSprite();
    void MergeSort(int first, int last);
    bool ComesFirst(int left, int right) const;
};
