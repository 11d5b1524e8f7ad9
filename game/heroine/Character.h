// The heroine: her record, her turn state machine, her commands and her drawing.
#pragma once

#include "enemy/BlowResult.h"
#include "enemy/SpeedClass.h"
#include "frame/CellEntryFlags.h"
#include "frame/CellRect.h"
#include "frame/LitMode.h"
#include "frame/RecordsFwd.h"
#include "frame/SpriteVertex.h"
#include "frame/TileKind.h"
#include "heroine/AdverseEffect.h"
#include "heroine/AmuletGuard.h"
#include "heroine/ArrivalFlags.h"
#include "heroine/BraceletAbility.h"
#include "heroine/DamageCause.h"
#include "heroine/GrassKind.h"
#include "heroine/ItemData.h"
#include "platform/types.h"
#include "presentation/EndCause.h"
#include "presentation/MenuAction.h"

class CTexture;

// The clock of dungeon play: every animation, the enemy phase and the upkeep are states of it.
enum HeroineActionState : int {
    StateCommand = 0,
    StateWalk = 1,
    StateSwing = 2,
    StateDefeat = 3,
    StateLevelUp = 4,
    StateEnemySteps = 5,
    StateEnemyActions = 6,
    StateAfterWait = 7,
    StateNextTarget = 8,
    StateDig = 9,
    StateMenu = 10,
    StateTimedWait = 11,
    StateProjectile = 12,
    StateHungerWait = 13,
    StateDying = 14,
    StateRevival = 15,
    StateEating = 16,
    StateTrap = 17,
    StateCarriedOff = 18,
    StateHeatDamage = 19,
    StateRecovery = 20,
    StateStairs = 21,
    StateShop = 22,
    StateWind = 23,
    StateAfterDig = 24,
    StateShopkeeper = 25,
    StateEquipIdentify = 26,
    StateStaff = 27,
    StateWarpNoTurn = 28,
    StateScroll = 29,
    StateScriptedWait = 30,
    StateMimicReveal = 31,
    StateFloorEntry = 32,
    StateResult = 33,
    StateReplayEnd = 34,
    StateReplayStop = 35,
    StateReplayHold = 36,
};

// The kind byte of a recorded command.
enum HeroineCommand : BYTE {
    CommandWait = 0,
    CommandMove = 1,
    CommandAttack = 2,
    CommandPickUp = 3,
    CommandPut = 4,
    CommandSwap = 5,
    CommandEquip = 6,
    CommandUnequip = 7,
    CommandThrow = 8,
    CommandEat = 9,
    CommandTreadTrap = 10,
    CommandWaveStaff = 11,
    CommandReadScroll = 12,
    CommandStairs = 13,
    CommandGiveUp = 14,
    CommandPass = 15,
    CommandTalk = 17,
};

// The hit sequence of a thrown item or shot (CharacterThrow.cpp); the grass and staff effects of a
// throw hand back the sub-state that follows them.
enum ThrowHitStep : int {
    ThrowHitIdle = 0,
    ThrowHitShown = 1,
    ThrowHitDamageShown = 2,
    ThrowHitDefeat = 3,
    ThrowHitDrop = 4,
    ThrowHitLevelUp = 5,
    ThrowHitWaitThenIdle = 6,
    ThrowHitWaitThenFinish = 7,
    ThrowHitExplosion = 8,
    ThrowHitEffectWait = 9,
    ThrowHitNoEffect = 10,
    ThrowHitSecondWait = 11,
    ThrowHitWarp = 12,
    ThrowHitStaff = 13,
    ThrowHitEating = 14,
};

// What set off an explosion; it decides the damage to the heroine.
enum ExplosionKind : int {
    ExplosionPlain = 0,
    ExplosionBig = 1,
    ExplosionSelfDestruct = 2,  // set off by an enemy
};

// Whom CCharacter::ChooseWarpCell finds a cell for: an item's cell must be able to hold it.
enum class WarpCellFor : int {
    Heroine = 0,
    Enemy = 1,
    Item = 2,
};

// What CCharacter::Curse curses; the adverse effect's value carries the first two.
enum class CurseMode : int {
    OneRandomItem = 0,
    AllItems = 1,
    GivenItem = 2,
};

// What CCharacter::StripEquipment takes off; the adverse effect's value carries it.
enum class StripMode : int {
    Weapon = 0,
    Shield = 1,
    OneRandomPiece = 2,
    All = 3,
};

// How she died: starving shows its own pose while she falls.
enum class DeathKind : int {
    Starved = 0,
    Killed = 1,
};

// What a staff's bolt hit.
enum class StaffHit : int {
    Nothing = 0,
    Heroine = 1,
    Enemy = 2,
};

// The trip's phase: a trip that something guarded against still takes its frames without a fall.
enum class TripPhase : int {
    NoFall = 0,
    Falling = 1,
};

// Whom a trap's effect falls on.
enum class TrapVictim : int {
    FallenItem = 0,
    Heroine = 1,
    Enemy = 2,
    Nobody = 3,
};

// The steps of her entry into a shop (StateShop): the greeting, or the accusation of a thief, then a
// pause.
enum class ShopStep : int {
    Greeting = 0,
    Pause = 1,
    Accusing = 2,
};

// What the wind of the turn limit does: warn her, or blow her off the floor.
enum class WindMode : int {
    Warning = 0,
    BlownAway = 1,
};

// The steps of eating: chewing, then what the food leaves to follow before the meal ends: nothing
// but the closing frames, the extra effect of the rice ball that has one, a wait of the stored
// length, or a warp.
enum class EatingStep : int {
    Chewing = 0,
    Closing = 1,
    RiceBallExtra = 2,
    StoredWait = 3,
    Warping = 4,
};

// The phases after each line telling that a condition ended: the line's own frames, after which the
// upkeep resumes when no line is left, then the frames before the next line.
enum class RecoveryPhase : int {
    LineShown = 0,
    AwaitingNextLine = 1,
};

// The phases of the place swap: she and her partner fade out, the screen darkens, they swap and it
// brightens, they fade back in, then the closing frames (all a swap without a partner has).
enum class SwapPhase : int {
    Closing = 0,
    FadingOut = 1,
    Darkening = 2,
    Brightening = 3,
    FadingIn = 4,
};

