// The enemy manager: the pooled enemy records of the floor, their phase, movement, damage and drawing.
#pragma once

#include "common/DungeonRecords.h"
#include "common/EnemySpriteLayout.h"
#include "common/SoundEffect.h"
#include "enemy/EnemyData.h"
#include "enemy/EnemyPose.h"
#include "enemy/EnemyWakeMode.h"
#include "frame/CellRect.h"
#include "frame/RecordsFwd.h"
#include "frame/SpriteVertex.h"
#include "frame/TileKind.h"
#include "heroine/ItemData.h"
#include "platform/types.h"
#include "presentation/MessageEventKind.h"

class CTexture;

// What the damage of an enemy comes from.
enum EnemyDamageCause : int {
    EnemyDamageBlow = 0,
    EnemyDamageThrown = 1,
    EnemyDamageArrowTrap = 2,
    EnemyDamageHeatOnce = 3,
    EnemyDamageHeatMore = 4,
    EnemyDamageMonsterBlow = 5,
    EnemyDamageStaff = 6,
    EnemyDamageFive = 7,
    EnemyDamageOne = 8,
    EnemyDamageBlowScroll = 9,
    EnemyDamageSpecialAgainstDefence = 10,
    EnemyDamageSpecialBlast = 11,
    EnemyDamageSpecialFire = 12,
    EnemyDamageRousingBlow = 13,
    EnemyDamageCauseCount = 14,
};

class CEnemy {
    friend class CEnemySec;  // the special actions strike, pause and reaim through the phase's own steps

public:
    static constexpr int kPoolSize = 40;
    static constexpr int kTextureCount = kEnemyTextureCount;
    static constexpr int kSummonSlots = 3;
    static constexpr int kPackRecordSlots = 20;
    static constexpr int kWokenAsIfHurt = 1;  // the damage OnDamaged wakes an eating enemy with

    // Builds the manager: loads the textures and allocates the pool; throws an int on failure.
    CEnemy();
    ~CEnemy();
    CEnemy(const CEnemy&) = delete;
    CEnemy& operator=(const CEnemy&) = delete;

    // The reset at floor start: an empty grid, every record free, no pack records.
    void Reset();

    // The pool and the active list
    EnemyData* PopFreeRecord();
    void PushFreeRecord(EnemyData* enemy);
    void ResetPool();
    void Insert(EnemyData* enemy);
    void Unlink(EnemyData* enemy);
    void InsertAfter(EnemyData* where, EnemyData* enemy);
    void PushFront(EnemyData* enemy);
    void PushBack(EnemyData* enemy);
    void InsertBeforeWands(EnemyData* enemy);

    // Creation and removal
    // How a new enemy starts: each flag is off unless the caller names it.
    struct CreateFlags {
        bool resetTargets = false;    // it chooses its targets at once
        bool facingGiven = false;     // it faces `facing`, else a direction the game generator draws
        int facing = 0;
        bool inMonsterHouse = false;  // a disguiser may take the look of the themed house's kinds
    };
    EnemyData* Create(int kind, int x, int y, EnemyWakeMode wakeMode, CreateFlags flags);
    EnemyData* CreateOrMimic(int kind, int x, int y, EnemyWakeMode wakeMode, CreateFlags flags);
    bool Summon(int x, int y, int mode, int kindOrLevel, int count, bool newList);
    void FadeInSummoned(int frame);
    void EndSummonFade();
    bool IsSummonedVisible();
    void SpawnPostGuards();
    void Remove(EnemyData* enemy);
    void RemoveAt(int x, int y);

    // The enemy phase
    void AnimateSteps(int frame);
    void EndSteps();
    bool StartHeatDamage();
    bool UpdateHeatDamage();
    void ClearTurnFlags();
    void ClearAttackDirections();
    void NoteAttackDirection(int direction);
    void NoteAttackOnHeroine(EnemyData* attacker, int direction);
    void UpdatePacks();
    void RebuildPacks();
    void ShowAll();
    void StartStep(EnemyData* enemy, int direction);
    void StartWanderingAll();

