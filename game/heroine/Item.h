// The item manager: item records, kinds, identification, floor items and hidden mimics.
#pragma once

#include "frame/RecordsFwd.h"
#include "platform/types.h"

class CItem {
public:
    CItem();
    ~CItem();

    void StartRun(bool useGivenSeed, DWORD seed);
    void ResetFloor(bool fromReplay);
    void Draw();

    void PlaceMimicNear(int enemyKind, int x, int y);
    void PlaceMimicAtRandomCell(int enemyKind);
    int ExplosionDamage(const EnemyData* enemy, const ItemData* item);
    void LearnScrollKind(int kind, int readVariant);
};