// The phases of her arrival on a floor: the floor's name fades in on the title card, the card stays,
// then the card fades out over the floor.
enum class FloorEntryPhase : int {
    NameFadingIn = 0,
    CardShown = 1,
    CardFadingOut = 2,
};

// What holds her for a moment before a command: a monster house waking around her, or the notice
// of the floor's special enemy.
enum class ScriptedWaitMode : int {
    MonsterHouse = 0,
    SpecialEnemyNotice = 1,
};

// The gold panel at the right of the status line: hidden, sliding in, shown for a while, sliding out.
enum class GoldPanelState : int {
    Hidden = 0,
    SlidingIn = 1,
    Shown = 2,
    SlidingOut = 3,
};

// What starting to die runs beside the dying state: each is on unless the caller turns it off. It
// stands outside CCharacter so that StartDying can take it as a default argument.
struct DyingFlags {
    bool faceAttacker = true;   // a revival turns her to the enemy that hit her last
    bool wakeRolls = true;      // the sleeping enemies near her roll to wake
    bool periodicSpawn = true;  // the floor's periodic spawn runs
};

// Per map cell and per room: the stamp of the step that left it and the cell she moved to.
struct HeroineTrailCell {
    WORD stamp;
    BYTE x;
    BYTE y;
};

class CCharacter {
public:
    // Texture slots: four body sheets and four second body sheets by sprite variant, then the single
    // sheets in loading order.
    static constexpr int kBodySheetSlot = 0;
    static constexpr int kSecondSheetSlot = 4;
    static constexpr int kDiagonalMarkerSlot = 8;
    static constexpr int kMiniMapMarkSlot = 9;
    static constexpr int kBowSheetSlot = 10;
    static constexpr int kCollapseSheetSlot = 11;
    static constexpr int kStaffSheetSlot = 12;
    static constexpr int kRaiseSheetSlot = 13;  // also the lobbed apple and the replay's background tiles
    static constexpr int kTextureCount = kRaiseSheetSlot + 1;
    static constexpr int kStatusFieldCount = 10;
    static constexpr int kLungeFrames = 18;
    static constexpr int kLungeTurnFrame = 7;  // the lunge scales back before it and forward from it

    CCharacter();
    ~CCharacter();
    CCharacter(const CCharacter&) = delete;
    CCharacter& operator=(const CCharacter&) = delete;

    void Initialize();

    // ---- Drawing (CharacterDraw.cpp)
    // GetDrawPose adds the pose's offsets to the position and the depth line and may change the
    // alpha and the on-top flag; the pose is the sprite kind handed back to SetSpriteQuad.
    int GetDrawPose(float* x, float* y, float* depthLine, int* alpha, bool* onTop);
    // outline: the sprite is drawn with its outline, sorted on top.
    int GetPose(bool* outline = nullptr);
    int GetStatePose(bool* outline);
    int GetThrowPose() const;
    void SetSpriteQuad(int kind, float x, float y, float depth, int alpha);
    void DrawAttachedEffect(float x, float y, float depth);
    void DrawIdleOverlay();
    void DrawMiniMapMarker(bool force);
    void DrawStatusLine();
    void DrawFade();
    int GetWalkFrame() const;
    D3DCOLOR GetSpriteColor(int alpha);
    // The frame of her sprite kind 13 (blown away): its top-left corner and size in texture units.
    void GetTrapSpriteSource(float* u, float* v, float* width, float* height, IDirect3DTexture9** texture);

    // ---- Record, set-up, floor start and queries (Character.cpp)
    void StartFloor(bool newRun, bool fromReplay);
    void RefreshStatusText();
    void UpdateTurnText();
    void PlaceAtFloorStart();
    void RefreshSight();
    void OnSingleRoomFloor();
    void BeginFloorEntry(bool resumed);
    void UpdateFloorEntry();
    void GetEntryFade(int* cardAlpha, int* textAlpha) const;
    void StartScriptedWait(ScriptedWaitMode mode);
    void UpdateScriptedWait();
    bool IsResultBackdrop();
    void UpdateMusic();
    int ChooseTrack();

    static void FormatDigits(WCHAR* text, int value, int n);
    static void IntToText(WCHAR* text, int value, int capacity);
    static int IntToTextLen(WCHAR* text, int value, int capacity);

    bool IsInViewRect(int x, int y) const;
    void UpdateViewRect();
    void UpdateLitRect();
    CellRect GetSightRect(int x, int y) const;
    void RevealMiniMapAround(int x, int y, bool force);
    void GetMiniMapPos(float* x, float* y);
    void UpdateEnemyInSight();
    bool IsEnemyNewlyInSight() const;
    bool IsBellyJustEmptied() const;
    bool IsMiniMapOn();
    void ToggleMiniMap();
    bool IsReplayStopped() const { return actionState == StateReplayStop; }
    // Playback: the floor's commands are over, stopped at the auto-stop, holding for a wait.
    void SetReplayEnd() { actionState = StateReplayEnd; }
    void SetReplayStop() { actionState = StateReplayStop; }
    void SetReplayHold() { actionState = StateReplayHold; }
    static int GetDirectionMask(int direction);
    bool HasCondition(int condition) const { return (conditions & (1u << condition)) != 0; }
    HeroineTrailCell& GetTrailCell(int x, int y);

    // ---- The turn state machine (CharacterTurn.cpp)
    void Update();
    void BeginAction(bool full);
    void CountTurn(int speed = 0);
    void BeginStandingAction(bool countTurn, bool full);
    void EndAction(bool toCommand);
    void RunEnemyPhase(bool grantSpeed, bool toCommand);
    void EndStep(bool toCommand);
    // What the end of a turn runs beside the enemies' actions: each is off unless the caller names it.
    struct TurnEndFlags {
        bool toCommand = false;   // her next command is read as soon as the turn is over
        bool resetState = false;  // the command state is set before anything else runs
        bool heat = false;        // heated floors hurt the enemies on them
        bool enemyTraps = false;  // enemies set off the traps they stand on
    };
    void EndTurn(TurnEndFlags flags);
    void AfterEnemyPhase(bool toCommand);
    void FinishAction(bool keepNote);
    struct ActionWaitFlags {
        bool endsStep = false;   // the wait ends as a step does (the wake rolls for her cell run)
        bool full = false;       // a full action start, else only the input reset
        bool countTurn = false;  // the action counts a turn
    };
    bool FinishWithWait(int frames, ActionWaitFlags flags);
    void Wait();
    void PassTurn();

