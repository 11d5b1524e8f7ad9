/*
 * Edits the weights, curse levels and plus-value flag of one item set, with the controls acting as
 * a view of one category at a time. Typed weights go into the set at once through OnWeightEdited,
 * while the curse lists and check box are only read back by StoreSet. For that reason every path
 * that redraws from the set, or moves to another category, has to store first. Shares are computed
 * from the stored weights, not from the text in the rows. Derived pages supply the sets, the total
 * for the shares and any extra controls.
 */
#include "ItemWeightPage.h"

#include "ConfirmDialog.h"
#include "DefaultDungeon.h"
#include "EditorDialog.h"
#include "FormatPercent.h"
#include "ItemKindToolTips.h"

#include <algorithm>

namespace {

// The position is the category number used to index the weights. A page that offers fewer
// categories shows the front part of this list, so money has to stay last.
const char* const kCategoryNames[kItemCategoryCount] = {
    "武器", "盾", "矢", "爆弾", "腕輪", "お守り", "おにぎり", "草", "杖", "巻物", "お金",
};

// A set stores the position in this list, not the percentage: 30% is stored as level 5. Reordering
// or inserting entries would change the meaning of stored levels.
const std::vector<QString> kCurseChances = {
    QStringLiteral("0%"),  QStringLiteral("5%"),  QStringLiteral("10%"), QStringLiteral("15%"),
    QStringLiteral("20%"), QStringLiteral("30%"), QStringLiteral("50%"), QStringLiteral("100%"),
};

// The answers of the weight-reset dialog.
constexpr int kResetAllCategories = 1002;
constexpr int kResetShownCategory = 1003;

// Five characters hold 65535, the top of the range in the column heading, but also 99999, so the
// weights are still clamped when they are read.
constexpr int kWeightTypingLimit = 5;

// The rows stand in three columns of 15; a row is a name, its weight and its share in percent.
constexpr int kRowsPerColumn = 15;
constexpr int kColumnX = 6;
constexpr int kColumnPitch = 196;
constexpr int kHeaderY = 44;
constexpr int kFirstRowY = 56;
constexpr int kRowPitch = 15;
constexpr int kWeightX = 79;
constexpr int kShareX = 156;

int ColumnX(int row)
{
    return kColumnX + row / kRowsPerColumn * kColumnPitch;
}

int RowY(int row)
{
    return kFirstRowY + row % kRowsPerColumn * kRowPitch;
}

std::vector<QString> CategoryEntries(int count)
{
    std::vector<QString> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back(QString::fromUtf8(kCategoryNames[i]));
    }
    return entries;
}

// Each arrow kind takes five consecutive rows, one per bundle size. Row 17 is kind 17 / 5 = 3 with
// bundle 17 % 5 = 2, which reads "必殺の矢(8～16本)".
const char* const kArrowKinds[] = {"木の矢", "鋼鉄の矢", "漆黒の矢", "必殺の矢", "貫通矢", "毒の矢"};
const char* const kArrowBundles[] = {"(1～4本)", "(4～8本)", "(8～16本)", "(12～24本)", "(24～40本)"};
constexpr int kArrowBundleCount = 5;
const char* const kBombBundles[] = {"爆弾(1個)", "爆弾(2～4個)", "爆弾(4～8個)", "爆弾(8～12個)", "爆弾(12～24個)"};
const char* const kMoneyAmounts[] = {"128～255G",   "256～511G",   "512～767G",   "768～1023G",
                                     "1024～2047G", "2048～4095G", "4096～6143G", "6144～8191G"};

// The name of the kind in a row: arrows, bombs and money by the editor's own texts (a kind in a
// bundle size or an amount), the other categories from the item tables.
QString KindName(const ItemNameTables& tables, int category, int row)
{
    // Money has to be caught before the default branch, because ItemCategory has no money entry to
    // look up in the tables.
    switch (category) {
    case kArrows:
        return QString::fromUtf8(kArrowKinds[row / kArrowBundleCount]) +
               QString::fromUtf8(kArrowBundles[row % kArrowBundleCount]);
    case kBombs:
        return QString::fromUtf8(kBombBundles[row]);
    case kDefaultMoneyCategory:
        return QString::fromUtf8(kMoneyAmounts[row]);
    default: {
        const std::vector<QString>& names = tables.Names(static_cast<ItemCategory>(category));
        // A name list shorter than the row number gives an empty name instead of a read past its
        // end.
        return row < static_cast<int>(names.size()) ? names[row] : QString();
    }
    }
}

}  // namespace

