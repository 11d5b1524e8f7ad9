// The item manager: item records, kinds, identification, floor items and hidden mimics.
#pragma once

#include "frame/CellRect.h"
#include "frame/RecordsFwd.h"
#include "platform/types.h"

class CItem {
public:
    CItem();
    ~CItem();

    void StartRun(bool useGivenSeed, DWORD seed);
    void ResetFloor(bool fromReplay);
    void BuildWeightTables();
    void Draw();

    ItemData* GetFloorItem(int x, int y);
    void GiveStartingItems();
    void ApplyIdentify(ItemData* item);
    bool StartMimicReveal();
    bool UpdateMimicReveal();
    bool IsMimicCell(int x, int y);
    bool PlaceOnFloor(int x, int y, const CellRect* area, bool inShop, bool singleKind, int category);
    void StockShop(const BYTE* sideFlags, bool singleKind, int area);

    void PlaceMimicNear(int enemyKind, int x, int y);
    void PlaceMimicAtRandomCell(int enemyKind);
    int ExplosionDamage(const EnemyData* enemy, const ItemData* item);
    void LearnScrollKind(int kind, int readVariant);

    int floorItemCount = 0;  // items on the floor list
};