    // Position, facing and targets
    EnemyData* GetEnemyAt(int x, int y);
    EnemyData* GetTargetAt(int x, int y, bool* hit);
    void PlaceAt(EnemyData* enemy, int x, int y);
    void Relocate(EnemyData* enemy, int x, int y, bool forced);
    void RecalcTargets(EnemyData* enemy);
    // Sets the facing only when the enemy is able to turn.
    void TurnTo(EnemyData* enemy, int direction);
    void FaceAtPost(EnemyData* enemy);
    void FaceShopkeepers();
    bool GuardStepToPost(EnemyData* enemy, int* direction);
    void ReaimPending();
    void ForgetTargetsAll();
    void ClearWalkTargets(EnemyData* enemy);
    void ClearFollowState(EnemyData* enemy);
    void SetFacingTrapAware(EnemyData* enemy, int direction);
    void ClearPendingFacing(EnemyData* enemy);
    void ChaseAroundCorner(EnemyData* enemy, int x, int y, int, int, int direction);
    void AttractToScapegoat(int oldX, int oldY, int newX, int newY);
    int DirectionTo(int x1, int y1, int x2, int y2);
    int Distance(int x1, int y1, int x2, int y2);

    // Waking and provoking
    void Provoke(EnemyData* enemy);
    void ProvokeAll();
    bool EnrageRandomEnemy();

    // Damage, values and conditions
    // The damage the target would take (EnemyDamageCause); changes nothing. itemInfo receives the
    // critical flag of the heroine's blow; ignoreDefenceUp lets the damage pass the target's defence up.
    int CalcDamage(EnemyData* target, int cause, ItemData* item, EnemyData* attacker, bool* itemInfo,
                   bool ignoreDefenceUp);
    int CalcMonsterBlow(EnemyData* target, EnemyData* attacker);
    int CalcSpecialDamage(EnemyData* target);
    int CalcSpecialOnHeroine(EnemyData* enemy, int power);
    int CalcSpecialBlowOnHeroine(EnemyData* enemy);
    void OnDamaged(EnemyData* enemy, int damage);
    void AddHp(EnemyData* enemy, int n, bool set);
    void AddMaxHp(EnemyData* enemy, int n, bool set);
    void ApplyFixedDamage(EnemyData* enemy, bool one);
    void ApplyHeatDamage(EnemyData* enemy, int hits, bool show, bool clearHits);
    void Heal(EnemyData* enemy, int n);
    void HealOrRaise(EnemyData* enemy, int heal, int raise);
    void HalveHp(EnemyData* enemy);
    void BoostAttack(EnemyData* enemy);
    void HalveAttack(EnemyData* enemy);
    void WeakenAttack(EnemyData* enemy, bool show, bool zero);
    void ZeroAttack(EnemyData* enemy, bool show);
    void ZeroAttackOrDefence(EnemyData* enemy, bool show);
    int GetAttack(EnemyData* enemy);
    int GetDefence(EnemyData* enemy);
    int GetExperience(EnemyData* enemy, bool show);
    int GetHp(const EnemyData* enemy);
    int ScaleForFragile(EnemyData* enemy, int n);
    bool GiveCondition(EnemyData* enemy, int bit, int turns, bool show, bool sound);
    void SetCondition(EnemyData* enemy, int bit, int turns);
    void SetConditionMask(EnemyData* enemy, DWORD mask, DWORD added, bool byWaking);
    void TickConditions(EnemyData* enemy, int count);
    void CureConditions(EnemyData* enemy);
    void GiveTrueSight(EnemyData* enemy);
    SoundEffect ConditionSound(int condition);
    void AfterTrap(EnemyData* enemy);

    // Heated floor
    void CountHeatHit(EnemyData* enemy);
    bool NextHeatVictim(EnemyData* from);
    bool IsNearHeroineView(EnemyData* enemy);
    int CheckHeatInPhase(EnemyData** enemy);
    int UpdateDeathInPhase(EnemyData** enemy);

