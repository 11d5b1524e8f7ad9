// Scroll reading: the start checks, the reading animation and the effect of every scroll kind.
#pragma once

#include "frame/RecordsFwd.h"
#include "heroine/ItemData.h"
#include "platform/types.h"
#include "presentation/FixedText.h"

// The steps of a reading; every change of step starts its frame count at 0.
enum class ScrollStep : int {
    ClosingWait = 0,  // the last frames before the reading ends
    ReadingSplash = 1,
    IdentifiedPause = 2,
    TargetPopups = 3,  // the blow scrolls' popups over the lit targets
    AfterPopups = 4,
    BetweenBlows = 5,
    BlowShown = 6,
    Defeat = 7,
    DropFlight = 8,  // the defeated enemy's item flies to the floor
    LevelUp = 9,
    HeatedRing = 10,  // the heated floor's outer ring waits for its turn
    PlusRaised = 11,
    Sparkle = 12,  // a curse was lifted
    TargetIdentified = 13,
    UsesAdded = 14,
    Synthesis = 15,
    Healed = 16,
    FadeOutWater = 17,
    FadeIn = 18,
    FadeOutRoom = 19,
    Copied = 20,
    Explosion = 21,
    SummonFadeIn = 22,
};

class CScroll {
public:
    CScroll();
    ~CScroll();

    // Where the scroll and its target lie: each is off unless the caller names it.
    struct ReadFlags {
        bool sourceFromFloor = false;  // the scroll lies at her feet, else in the inventory
        bool targetFromFloor = false;  // the target item lies at her feet
        bool hasTarget = false;        // a target item was chosen
    };
    void Start(int sourceSlot, int targetSlot, ReadFlags flags);
    // True when the reading has ended.
    bool Update();
    bool GetItem(ItemData** out, int slot, bool fromFloor);
    int GetPose() const;

    ItemData scroll;
    ItemData copy;
    ItemData trapItem;
    EnemyData* targets[40];
    EnemyData* litTargets[40];
    ItemData* source;
    ItemData* target;
    int sourceSlot;
    int targetSlot;
    ScrollStep step;
    int frame;
    int frameLimit;
    int targetCount;
    int litCount;
    int targetIndex;
    int litIndex;
    int value;
    BYTE area[5][5];  // the heated floor's outer ring, [dy + 2][dx + 2], marked for its second step
    BYTE sourceFromFloor;
    BYTE targetFromFloor;
    BYTE hasTarget;
    BYTE levelUpDue;
    BYTE expGained;
    BYTE kindLearned;
    BYTE copyPending;
    BYTE targetUsedUp;

private:
    void SetStep(ScrollStep next);
    void UpdateReading();
    void FinishDropFlight();
    bool FinishPlusRaised();
    bool FinishTargetIdentified();
    bool FinishUsesAdded();
    void UpdateFadeOut();
    void UpdateFadeIn();
    bool UpdateSummonFadeIn();
    void LearnKind();
    void Apply();
    void RunEffect();
    void ShowRevealed(FixedText text);
    void RevealFloorMap();
    bool SetFloorFlag(BYTE& flag);
    void AddUses(int category);
    void Recover();
    void StartDrainingWater();
    void StartBigRoom();
    void CopyTarget();
    void ScatterTraps();
    void DestroyTarget();
    void Explode();
    void SummonEnemies();
    void NothingHappens();
    void NothingHappensToTarget();
    void ShowText(FixedText text);
    void IdentifyTarget();
    void IdentifyOne(ItemData* item);
    void IdentifyOneWithMessage(ItemData* item);
    bool Uncurse(ItemData* item, bool all, bool messageWhenNone);
    void ChargeTarget();
    void RaiseEquipment(int category);
    void Synthesize(int category);
    void HandOutCopy();
    void FinishRecovery();
    void StartFade(bool white, ScrollStep fadeOut);
    void ListTargets(bool adjacentOnly);
    void GiveTargetsCondition(int condition, FixedText text, bool adjacentOnly);
    void GiveConditionToTargets(int condition, FixedText text);
    ItemData* TargetAfterRemovals() const;
    void StartBlows();
    void ShowNextPopup();
    void NextBlow(bool first);
    void DealBlow();
    void DefeatTarget();
    void FinishDefeat();
    void EndBlowStep();
    void HeatFloor();
    void FinishHeatedFloor();
};