    // ---- Command input, movement and attack (CharacterCommand.cpp)
    void UpdateCommand();
    // A replayed step passes what was recorded; a live step reads the keys instead.
    struct StepFlags {
        bool fromReplay = false;
        ArrivalFlags arrival;
        bool dash = false;
    };
    void Move(int direction, StepFlags flags);
    void Attack(bool fromReplay);
    bool CanStep(int x, int y, int direction, CellEntryFlags flags) const;
    // What stops a blow across a cell's corners and into walls: each is off unless the caller names it.
    struct BlowBlockFlags {
        bool wallOk = false;    // walls do not stop it (and a diagonal's wall corners neither)
        bool threeWay = false;  // a diagonal's corners do not stop it
        bool plain = false;     // blocking tiles at a diagonal's corners stop it even so
    };
    bool IsBlockedToward(int x, int y, int direction, BlowBlockFlags flags) const;
    static void StepToward(int& x, int& y, int direction);
    static void OffsetToward(float& x, float& y, float fromX, float fromY, float distance, int direction);
    static void BuildMotionTable(int (&values)[8][kLungeFrames], const float (&scales)[8][2]);
    // Whether a cell her swing reaches holds an enemy that is not peaceful, or any enemy straight ahead.
    bool HasSwingTarget();
    int GetDefeatWait(bool expGained, bool levelUpDue);

    // ---- Position updates and the dash stop (CharacterPosition.cpp)
    // What a move to a cell does beside moving her: each is off unless the caller names it.
    struct MoveToFlags {
        bool plainFloorMark = false;  // plain floor, not the room-floor mark, for the set tile and the trap removed
        bool wakeRolls = false;       // the sleeping enemies near the new cell roll to wake
        bool arrivalMarks = false;    // the stairs and shop-item arrival marks are set
        bool trailMark = false;       // the trail mark moves to her latest step
        bool wakeSkip = false;        // the wake rolls skip the next speed grant
        bool keepEnemy = false;       // an enemy on the cell stays (else it is removed)
        bool recordTrail = false;     // the cell joins the trail enemies follow
        bool setTile = false;         // the cell's tile is set (see plainFloorMark)
        bool quiet = false;           // the enemies are not told where she went
        EnemyData* excluded = nullptr;  // an enemy left out of the telling
    };
    void MoveTo(int x, int y, const MoveToFlags& flags);
    struct CellSetFlags {
        bool dashTest = false;      // whether a dash may go on from the new cell is tested
        bool arrivalMarks = false;  // the stairs and shop-item arrival marks are set
        bool recordTrail = false;   // the cell joins the trail enemies follow
    };
    void SetCell(int newX, int newY, CellSetFlags flags);
    bool CanKeepDashing(int x, int y, int direction);
    bool HasStopReason(int x, int y, bool ownCell);
    bool IsSideOpening(int newX, int newY, int backX, int backY, int direction, bool water) const;
    void RollEnemyWake(int x, int y, bool force, bool skip);
    void SnapSpriteToCell();
    void BeginNewTurn();
    bool AutoOpenFeetMenu();
    void UpdateSightFlags();
    void ClearArrivalFlags();

    // ---- Hit points, belly, experience, dying and eating (CharacterBody.cpp)
    static constexpr int kMaxBellyLimit = 200;
    static constexpr int kMaxStrengthLimit = 99;
    void SetHP(int n, bool set);
    void AddHP(int n, bool set);
    void RefreshHP(bool releaseParalysis);
    void SetMaxHP(int n, bool set);
    void SetBelly(int n, int counter, bool set);
    void SetMaxBelly(int n, bool set);
    void AddStrength(int n, bool set, bool refreshEquipment);
    void SetMaxStrength(int n, bool set);
    void FillBelly(int n);
    void RestoreHp(int amount, int maxHpRaise);
    int ApplyHunger();
    void AddExp(int n, bool set = false);
    // The experience still needed for the next level, from the experience, level and level cap.
    void UpdateExpToNext();
    void StartDying(DeathKind kind = DeathKind::Killed, DyingFlags flags = DyingFlags());
    bool TryRevive();
    void ResetBodyAtFloorStart();
    void BoundRestoredValues();
    EatingStep ApplyEatenEffect();
    void ApplyRiceBallExtra();
    void EndEating();
    void EatShield(ItemData* item, int slot, bool fromFloor);
    void FaceAttacker();
    void UpdateDying();
    void UpdateRevival();
    void UpdateEating();
    void IdentifyByEffect(int row, int kind);
    void Eat(int slot, bool fromFloor);

    // ---- Grass eaten or thrown (CharacterGrass.cpp)
    void ApplyEatenGrass(GrassKind kind);
    int GrassHeroineTurns(GrassKind kind) const;
    void EatCureGrass();
    void EatExperienceGrass();
    void EatStrengthGrass();
    void EatAppetiteGrass();
    void EatAppetiteLossGrass();
    void EatConditionGrass(GrassKind kind, int condition);
    void EatCourageGrass();
    void EatClearSightGrass();
    // What a grass that hit an enemy does; the hit sequence's next sub-state (9 wait, 11 level-up wait,
    // 12 warp), or 0 when the enemy takes the thrown item's damage instead.
    int ApplyThrownGrass(EnemyData* enemy, ItemData* item);

    // ---- Conditions, combat and levels (CharacterCombat.cpp)
    static constexpr int kMaxLevel = 99;
    static constexpr int kMaxWeakening = 16;  // of her attack and of her defence
    static int LevelPower(int level);
    static int ExpForLevel(int level);
    void AddCondition(int condition, int turns, bool refresh, bool notify);
    void SetConditions(DWORD word, DWORD added, bool refresh, bool notify);
    void ClearConditions(bool refresh, bool notify);
    void ClearPendingParalysis();
    void UpdateVisibleConditions();
    void UpdateSpeedClass(DWORD added, bool notify);
    void ShowNextRecovery();
    int CalcPower(int base, bool withBracelet, bool withShieldSeal, int powerLevel) const;
    int CalcAttackValue();
    int GetWeaponValue();
    int GetShieldValue();
    static int RollDamage(int power, int defense, bool linear, bool randomize);
    int CalcBlowDamage(EnemyData* enemy, bool* sureKillHit, bool* criticalHit);
    int CalcThrowDamage(EnemyData* enemy, const ItemData* item, bool* ignoreDefenceUp);
    int ApplySlayerBonus(int damage, DWORD seals, DWORD doubledSeals, EnemyData* enemy);
    struct DefenseFlags {
        bool directional = false;   // the shield's front and back seals count
        bool raw = false;           // the plain value of the status line: no seal, rampage or weakening
        bool ignoreFacing = false;  // no attack counts as coming from the front
    };
    int CalcDefense(int direction, DefenseFlags flags);
    int GetDefenseBonus() const;
    bool RollHitOnEnemy(EnemyData* enemy);
    bool RollThrowHit(const ItemData* item, EnemyData* enemy, bool piercing);
    bool CanLevelUp() const;
    void CheckLevelUp(bool playSound = true);
    int RollLevelGain();
    void RaiseMaxHp(int n, int fullFlag, bool show);
    void SetLevel(int newLevel, bool recomputeEquipment);
    bool TickConditions();
    void UpdateRecovery();

