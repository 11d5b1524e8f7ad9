// The special actions of monsters, with the current floor's spawn tables and monster-house kinds.
#pragma once

#include "common/DungeonRecords.h"
#include "enemy/MonsterHouseTables.h"
#include "frame/RecordsFwd.h"
#include "frame/SpriteVertex.h"
#include "heroine/ItemData.h"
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

    // Theft, alarm and item eating
    // The state-33 steps of the thefts (phase 8), the alarm (9), the warp after an effect (12) and the
    // charge drain (14); the announcement and the waits of phases 7 and 13 come before them.
    bool UpdateTheftLunge(EnemyData* thief);
    void TakeItem(EnemyData* thief);
    // 0 nothing to steal, 1 the chosen item cannot be taken, 2 steal it, 3 a bracelet guarded it.
    int PickItemToSteal(EnemyData* thief, int* slot);
    int GoldToSteal(EnemyData* thief, int* amount);
    void CarryItem(EnemyData* enemy, const ItemData* item);
    // Warps the heroine when an effect left her where she cannot stand; true when it did.
    bool AfterEffectWarp();
    bool UpdateAfterEffectWarp();
    bool IsHeroineHurtAfterWarp();
    bool IsHeroineHurtAfterTheft();
    void UpdateAlarm(EnemyData* caster);
    void TurnOneStep(EnemyData* enemy);
    void WakeAround(EnemyData* caster);
    bool UpdateDrainLunge(EnemyData* drainer);
    void DrainCharges(EnemyData* drainer);
    // heroineShot: a shot from her side (the arrow traps), which adds nothing to the eater's attack.
    // forceVisibleTest: such a shot too is eaten only where she sees it.
    bool StartEatItem(EnemyData* eater, const ItemData* item, int direction, int shotKind, bool heroineShot,
                      bool forceVisibleTest);
    bool UpdateEatItem();
    void EndEat();
    void MergeIntoCarried(EnemyData* eater, const ItemData* item);
    int EatPose();
    // The squash of the eater's sprite (display mode 4).
    void EatOffsets(float* left, float* top, float* right, float* bottom);
    // A foe (not peaceful) within the few cells around her that keep a replay from dashing.
    bool IsEnemyNearHeroine();
    // When the enemy stands next to the heroine, its attack from that side is noted.
    void NoteAttackIfAdjacent(EnemyData* enemy);

    // Special-action sprites: the song's notes, the call for help and the level badge, drawn over
    // the enemy at its screen position.
    void StartNotes();
    void AdvanceNotes();
    void DrawNotes(float x, float y, float depth, D3DCOLOR colour);
    void DrawCallForHelp(float x, float y, float depth, D3DCOLOR colour);
    void DrawLevelBadge(EnemyData* enemy, float depth, D3DCOLOR colour);
    bool GetLevelDigit(int kind, int* digit);

    struct NoteParticle {
        float angle;  // radians
        D3DCOLOR colour;
        int frame;  // drawn from 0 to 27
    };
    static constexpr int kNoteParticles = 8;
    static constexpr int kHelpGlyphs = 5;

    EnemyData* eatingEnemy = nullptr;
    SpriteVertex spriteQuad[4] = {};
    NoteParticle noteParticles[kNoteParticles] = {};
    ItemData scratchItem = {};
    float noteU[4] = {}, noteV[4] = {};
    float helpGlyphU[kHelpGlyphs][4] = {}, helpGlyphV[kHelpGlyphs][4] = {};
    // The phase and frame of the state-33 sequence, shared with its other steps.
    int miscPhase = 0;
    int miscFrame = 0;
    int alarmSavedFacing = 0;
    int afterWarpPhase = 0;
    int afterWarpFrame = 0;
    int eatPhase = 0;
    int eatFrame = 0;
    int eatSavedFacing = 0;
    BYTE casterVisibleAtStart = 0;
    BYTE eatenItemMerged = 0;
    BYTE drainStruck = 0;

private:
    int PickLevel(int firstKind) const;
    // Theft, alarm and item eating
    bool IsGuardedByShieldSeal(int seal);
    void StealGold(EnemyData* thief, int amount);
    void StealItem(EnemyData* thief, int slot);
    void BeginEscape(EnemyData* thief);
    bool AfterWarpHouseTest();
    void DrawSprite(IDirect3DBaseTexture9* texture, float x0, float y0, float x1, float y1, const float (&u)[4],
                    const float (&v)[4], float depth, D3DCOLOR colour);
};
