// The 店 page: the shop sets, which the floors choose by number for what their shops sell, with the
// categories a single-kind shop may stock.
#pragma once

#include "ItemWeightPage.h"

// Control ids of the page besides its rows (a row's fields are 1006, 1007 and 1008 + 3 × row).
enum ShopSetTabControl {
    kShopAddSet = 1000,
    kShopSetList = 1001,
    kShopCategoryList = 1002,
    kShopDeleteSet = 1005,
    kShopCopyItemWeights = 1111,
    kShopShareOfShownCategory = 1112,
    kShopCopyPrevious = 1113,
    kShopCopyNext = 1114,
    kShopResetWeights = 1117,
    kShopPlusValueZero = 1119,
    kShopEquipmentCurse = 1342,
    kShopOtherCurse = 1344,
};

// The single-kind flags' check boxes, in the order of the flags.
inline constexpr int kSingleKindBoxes[kSingleKindShopCategories] = {1317, 1319, 1334, 1336, 1323,
                                                                    1325, 1327, 1329, 1331, 1333};

WeightRowIds ShopSetRowIds(int row);

class CShopSetTab : public CItemWeightPage {
public:
    explicit CShopSetTab(CEditorDialog& owner);

    void ShowPage() override { ShowShopTab(); }

    void ShowShopTab();
    void StoreShopSet() { StoreSet(); }
    void SelectShopSet(bool resetCategory) { SelectSet(resetCategory); }
    void AddShopSet() { AddSet(); }
    void CopyShopSet(bool fromPrevious) { CopyNeighbourSet(fromPrevious); }
    void DeleteShopSet() { DeleteSet(); }
    void ResetShopWeights() { ResetWeights(); }
    // Copies the weights of the item set shown on the 道具 page into the shown shop set, but for
    // money, which a shop never sells.
    void CopyItemWeightsToShop();

protected:
    int& SetCount() override;
    ItemSet* Sets() const override;
    // The ten categories a shop sells, or only the shown one while 1112 is checked.
    long long ShareTotal() const override;
    void StoreExtras(ItemSet& set) override;
    void ShowExtras(const ItemSet& set) override;
    void OnPageCommand(int id, ControlNotification notification) override;
};