    // ---- Staffs (CharacterStaff.cpp)
    // True for an obstacle or an enemy that sends a staff bolt back; false off the grid.
    bool IsBoltStopper(int x, int y);
    int GetStaffPose();
    bool CanDrainFrom(EnemyData* enemy);
    void SwapHp(EnemyData* enemy);
    void LaunchBolt();
    void FireBolt();
    void OnBoltArrived();
    void UpdateSwingStep();
    void ApplyStaff();
    bool FindStaffTarget();
    void DispatchStaff(int kind);
    void ApplyConditionStaff(int kind);
    void ApplyMoverStaff(int kind);
    void ApplyHealingStaff();
    void ApplyHalvingStaff();
    void ApplyDiggingStaff();
    void ApplyLevelStaff(bool up);
    void ApplySpeedOrSightStaff(int kind);
    void NoteMissedBolt();
    void NoStaffEffectOnHeroine();
    void NoStaffEffectOnEnemy();
    void ExcludeStaffKindsByEnemy(int kind, EnemyData* enemy, bool thrown);
    void IdentifyStaff();
    void StrikeWithStaff();
    void StartTileStaff();
    void StepTileStaff();
    void DefeatStaffTarget();
    void UpdateStaffDefeat();
    void StartStaffBlowback(EnemyData* enemy, int damage, int distance, int direction, bool pull);
    void StartStaffWarp();
    void EndStaff();
    void ThrownStaffNoEffect();
    void IdentifyThrownStaff();
    void UpdateStaff();
    void ApplyThrownStaff();
    void WaveStaff(int slot, bool fromFloor);

    // ---- Blow-back and place swap (CharacterBlowBack.cpp)
    // Carries the heroine (enemy null, heroine set) or the enemy up to distance cells in a straight
    // line. With guarded, her unmovable shield or a guard amulet keeps her in place.
    void StartBlowback(EnemyData* enemy, int damage, int distance, int direction, BYTE heroine, BYTE guarded,
                       BYTE pull);
    // One frame: 1 while running, 0 when it ended, 2 when the blown enemy died. A blown enemy that
    // should tread the trap it landed on hands the cell back through trapX, trapY and onTrap.
    int UpdateBlowback(int* trapX, int* trapY, BYTE* onTrap);
    bool IsBlowbackMoving();
    void GetBumpOffset(int frame, float* x, float* y) const;
    void StartSwap(EnemyData* enemy);
    // True when the sequence has ended.
    bool UpdateSwap();
    bool WarpIfStranded(EnemyData* enemy);
    int AdvanceFlight(bool passesWalls, float pixelOriginX, float pixelOriginY, int bumpPhase, int& x, int& y);
    bool StepHeroineFlight();
    bool StepEnemyFlight();
    void MoveHeroineByFlight(int x, int y);
    void MoveEnemyByFlight(int x, int y);
    void StartBump(float pixelOriginX, float pixelOriginY, int cellClass, int x, int y);
    int SlideHeroine();
    int BumpHeroine();
    int LandHeroine();
    // After the heroine's landing: the music, and the damage of a hurting tile (true while it runs).
    bool LandAfterBlowback();
    int SlideEnemy(int* trapX, int* trapY, BYTE* onTrap);
    int BumpEnemy(int* trapX, int* trapY, BYTE* onTrap);
    int LandEnemy(bool afterBump, int* trapX, int* trapY, BYTE* onTrap);
    void ClearBlowbackMarks();
    void SwapPlaces();

    // ---- Thrown items, arrows and explosions (CharacterThrow.cpp, CharacterExplosion.cpp)
    // The throw key: shoots the first equipped stack of arrows (not cursed) or bombs.
    bool ShootEquipped();
    bool IsPiercing(const ItemData* item) const;
    // Resets the projectile fields and starts the throw animation for the projectile record.
    void StartProjectile();
    void UpdateProjectile();
    void UpdateThrowAnimation();
    void LaunchProjectile();
    void ResolveFlight();
    void MeetEnemy();
    void ExplodeThrownBomb(int x, int y);
    void DropFlyingItem(int x, int y);
    void FlyToLanding(int x, int y);
    bool PlaceThrownItem(int x, int y, const ItemData* item, bool withMessage, bool withVanishMessage);
    void SetHitStep(int step, int wait);
    bool HitFramesPassed(int frames);
    void UpdateHitSequence();
    void AffectHitEnemy();
    void ThrownItemNoEffect();
    void ApplyThrownHit();
    void AfterThrownDamage();
    void WarpHitTarget();
    void FinishHit();
    void FlyPiercing();
    struct ExplosionFlags {
        bool silent = false;              // no item event for the exploding item
        bool destroysFallenItem = false;  // an item that fell on the centre goes too
        bool givesExp = false;            // enemies it defeats give her experience
        bool immediate = false;           // out of sight it goes off at once
    };
    // True when the explosion is over at once (an immediate blast that hit nobody).
    bool StartExplosion(int x, int y, const ItemData* item, int kind, EnemyData* enemy, ExplosionFlags flags);
    void SetBlastStep(int step);
    bool UpdateExplosion();
    void UpdateBlastAftermath();
    bool Blast();
    void HurtByBlast(bool enemiesDestroyed);
    // Removes the floor items and breaks walls and obstacles in x0 <= x < x1, y0 <= y < y1.
    void ClearArea(int x0, int y0, int x1, int y1, bool chargeShop);
    bool IsBlastActive() const;
    void ShowBlastDefeatOnce();

