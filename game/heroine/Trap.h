// The trap layer of the floor: which trap lies on each cell and whether the heroine knows it, the
// weighted choice of trap kinds, the break roll, the item records of traps carried as items, the trap
// sheets and the queue of traps that enemies stepped on.
#pragma once

#include <memory>

#include "common/DungeonRecords.h"
#include "frame/CellRect.h"
#include "frame/RecordsFwd.h"
#include "frame/SpriteVertex.h"
#include "frame/TileKind.h"
#include "heroine/ItemData.h"
#include "platform/d3d9_fwd.h"
#include "platform/types.h"

enum TrapKind : int {
    TrapNone = 0,
    TrapArrow = 1,
    TrapPoisonArrow = 2,
    TrapExplosion = 3,
    TrapBigExplosion = 4,
    TrapWarp = 5,
    TrapBindFeet = 6,
    TrapDecline = 7,
    TrapMiss = 8,
    TrapConfusion = 9,
    TrapDarkness = 10,
    TrapSeal = 11,
    TrapSleep = 12,
    TrapWeaken = 13,
    TrapRot = 14,
    TrapCurse = 15,
    TrapSlow = 16,
    TrapEquipmentStrip = 17,
    TrapTrip = 18,
    TrapIllusion = 19,
    TrapAlarm = 20,
    TrapPitfall = 21,
    TrapSummon = 22,
    TrapRampage = 23,
};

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
    static constexpr int kNameUnits = 8;
    static constexpr int kEnemyTrapQueueSize = 40;

    CTrap();
    ~CTrap();
    CTrap(const CTrap&) = delete;
    CTrap& operator=(const CTrap&) = delete;

    void BuildTrapItems();
    void InitTrapItem(ItemData* item, int kind);
    void BuildWeights();
    void Clear();

    TrapCell GetCell(int x, int y);
    // The cell's record itself (x and y inside the grid), for the suspend save to fill.
    TrapCell* CellAt(int x, int y) { return &m_cells[x][y]; }
    int GetSpriteKind(const TrapCell& cell);
    // The sheet and texture coordinates of a trap's sprite (a trap put down from an item, or one of
    // the floor).
    IDirect3DTexture9* GetTrapSprite(int spriteKind, bool fromItem, float (&u)[4], float (&v)[4]);
    // The icon of a trap carried as an item on a sprite quad; binds its sheet.
    void SetItemIconQuad(SpriteVertex (&quad)[4], int kind);
    int GetKind(int x, int y);

    void SetCell(int x, int y, int kind, bool revealed, bool fromItem);
    void PlaceRandom(int x, int y, bool revealed);
    void PlaceRandomNear(int x, int y, const CellRect& area);
    bool PlaceFromItem(int x, int y, int kind, bool refreshMinimap);
    bool Reveal(int x, int y, bool markFloor);
    void RevealAll();
    // A fired trap stays unless it breaks (skipBreakTest removes it anyway).
    void Remove(int x, int y, bool skipBreakTest, bool markFloor);
    void RemoveAt(int x, int y, bool markFloor);
    // Clears the cell without touching the minimap or the floor (floor creation).
    void Erase(int x, int y);
    bool RollBreak(int kind);
    void MarkSprung(int x, int y);  // an opened pitfall

    // The item record of a trap kind carried as an item (null when there is none).
    const ItemData* GetTrapItem(int kind);
    const WCHAR* GetTrapName(int kind, int* length);
    // The total of the floor's trap weights.
    int GetWeightTotal();

    void QueueEnemyTrap(int x, int y);
    void ClearEnemyTrapQueue();
    int GetEnemyTrapQueueCount() const { return m_queueCount; }
    // The layer's sprite sheet (null until it is loaded).
    CTexture* GetSheet();
    // The traps that enemies stepped on go off one after the other; Update reports when all are done.
    bool StartEnemyTraps();
    bool UpdateEnemyTraps();
    bool NextEnemyTrap(bool advance);

private:
    enum Sheet { SheetKinds = 0, SheetSetA = 1, SheetSetB = 2, SheetLate = 3, SheetCount = 4 };
    struct TexRect {
        float u[4];
        float v[4];
    };
    struct WeightEntry {
        int kind;
        int cumulative;
    };

    void LoadSheets();
    void ComputeRects(int sheet);
    void SetSheetCell(int sheet, int cell, int perRow, TexRect& rect);
    CTexture* ItemSetSheet(bool setB, int kind);
    void CloseEnemyTrap();

    std::unique_ptr<CTexture> m_sheets[SheetCount];
    TrapCell m_cells[kMapWidth][kMapHeight] = {};
    WeightEntry m_weights[kTrapKindCount] = {};
    int m_weightCount = 0;
    int m_weightTotal = 0;
    ItemData m_items[kTrapKindCount] = {};
    TexRect m_kindRects[kTrapKindCount] = {};
    TexRect m_setARects[kTrapKindCount] = {};
    TexRect m_setBRects[kTrapKindCount] = {};
    int m_queueX[kEnemyTrapQueueSize] = {};
    int m_queueY[kEnemyTrapQueueSize] = {};
    int m_queueCount = 0;
    int m_queueIndex = 0;
    EnemyData* m_queueEnemy = nullptr;  // the enemy on the cell being worked
};
