// The special actions of monsters, with the current floor's spawn tables and monster-house kinds.
#pragma once

#include "common/DungeonRecords.h"
#include "common/SoundEffect.h"
#include "enemy/MonsterHouseTables.h"
#include "frame/RecordsFwd.h"
#include "frame/SpriteVertex.h"
#include "heroine/DamageCause.h"
#include "heroine/ItemData.h"
#include "platform/types.h"

// How a thief's try came out: nothing to steal, the chosen item cannot be taken, steal it, or a
// bracelet guarded it (and said so).
enum class StealResult : int {
    Nothing = 0,
    Refused = 1,
    Taken = 2,
    Guarded = 3,
};

// What a shot that runs the hit sequence is; the blast and the fire always hit.
enum class ProjectileType : int {
    Arrow = 0,
    PiercingArrow = 1,
    CannonBlast = 2,
    Fire = 3,
};

// The phases of a dark spell: the ring spreading from the caster, the wait before the condition
// falls on the heroine, then the closing frames.
enum class DarkPhase : int {
    Idle = 0,
    Casting = 1,
    Befalling = 2,
    Closing = 3,
};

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
    int SelfDestructDamage(int type);

    // The frame of the projectile hit that killed its target, for the enemy drawing.
    int ProjectileHitFrame();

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

    // Special actions: framework and projectiles
    // A condition index of the random lists (26..29) drawn afresh; any other index unchanged.
    static int ResolveConditionIndex(int index);
    void NoteAttackIfAdjacent(EnemyData* enemy);
    // The hit sequence of arrows, fire and the cannon blast; false when it was over at once.
    bool StartProjectileHit(EnemyData* shooter, int x, int y, int damage, ProjectileType type, int direction);
    bool ResolveProjectile();
    bool UpdateProjectileHit();
    void DamageTarget(bool withMessage);
    void HitHeroine();
    bool EndTargetHit();
    bool ContinueProjectile(bool animated);
    bool IsHeroineHitByProjectile();
    bool CannonLine(EnemyData* enemy, int direction);
    bool StartCannon(EnemyData* enemy);
    bool UpdateCannon(EnemyData* enemy);
    bool FireCannon(EnemyData* enemy);
    void CannonImpact(EnemyData* enemy);
    bool LandCannon(EnemyData* enemy);
    int CannonPose();
    bool IsHeroineHitByCannon();
    bool StartApple(EnemyData* enemy);
    bool UpdateApple(EnemyData* enemy);
    bool ThrowApple(EnemyData* enemy);
    void AppleRoll(EnemyData* enemy);
    int ApplePose();
    bool IsHeroineHitByApple();
    bool LacksStaffEffect(EnemyData* enemy, int effect);
    bool StartStaff(EnemyData* enemy);
    bool UpdateStaff(EnemyData* enemy);
    // Fires the bolt and, when nothing of it shows, runs the reflection test at once; false then.
    bool FireBolt(bool withSound);
    bool BoltArrive(EnemyData* enemy);
    int StaffCondition(DWORD held);
    int StaffPose();

    // Special actions: blows and the other actions
    void StartBlow(EnemyData* enemy, int blowKind);
    bool UpdateBlow(EnemyData* enemy);
    void AnnounceBlow(EnemyData* enemy);
    bool ApplyBlowEffect(EnemyData* enemy);
    bool DrainHeal(EnemyData* enemy);
    int BlowPose();
    bool IsHeroineHitByBlow(EnemyData* enemy);
    void StartDarkMagic(EnemyData* enemy);
    bool UpdateDarkMagic(EnemyData* enemy);
    int DarkPose();
    void DarkSplashOffsets(EnemyData* enemy, float* x, float* y);
    void StartSwordDrop(EnemyData* enemy);
    bool UpdateSwordDrop(EnemyData* enemy);
    int SwordPose();
    int IsHeroineHitBySword();
    void StartMisc(EnemyData* enemy, int number);
    bool UpdateMisc(EnemyData* enemy);
    void AnnounceMisc(EnemyData* enemy);
    void ApplyMisc(EnemyData* enemy);
    int MiscPose();
    bool HeroineSeesCaster(EnemyData* enemy);
    void SummonHelpers(EnemyData* enemy);
    bool SummonOne(EnemyData* enemy, bool first);
    static int SummonerLevel(int kind);
    void PlayIfVisible(SoundEffect sound);
    void StartBlowAway(EnemyData* enemy, int kind);
    bool UpdateBlowAway(EnemyData* enemy);
    int BlowAwayPose();
    int BlowAwayHeroinePose();
    bool WarpIntoHouse(EnemyData* enemy);
    void StartSelfDestruct(EnemyData* enemy);
    bool UpdateSelfDestruct(EnemyData* enemy);
    int SelfDestructPose();
    int SelfDestructHeroinePose();

    // Theft, alarm and item eating
    // The state-33 steps of the thefts (phase 8), the alarm (9), the warp after an effect (12) and the
    // charge drain (14); the announcement and the waits of phases 7 and 13 come before them.
    bool UpdateTheftLunge(EnemyData* thief);
    void TakeItem(EnemyData* thief);
    StealResult PickItemToSteal(EnemyData* thief, int* slot);
    StealResult GoldToSteal(EnemyData* thief, int* amount);
    void CarryItem(EnemyData* enemy, const ItemData* item);
    // Warps the heroine when an effect left her where she cannot stand; true when it did.
    bool AfterEffectWarp();
    bool UpdateAfterEffectWarp();
    bool IsHeroineHurtAfterWarp();
    bool IsHeroineHurtAfterTheft();

    // The running special action. Every start operation resets its own sequence.
    EnemyData* targetEnemy = nullptr;  // the enemy the projectile's current cell holds
    EnemyData* shooter = nullptr;      // the enemy whose projectile runs the hit sequence
    int hitPhase = 0;
    int hitFrame = 0;
    int hitOriginX = 0;
    int hitOriginY = 0;
    ProjectileType projectileType = ProjectileType::Arrow;
    int hitX = 0;
    int hitY = 0;
    int hitDirection = 0;
    int hitCellsDone = 0;
    int cannonPhase = 0;
    int cannonFrame = 0;
    int cannonShotX = 0;
    int cannonShotY = 0;
    int cannonTrace = 0;
    int cannonDirection = 0;
    int applePhase = 0;
    int appleFrame = 0;
    int staffPhase = 0;
    int staffFrame = 0;
    int boltStartX = 0;
    int boltStartY = 0;
    int boltEndX = 0;
    int boltEndY = 0;
    int boltTrace = 0;
    int boltDirection = 0;
    int staffEffect = 0;
    int blowPhase = 0;
    int blowFrame = 0;
    int blowKind = 0;
    int blowParam = 0;
    DarkPhase darkPhase = DarkPhase::Idle;
    int darkFrame = 0;
    int swordFrame = 0;
    int miscPhase = 0;
    int miscFrame = 0;
    int miscNumber = 0;
    int awayPhase = 0;
    int awayFrame = 0;
    int awayKind = 0;
    int selfDestructFrame = 0;
    int alarmSavedFacing = 0;
    BYTE projectileAlwaysHits = 0;
    BYTE cannonFlightStarted = 0;
    BYTE cannonImpactShown = 0;
    BYTE boltReflected = 0;
    BYTE boltFlightStarted = 0;
    BYTE blowPoseVariant = 0;
    BYTE blowbackStarted = 0;
    BYTE blowbackEnded = 0;
    BYTE warpStarted = 0;
    BYTE warpEnded = 0;
    BYTE tripStarted = 0;
    BYTE tripEnded = 0;
    BYTE selfDestructStarted = 0;
    BYTE notesShown = 0;
    BYTE summonMarkShown = 0;
    BYTE casterVisibleAtStart = 0;

    // Theft, alarm and item eating: the alarm, the charge drain and the eater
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
    int afterWarpPhase = 0;
    int afterWarpFrame = 0;
    int eatPhase = 0;
    int eatFrame = 0;
    int eatSavedFacing = 0;
    BYTE eatenItemMerged = 0;
    BYTE drainStruck = 0;

private:
    int PickLevel(int firstKind) const;
    bool RemoveTarget(bool animated);
    bool IsCannonFlightOver(EnemyData* enemy);
    bool IsBoltFlightOver();
    bool AdvanceAfterWarp(bool testTerrain);
    void ApplyOnHeroine(EnemyData* enemy, int damage, DamageCause cause);
    // Theft, alarm and item eating
    bool IsGuardedByShieldSeal(int seal);
    void StealGold(EnemyData* thief, int amount);
    void StealItem(EnemyData* thief, int slot);
    void BeginEscape(EnemyData* thief);
    bool AfterWarpHouseTest();
    void DrawSprite(IDirect3DBaseTexture9* texture, float x0, float y0, float x1, float y1, const float (&u)[4],
                    const float (&v)[4], float depth, D3DCOLOR colour);
};