    // ---- End of the run and its prompts (CharacterEnd.cpp)
    struct ResultFlags {
        bool showFloor = false;  // the floor stays visible behind the result
        bool standing = false;   // she is drawn standing, not fallen
        bool jingle = false;     // the result opens with its jingle
    };
    void StartResult(EndCause cause, int value, ResultFlags flags);
    bool IsResultPending() const;
    bool IsResultStarting() const { return resultStep == 0; }
    void SetResultStep(int step);
    void DrawResultPrompt();
    void UpdateResult();
    void GiveUp();

    // ---- Stairs (CharacterStairs.cpp)
    // Starts the descent: byStairs for the stairs command, else a fall through a pitfall.
    void TakeStairs(bool byStairs, bool withSound);
    void UpdateStairs();

    // ---- The shop (CharacterShop.cpp)
    // The shop check of the upkeep: true when it started the greeting or the theft (StateShop), which
    // wait waitFrames first (10 after a turn that showed nothing else, else 18).
    bool CheckShop(bool quick);
    void UpdateShopEntry();
    // The music of her place at the start of a command: the shop's track comes and goes with her.
    void RefreshPlaceMusic();
    bool IsUnpaidShopItemAt(int x, int y);
    bool IsShopkeeperAhead();
    // The talk command; false when no shopkeeper stands in front of her.
    bool TalkToShopkeeper();
    void UpdateShopTalk();
    // The answers of the talk's yes/no prompt.
    void AnswerPayment(bool yes);
    void AnswerSale(bool yes);
    void GreetInShop();
    void CatchThief();
    void NotePricedKinds();
    EnemyData* FindShopkeeperAhead();
    void SetTalkStep(int step);
    void AskForPayment();
    void OpenTalkPrompt(BYTE answerBit);
    bool ReadTalkPrompt(bool firstQuestion, bool* yes);
    void EndTalk();
    // An unpaid, uncharged item on a cell of the shop room adds its buying price to the debt, or takes
    // it off when it is put back.
    void AddShopDebt(const ItemData* item, bool add);

    // ---- Wind (CharacterWind.cpp)
    void StartWind(int level);
    void UpdateWind();

    // ---- Traps underfoot (CharacterTrap.cpp)
    // How a trap is set off: each flag is off unless the caller names it.
    struct TrapTreadFlags {
        bool newAction = false;       // a new action begins and counts a turn
        bool afterCheck = false;      // the hazard check and the end of the turn follow, not only the action's end
        bool steppedMessage = false;  // the message says she stepped on it, else that it went off
        bool forced = false;          // it cannot misfire
        bool itemFell = false;        // the item she threw fell on it
        bool reveal = false;          // it is revealed first
        bool knownTrap = false;       // trodden knowingly
        bool enemyMode = false;       // an enemy set it off, silently and at once
        int enemyFacing = 0;          // that enemy's facing
    };
    void TreadTrap(int x, int y, TrapTreadFlags flags);
    bool UpdateTrapSequence();
    void FireTrap();
    void FireTrapArrow();
    bool TrapArrowArrived();
    void TrapArrowHit();
    bool AfterTrapArrowOnEnemy();
    bool AfterTrapArrowOnHeroine();
    void FlingFallenItem();
    void FlyRottenItem();
    bool IsTrapInRect();
    bool StartTrapLevelUp();
    int GetTrapPose() const;
    // The heroine's own trap, or an enemy's trap she saw go off (the strict form: its cell only).
    bool IsHeroineTrapSequence() const;
    bool IsHeroineTrapSequenceStrict() const;
    bool CheckMimicAtFeet();
    bool TreadTrapAtFeet(bool treadRevealed);
    void UpdateTrap();
    void TreadTrapUnderfoot();

    // ---- Warps (CharacterWarp.cpp)
    struct WarpFlags {
        bool allowGuard = false;  // her unmovable shield or a guard amulet may stop it
        bool houseOnly = false;   // the target cell lies in the monster house
        bool quiet = false;       // an enemy out of her sight is moved without being shown
    };
    bool WarpAt(int x, int y, WarpFlags flags);
    // A random room cell weighted by room area, away from her.
    void ChooseWarpCell(int* x, int* y, WarpCellFor mode, bool waterOk, bool houseOnly);
    bool UpdateWarp();
    void RelocateWarpedEnemy();
    void DropWarpedItem();
    void UpdateLanding();

    // ---- Damage intake, guard amulets and hazard tiles (CharacterHazard.cpp)
    int TakeDamage(int damage, DamageCause cause, int direction, int* out, bool noteHurt);
    // A monster's attack reached her: the end of the run names that monster when the hit kills her.
    void NoteMonsterHit(const EnemyData& attacker);
    int CalcBlowIntake(int damage, int direction, bool ignoreFacing);
    // Lowers HP by damage that TakeDamage computed, with its sound, line and paralysis release.
    void ApplyDamage(int damage);
    bool UseGuardAmulet(AmuletGuard guardType, bool playSound);
    struct UsesChangeFlags {
        bool chargeShop = false;      // an unpaid shop item is charged to her
        bool alreadyCharged = false;  // its price is not added to the debt again
        bool identifyFirst = false;   // it is identified before the uses change
    };
    void ChangeItemUses(ItemData* item, UsesChangeFlags flags, int n, int flag);
    bool IsOnHazardTile();
    bool IsOnDamagingTile();
    // A monster house still sleeps and she stands in its room, or the floor is one big room.
    bool IsInMonsterHouse() const;
    void TakeTerrainDamage();
    bool UpdateCarriedStep();
    int GetCarriedPose() const;
    bool CheckHazards();
    void UpdateCarriedOff();

    // ---- View keys and the menus' opening (CharacterViewKeys.cpp)
    bool HandleViewKeys();
    void ReadMapViewDirections();
    void CloseMapView();
    void ResetMapView();
    void ResetLookView();
    void OpenMenu(bool withSound);
    void OpenFeetMenu(int what);

    // ---- Adverse effects (CharacterAdverse.cpp)
    // Everything harmful done to her: type is an AdverseEffect, value the turns, levels, amount or mode
    // it asks for. The result is false only for a rot without a rice ball and a curse without items.
    BYTE Inflict(int type, int value);
    // The buzz and "リロには効果がなかった": what was done to her changed nothing.
    static void NoEffectOnHeroine();
    void InflictByEnemy(int condition, int turns);
    void LoseStrength(int amount);
    void Weaken(int levels);
    bool RotRiceBall();
    bool Curse(CurseMode mode, ItemData* item);
    void CurseItem(ItemData* item, bool withAmulet);
    void CurseAll();
    bool CanBeCursed(ItemData* item, BYTE useGuard, BYTE messages, BYTE identify);
    void StripEquipment(StripMode mode);