    // Rousing helpless allies
    bool IsHelplessSameKind(EnemyData* enemy, EnemyData* other);
    bool FindHelplessAlly(EnemyData* enemy, int* direction);
    bool RouseAlly(EnemyData* enemy);
    void CureRousable(EnemyData* enemy, bool rousing);

    // Kill credit in the heated-floor and phase sequences
    void CreditHeatKill();
    void BeginHeatLevelUp();
    bool RemoveHeatVictim();
    void CreditPhaseKill(EnemyData* enemy);
    void BeginPhaseLevelUp(EnemyData* enemy);
    void EndDisguise(EnemyData* enemy);
    void SetShown(EnemyData* enemy, bool shown);

    // Predicates
    int GetMaxHp(const EnemyData* enemy);
    void PrepareActionsOnReveal(EnemyData* enemy, int speedPoints);
    bool CanTakeStaffBolt(EnemyData* enemy);
    bool CanCrossWalls(EnemyData* enemy);
    bool CanCrossWater(EnemyData* enemy);
    bool CutsCorners(EnemyData* enemy);
    bool MovesFreely(EnemyData* enemy);
    bool IsEscaping(EnemyData* enemy);
    bool CanSetOffTraps(EnemyData* enemy);
    bool IsOnOwnCell(int x, int y);
    bool IsOnOwnGridCell(EnemyData* enemy);
    bool SeesCellNotOther(EnemyData* enemy, int x1, int y1, int x2, int y2, int direction);
    bool IsFloating(EnemyData* enemy);
    bool IsUndead(EnemyData* enemy);
    bool IsWeakToFire(EnemyData* enemy);
    bool IsOnBadTile(EnemyData* enemy);
    // A visible enemy that is not peaceful stands in the rectangle; with nearOnly it must also be awake
    // or next to the heroine.
    bool IsAnyInRect(const CellRect& rect, bool nearOnly);
    bool IsCellVisible(int x, int y);
    bool IsEnemyInView(int x, int y);
    bool IsVisibleAt(int x, int y);
    bool AnyVisibleConditions();
    bool HasCondition(EnemyData* enemy, int condition);
    int GetEvasion(EnemyData* enemy);
    int GetLastAttackDirection();
    bool WasAttackedFrom(int direction);

    // Drawing
    // The pose (EnemyPose); adds the pose's offsets to the screen position and to the sort line.
    int GetPose(EnemyData* enemy, float* x, float* y, float* sortY, int* alpha, bool* onTop, bool still);
    // Draws the sprite at the screen position; returns the pose's sprite class (EnemySpriteClass).
    int Draw(EnemyData* enemy, int pose, float x, float y, float depth, D3DCOLOR colour, bool forceLit);
    void DrawConditionOverlay(EnemyData* enemy, float x, float y, float depth, int spriteClass);
    void DrawMiniMapMarks(bool force);
    bool IsOnScreen(EnemyData* enemy, float screenX, float screenY);

