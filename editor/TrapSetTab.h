// The 罠 page: the trap sets, which the floors choose by number: a weight level for each of the 23
// trap kinds and the level of the number of traps a floor starts with.
#pragma once

#include "SetListPage.h"

inline constexpr int kTrapRows = 23;  // row r is trap kind r + 1

enum TrapSetTabControl {
    kTrapResetWeights = 1000,
    kTrapSetList = 1002,
    kTrapDeleteSet = 1007,
    kTrapAddSet = 1008,
    kTrapCopyNext = 1009,
    kTrapCopyPrevious = 1010,
    kTrapCountList = 1091,
};

struct TrapRowIds {
    int name;
    int level;
    int share;
};

TrapRowIds TrapSetRowIds(int row);

class CTrapSetTab : public CSetListPage {
public:
    explicit CTrapSetTab(CEditorDialog& owner);

    void SetUp() override;
    void ShowPage() override { ShowTrapTab(); }
    void GatherPage() override { StoreTrapSet(); }
    void RefreshPage() override { SelectTrapSet(); }

    void ShowTrapTab() { ShowSetList(false); }
    void StoreTrapSet() { StoreSet(); }
    void SelectTrapSet() { SelectSet(false); }
    void AddTrapSet() { AddSet(); }
    void CopyTrapSet(bool fromPrevious) { CopyNeighbourSet(fromPrevious); }
    void DeleteTrapSet() { DeleteSet(); }
    void ResetTrapWeights();

protected:
    int& SetCount() override;
    void ClearSet(int index) override;
    void CopySet(int from, int to) override;
    void StoreSet() override;
    void ShowSet(bool resetCategory) override;
    void OnCommand(int id, ControlNotification notification) override;

private:
    TrapSet& Shown() const;
    void ShowShares();
    int RowOf(int levelListId) const;
};