    // ---- Trap effects on whoever stands on the trap (CharacterTrapEffect.cpp)
    void StartBindFeet(int x, int y);
    void EndBindFeet();
    void StartConditionTrap(int popupValue);
    void ApplyConditionTrap();
    void ApplyRotTrap();
    void ApplyCurseTrap();
    void StartConfusionGas();
    void UpdateConfusionGas();
    void UpdateRotAway();
    void PlaceRottenRiceBall();
    void StartStripTrap();
    void ApplyStripTrap();
    void ApplyTripTrap();
    void ApplyAlarmTrap();
    void ApplyPitfall();
    void EndPitfall();
    void ApplySummonTrap();
    void ApplyRampageTrap();
    void EnterTrapStep(int subState, int wait);
    bool IsHeroineOnTrap() const;
    EnemyData* EnemyOnTrap();
    void NoteDefeatByEffect(EnemyData* enemy);
    // Adjust a sprite quad for the bind squash and the pitfall's sinking, by the sequence's frame.
    void GetBindSquashOffset(float* left, float* top, float* right) const;
    void GetSinkOffset(float* left, float* top, float* right, float* bottom) const;

    // ---- The trip (CharacterTrip.cpp)
    void StartTrip(int direction);
    bool UpdateTrip();  // once a frame; true when the trip is over
    bool IsTripping() const;
    void ChooseScatter();
    bool IsScatterPathBlocked(const bool* blocked, int landing) const;
    void LandScatteredItems();

    // ---- Scroll reading (CharacterScroll.cpp)
    void UpdateScroll();

    // ---- Menu results and inventory (CharacterInventory.cpp)
    static constexpr int kMaxItems = 20;
    static constexpr int kFeetSlot = 20;  // the slot argument of the item at her feet
    void PickUp();
    void PutItem(int slot);
    void SwapItem(int slot);
    void Equip(int slot);
    void Unequip(int slot);
    void Throw(int slot, bool fromFloor);
    void ReadScroll(const MenuAction& action);
    void AddItem(const ItemData* item);
    void RemoveItem(int slot);
    static void CopyItemData(ItemData* to, const ItemData* from);
    void TakeItem(ItemData* item, bool announce, bool withSound);
    void LiftFromFloor(ItemData* item, int x, int y);
    void SetArrowsEquipped(int slot, bool on);
    void ReplayEquipArrows(int slot);
    int FindStackSlot(const ItemData* item) const;
    ItemData* FindEquipped(int category);
    static const ItemData* FindEquippedIn(const ItemData* list, int count, int category);
    int FindEquippedStack() const;
    bool IsGearEquipped(int slot) const;
    void UnequipSlot(int slot);
    bool HasStealableGear() const;
    void UnequipCategory(int category);
    void MarkKindIdentified(int category, int kind, bool full);
    void MergeStacks();
    void MergeStacks(ItemData* first, ItemData* second);
    void AddGold(int amount, bool set, bool showPanel);
    void ShowGoldPanel();
    void MarkScrollKind(int kind);
    void QueueItemRemoval(int slot);
    void ClearRemovalList();
    void FlushRemovals();
    bool IsValidSlot(int slot) const { return slot >= 0 && slot < itemCount && slot < kMaxItems; }
    void UpdateGoldPanel();
    void UpdateMenu();
    void UpdateEquipment();
    bool PickUpAtFeet(bool pickUp);
    bool PickUpTrapAtFeet(bool pickUpTrapItem);

    // ---- Equipment abilities (CharacterEquipment.cpp, CharacterBracelet.cpp)
    bool CanStrikePeaceful(EnemyData* enemy, int direction);
    void HealOnHit(int damage);
    bool RollRiceBallDrop(const ItemData* killingItem);
    bool RollMoneyDrop(const ItemData* killingItem);
    void WearWeapon();
    void LoseWeaponPlus();
    void ApplyShieldWear();
    void LoseShieldPlus(ItemData* shield, bool charge);
    bool WearDiggingWeapon();
    bool StartEquipIdentify(int slot);
    void UpdateEquipIdentify();
    void IdentifyUnderfoot();
    bool GuardByBracelet(BraceletAbility ability, bool withSound);
    void NoteBraceletObservation(int observation);
    void RecordBraceletEffect(const ItemData* bracelet, int observation, bool fromReplay);
    void RandomizeThrowFacing();
    // The bracelet checks of a new cell: after a step, an equip or a blow-back landing.
    void ObserveBraceletOnStep();
    // A step toward the direction was refused; she only turned.
    void ObserveBraceletOnTurn(int direction);
    void ObserveBraceletAfterLunge();
    void IdentifyBraceletOnWalk();

