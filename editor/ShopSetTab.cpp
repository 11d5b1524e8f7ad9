/*
 * Binds the shared weight page to the shop sets and adds what only shops have: the single-kind
 * check boxes, a choice of what the shares are taken of, and a copy of the weights from the item
 * page. The base class calls StoreExtras and ShowExtras while it stores and shows a set, and hands
 * over control ids it does not know through OnPageCommand.
 */
#include "ShopSetTab.h"

#include "EditorDialog.h"
#include "DefaultDungeon.h"
#include "EditorMessages.h"
#include "ItemSetTab.h"

#include <algorithm>

namespace {

// Index of the item page in the owner's pages. It must follow the page order: with another page
// there, the cast in CopyItemWeightsToShop fails and set 0 becomes the source.
constexpr int kItemPage = 3;

ItemWeightPageIds ShopSetTabIds()
{
    ItemWeightPageIds ids = {};
    ids.setList = kShopSetList;
    ids.categoryList = kShopCategoryList;
    ids.equipmentCurse = kShopEquipmentCurse;
    ids.otherCurse = kShopOtherCurse;
    ids.plusValueZero = kShopPlusValueZero;
    ids.addButton = kShopAddSet;
    ids.resetButton = kShopResetWeights;
    ids.deleteButton = kShopDeleteSet;
    ids.copyPreviousButton = kShopCopyPrevious;
    ids.copyNextButton = kShopCopyNext;
    for (int row = 0; row < kWeightRows; ++row) {
        ids.rows[row] = ShopSetRowIds(row);
    }
    ids.offeredCategories = kSingleKindShopCategories;
    return ids;
}

// The order is shared with kSingleKindBoxes and the singleKindCategories flags, which are used
// with the same index.
const char* const kSingleKindTexts[kSingleKindShopCategories] = {
    "武器", "盾", "矢", "爆弾", "腕輪", "お守り", "おにぎり", "草", "杖", "巻物",
};

std::vector<ControlTemplate> ShopExtrasLayout()
{
    std::vector<ControlTemplate> layout = {
        {ControlKind::Button, kShopCopyItemWeights, "道具の出やすさをコピー", 100, 23, 100, 15},
        {ControlKind::CheckBox, kShopShareOfShownCategory, "1種類のみの確率を表示", 210, 25, 130, 12},
        {ControlKind::Group, 0, "1種類のみの場合に作成する種類", 398, 196, 188, 92},
    };
    // Two boxes per line: i = 5 goes to x = 408 + 88 = 496 and y = 210 + 2 * 15 = 240.
    for (int i = 0; i < kSingleKindShopCategories; ++i) {
        layout.push_back({ControlKind::CheckBox, kSingleKindBoxes[i], kSingleKindTexts[i], 408 + i % 2 * 88,
                          210 + i / 2 * 15, 80, 12});
    }
    return layout;
}

}  // namespace

WeightRowIds ShopSetRowIds(int row)
{
    // The last row, 34, takes 1108 to 1110, right below the page's own id 1111; a further row
    // would collide with it.
    return {1006 + 3 * row, 1007 + 3 * row, 1008 + 3 * row};
}

CShopSetTab::CShopSetTab(CEditorDialog& owner) : CItemWeightPage(owner, ShopSetTabIds())
{
    CreateControls(ShopExtrasLayout());
}

int& CShopSetTab::SetCount()
{
    return Owner().FloorData().shopSetCount;
}

ItemSet* CShopSetTab::Sets() const
{
    return Owner().FloorData().shopSets;
}

void CShopSetTab::ShowShopTab()
{
    // Cleared before the set is shown, because ShareTotal reads this box while the rows are being
    // filled.
    SetChecked(kShopShareOfShownCategory, false);
    ShowSetList(true);
}

long long CShopSetTab::ShareTotal() const
{
    // With 200 as the shown category's sum and 1000 for all ten, a weight of 50 shows as 25% when
    // checked and 5% when not.
    if (IsChecked(kShopShareOfShownCategory)) {
        return SumOfWeights(ShownCategory(), ShownCategory() + 1);
    }
    return SumOfWeights(0, kSingleKindShopCategories);
}

void CShopSetTab::StoreExtras(ItemSet& set)
{
    for (int i = 0; i < kSingleKindShopCategories; ++i) {
        set.singleKindCategories[i] = IsChecked(kSingleKindBoxes[i]) ? 1 : 0;
    }
}

void CShopSetTab::ShowExtras(const ItemSet& set)
{
    for (int i = 0; i < kSingleKindShopCategories; ++i) {
        SetChecked(kSingleKindBoxes[i], set.singleKindCategories[i] != 0);
    }
}

void CShopSetTab::OnPageCommand(int id, ControlNotification)
{
    if (id == kShopShareOfShownCategory) {
        // Changes only how the shares are displayed, so the data is not marked as modified.
        ShowShares();
    } else if (id == kShopCopyItemWeights) {
        CopyItemWeightsToShop();
    } else if (std::find(std::begin(kSingleKindBoxes), std::end(kSingleKindBoxes), id) !=
               std::end(kSingleKindBoxes)) {
        Owner().SetModified();
    }
}

void CShopSetTab::CopyItemWeightsToShop()
{
    const auto* itemPage = dynamic_cast<const CItemSetTab*>(Owner().Page(kItemPage));
    const int source = itemPage != nullptr ? itemPage->ShownSet() : 0;
    const CFloorData& data = Owner().FloorData();
    // Without a valid source set, nothing is asked or copied.
    if (source < 0 || source >= data.itemSetCount) {
        return;
    }
    if (!AskOkCancel(&Owner(), QStringLiteral("道具の設定%1の出やすさデータをコピーします。よろしいですか？").arg(source + 1),
                     QStringLiteral("設定コピー"))) {
        return;
    }
    // Keeps the shop's curse levels, plus-value flag and single-kind boxes, which ShowSet reloads
    // from the set at the end. The item page needs no such step, since its weights are stored as
    // they are typed.
    StoreSet();
    Owner().SetModified();
    ItemSet& shop = Shown();
    // Copies only the block of weights; the source's curse levels and flags stay behind.
    std::copy(&data.itemSets[source].weights[0][0],
              &data.itemSets[source].weights[0][0] + kItemCategoryCount * kKindsPerCategory, &shop.weights[0][0]);
    // The copy brought the money weights along. This page does not list that category, so they
    // could not be seen or edited here.
    std::fill(std::begin(shop.weights[kDefaultMoneyCategory]), std::end(shop.weights[kDefaultMoneyCategory]), 0);
    ShowSet(true);
}
