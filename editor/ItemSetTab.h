// The 道具 page: the item sets, which the floors choose by number for the items lying on a floor.
#pragma once

#include "ItemWeightPage.h"

// Control ids of the page besides its rows.
enum ItemSetTabControl {
    kItemEquipmentCurse = 1000,
    kItemSetList = 1001,
    kItemAddSet = 1002,
    kItemResetWeights = 1003,
    kItemPlusValueZero = 1005,
    kItemDeleteSet = 1180,
    kItemCategoryList = 1184,
    kItemCopyPrevious = 1314,
    kItemCopyNext = 1316,
    kItemOtherCurse = 1342,
};

// The ids of a row's name, weight and share fields.
WeightRowIds ItemSetRowIds(int row);

class CItemSetTab : public CItemWeightPage {
public:
    explicit CItemSetTab(CEditorDialog& owner);

    void ShowPage() override { ShowItemTab(); }

    void ShowItemTab() { ShowSetList(true); }
    void StoreItemSet() { StoreSet(); }
    void SelectItemSet(bool resetCategory) { SelectSet(resetCategory); }
    void AddItemSet() { AddSet(); }
    void CopyItemSet(bool fromPrevious) { CopyNeighbourSet(fromPrevious); }
    void DeleteItemSet() { DeleteSet(); }
    void ResetItemWeights() { ResetWeights(); }

protected:
    int& SetCount() override;
    ItemSet* Sets() const override;
    // Every category, money included.
    long long ShareTotal() const override { return SumOfWeights(0, kItemCategoryCount); }
};
