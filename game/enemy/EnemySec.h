// The special actions of monsters, with the current floor's spawn tables and monster-house kinds.
#pragma once

#include "common/DungeonRecords.h"
#include "common/SoundEffect.h"
#include "enemy/EnemyPose.h"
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

// The steps of a shot's hit sequence, cell by cell along its line.
enum class HitPhase : int {
    Resolving = 0,
    HeroineShown = 1,
    Missed = 2,
    HeroineHurt = 3,
    TargetShown = 4,
    TargetHurt = 5,
    TargetDying = 6,
    LevelUp = 7,
    NextCellWait = 8,
    Guarded = 9,
};

// The cannon: the shot shown leaving, flying unseen, then its hit sequence or an eater swallowing it.
enum class CannonPhase : int {
    Start = 0,
    Shown = 1,
    UnseenFlight = 2,
    Hit = 3,
    Eaten = 4,
};

// The thrown apple: shown leaving, flying unseen, then hitting the heroine, missing her, or hurting her.
enum class ApplePhase : int {
    Start = 0,
    Shown = 1,
    UnseenFlight = 2,
    Hits = 3,
    Missed = 4,
    Hurts = 5,
};

// A monster's staff: the bolt shown leaving, flying unseen, then its effect on the heroine or an enemy.
enum class StaffPhase : int {
    Start = 0,
    Shown = 1,
    UnseenFlight = 2,
    OnHeroine = 3,
    OnEnemy = 4,
};

// The special blows: announced, striking, the after-effect, and the warp when it left her on a hazard.
enum class BlowPhase : int {
    Idle = 0,
    Announced = 1,
    Striking = 2,
    AfterEffect = 3,
    Warp = 4,
};

// The spells of the casting state: the announcement, each spell's own steps, and the closing frames.
enum class MiscPhase : int {
    Announce = 0,
    Glare = 1,
    Ending = 2,
    Hunger = 3,
    Song = 4,
    Summon = 5,
    SummonFade = 6,
    TheftWait = 7,
    TheftLunge = 8,
    Alarm = 9,
    Curse = 10,
    Weakening = 11,
    TheftWarp = 12,
    DrainWait = 13,
    DrainLunge = 14,
};

// Blow-away, warp and trip: the announcement, each one's action, and what follows where she lands.
enum class AwayPhase : int {
    Announced = 0,
    Blowing = 1,
    HazardWarp = 2,
    HouseCue = 3,
    TerrainDamage = 4,
    Warping = 5,
    Tripping = 6,
};

// The warp after an effect left her on a hazard: moving, then terrain damage or a waking monster house.
enum class AfterWarpPhase : int {
    Moving = 0,
    House = 1,
    Terrain = 2,
};

// An enemy eating an item: swallowing it, then its sprite squashing.
enum class EatPhase : int {
    Swallowing = 0,
    Squashing = 1,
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
    EnemyPose CannonPose();
    bool IsHeroineHitByCannon();
    bool StartApple(EnemyData* enemy);
    bool UpdateApple(EnemyData* enemy);
    bool ThrowApple(EnemyData* enemy);
    void AppleRoll(EnemyData* enemy);
    EnemyPose ApplePose();
    bool IsHeroineHitByApple();
    bool LacksStaffEffect(EnemyData* enemy, int effect);
    bool StartStaff(EnemyData* enemy);
    bool UpdateStaff(EnemyData* enemy);
    // Fires the bolt and, when nothing of it shows, runs the reflection test at once; false then.
    bool FireBolt(bool withSound);
    bool BoltArrive(EnemyData* enemy);
    int StaffCondition(DWORD held);
    EnemyPose StaffPose();

    // Special actions: blows and the other actions
    void StartBlow(EnemyData* enemy, int blowKind);
    bool UpdateBlow(EnemyData* enemy);
    void AnnounceBlow(EnemyData* enemy);
    bool ApplyBlowEffect(EnemyData* enemy);
    bool DrainHeal(EnemyData* enemy);
    EnemyPose BlowPose();
    bool IsHeroineHitByBlow(EnemyData* enemy);
    void StartDarkMagic(EnemyData* enemy);
    bool UpdateDarkMagic(EnemyData* enemy);
    EnemyPose DarkPose();
    void DarkSplashOffsets(EnemyData* enemy, float* x, float* y);
    void StartSwordDrop(EnemyData* enemy);
    bool UpdateSwordDrop(EnemyData* enemy);
    EnemyPose SwordPose();
    int IsHeroineHitBySword();
    void StartMisc(EnemyData* enemy, int number);
    bool UpdateMisc(EnemyData* enemy);
    void AnnounceMisc(EnemyData* enemy);
    void ApplyMisc(EnemyData* enemy);
    EnemyPose MiscPose();
    bool HeroineSeesCaster(EnemyData* enemy);
    void SummonHelpers(EnemyData* enemy);
    bool SummonOne(EnemyData* enemy, bool first);
    static int SummonerLevel(int kind);
    void PlayIfVisible(SoundEffect sound);
    void StartBlowAway(EnemyData* enemy, int kind);
    bool UpdateBlowAway(EnemyData* enemy);
    EnemyPose BlowAwayPose();
    int BlowAwayHeroinePose();
    bool WarpIntoHouse(EnemyData* enemy);
    void StartSelfDestruct(EnemyData* enemy);
    bool UpdateSelfDestruct(EnemyData* enemy);
    EnemyPose SelfDestructPose();
    int SelfDestructHeroinePose();

    // Theft, alarm and item eating
    // The casting state's steps of the thefts (MiscPhase::TheftLunge), the alarm (Alarm), the warp after
    // an effect (TheftWarp) and the charge drain (DrainLunge); the announcement and the waits
    // (TheftWait, DrainWait) come before them.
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
    HitPhase hitPhase = HitPhase::Resolving;
    int hitFrame = 0;
    int hitOriginX = 0;
    int hitOriginY = 0;
    ProjectileType projectileType = ProjectileType::Arrow;
    int hitX = 0;
    int hitY = 0;
    int hitDirection = 0;
    int hitCellsDone = 0;
    CannonPhase cannonPhase = CannonPhase::Start;
    int cannonFrame = 0;
    int cannonShotX = 0;
    int cannonShotY = 0;
    int cannonTrace = 0;
    int cannonDirection = 0;
    ApplePhase applePhase = ApplePhase::Start;
    int appleFrame = 0;
    StaffPhase staffPhase = StaffPhase::Start;
    int staffFrame = 0;
    int boltStartX = 0;
    int boltStartY = 0;
    int boltEndX = 0;
    int boltEndY = 0;
    int boltTrace = 0;
    int boltDirection = 0;
    int staffEffect = 0;
    BlowPhase blowPhase = BlowPhase::Idle;
    int blowFrame = 0;
    int blowKind = 0;
    int blowParam = 0;
    DarkPhase darkPhase = DarkPhase::Idle;
    int darkFrame = 0;
    int swordFrame = 0;
    MiscPhase miscPhase = MiscPhase::Announce;
    int miscFrame = 0;
    int miscNumber = 0;
    AwayPhase awayPhase = AwayPhase::Announced;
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
    EnemyPose EatPose();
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
    AfterWarpPhase afterWarpPhase = AfterWarpPhase::Moving;
    int afterWarpFrame = 0;
    EatPhase eatPhase = EatPhase::Swallowing;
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