CItemWeightPage::CItemWeightPage(CEditorDialog& owner, const ItemWeightPageIds& ids)
    : CSetListPage(owner, ids.setList), m_ids(ids)
{
    // Layout reads m_ids, which the initialiser list has filled by now. A derived constructor runs
    // after this and can add its own controls.
    CreateControls(Layout());
}

std::vector<ControlTemplate> CItemWeightPage::Layout() const
{
    std::vector<ControlTemplate> layout = {
        {ControlKind::Label, 0, "設定", 6, 8, 22, 10},
        {ControlKind::DropDownList, m_ids.setList, "", 30, 6, 60, 14},
        {ControlKind::Button, m_ids.addButton, "新規追加", 100, 5, 50, 15},
        {ControlKind::Button, m_ids.deleteButton, "削除", 154, 5, 40, 15},
        {ControlKind::Button, m_ids.copyPreviousButton, "前のデータをコピー", 198, 5, 82, 15},
        {ControlKind::Button, m_ids.copyNextButton, "次のデータをコピー", 284, 5, 82, 15},
        {ControlKind::Button, m_ids.resetButton, "出やすさリセット", 370, 5, 72, 15},
        {ControlKind::Label, 0, "種類", 6, 26, 22, 10},
        {ControlKind::DropDownList, m_ids.categoryList, "", 30, 24, 60, 14},
    };
    // The division rounds up, so a partly filled column gets its headings too: 35 rows give (35 +
    // 14) / 15 = 3 columns.
    for (int column = 0; column < (kWeightRows + kRowsPerColumn - 1) / kRowsPerColumn; ++column) {
        const int x = kColumnX + column * kColumnPitch;
        layout.push_back({ControlKind::Label, 0, "名前", x, kHeaderY, 70, 10});
        layout.push_back({ControlKind::Label, 0, "出やすさ(0～65535)", x + kWeightX, kHeaderY, 76, 10});
        layout.push_back({ControlKind::Label, 0, "確率", x + kShareX, kHeaderY, 36, 10});
    }
    for (int row = 0; row < kWeightRows; ++row) {
        const WeightRowIds& ids = m_ids.rows[row];
        const int x = ColumnX(row);
        const int y = RowY(row);
        layout.push_back({ControlKind::Edit, ids.name, "", x, y, 76, 13});
        layout.push_back({ControlKind::NumberEdit, ids.weight, "", x + kWeightX, y, 30, 13});
        layout.push_back({ControlKind::Edit, ids.share, "", x + kShareX, y, 28, 13});
        layout.push_back({ControlKind::Label, 0, "%", x + kShareX + 30, y + 2, 8, 10});
    }
    // The third column holds only rows 30 to 34. The last of them starts at y = 116 and is 13
    // high, which leaves the space from y = 140 for the curse lists and the check box.
    const int x = kColumnX + 2 * kColumnPitch;
    layout.insert(layout.end(), {
        {ControlKind::Label, 0, "呪い確率(装備)", x, 142, 80, 10},
        {ControlKind::DropDownList, m_ids.equipmentCurse, "", x + 82, 140, 50, 14},
        {ControlKind::Label, 0, "呪い確率(草杖巻)", x, 160, 80, 10},
        {ControlKind::DropDownList, m_ids.otherCurse, "", x + 82, 158, 50, 14},
        {ControlKind::CheckBox, m_ids.plusValueZero, "装備の強化値を0のみにする", x, 178, 150, 12},
    });
    return layout;
}

