// The enemy manager: the pooled enemy records of the floor, their phase, movement, damage and drawing.
#pragma once

#include "common/DungeonRecords.h"
#include "enemy/EnemyData.h"
#include "frame/RecordsFwd.h"
#include "platform/types.h"


class CEnemy {
public:
    static constexpr int kGridWidth = 58;
    static constexpr int kGridHeight = 38;

    CEnemy();
    ~CEnemy();

    void InitMotionTable();
    void Reset(bool newRun);

    // Creation and removal
    EnemyData* Create(int kind, int x, int y, int wakeMode, bool shown, bool facingGiven, int facing,
                      bool inMonsterHouse);
    EnemyData* CreateOrMimic(int kind, int x, int y, int sleepMode, int facing = -1);
    bool Summon(int x, int y, int mode, int kindOrLevel, int count, bool newList);
    void FadeInSummoned(int frame);
    void EndSummonFade();
    bool IsSummonedVisible();
    void SpawnPostGuards();
    void PeriodicSpawn(int floorTurns);
    void Remove(EnemyData* enemy);
    void RemoveAt(int x, int y);
    void RemoveVanished();
    bool KillInRect(int x0, int y0, int x1, int y1, bool countExperience, int* experience, bool spare);

    // The enemy phase
    void BeginPhase();
    void AnimateSteps(int frame);
    void EndSteps();
    bool StartActing();
    bool UpdateActing();
    bool StartHeatDamage();
    bool UpdateHeatDamage();
    bool UpdateDropFlight();
    void AbortActions();
    void ClearTurnFlags();
    void ClearTurnState();
    void ClearAttackDirections();
    void UpdatePacks();
    // The speed points every enemy gets for one action of the heroine.
    void GrantSpeedPoints(int points);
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
    void TurnTo(EnemyData* enemy, int direction);
    void TurnAllToHeroine(EnemyData* excluded);
    void FaceHeroineAll(int x, int y);
    void FacePost(EnemyData* enemy);
    void FaceShopkeepers();
    bool ReturnToPost(EnemyData* enemy, int* direction);
    void ReaimPending();
    void NoticeHeroine(int oldX, int oldY, int newX, int newY, bool rampage, int facing, EnemyData* excluded);
    void ForgetTargetCell(int x, int y, bool stopChasing, EnemyData* excluded);
    void ForgetTargetsAll();
    void AttractToScapegoat(int oldX, int oldY, int newX, int newY);
    int DirectionTo(int x1, int y1, int x2, int y2);
    int Distance(int x1, int y1, int x2, int y2);

    // Waking and provoking
    void RollWakeInRoom(int room, bool skipNextGrant);
    void RollWakeNear(int x1, int y1, int x2, int y2, bool skipNextGrant);
    bool WakeAll();
    void WakeIfAsleep(EnemyData* enemy, bool skipNextGrant);
    void Provoke(EnemyData* enemy);
    void ProvokeAll();
    bool EnrageRandomEnemy();

    // Damage, values and conditions
    int CalcDamage(EnemyData* enemy, int cause, ItemData* item, int value, bool* critical, bool ignoreDefenceUp);
    void OnDamaged(EnemyData* enemy, int damage);
    void AddHp(EnemyData* enemy, int n, bool set);
    void ApplyFixedDamage(EnemyData* enemy, bool light);
    void ApplyHeatDamage(EnemyData* enemy, int hits, bool show, bool flag);
    void Heal(EnemyData* enemy, int n);
    void HealOrRaise(EnemyData* enemy, int heal, int raise);
    void HalveHp(EnemyData* enemy);
    void BoostAttack(EnemyData* enemy);
    void HalveAttack(EnemyData* enemy);
    void WeakenAttack(EnemyData* enemy, bool show, bool zero);
    void ZeroAttack(EnemyData* enemy, bool show);
    void ZeroAttackOrDefence(EnemyData* enemy, bool show);
    int GetDefence(EnemyData* enemy);
    int GetExperience(EnemyData* enemy, bool withMessage);
    int GetHp(const EnemyData* enemy);
    int ScaleForFragile(EnemyData* enemy, int n);
    void GiveCondition(EnemyData* enemy, int condition, int turns, bool show, bool sound);
    void SetCondition(EnemyData* enemy, int condition, int turns);
    void CureConditions(EnemyData* enemy);
    void GiveTrueSight(EnemyData* enemy);
    int ConditionSound(int condition);
    void AfterTrap(EnemyData* enemy);
    void DropOnDeath(EnemyData* enemy, ItemData* thrownItem);
    bool ForceDrop(EnemyData* enemy);
    void EndDisguise(EnemyData* enemy);
    void SetIdle(EnemyData* enemy);
    void SetShown(EnemyData* enemy, bool shown);

