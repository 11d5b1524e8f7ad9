// The enemy record, one per enemy of the floor. The suspend save stores it field by field in a fixed
// 624-byte layout; the list links are rebuilt on restore, never trusted.
#pragma once

#include "enemy/BlowResult.h"
#include "enemy/Condition.h"
#include "enemy/SpeedClass.h"
#include "heroine/ItemData.h"
#include "platform/types.h"

// What an enemy is doing now; the heroine's code enters and leaves the states it causes.
enum EnemyActionState : int {
    EnemyIdle = 0,
    EnemyStepping = 1,
    EnemyHitByBlow = 2,
    EnemyKilledByBlow = 3,
    EnemyAttacking = 4,
    EnemyPausing = 5,
    EnemyHurtByHeroineEffect = 6,
    EnemyKilledByThrow = 7,
    EnemyVanished = 8,
    EnemyKilledByHeroineEffect = 9,
    EnemyHurtByHeat = 10,
    EnemyKilledByHeat = 11,
    EnemyHurtByHeatInPhase = 12,
    EnemyKilledByHeatInPhase = 13,
    EnemyAboutToBeHeated = 14,
    EnemyHurtByMonsterBlow = 15,
    EnemyStrikingMonster = 16,
    EnemyKilledByMonsterBlow = 17,
    EnemyHurtByStaff = 18,
    EnemyKilledByStaff = 19,
    EnemyHurtByScroll = 20,
    EnemyKilledByScroll = 21,
    EnemyHeatKillerLevelUp = 22,
    EnemyPhaseKillerLevelUp = 23,
    EnemyShooting = 24,
    EnemyHurtBySpecial = 25,
    EnemyKilledBySpecial = 26,
    EnemyFiringCannon = 27,
    EnemyThrowingApple = 28,
    EnemyWavingStaff = 29,
    EnemySpecialBlow = 30,
    EnemyCastingDarkMagic = 31,
    EnemyDroppingSword = 32,
    EnemyCastingSpell = 33,  // glare, hunger, song, summon, thefts, alarm, curse, weakening, charge drain
    EnemyBlowingAway = 34,   // blow-away, warp and trip
    EnemyHeldByStaff = 35,
    EnemySelfDestructing = 36,
    EnemyEating = 37,
    EnemyHeldByHeroineEffect = 38,
};

// The action an enemy chose for its turn.
enum EnemyActionChoice : int {
    EnemyChoiceMove = 0,
    EnemyChoiceTurn = 1,
    EnemyChoiceAttack = 2,
    EnemyChoiceFixedStrike = 3,
    EnemyChoiceRampageBlow = 4,
    EnemyChoiceNothing = 5,
    EnemyChoiceStrikeScapegoat = 6,
    EnemyChoiceCatBlow = 7,
    EnemyChoiceSpecial = 8,
    EnemyChoiceRouse = 9,
};

// The bits of a kind's trait word.
enum EnemyTrait : int {
    TraitImmune = 0,
    TraitPeaceful = 1,
    TraitIgnoresThrown = 2,
    TraitIgnoresStaffs = 3,
    TraitUntouchedByRoomScrolls = 4,
    TraitFollowsTrail = 5,
    TraitFormsPacks = 6,
    TraitErratic = 7,
    TraitCutsCorners = 8,
    TraitStaysInRoom = 9,
    TraitHeadsForStairs = 10,
    TraitDragon = 11,
    TraitDemon = 12,
    TraitGhost = 13,
    TraitBird = 14,
    TraitBeast = 15,
    TraitInorganic = 16,
    TraitUndead = 17,
    TraitWeakToFire = 18,
    TraitThrownPasses = 19,
    TraitTracesPass = 20,
    TraitReflectsBolts = 21,
    TraitFloats = 22,
    TraitHalvesFire = 23,
    TraitPermanentlyFast = 24,
    TraitPermanentlyInvisible = 25,
    TraitCrossesWater = 26,
    TraitPassesWalls = 27,
    TraitHuntsMice = 28,
    TraitFleesCats = 29,
};

// How the enemy's sprite is bent this frame.
enum EnemyDisplayMode : BYTE {
    EnemyDisplayNormal = 0,
    EnemyDisplayHeroineFlight = 1,
    EnemyDisplayNoPose = 2,
    EnemyDisplaySinking = 3,
    EnemyDisplayEating = 4,
};

// The step of the enemy's running blow at another enemy or shot; the two sequences share the one
// stored field, each with its own numbering, and 0 before either starts.
enum class EnemySubState : int {
    None = 0,
    // A blow at another enemy (EnemyStrikingMonster): the lunge, the killed victim's drop, the
    // attacker's level-up.
    BlowLunging = 1,
    BlowVictimDropping = 2,
    BlowLevellingUp = 3,
    // A shot (EnemyShooting): shown in flight, flying unseen, the hit sequence, eaten by the enemy it
    // reached.
    ShotShown = 1,
    ShotUnseenFlight = 2,
    ShotHitting = 3,
    ShotEaten = 4,
};