void CItemWeightPage::SetUp()
{
    FillList(m_ids.categoryList, CategoryEntries(m_ids.offeredCategories));
    FillList(m_ids.equipmentCurse, kCurseChances);
    FillList(m_ids.otherCurse, kCurseChances);
    for (int id : {m_ids.categoryList, m_ids.equipmentCurse, m_ids.otherCurse}) {
        SetSelection(id, 0);
    }
    for (const WeightRowIds& row : m_ids.rows) {
        SetTextLimit(row.weight, kWeightTypingLimit);
        InstallNumberEdit(row.weight);
        SetReadOnly(row.name, true);
        SetReadOnly(row.share, true);
    }
    // These tips match category 0, the one shown at the start; FillRows sets them again whenever
    // the rows are filled.
    for (int row = 0; row < kWeightRows; ++row) {
        AddToolTip(m_ids.rows[row].name, ItemKindToolTip(0, row), true);
    }
    AddToolTip(m_ids.equipmentCurse, QStringLiteral("武器、盾、腕輪が呪い状態になる確率"), false);
    AddToolTip(m_ids.otherCurse, QStringLiteral("草、杖、巻物が呪い状態になる確率"), false);
}

// Adds up the stored weights, counting only the kinds a category really has; slots past its kind
// count are left out. For a single category, pass it as first and the next number as end.
long long CItemWeightPage::SumOfWeights(int firstCategory, int endCategory) const
{
    const ItemSet& set = Shown();
    long long total = 0;
    for (int category = firstCategory; category < endCategory; ++category) {
        for (int kind = 0; kind < kDefaultKindCounts[category]; ++kind) {
            total += set.weights[category][kind];
        }
    }
    return total;
}

void CItemWeightPage::ShowShares()
{
    const long long total = ShareTotal();
    const ItemSet& set = Shown();
    for (int row = 0; row < kWeightRows; ++row) {
        // Rows past the category's kinds count as weight 0. Testing for 0 before using the
        // quotient also avoids dividing 0 by 0 when no weight is set. Weights of 1 and 3 with a
        // total of 4 give 25 and 75 percent.
        const int weight = row < kDefaultKindCounts[m_category] ? set.weights[m_category][row] : 0;
        const float share = weight == 0 ? 0.0f
                                        : static_cast<float>(weight) / static_cast<float>(total) * 100.0f;
        SetText(m_ids.rows[row].share, weight == 0 ? QStringLiteral("0") : FormatPercent(share));
    }
}

void CItemWeightPage::FillRows()
{
    const int kinds = kDefaultKindCounts[m_category];
    // While this is set, an edit reported by a weight field is still stored but does not recompute
    // the shares. They are worked out once, after the last row is filled.
    m_fillingRows = true;
    for (int row = 0; row < kWeightRows; ++row) {
        const WeightRowIds& ids = m_ids.rows[row];
        const bool used = row < kinds;
        SetText(ids.name, used ? KindName(Owner().ItemNames(), m_category, row) : QString());
        // Rows without a kind are emptied and locked, so nothing can be typed where there is no
        // weight to store.
        SetReadOnly(ids.weight, !used);
        SetText(ids.weight, used ? QString::number(Shown().weights[m_category][row]) : QString());
        AddToolTip(ids.name, ItemKindToolTip(m_category, row), true);
    }
    m_fillingRows = false;
    ShowShares();
}

// Writes the rows into the category in m_category, so it must run while the rows still show that
// category.
void CItemWeightPage::StoreWeights()
{
    for (int row = 0; row < kDefaultKindCounts[m_category]; ++row) {
        Shown().weights[m_category][row] = ReadClampedNumber(m_ids.rows[row].weight, DungeonLimits::kItemWeight);
    }
}

void CItemWeightPage::StoreSet()
{
    ItemSet& set = Shown();
    // A negative selection is stored as level 0, so the set never receives a negative list
    // position.
    set.equipmentCurseLevel = std::max(0, Selection(m_ids.equipmentCurse));
    set.otherCurseLevel = static_cast<BYTE>(std::max(0, Selection(m_ids.otherCurse)));
    set.plusValueAlwaysZero = IsChecked(m_ids.plusValueZero) ? 1 : 0;
    StoreExtras(set);
    StoreWeights();
}