    // Pursuit, waking, death, spawning, guards, packs, disguises and drawing
    // The cells the enemy sees, x0 <= x < x1, y0 <= y < y1; empty while it is blind.
    CellRect GetSightRect(EnemyData* enemy);
    bool IsInSight(EnemyData* enemy, int x, int y);
    bool CanNotice(EnemyData* enemy, bool ignoreRampage);
    bool CanNoticeLoose(EnemyData* enemy);
    bool RampagesUnsealed(EnemyData* enemy);
    // It sees the heroine's cell, she is visible to it and it can notice her.
    bool SeesHeroine(EnemyData* enemy);
    // It sees the cell, the heroine is visible to it and it can notice her.
    bool SeesCellAndHeroine(EnemyData* enemy, int x, int y);
    void SetChaseTarget(EnemyData* enemy, int x, int y);
    void SetRampageTarget(EnemyData* enemy, int x, int y);
    void SetRampageTargetHeroine(EnemyData* enemy, int x, int y);
    void RefreshChase(EnemyData* enemy);
    void ResetTargets(EnemyData* enemy, bool chooseExit, bool turnNow);
    void Reaim(EnemyData* enemy, bool turnNow);
    void NoticeHeroine(int x1, int y1, int x2, int y2, bool rampage, int heroineFacing, EnemyData* except);
    void FaceHeroineAll(int x, int y);
    void TurnAllToHeroine(EnemyData* except);
    void ForgetTargetCell(int x, int y, bool dropChase, EnemyData* except);
    void WakeUp(EnemyData* enemy, bool skipNextGrant);
    void WakeIfAsleep(EnemyData* enemy, bool skipNextGrant);
    bool WakeAll();
    bool RollWake(EnemyData* enemy);
    void RollWakeInRoom(int room, bool skipNextGrant);
    void RollWakeNear(int x1, int y1, int x2, int y2, bool skipNextGrant);
    // Every multiple of the dungeon's spawn interval in turns, or every second turn while she is a thief.
    void PeriodicSpawn(int turns);
    void SpawnAtWarpCell(int kind, EnemyWakeMode wakeMode);
    // Marks it dead and starts its drop once; true while a dropped item is in flight.
    bool DropOnDeath(EnemyData* enemy, ItemData* killer);
    bool ForceDrop(EnemyData* enemy);
    void StartDrop(EnemyData* enemy, int kind);
    bool FillDropItem(EnemyData* enemy, int kind);
    bool UpdateDropFlight();
    // A dying enemy's drop: started on frame dropFrame, flying on every later frame; true while
    // nothing is in flight.
    bool AdvanceDeathDrop(EnemyData* enemy, int frame, int dropFrame);
    void LandDrop();

    // Pursuit, waking, packs, disguises and blows
    bool IsVisible(EnemyData* enemy);
    void SetScapegoat(EnemyData* enemy);
    void ChooseScapegoat();
    void AimAtScapegoat(EnemyData* enemy, bool keepTarget, bool noTurn);
    void LeavePack(EnemyData* enemy);
    int PickDisguiseKind(int kind, bool inHouse);

    bool CanSee(EnemyData* enemy, EnemyData* other);
    bool IsDisguiseShown(EnemyData* enemy);
    int GetDisplayKind(EnemyData* enemy);
    bool RoomExitAway(EnemyData* enemy, int threatX, int threatY, int* direction, int* x, int* y);

    // The enemy phase, attacks and movement
    void InitMotionTable();
    // The speed points every enemy gets for one action of the heroine.
    void AddSpeedPoints(int n);
    void ClearTurnState();
    // Starts the phase; true when an enemy stepped into or out of the heroine's view.
    bool BeginPhase();
    bool StartActing();
    // One frame of the acting enemy; true when the phase is over.
    bool UpdateActing();
    void AbortActions();
    void RemoveVanished();
    bool KillInRect(int x0, int y0, int x1, int y1, bool countExperience, int* experience, bool spareBombs);
    void SetIdle(EnemyData* enemy);
    void SetIdleAndReaim(EnemyData* enemy);
    void BeginTurnOf(EnemyData* enemy);
    // True when the enemy chose an action other than moving.
    bool ChooseAction(EnemyData* enemy);
    bool CanAttackHeroine(EnemyData* enemy, int* direction, bool fixedOnly);
    bool CanStrikeAt(EnemyData* enemy, int direction, EnemyData** target, bool anyMonster);
    bool CanStrikeScapegoat(EnemyData* enemy, int* direction, bool choose);
    EnemyData* NextActor(EnemyData* from);
    void BeginAct(EnemyData* enemy);
    bool StartAct(EnemyData* enemy);
    // The next record to examine: the same enemy when a fast one acts again.
    EnemyData* EndAct(EnemyData* enemy);
    void Move(EnemyData* enemy);
    bool StartAttack(EnemyData* enemy, int direction);
    bool StartMonsterBlow(EnemyData* attacker, int direction, bool rousing);
    bool RampageBlow(EnemyData* enemy);
    bool UpdateAttack(EnemyData* enemy, int frame);
    bool UpdateMonsterBlow(EnemyData* attacker);
    bool AfterKillByMonster(EnemyData* attacker);
    bool RollHit(EnemyData* attacker, EnemyData* target, bool targetIsHeroine);
    int CalcBlowOnHeroine(EnemyData* enemy, bool boost);
    void AttackOffset(EnemyData* enemy, int variant, int frame);
    int GetHeroinePose(bool* outline);
    // What an enemy on a cell could do to reach her: each is off unless the caller names it.
    struct AttackerAbilities {
        bool seesInvisible = false;
        bool cutsCorners = false;
        bool crossesWalls = false;
    };
    bool CanAttackHeroineFrom(int x, int y, AttackerAbilities abilities);
    bool HasFoeInDirection(int x, int y, int direction, bool valueInWall, bool includeHelpless);

