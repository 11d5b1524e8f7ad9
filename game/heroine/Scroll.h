// Scroll reading: the start checks, the reading animation and the effect of every scroll kind.
#pragma once

#include "frame/RecordsFwd.h"
#include "heroine/ItemData.h"
#include "platform/types.h"
#include "presentation/FixedText.h"

class CScroll {
public:
    CScroll();
    ~CScroll();

    void Start(int sourceSlot, int targetSlot, bool sourceFromFloor, bool targetFromFloor, bool hasTarget);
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
    int step;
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
    void SetStep(int next);
    void LearnKind();
    void Apply();
    void RunEffect();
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
    void StartFade(bool white, int nextStep);
    void UpdateFade();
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