    // ---- The record
    HeroineTrailCell trail[kMapCells];
    HeroineTrailCell roomTrail[16];
    SpriteVertex spriteQuad[4];
    FlatVertex fadeQuad[4];
    FlatVertex markerQuad[4];
    CTexture* textures[kTextureCount];
    EnemyData* targetEnemy;
    int lungeTables[2][8][kLungeFrames];
    float arrowU[8][4];
    float arrowV[8][4];
    float backgroundTileU[9][4];  // the replay's background tiles on the raise sheet
    float backgroundTileV[9][4];
    float pixelX, pixelY;    // world pixels
    float originX, originY;  // the step's origin
    float goldPanelX;
    DWORD statusColours[kStatusFieldCount];
    int tick;
    int diagonalHoldFrames;
    DWORD conditions;  // Condition bits
    DWORD expiredConditions;
    DWORD shownConditions;
    DWORD weaponSeals, weaponSeals2, shieldSeals, shieldSeals2;
    int frameCount;
    DWORD conditionsAtStart;
    CellRect viewRect;
    CellRect litRect;
    int swingX[3], swingY[3], swingDirections[3];
    int swingTargetCount, swingTargetIndex;
    int conditionTurns[19];
    int cellX, cellY;
    int prevCellX, prevCellY;
    int startCellX, startCellY;  // where the floor creation put her
    int actionStartX, actionStartY;
    int facing;
    int spriteVariant;
    int lastDiagonalMask;
    int stepFrame;
    HeroineActionState actionState;
    LitMode litMode;
    int stepDirection;
    int floorTurns, totalTurns;
    int swingFrame, afterWaitFrame;
    int digX, digY;
    int mapViewBlink;    // 0..79
    DWORD mapViewMask;   // direction bits of the minimap-only view's guide lines
    int gold;
    GoldPanelState goldPanelState;
    int goldPanelTimer;
    int itemCount;
    int waitFrame, waitLength;
    int attackValue, defenseValue;
    int exp, strength, maxStrength, turnLimit;
    int braceletAbility;
    int hp, shownHp, maxHp, belly, maxBelly, hungerCounter;
    float regenAccumulator;
    int phaseCount;
    int dyingFrame;
    int level, levelAtStart, expToNext;
    int debt;
    int stepStamp, trailMark;
    ScriptedWaitMode scriptedWaitMode;
    int scriptedWaitFrame;
    FloorEntryPhase floorEntryPhase;
    int entryFrame;
    int levelCap, hpCap;
    int lastAttackerKind;
    bool hitByEnemy;  // a monster's attack hit her during this action (set with lastAttackerKind)
    int lastDamageCause;  // DamageCause
    BlowResult attackKind;
    int damageDealt, damageShown, defeatWait, defeatExp, defeatFrame;
    int revealTrapX, revealTrapY;
    int turnTapFrame;
    int wakeOriginX, wakeOriginY;
    int roomLeft, roomEntered;
    WCHAR floorText[3], levelText[3], hpText[4], maxHpText[4], bellyText[4], goldText[7], expText[12];
    WCHAR strengthText[3], maxStrengthText[12], floorTurnsText[5], turnLimitText[12], maxBellyText[12];
    WCHAR statusF[2], statusLv[3], statusHp[3], statusSlash[2], statusBelly[2];
    BYTE noteByte;
    SpeedClass speedClass;
    BYTE spriteModifier;
    BYTE dashing, feetBound, pickUpOnArrival, treadRevealedTrap, pickUpTrapItem;
    BYTE stepAction, critical, digBroke;
    BYTE lunge, swingBlocked, digFailed, revealTrapAhead, levelUpPending, expGained;
    BYTE diagonalHeld, turnMode, turnTap;
    BYTE attackHeldAccepted, menuHeldAccepted, stepHeldAccepted;
    BYTE directionsReleased, cancelPressed, stepPressed, attackPressed;
    BYTE newTurn, upkeepDone, waitEndsStep, entryResumed;
    BYTE enemyInSight, enemyInSightAtStart, stopMark, stopMarkAtStart;
    BYTE enteredRoom, actionIsStep, wakeRollsDone, roomsChanged, skipSpeedGrant;
    BYTE stairsArrival, shopItemArrival, inShop, thief;
    BYTE windWarning100, windWarning200, specialNoticeShown;
    BYTE mapView, lookView, hidesEnemies, mapViewShortGuide;
    BYTE floorRevealed, scrollReveal, trueSight, senseEnemies, floorVisible;
    BYTE revealsTraps, startedInMonsterHouse;
    BYTE mayStandOnWater, mayPassWalls;
    BYTE spriteShown, markerShown, inFront;
    BYTE skipAnimation;  // fast replay playback: effects end at once, no popup rows or log lines
    BYTE fadeActive;
    int fadeAlpha;
    BYTE resultShowsFloor;
    BYTE enemyTrapsRunning;

    // Conditions, combat, levels, dying and the result sequence
    int shownConditionCount;
    RecoveryPhase recoveryPhase;
    int recoveryFrame;
    int attackWeakening, defenseWeakening;  // 0..16
    DeathKind deathKind;
    int revivalFrame;
    int resultStep, resultFrame, resultCursor;
    int resultCause;  // EndCause of the run's result
    BYTE pendingParalysisRelease, noRegenThisTurn, frozenThisTurn, asleepWhenFrozen;
    BYTE faceAttackerOnRevival, revivalFlash, lowHp;
    BYTE resultStanding, resultJingle;
    int eatenCategory, eatenKind;
    EatingStep eatingStep;
    int eatingFrame, shieldMealHp;
    BYTE identLinePending, identLineFlushed, brokenLinePending;

    // Staffs (CharacterStaff.cpp)
    ItemData* staffItem;
    EnemyData* staffTarget;
    int staffStep, staffCounter;
    int swingCounter;
    int boltClass;
    int boltStartX, boltStartY, boltStopX, boltStopY, boltStopCode, boltDirection;
    StaffHit staffHit;
    int staffExp, staffDropWait;
    int tileCellX, tileCellY, tilesLeft, tileMode;
    BYTE staffFromInventory, swingActive, boltDone, boltFlying, rebounded;
    BYTE checkStranded, staffLevelUpPending, staffDropped, staffHurt;

    // Blow-back and place swap (CharacterBlowBack.cpp)
    EnemyData* creatureHit;
    EnemyData* flier;
    EnemyData* swapPartner;
    int flightPhase, flightCounter, collisionDamage, cellsLeft, flightDirection, flightX, flightY;
    int flightStartX, flightStartY;
    float slideOriginX, slideOriginY;
    float bumpOriginX, bumpOriginY, bumpPointX, bumpPointY;
    int landedTrapX, landedTrapY;
    SwapPhase swapPhase;
    int swapCounter;
    float spriteAlpha;  // 0..1, faded by the place swap
    BYTE heroineFlies, pulled, wallHit, solidWallHit, unseenMove, unseenBump, landingHurt;
    BYTE enemyLandedOnTrap;
    BYTE swapActive, farSwap;

    // Inventory (CharacterInventory.cpp)
    ItemData items[kMaxItems];
    ItemData swapBuffer, floorItemBuffer, projectile, rottenRice;
    int removalSlots[kMaxItems];
    int removalCount;
    BYTE weaponOn, shieldOn, braceletOn, sureKill;
    int projectileFlightLength;
    BYTE projectileIsTrap;  // the thrown item is a trap carried as an item
    BYTE trapGuard;     // traps under her do not fire for the rest of the floor
    BYTE missileGuard;  // thrown objects of enemies miss her for the rest of the floor
    BYTE fadeWhite;     // the screen fade is white, else black