    // Enemy kinds and monster houses
    bool LoadParams();
    void SetKind(EnemyData* enemy, int kind);
    void ChangeLevel(EnemyData* enemy, int delta);
    bool LevelUp(EnemyData* enemy, bool byKill);
    bool LevelDown(EnemyData* enemy);
    void StepLevel(EnemyData* enemy, int delta, SoundEffect sound, BattleEventKind battleEvent);
    bool CanLevelUp(EnemyData* enemy);
    bool CanLevelDown(EnemyData* enemy);
    bool HasTrait(EnemyData* enemy, int bit);
    bool KindHasTrait(int kind, int bit);
    int GetShownKind(EnemyData* enemy);
    int GetShownFamily(EnemyData* enemy);
    int GetMotionFamily(EnemyData* enemy);
    void AddBobOffset(EnemyData* enemy, int walkFrame, float* y);
    int BlowPoseFrame(int attackFrame);
    bool IsWandKind(EnemyData* enemy);
    bool IsEarlyActorKind(EnemyData* enemy);
    bool IsCatKind(EnemyData* enemy);
    bool IsMouseKind(EnemyData* enemy);
    bool IsMimicKind(int kind);
    bool ActsOnReveal(int kind);
    bool IsDisguiserKind(int kind);
    bool IsBombKind(int kind);
    bool HoldsWeapon(EnemyData* enemy);
    bool IsDemiHuman(EnemyData* enemy);
    bool EatsThrownItems(EnemyData* enemy);
    int GetTheftKind(EnemyData* enemy);
    int GetWakeChance(int kind, int x, int y);
    EnemyData* FindNearestSeen(EnemyData* seer, bool (CEnemy::*isWanted)(EnemyData*));
    bool HuntMouse(EnemyData* enemy, int* x, int* y);
    bool WantsToStrikeMouse(EnemyData* enemy);
    bool FindAdjacentMouse(EnemyData* enemy, int* direction);
    bool StrikeMouse(EnemyData* enemy);
    bool FleeCat(EnemyData* enemy, int* direction, int* x, int* y, bool* targeted);
    bool CanUseSpecial(EnemyData* enemy, bool face, bool acting);
    bool IsSpecialInReach(EnemyData* enemy, bool acting);
    bool HasPerceivedFoeAround(EnemyData* enemy);
    bool CanStrikeHeroine(EnemyData* enemy);
    bool CanTargetHeroine(EnemyData* enemy, bool wallCellAllowed, bool withoutSight);
    bool PerceivesHeroine(EnemyData* enemy);
    int DistanceToHeroine(EnemyData* enemy);
    bool IsOnFiringLine(EnemyData* enemy, int range, bool testTiles, bool strict);
    bool RollSpecialChance(EnemyData* enemy, bool strikePending);
    bool ChooseSpecialOrAttack(EnemyData* enemy);
    void FaceForSpecial(EnemyData* enemy);
    bool PickHouseKind(int* kind, bool themed);
    int SpawnCap();
    void TriggerMonsterHouse();
    void WakeHouseSleepers();
    bool AnyFoeSeenInHouse();
    void CueMonsterHouse(int frame);

