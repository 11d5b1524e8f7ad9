// The trap layer of the floor.
#pragma once

#include "frame/CellRect.h"
#include "frame/RecordsFwd.h"
#include "platform/d3d9_fwd.h"
#include "platform/types.h"

// One cell of the trap grid.
struct TrapCell {
    BYTE kind;  // TrapKind, 0 none
    BYTE revealed;
    BYTE sprung;  // an opened pitfall, drawn as kind 0
    BYTE fromItem;
};

class CTexture;

class CTrap {
public:
    CTrap();
    ~CTrap();

    void BuildTrapItems();
    void BuildWeights();
    void Clear();
    TrapCell GetCell(int x, int y);
    int GetSpriteKind(const TrapCell& cell);
    // The sheet and texture coordinates of a trap's sprite (a trap put down from an item, or one of
    // the floor).
    IDirect3DTexture9* GetTrapSprite(int spriteKind, bool fromItem, float (&u)[4], float (&v)[4]);
    int GetKind(int x, int y);
    void PlaceRandom(int x, int y, bool revealed);
    void PlaceRandomNear(int x, int y, const CellRect& area);
    void Erase(int x, int y);
    // The item record of a trap kind carried as an item (null when there is none).
    const ItemData* GetTrapItem(int kind);
    bool PlaceFromItem(int x, int y, int kind, bool refreshMinimap);
    void RemoveAt(int x, int y, bool markFloor);
    const WCHAR* GetTrapName(int kind, int* length);
    // The total of the floor's trap weights.
    int GetWeightTotal();
    void QueueEnemyTrap(int x, int y);
    void ClearEnemyTrapQueue();
    // The layer's sprite sheet (null until it is loaded).
    CTexture* GetSheet();
    bool Reveal(int x, int y, bool markFloor);
    // The traps that enemies stepped on go off one after the other; Update reports when all are done.
    bool StartEnemyTraps();
    bool UpdateEnemyTraps();
};