    // View keys (CharacterViewKeys.cpp); the look view's force key sets hidesEnemies
    BYTE mapViewTraps, mapViewForce;

    // Equipment abilities and values (CharacterEquipment.cpp)
    // 4 digits shown, room for any int: a value is never cut to its last digits
    WCHAR attackText[12], defenseText[12];
    WCHAR weaponValueText[12], shieldValueText[12];  // kind value plus plus value
    int equipIdentifySlot, equipIdentifyFrame;

    // Adverse effects and the trip (CharacterAdverse.cpp, CharacterTrip.cpp)
    struct ScatterEntry {
        int slot, x, y;
    };
    static constexpr int kMaxScatter = 7;
    ScatterEntry scatter[kMaxScatter];
    int scatterCount;
    TripPhase tripPhase;
    int tripCounter;
    BYTE scatterLanded;

    // Trap effects (CharacterTrapEffect.cpp)
    EnemyData* rottingEnemy;
    TrapVictim trapVictim;
    int spinStartFacing;
    BYTE trapEffectShown;
    BYTE fallenModifier;  // the sprite modifier of the item that fell on the trap

    // Stairs, shops and wind (CharacterStairs.cpp, CharacterShop.cpp, CharacterWind.cpp)
    int descentFrame;
    ShopStep shopStep;
    int shopFrame, shopWait;
    int talkStep, talkFrame;            // the talk with a shopkeeper (StateShopkeeper)
    int saleValue;                      // what the items she put down in the shop fetch
    WindMode windMode;
    int windFrame;
    BYTE tookStairs;                    // the descent began by the stairs, not a pitfall
    BYTE hasPaid;                       // she paid or sold during this visit of the shop
    BYTE talking;                       // a talk with a shopkeeper is under way this turn
    signed char talkPost;               // the guard post of the shopkeeper she talks to
    BYTE shopGoodsNoted;                // the shop's goods went into the deduction tables this floor
    BYTE windFlying;                    // the flying object that carries her off is under way

    // Traps underfoot (CharacterTrap.cpp)
    EnemyData* trapEnemy;  // the enemy the trap arrow stopped at
    int trapX, trapY, trapKind;
    int trapSubState, trapFrame, trapWait, trapWait2;
    int trapEnemyFacing;
    int trapArrowDirection, trapArrowStopX, trapArrowStopY, trapArrowStopCode;
    int trapDefeatWait;
    int fallenCategory, fallenKind, fallenToX, fallenToY;
    BYTE trapNewAction, trapAfterCheck, trapForced, trapItemFell, trapItemFlung, trapKnown, trapFired;
    BYTE trapEnemyMode, trapSequenceEnded, trapCellEnemyInView, trapStopEnemyInView;
    BYTE trapExpGained, trapCanLevelUp;
    BYTE trapNothingSeen;  // the effect showed nothing: the sequence is over at once

    // Warps (CharacterWarp.cpp)
    static constexpr int kMaxWarpRects = 48;
    EnemyData* warpEnemy;
    CellRect warpRects[kMaxWarpRects];
    int warpRectCount;
    int warpTargetX, warpTargetY, warpSubState, warpFrame;
    int warpOriginX, warpOriginY;
    BYTE heroineWarped;

    // Damage intake and hazard tiles (CharacterHazard.cpp)
    int carriedMode, carriedFrame;
    BYTE carriedThisAction, terrainDamagedThisAction, hurtShown;

    // Thrown items, arrows and explosions (CharacterThrow.cpp, CharacterExplosion.cpp)
    EnemyData* projectileTarget;  // the enemy the projectile hit
    int throwFrame;
    int flightStopX, flightStopY, flightOutcome;
    int landingX, landingY, trapLandingX, trapLandingY;
    int hitStep, hitFrame, hitWait, hitSecondWait, hitExp, hitDropWait;  // ThrowHitStep
    int pierceX, pierceY;  // the cell a piercing shot has reached
    BYTE throwRunning, arrowShot, piercingShot, projectileLaunched, flightDone;
    BYTE keepAfterHit, staffEffectUsed, landingOnTrap, hitCanLevelUp;
    EnemyData* blastEnemy;  // the enemy that blew itself up
    int blastX, blastY, blastStep, blastFrame, blastResult, blastKind, blastExp, blastWait, blastDamage;
    BYTE blastDestroysFallenItem, blastGivesExp, blastExpGained, blastCanLevelUp, blastDefeatCue, blastDefeatShown;

private:
    void LoadTextures();
    void LoadTexture(int slot, int entry);
    CTexture* Sheet(int slot) const { return textures[slot]; }
    void ResetInputState(bool full);
    void UpdateKeyLatches();
    void DispatchState();
    void UpdateEnemySteps();
    void UpdateEnemyActions();
    void UpdateHeatDamageState();
    void UpdateTrapState();
    void UpdateMimicRevealState();
    void CloseTurn(bool toCommand);
    void UpdateTimedWait();
    void UpdateAfterWait();
    void UpdateHungerWait();
    void GrantEnemySpeed();
    bool CheckTurnLimit();
    void UpdateQuickTurn();
    void TurnOnly(int dirs, bool diagonalOnly);
    bool ReadMoveKeys(bool diagonalOnly);
    bool ChooseConfusedStep();
    bool TryStep(int direction);
    void ReadStepKeys();
    void ApplyLunge();
    void RevealSwungTrap();
    void SoundTheBlow();
    void StartStepMove(int direction);
    void UpdateWalk();
    void ArriveAtStepEnd();
    void WaitAfterArrival();
    void UpdateSwing();
    void UpdateSwingFrames();
    void ListSwingTargets();
    int ListSwingCells(bool blocked, int (&xs)[3], int (&ys)[3], int (&directions)[3]) const;
    bool HitNextTarget();
    void FinishSwingTarget();
    void StartDefeat();
    void UpdateDefeat();
    void UpdateDig();
    void FollowWithCamera(float offset, bool arrived);
    void DrawTextured(int slot, float x0, float y0, float x1, float y1, const float (&u)[4], const float (&v)[4],
                      float depth, DWORD colour);
    bool DrawStatusText(float x, float y, const WCHAR* text, int count, DWORD colour);
    bool HasWeaponSeal(int seal) const;
    // Her weapon's sure-kill seal acts: her HP is above 0 and below 10 percent of her maximum
    // (20 with the doubled seal). Every blow then hits and kills.
    bool IsSureKillReady() const;
};