// Overwrites the controls from the set without storing them first; callers that want to keep what
// is on the page call StoreSet before this.
void CItemWeightPage::ShowSet(bool resetCategory)
{
    const ItemSet& set = Shown();
    SetSelection(m_ids.equipmentCurse, set.equipmentCurseLevel);
    SetSelection(m_ids.otherCurse, set.otherCurseLevel);
    SetChecked(m_ids.plusValueZero, set.plusValueAlwaysZero != 0);
    ShowExtras(set);
    // m_category and the list selection change together. If they differed, the rows would show and
    // store another category than the one named in the list.
    if (resetCategory) {
        m_category = 0;
        SetSelection(m_ids.categoryList, 0);
    }
    FillRows();
}

void CItemWeightPage::ChangeCategory()
{
    const RefreshGuard guard(Owner());
    // Must come before m_category changes, or the old category's numbers would be written into the
    // new one.
    StoreWeights();
    // A list without a selection falls back to category 0, and the upper bound keeps the index
    // within the categories this page offers.
    m_category = std::clamp(Selection(m_ids.categoryList), 0, m_ids.offeredCategories - 1);
    FillRows();
}

void CItemWeightPage::ResetWeights()
{
    const int choice = RunConfirmDialog(&Owner(), kWeightResetDialog);
    // Any other answer, such as closing the dialog, leaves the set untouched.
    if (choice != kResetAllCategories && choice != kResetShownCategory) {
        return;
    }
    // ShowSet below reloads every control from the set, so pending changes to the curse lists, the
    // check box and the extras would be lost without this.
    StoreSet();
    Owner().SetModified();
    ItemSet& set = Shown();
    if (choice == kResetAllCategories) {
        // The two-dimensional array is one contiguous block, so a single fill clears it. This
        // covers all categories, including any the page does not offer.
        std::fill(&set.weights[0][0], &set.weights[0][0] + kItemCategoryCount * kKindsPerCategory, 0);
    } else {
        std::fill(std::begin(set.weights[m_category]), std::end(set.weights[m_category]), 0);
    }
    // Clearing everything returns to the first category; clearing one category stays on it.
    ShowSet(choice == kResetAllCategories);
}

// Gives -1 for an id that is no weight field, which lets OnCommand pass it on to OnPageCommand.
int CItemWeightPage::WeightRowOf(int id) const
{
    const auto found = std::find_if(m_ids.rows.begin(), m_ids.rows.end(),
                                    [id](const WeightRowIds& row) { return row.weight == id; });
    return found != m_ids.rows.end() ? static_cast<int>(found - m_ids.rows.begin()) : -1;
}

void CItemWeightPage::OnWeightEdited(int row)
{
    // A report from a row without a kind has no weight behind it, so it neither stores a value nor
    // marks the data as modified.
    if (row >= kDefaultKindCounts[m_category]) {
        return;
    }
    Owner().SetModified();
    // Stored before ShowShares runs, because the total is summed from the set and a changed weight
    // alters the share of other rows as well.
    Shown().weights[m_category][row] = ReadClampedNumber(m_ids.rows[row].weight, DungeonLimits::kItemWeight);
    if (!m_fillingRows) {
        ShowShares();
    }
}

void CItemWeightPage::OnCommand(int id, ControlNotification notification)
{
    // The ids are members that differ between the pages, not constants, so this has to be a chain
    // of comparisons instead of a switch.
    if (id == m_ids.setList) {
        OnSetChosen();
    } else if (id == m_ids.categoryList) {
        ChangeCategory();
    } else if (id == m_ids.equipmentCurse || id == m_ids.otherCurse || id == m_ids.plusValueZero) {
        // Only the change is noted here; StoreSet reads the values later.
        Owner().SetModified();
    } else if (id == m_ids.addButton) {
        AddSet();
    } else if (id == m_ids.deleteButton) {
        DeleteSet();
    } else if (id == m_ids.copyPreviousButton || id == m_ids.copyNextButton) {
        CopyNeighbourSet(id == m_ids.copyPreviousButton);
    } else if (id == m_ids.resetButton) {
        ResetWeights();
    } else if (const int row = WeightRowOf(id); row >= 0) {
        OnWeightEdited(row);
    } else {
        OnPageCommand(id, notification);
    }
}