    // Predicates
    int GetMaxHp(const EnemyData* enemy);
    void PrepareActionsOnReveal(EnemyData* enemy, int speedPoints);
    bool CanAttackHeroineFrom(int x, int y, bool seesInvisible, bool cutsCorners, bool crossesWalls);
    bool CanBeKnockedBack(EnemyData* enemy);
    bool CanCrossWalls(EnemyData* enemy);
    bool CanCrossWater(EnemyData* enemy);
    bool IsFloating(EnemyData* enemy);
    bool IsUndead(EnemyData* enemy);
    bool IsWeakToFire(EnemyData* enemy);
    bool IsOnBadTile(EnemyData* enemy);
    bool HasFoeInDirection(int x, int y, int direction, bool throughWalls, bool includeHelpless);
    bool IsAnyInRect(int left, int top, int right, int bottom, bool awakeOnly);
    bool IsCellVisible(int x, int y);
    bool IsEnemyInView(int x, int y);
    bool IsVisibleAt(int x, int y);
    int GetDisplayKind(EnemyData* enemy);
    bool AnyVisibleConditions();
    bool HasCondition(EnemyData* enemy, int condition);
    bool IsSleeping(EnemyData* enemy);
    int GetEvasion(EnemyData* enemy);
    int GetLastAttackDirection();
    bool WasAttackedFrom(int direction);

    // Drawing
    int GetPose(EnemyData* enemy, float* x, float* y, float* depthLine, int* alpha, bool* onTop, bool still);
    int Draw(EnemyData* enemy, int pose, float x, float y, float depth, D3DCOLOR colour, bool forceLit);
    void DrawConditionOverlay(EnemyData* enemy, float x, float y, float depth, int value);
    void DrawMiniMapMarks(bool fullView);
    bool IsOnScreen(EnemyData* enemy, float screenX, float screenY);
    int GetHeroinePose(bool* outline);

    // Enemy kinds and monster houses
    bool LoadParams();
    void SetKind(EnemyData* enemy, int kind);
    void ChangeLevel(EnemyData* enemy, int delta);
    bool LevelUp(EnemyData* enemy, bool byKill);
    bool LevelDown(EnemyData* enemy);
    void StepLevel(EnemyData* enemy, int delta, int sound, int battleEvent);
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
    // What the kinds ask of sight, pursuit, conditions, attacks, packs and movement.
    bool IsInSight(EnemyData* enemy, int x, int y);
    bool IsVisible(EnemyData* enemy);
    bool CanSee(EnemyData* enemy, EnemyData* other);
    bool CanNotice(EnemyData* enemy, bool ignoreRampage);
    void WakeUp(EnemyData* enemy, bool skipNextGrant);
    void SetConditionMask(EnemyData* enemy, DWORD mask, DWORD added, bool byWaking);
    bool CanAttackHeroine(EnemyData* enemy, int* direction, bool fixedOnly);
    bool StartMonsterBlow(EnemyData* attacker, int direction, bool rousing);
    bool IsDisguiseShown(EnemyData* enemy);
    void LeavePack(EnemyData* enemy);
    bool RoomExitAway(EnemyData* enemy, int threatX, int threatY, int* direction, int* x, int* y);

    EnemyParam kindParams[kEnemyKindCount] = {};  // the dungeon's parameters, copied when a run begins
    EnemyData scratchEnemy = {};                  // the record as it was before a level change
    BYTE houseCue = 0;                            // an enemy was to be seen when the monster house woke

    EnemyData* listHead = nullptr;                      // the active list, linked by each record's first field
    EnemyData* grid[kGridWidth][kGridHeight] = {};      // the enemy on each cell, null where none
    EnemyData* scapegoat = nullptr;
    bool stepping = false;                              // some enemy started a step in this phase
};
