/*
 * Binds the shared weight page to the item sets in the floor data. ItemSetTabIds hands the base
 * constructor the page's control ids, and the base classes do all the editing through SetCount and
 * Sets, which lead straight into the owner's data.
 */
#include "ItemSetTab.h"

#include "EditorDialog.h"

namespace {

ItemWeightPageIds ItemSetTabIds()
{
    ItemWeightPageIds ids = {};
    ids.setList = kItemSetList;
    ids.categoryList = kItemCategoryList;
    ids.equipmentCurse = kItemEquipmentCurse;
    ids.otherCurse = kItemOtherCurse;
    ids.plusValueZero = kItemPlusValueZero;
    ids.addButton = kItemAddSet;
    ids.resetButton = kItemResetWeights;
    ids.deleteButton = kItemDeleteSet;
    ids.copyPreviousButton = kItemCopyPrevious;
    ids.copyNextButton = kItemCopyNext;
    for (int row = 0; row < kWeightRows; ++row) {
        ids.rows[row] = ItemSetRowIds(row);
    }
    ids.offeredCategories = kItemCategoryCount;
    return ids;
}

}  // namespace

// The ids run in steps of three, with a break after row 16 where the share fields of rows 0 to
// 16 sit.
WeightRowIds ItemSetRowIds(int row)
{
    // Rows 0 and 16 fit no formula. Row 15 gives 1193 + 42 = 1235, 1236 and 1257, so the shares of
    // rows 0 to 16 run on from 1242 to 1258.
    if (row == 0) {
        return {1186, 1192, 1242};
    }
    if (row <= 15) {
        return {1193 + 3 * (row - 1), 1194 + 3 * (row - 1), 1242 + row};
    }
    if (row == 16) {
        return {1238, 1239, 1258};
    }
    return {1259 + 3 * (row - 17), 1260 + 3 * (row - 17), 1261 + 3 * (row - 17)};
}

CItemSetTab::CItemSetTab(CEditorDialog& owner) : CItemWeightPage(owner, ItemSetTabIds()) {}

// Returned by reference because AddSet and DeleteSet in the base class change the count in place.
int& CItemSetTab::SetCount()
{
    return Owner().FloorData().itemSetCount;
}

ItemSet* CItemSetTab::Sets() const
{
    return Owner().FloorData().itemSets;
}
