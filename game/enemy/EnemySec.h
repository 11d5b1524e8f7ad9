// The special actions of monsters, with the current floor's spawn tables and monster-house kinds.
#pragma once

#include "common/DungeonRecords.h"
#include "enemy/MonsterHouseTables.h"
#include "frame/RecordsFwd.h"

class CEnemySec {
public:
    CEnemySec();
    ~CEnemySec();

    void InitSprites();

    // Spawn tables and monster houses
    void BuildSpawnTable();
    bool PickSpawnKind(int* kind);
    void PickDisguiseListKind(int* kind);
    int PickSpiritKind();
    void BuildHouseKinds(int type);
    void ClearHouseKinds();
    bool PickThemedHouseKind(int* kind);
    bool PickSpecialEnemy(int* kind);
    bool PickUnlistedKind(int* kind);

    // Special actions
    bool CannonAim(EnemyData* enemy);
    bool StaffAim(EnemyData* enemy, bool acting);
    int ScaleSpecialBlowDamage(int damage);
    int SelfDestructDamage(const EnemyData* enemy);
    bool StartEatItem(EnemyData* eater, const ItemData* item, int direction, int value, bool heroineShot, bool quiet);
    bool UpdateEatItem();
    bool UpdateSelfDestruct(EnemyData* enemy);

    // The floor's kinds by cumulative weight; the second list leaves the disguisers out.
    int spawnKinds[kFloorEnemySlots] = {};
    int spawnWeights[kFloorEnemySlots] = {};
    int spawnCount = 0;
    int spawnTotalWeight = 0;  // 0 when no kind can spawn
    int disguiseKinds[kFloorEnemySlots] = {};
    int disguiseWeights[kFloorEnemySlots] = {};
    int disguiseCount = 0;
    int disguiseTotalWeight = 0;
    // The families (their first kinds) of a themed monster house.
    int houseKinds[kMaxHouseFamilies] = {};
    int houseKindCount = 0;
    int projectileDamage = 0;  // the damage of the running projectile or breath hit

private:
    int PickLevel(int firstKind) const;
};
