// The trap layer of the floor.
#pragma once

#include "frame/CellRect.h"

class CTrap {
public:
    CTrap();
    ~CTrap();

    void BuildTrapItems();
    int GetKind(int x, int y);
    void PlaceRandom(int x, int y, bool revealed);
    void PlaceRandomNear(int x, int y, const CellRect& area);
    void Erase(int x, int y);
    void QueueEnemyTrap(int x, int y);
    void ClearEnemyTrapQueue();
};