    // Guards, trails, packs and walk modes
    // The first walk mode that answers: hunting, fleeing a cat, the heroine's trail, the pack. False
    // when none does (and always for a sealed enemy): the ordinary corridor and room-exit walk decides.
    bool ChooseSpecialWalk(EnemyData* enemy, int* direction, int* x, int* y, bool* targeted);
    bool FollowTrail(EnemyData* enemy, int* direction, int* x, int* y, bool* targeted);
    void UpdateTrailTarget(EnemyData* enemy);
    void ClearReachedTrail(EnemyData* enemy);
    bool FollowPack(EnemyData* enemy, int* direction, int* x, int* y, bool* targeted);
    bool WantsStairs(EnemyData* enemy);
    bool WalkToStairs(EnemyData* enemy, int* direction, int* x, int* y, bool* targeted);
    bool IsRoomBound(EnemyData* enemy);
    bool CanStepFrom(EnemyData* enemy, int x, int y, int direction, bool crossWater, bool crossWalls);
    int RandomDirection(EnemyData* enemy);
    void FormPacks();
    bool CanJoinPack(EnemyData* joiner, EnemyData* other, bool leaderCheck, bool heldTest);
    void AddFollower(EnemyData* leader, EnemyData* follower);
    void LeaveLeader(EnemyData* follower);
    void DisbandPack(EnemyData* leader);
    void LeavePackOnRoomExit(EnemyData* enemy);
    void RelinkFollowers();
    void SetFollowBudgets();
    void RecordPack(EnemyData* leader);
    bool IsBlockedAhead(EnemyData* enemy);
    bool IsNextNotBehind(EnemyData* enemy);
    bool IsRoughlyOpposite(EnemyData* enemy, int direction);
    bool IsAbleToMove(EnemyData* enemy);
    bool IsFreeToJoin(EnemyData* enemy);
    // Drawing: poses, tint and lighting
    static int SpriteClassOf(int pose);
    int ChoosePose(EnemyData* enemy, bool still);
    // The pose its action state shows; eating is set for the eating state, which keeps its pose asleep.
    int PoseByState(EnemyData* enemy, bool* eating);
    int HurtPose(EnemyData* enemy);
    int SpecialActionPose(int actionState);
    // The alpha with white when its cell is lit, else grey.
    D3DCOLOR GetTint(EnemyData* enemy);
    // The colour's alpha with grey while the heroine sees the whole floor, else 0 (not drawn).
    D3DCOLOR DimColour(D3DCOLOR colour);
    bool NeedsClip(EnemyData* enemy, int spriteClass);

    // Special actions: the shooting pose (a stand-in until the special actions are built)
    // Special actions: framework and projectiles
    // Starts the enemy's special action; false when it may not act now.
    bool DoSpecialAction(EnemyData* enemy);
    // One frame of a special action's state; true when the sequence is done.
    bool UpdateSpecialAction(EnemyData* enemy);
    // False when the shot was over at once.
    bool StartShooting(EnemyData* enemy, bool pierce, bool fire);
    bool UpdateShooting(EnemyData* enemy);
    // True when something of the shot is seen flying.
    bool FireShot(EnemyData* enemy, bool withSound);
    // False when the shot is over.
    bool LandShot(EnemyData* enemy);
    int ShotPose(EnemyData* enemy);
    // Theft, alarm and item eating
    // What a swallowed item or shot adds to the eater's attack.
    int EatenItemAttackBonus(EnemyData* eater, bool equipment, bool merged, bool heroineShot);

