// The 階層 page: one floor at a time, its 16 enemy slots with their weights and shares, the
// levels that select the floor's chances and counts, the special enemy and the sets it uses.
#pragma once

#include "EditorPage.h"

// Control ids of the page; the enemy slots have ids of their own per row (FloorSlotKindId and
// the others below).
enum FloorTabControl {
    kFloorItemSet = 1001,
    kFloorSingleKindShopSet = 1002,
    kFloorShopSet = 1003,
    kFloorTrapSet = 1005,
    kFloorSingleKindShopLevel = 1006,
    kFloorResetButton = 1007,
    kFloorThemedHouseEnemyLevel = 1009,
    kFloorList = 1099,
    kFloorMonsterHouseLevel = 1101,
    kFloorThemedHouseLevel = 1103,
    kFloorBigRoomLevel = 1105,
    kFloorWaterLevel = 1107,
    kFloorAllWaterLevel = 1109,
    kFloorEnemyCountLevel = 1111,
    kFloorItemCountLevel = 1114,
    kFloorShopLevel = 1116,
    kFloorSpecialEnemy = 1171,
    kFloorSpecialEnemyLevel = 1172,
    kFloorSpecialEnemyNotice = 1174,
    kFloorCopyPrevious = 1176,
    kFloorCopyNext = 1179,
};

int FloorSlotKindId(int slot);
int FloorSlotWeightId(int slot);
int FloorSlotShareId(int slot);

// The kind list of a slot offers "なし" (the empty slot) and every kind but 8 and 13.
int EnemyKindOfListIndex(int index);
int ListIndexOfEnemyKind(int kind);

class CFloorTab : public EditorPage {
public:
    explicit CFloorTab(CEditorDialog& owner);

    void SetUp() override;
    void ShowPage() override { ShowFloorTab(); }
    void GatherPage() override { UpdateFloorList(false, true, true); }
    void RefreshPage() override { UpdateFloorList(false, true, true); }

    // Rebuilds the floor list for the count on the 基本 page and shows floor 1, without storing.
    void ShowFloorTab() { UpdateFloorList(true, false, false); }
    // Rebuilds the floor list when the floor count changed, or when forced, and shows floor 1.
    // fillNewFloors gives floors added by a raised count the default floor record.
    void UpdateFloorList(bool force, bool storeFirst, bool fillNewFloors);
    void StoreFloor();
    void ShowFloor();
    void CopyFloor(bool fromPrevious);
    void ResetFloor();

    int ShownFloor() const { return m_shownFloor; }

protected:
    void OnCommand(int id, ControlNotification notification) override;

private:
    FloorSettings& Shown() const;
    void FillWeightList(int slot);
    void OnSlotKindChange(int slot);
    void ShowShares();
    void SelectFloor();

    int m_shownFloor = 1;
    int m_listFloorCount = 0;
};