struct EnemyData {
    EnemyData* next;  // the active or free list
    EnemyData* previous;
    EnemyData* packLeader;
    EnemyData* firstFollower;
    EnemyData* secondFollower;
    ItemData carriedItem;  // valid while carriesItem is set
    float pixelX;          // drawn position, the sprite's top-left (cell * 64 at rest)
    float pixelY;
    float stepStartX;
    float stepStartY;
    float secondStepStartX;
    float secondStepStartY;
    int actionFrame;
    DWORD conditions;  // Condition bits
    int alpha;
    DWORD shownConditions;
    DWORD traits;  // EnemyTrait bits of its kind
    int conditionTurns[ConditionCount];
    int x;
    int y;
    int previousX;
    int previousY;
    int roomExitX;
    int roomExitY;
    int chaseX;
    int chaseY;
    int chaseBudget;
    int kind;
    int facing;       // 0 up, counter-clockwise
    EnemyActionState actionState;
    int secondStepFacing;
    int travelDirection;
    EnemyActionState resumeState;
    int speedPoints;
    SpeedClass speedClass;
    int speedPointsSpent;
    int roomExitRoom;
    int corridorSteps;
    int foundNoWay;
    int roomExitBudget;
    int chosenAction;  // EnemyActionChoice
    int stepsThisMove;
    int movesThisPhase;
    int actionsThisPhase;
    int pauseFrames;
    BlowResult lastBlowResult;
    int hp;
    int maxHp;
    int lastBlowDamage;
    int heatHitsThisPhase;
    int shownConditionCount;
    int experience;
    int fixedDirection;
    EnemySubState subState;
    int attack;
    int defence;
    int rampageX;
    int rampageY;
    int rampageBudget;
    int flightX;
    int flightY;
    int flightRoom;
    int scapegoatX;
    int scapegoatY;
    int scapegoatBudget;
    int trailAgeLimit;
    int lastTrailStamp;
    int trailBudget;
    int trailX;
    int trailY;
    int packReserved;
    int randomSpecialChance;
    int escapeX;
    int escapeY;
    int escapeRoom;
    int evasion;  // points taken from the 85% hit chance of blows against it
    int catFlightX;
    int catFlightY;
    int catFlightRoom;
    int specialUses;
    int specialTargetX;
    int specialTargetY;
    int specialTraceStop;
    int cannonFacing;
    int disguiseKind;
    int specialMark;
    int followBudget;
    int leaderX;
    int leaderY;
    int huntBudget;
    int mouseX;
    int mouseY;
    int lastStepFacing;   // read by the trap code
    int trapSavedFacing;  // restored when a trap lets go of it
    BYTE dropBits;
    BYTE displayMode;  // EnemyDisplayMode
    signed char guardPost;
    BYTE crossesWater;
    BYTE crossesWalls;
    BYTE shown;
    BYTE heatChecked;
    BYTE trueSight;
    BYTE fixedWalker;
    BYTE blindWalker;
    BYTE rampaging;
    BYTE rampageTargetIsHeroine;
    BYTE immobile;
    BYTE frightened;
    BYTE flightTargetSet;
    BYTE asleep;  // not woken yet
    BYTE isScapegoat;
    BYTE bearsScapegoat;
    BYTE drawnToScapegoat;
    BYTE frozenWhileAsleep;
    BYTE peaceful;
    BYTE sealed;
    BYTE randomSpecialChosen;
    BYTE headingForStairs;
    BYTE escaping;
    BYTE escapeTargetSet;
    BYTE inFront;  // held by a staff effect: sorted 128 pixels further forward
    BYTE skipOnce;
    BYTE fadeScaled;
    BYTE dead;
    BYTE catFlightTargetSet;
    BYTE reserved607;
    BYTE reaimPending;
    BYTE disguised;
    BYTE popupsOutsideLight;
    BYTE rousesAllies;
    BYTE exploding;
    BYTE stoleThisPhase;
    BYTE carriesItem;
    BYTE eatsThrownItems;
    BYTE steppedOnTrap;
    BYTE turnAfterRegroup;
    BYTE mayTurnBack;
    BYTE dropChanceUsed;
    BYTE trapHoldsFacing;
    BYTE facingChangeWaiting;
};

// The stored form of a record, 624 bytes, little-endian, as the suspend save keeps it.
constexpr int kEnemyDataSize = 624;

// Writes the stored form. The five list and pack links are written as 0: they are rebuilt from the
// save's link table, never taken from the bytes.
void WriteEnemyData(const EnemyData& enemy, BYTE* out);
// Reads the stored form; the links become null. False when a kind, cell, facing, speed class, guard
// post or blow result lies outside what the game can index, so a damaged save cannot make a record.
bool ReadEnemyData(const BYTE* in, EnemyData& enemy);