    // Textures: enemy texture i is pack entry kEnemyFirstTextureEntry + i; the sheet holds the three
    // minimap dots.
    CTexture* textures[kTextureCount] = {};
    CTexture* sheetTexture = nullptr;
    EnemyData* grid[kMapWidth][kMapHeight] = {};  // the enemy on each cell, null where none
    EnemyData* pool[kPoolSize] = {};
    EnemyData* summoned[kSummonSlots] = {};
    EnemyData* packLeaders[kPackRecordSlots] = {};
    EnemyData* listHead = nullptr;  // the active list; the phase takes its actors from the tail
    EnemyData* listTail = nullptr;
    EnemyData* freeHead = nullptr;
    EnemyData* freeTail = nullptr;
    EnemyData* actingEnemy = nullptr;
    EnemyData* heatVictim = nullptr;
    EnemyData* blowTarget = nullptr;
    EnemyData* scapegoat = nullptr;
    SpriteVertex spriteQuad[4] = {};
    EnemyParam kindParams[kEnemyKindCount] = {};  // the dungeon's parameters, copied when a run begins
    EnemyData scratchEnemy = {};  // the record as it was before a level change
    ItemData dropItem = {};
    float motionTables[7][2][8][18] = {};
    // Texture coordinates (U and V of the four corners) of the two pose layouts and the minimap dots.
    float smallCellU[5][25][4] = {};
    float smallCellV[5][25][4] = {};
    float bigCellU[9][40][4] = {};
    float bigCellV[9][40][4] = {};
    float dotCellU[3][4] = {};
    float dotCellV[3][4] = {};
    int lastAttackDirection = -1;
    int dropX = 0;
    int dropY = 0;
    int actionFrame = 0;
    int enemyCount = 0;
    int peacefulCount = 0;
    int summonCount = 0;
    int blowResult = 0;
    int levelUpWaits[2] = {};  // after a heated-floor death, after a death in the phase
    int shotFrameMarks[2] = {};
    int packRecordCount = 0;
    BYTE exitCandidates[4][192] = {};
    BYTE attackedFrom[8] = {};
    BYTE seenMoving = 0;
    BYTE dropPending = 0;
    BYTE heatLevelUpPending = 0;
    BYTE phaseLevelUpPending = 0;
    BYTE specialFlags[2] = {};
    BYTE rousingBlow = 0;
    BYTE houseCue = 0;  // an enemy was to be seen when the monster house woke
    bool stepping = false;  // some enemy started a step in this phase

