// What the 道具 and 店 pages share: one set of item weights at a time, shown one category at a time
// in 35 rows of name, weight and share, with the two curse chances, the plus-value check box and
// the weight reset.
#pragma once

#include "SetListPage.h"

#include <array>
#include <vector>

inline constexpr int kWeightRows = kKindsPerCategory;

struct WeightRowIds {
    int name;
    int weight;
    int share;
};

// The control ids and set-up step numbers of one of the two pages.
struct ItemWeightPageIds {
    int setList;
    int categoryList;
    int equipmentCurse;
    int otherCurse;
    int plusValueZero;
    int addButton;
    int resetButton;
    int deleteButton;
    int copyPreviousButton;
    int copyNextButton;
    std::array<WeightRowIds, kWeightRows> rows;
    int offeredCategories;
};

class CItemWeightPage : public CSetListPage {
public:
    // The category whose rows are shown.
    int ShownCategory() const { return m_category; }

    void SetUp() override;
    void GatherPage() override { StoreSet(); }
    void RefreshPage() override { SelectSet(false); }

protected:
    CItemWeightPage(CEditorDialog& owner, const ItemWeightPageIds& ids);

    virtual ItemSet* Sets() const = 0;
    // The sum the shares are taken of.
    virtual long long ShareTotal() const = 0;
    // What only one of the pages stores and shows of a set.
    virtual void StoreExtras(ItemSet&) {}
    virtual void ShowExtras(const ItemSet&) {}
    // A change reported by a control of the page's own.
    virtual void OnPageCommand(int, ControlNotification) {}

    ItemSet& Shown() const { return Sets()[ShownSet()]; }
    // The weights of every kind of the categories from first up to, not including, end.
    long long SumOfWeights(int firstCategory, int endCategory) const;
    void ShowShares();
    void ResetWeights();

    void ClearSet(int index) override { Sets()[index] = ItemSet{}; }
    void CopySet(int from, int to) override { Sets()[to] = Sets()[from]; }
    void StoreSet() override;
    void ShowSet(bool resetCategory) override;
    void OnCommand(int id, ControlNotification notification) override;

private:
    std::vector<ControlTemplate> Layout() const;
    int WeightRowOf(int id) const;
    void StoreWeights();
    void FillRows();
    void ChangeCategory();
    void OnWeightEdited(int row);

    const ItemWeightPageIds m_ids;
    int m_category = 0;
    bool m_fillingRows = false;
};
