// The special actions of monsters, with the current floor's spawn tables and monster-house kinds.
#pragma once

#include "common/DungeonRecords.h"
#include "enemy/MonsterHouseTables.h"
#include "frame/RecordsFwd.h"
#include "platform/types.h"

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

    // Poses and sprites of the special actions that the enemy drawing asks for (stand-ins until the
    // special actions are built): the pose of the running sequence (0 the ordinary pose), the frame of
    // the projectile hit that killed its target, the eating squash, and the marks over an enemy.
    int CannonPose();
    int ApplePose();
    int StaffPose();
    int BlowPose();
    int DarkPose();
    int SwordPose();
    int MiscPose();
    int BlowAwayPose();
    int SelfDestructPose();
    int EatPose();
    int ProjectileHitFrame();
    void EatOffsets(float* left, float* top, float* right, float* bottom);
    void DrawNotes(EnemyData* enemy, float x, float y, float depth, D3DCOLOR colour);
    void DrawCallForHelp(EnemyData* enemy, float x, float y, float depth, D3DCOLOR colour);
    void DrawLevelBadge(EnemyData* enemy, float x, float y, float depth, D3DCOLOR colour);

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