    // Movement: directions, steps, corridors and room exits
    // Where a move heads: the direction, the cell it leads to when it leads to a target, and whether
    // the alternatives of the step may not turn back in a corridor.
    struct Walk {
        int direction = 0;
        int targetX = 0;
        int targetY = 0;
        bool targeted = false;
        bool corridor = false;
    };
    int StepTowardTarget(EnemyData* enemy, int x, int y, bool adjacentIsEnough);
    int DirectionFromEnemy(EnemyData* enemy, int x, int y);
    int DistanceAfterStep(int x, int y, int direction, int tx, int ty);
    bool TryTwoDirections(int a, int b, EnemyData* enemy, int tx, int ty, bool hasTarget, bool inCorridor);
    void ChooseRoomExit(EnemyData* enemy, bool face);
    bool ExitDirection(EnemyData* enemy, int* direction);
    void CorridorOrExit(EnemyData* enemy, Walk* walk);
    int CorridorDirection(EnemyData* enemy, bool* corridorFlag);
    bool PickCorridorDirection(EnemyData* enemy, int x, int y, int travel, int* direction);
    void Flee(EnemyData* enemy, int* targetX, int* targetY, int* targetRoom, BYTE* targetSet, bool fromAnyone,
              Walk* walk);
    void RampageMove(EnemyData* enemy, Walk* walk);
    void UpdateHuntTargets(EnemyData* mouse, int oldX, int oldY);
    // Pursuit and spawning: the summon fade and the scapegoat's target
    void SetSummonAlpha(int alpha);
    void ClearScapegoatTarget(EnemyData* enemy);

private:
    void LoadTextures();
    void FillSpriteCells();
    void AllocatePool();
    void ReleaseAll();
    bool IsImmune(const EnemyData* enemy) const;
    bool IsHeroinePerceivable(const EnemyData* enemy) const;
    void ReaimAfterRelease(EnemyData* enemy, bool byWaking);
    int ItemDamage(EnemyData* target, ItemData* item, bool* noDefenceUp);
    int HeatDamage(EnemyData* target, bool moreHits);
    void CreditKill(EnemyData* enemy, int deathState, BYTE& levelUpPending, int& levelUpWait);
    void BeginKillerLevelUp(EnemyData* enemy, int levelUpState);
    // The enemy phase, attacks and movement
    void ClearPhaseState(EnemyData* enemy);
    void ChooseMode(EnemyData* enemy);
    static bool IsConfusedWalker(const EnemyData* enemy);
    bool ChooseIf(EnemyData* enemy, bool possible, int action);
    bool IsEscapingAfterTheft(EnemyData* enemy);
    bool IsBlowBlocked(EnemyData* enemy, int direction);
    void TakeTurn(EnemyData* enemy);
    void SpendTurn(EnemyData* enemy);
    bool StartFixedStrike(EnemyData* enemy);
    void StartPause(EnemyData* enemy, int resumeState);
    bool ContinueHeatInPhase(EnemyData* enemy);
    bool ContinueAfterSelfDestruct(EnemyData* enemy);
    bool IsDestructible(EnemyData* enemy);
    bool IsHelpless(EnemyData* enemy);
    void StrikeHeroine(EnemyData* enemy);
    bool ResolveBlowInDark(EnemyData* attacker);
    void LandMonsterBlow(EnemyData* attacker);
    bool UpdateMonsterLunge(EnemyData* attacker);
    void ShowMonsterBlow(EnemyData* attacker);
    // Movement: directions, steps, corridors and room exits
    bool ChooseWalk(EnemyData* enemy, Walk* walk);
    void StepOrTurn(EnemyData* enemy, const Walk& walk);
    bool StepIfPossible(EnemyData* enemy, int direction);
    void CountCorridorStuck(EnemyData* enemy);
    bool BlocksExit(EnemyData* enemy, int x, int y);
    bool FindThreat(EnemyData* enemy, bool fromAnyone, int* x, int* y);
    void NoteStepSeen(EnemyData* enemy, int oldX, int oldY, int direction);
    void DropReachedTargets(EnemyData* enemy);
    void EndStepOf(EnemyData* enemy);
    void AfterMoves(EnemyData* enemy);

    // Pursuit and spawning
    void SetScapegoatTarget(EnemyData* enemy, int x, int y);
    bool PickSummonKind(int mode, int kindOrLevel, int* kind);
    EnemyData* PickNonPeaceful(int index);
    // Guards, trails, packs and walk modes
    bool IsNextInList(EnemyData* enemy, EnemyData* later);
    void ClearPackLinks(EnemyData* enemy);
    bool IsInActiveList(EnemyData* enemy);
    // The place its post asks for now: the door while the heroine owes the shop, else beside it.
    bool GetPostPlace(EnemyData* enemy, int* x, int* y, int* facing);
    // Drawing
    bool SetSpriteCell(EnemyData* enemy, int pose, IDirect3DTexture9** texture);
    D3DCOLOR SpriteColour(EnemyData* enemy, D3DCOLOR colour);
    void SetSpriteCorners(EnemyData* enemy, float x, float y, float depth, D3DCOLOR colour);
    void SetSpriteColour(D3DCOLOR colour);
    bool DrawInLight(EnemyData* enemy, IDirect3DTexture9* texture, int spriteClass, float x, float y, D3DCOLOR colour,
                     bool forceLit);
    void DrawMiniMapDot(int x, int y, int dotCell, float depth);
};
