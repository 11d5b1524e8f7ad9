// The special actions of monsters, with the current floor's spawn tables and monster-house kinds.
#pragma once

#include "frame/RecordsFwd.h"

class CEnemySec {
public:
    CEnemySec();
    ~CEnemySec();

    void InitSprites();

    // Spawn tables and monster houses
    void BuildSpawnTable();
    bool PickSpawnKind(int* kind);
    bool PickSpecialEnemy(int* kind);
    void BuildHouseKinds(int houseType);
    void ClearHouseKinds(bool newRun);

    // Special actions
    int ScaleSpecialBlowDamage(int damage);
    int SelfDestructDamage(const EnemyData* enemy);
    bool StartEatItem(EnemyData* eater, const ItemData* item, int direction, int value, bool heroineShot, bool quiet);
    bool UpdateEatItem();

    int spawnTotalWeight = 0;  // sum of the floor's spawn weights, 0 when no kind can spawn
    int projectileDamage = 0;  // the damage of the running projectile or breath hit
};
