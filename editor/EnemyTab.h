// The 敵 page: the parameters of one enemy kind at a time, its special action with the action's
// parameter, range and use count, and the kind's fixed traits.
#pragma once

#include "EditorPage.h"

// Control ids of the page.
enum EnemyTabControl {
    kEnemyKindList = 1047,
    kEnemyHitPoints = 1049,
    kEnemyAttack = 1051,
    kEnemyDefence = 1053,
    kEnemyExperience = 1055,
    kEnemyWakeOnPlacement = 1057,
    kEnemyWakeOnRoomEntry = 1059,
    kEnemyWakeWhenAdjacent = 1062,
    kEnemyDropChance = 1064,
    kEnemySpecialAction = 1066,
    kEnemySpecialRange = 1069,
    kEnemySpecialParam = 1070,
    kEnemySpecialUses = 1072,
    kEnemySpecialHpHigh = 1074,
    kEnemySpecialHpLow = 1076,
    kEnemyChanceInReach = 1078,
    kEnemyChanceInSight = 1080,
    kEnemyChanceOutOfSight = 1082,
    kEnemyTraits = 1084,
};

// The special-action list of a kind offers "なし", the condition blow, then its family's own
// actions A and B where it has them.
int SpecialActionOfListIndex(int kind, int index);
int ListIndexOfSpecialAction(int action);

class CEnemyTab : public EditorPage {
public:
    explicit CEnemyTab(CEditorDialog& owner);

    void SetUp() override;
    void ShowPage() override { ShowEnemyTab(); }
    void GatherPage() override { StoreEnemyKind(); }
    void RefreshPage() override { ShowEnemyKind(true); }

    // Selects kind 0 and shows it without storing the page first.
    void ShowEnemyTab();
    // Stores the kind shown so far when asked, then shows the kind selected in the list.
    void ShowEnemyKind(bool storeFirst);
    void StoreEnemyKind();

    int ShownKind() const { return m_shownKind; }

protected:
    void OnCommand(int id, ControlNotification notification) override;

private:
    void FillSpecialActionList();
    void FillValueLists(int action);
    void OnSpecialActionChange();

    int m_shownKind = 0;
};
