// The trap layer of the floor.
#pragma once

class CTrap {
public:
    CTrap();
    ~CTrap();

    void BuildTrapItems();
    void QueueEnemyTrap(int x, int y);
    void ClearEnemyTrapQueue();
};
