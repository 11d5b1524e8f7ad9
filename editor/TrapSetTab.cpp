/*
 * Edits the trap sets held in the floor data: a level for the number of traps and a weight level
 * for each trap row, shown with the share in percent that the weight gives. The base class keeps
 * track of the shown set, and this class supplies the steps that store, show, clear and copy one.
 * A changed weight level goes straight into the record and the shares are worked out again from
 * there. A changed count level stays in its list until StoreSet reads it, so StoreSet must run
 * before the same set is shown again.
 */
#include "TrapSetTab.h"

#include "ConfirmDialog.h"
#include "EditorDialog.h"
#include "FormatPercent.h"
#include "common/MessageTables.h"

#include <algorithm>
#include <iterator>

namespace {

// The weight of each level a row's list offers.
constexpr int kLevelWeights[] = {0, 1, 3, 5, 10, 20, 30, 50};

// A set stores the position in this list, not a number of traps: level 2 stands for 5 to 10.
// Reordering the entries would change what stored sets mean.
const std::vector<QString> kCountLevels = {
    QStringLiteral("0個"),     QStringLiteral("3～6個"),   QStringLiteral("5～10個"),  QStringLiteral("7～15個"),
    QStringLiteral("10～20個"), QStringLiteral("15～25個"), QStringLiteral("20～35個"), QStringLiteral("40～60個"),
};

// In row order, so entry r describes trap kind r + 1.
const char* const kTrapToolTips[kTrapRows] = {
    "ダメージを受ける", "ダメージ＋力-1",   "爆発する",         "爆発する",         "ワープする",
    "足封じ状態になる", "衰弱状態になる",   "空振り状態になる", "混乱状態になる",   "暗闇状態になる",
    "封印状態になる",   "眠り状態になる",   "攻撃か防御が弱体化", "おにぎりが腐る", "道具が呪われる",
    "速度減少",         "装備をはがされる", "転ぶ",             "幻惑状態になる",   "敵が目を覚ます",
    "次の階に移動する", "敵を召喚する",     "敵を暴走状態＋速度上昇",
};

// The levels the weight reset clears: the 23 shown ones and the word before them.
constexpr int kResetLevelWords = 24;
constexpr int kResetConfirmed = 1000;

// Two columns of rows: name, weight level and share in percent.
constexpr int kRowsPerColumn = 12;
constexpr int kColumnX = 6;
constexpr int kColumnPitch = 200;
constexpr int kHeaderY = 46;
constexpr int kFirstRowY = 58;
constexpr int kRowPitch = 16;
constexpr int kLevelX = 96;
constexpr int kShareX = 142;

// Levels outside the table are clamped to its ends, so a damaged record cannot read past it: level
// 4 weighs 10, level 9 weighs 50 and level -1 weighs 0.
int LevelWeight(int level)
{
    return kLevelWeights[std::clamp(level, 0, static_cast<int>(std::size(kLevelWeights)) - 1)];
}

// The entries follow the order of kLevelWeights, so a selected position is itself the level to
// store.
std::vector<QString> LevelEntries()
{
    std::vector<QString> entries;
    for (int weight : kLevelWeights) {
        entries.push_back(QString::number(weight));
    }
    return entries;
}

std::vector<ControlTemplate> TrapSetTabLayout()
{
    std::vector<ControlTemplate> layout = {
        {ControlKind::Label, 0, "設定", 6, 8, 22, 10},
        {ControlKind::DropDownList, kTrapSetList, "", 30, 6, 60, 14},
        {ControlKind::Button, kTrapAddSet, "新規追加", 100, 5, 50, 15},
        {ControlKind::Button, kTrapDeleteSet, "削除", 154, 5, 40, 15},
        {ControlKind::Button, kTrapCopyPrevious, "前のデータをコピー", 198, 5, 82, 15},
        {ControlKind::Button, kTrapCopyNext, "次のデータをコピー", 284, 5, 82, 15},
        {ControlKind::Button, kTrapResetWeights, "出やすさリセット", 370, 5, 72, 15},
        {ControlKind::Label, 0, "初期配置数", 6, 26, 50, 10},
        {ControlKind::DropDownList, kTrapCountList, "", 58, 24, 60, 14},
    };
    for (int column = 0; column < 2; ++column) {
        const int x = kColumnX + column * kColumnPitch;
        layout.push_back({ControlKind::Label, 0, "名前", x, kHeaderY, 80, 10});
        layout.push_back({ControlKind::Label, 0, "出やすさ", x + kLevelX, kHeaderY, 44, 10});
        layout.push_back({ControlKind::Label, 0, "確率", x + kShareX, kHeaderY, 36, 10});
    }
    for (int row = 0; row < kTrapRows; ++row) {
        const TrapRowIds ids = TrapSetRowIds(row);
        // Rows 0 to 11 fill the left column and 12 to 22 the right one. Row 13 lands at x = 6 +
        // 200 = 206 and y = 58 + 16 = 74.
        const int x = kColumnX + row / kRowsPerColumn * kColumnPitch;
        const int y = kFirstRowY + row % kRowsPerColumn * kRowPitch;
        layout.push_back({ControlKind::Edit, ids.name, "", x, y, 90, 13});
        layout.push_back({ControlKind::DropDownList, ids.level, "", x + kLevelX, y - 1, 40, 14});
        layout.push_back({ControlKind::Edit, ids.share, "", x + kShareX, y, 32, 13});
        layout.push_back({ControlKind::Label, 0, "%", x + kShareX + 34, y + 2, 8, 10});
    }
    return layout;
}

}  // namespace

// Row 0 has identifiers of its own; the later rows take three consecutive ones each. Row 1 gets
// 1020 to 1022 and row 22 gets 1083 to 1085, which stays below kTrapCountList at 1091.
TrapRowIds TrapSetRowIds(int row)
{
    if (row == 0) {
        return {1014, 1019, 1016};
    }
    return {1020 + 3 * (row - 1), 1021 + 3 * (row - 1), 1022 + 3 * (row - 1)};
}

CTrapSetTab::CTrapSetTab(CEditorDialog& owner) : CSetListPage(owner, kTrapSetList)
{
    CreateControls(TrapSetTabLayout());
}

void CTrapSetTab::SetUp()
{
    FillList(kTrapCountList, kCountLevels);
    SetSelection(kTrapCountList, 0);
    for (int row = 0; row < kTrapRows; ++row) {
        FillList(TrapSetRowIds(row).level, LevelEntries());
        SetSelection(TrapSetRowIds(row).level, 0);
    }
    for (int row = 0; row < kTrapRows; ++row) {
        const TrapRowIds ids = TrapSetRowIds(row);
        // The name table is indexed by trap kind, hence the step of one from the row.
        SetText(ids.name, QString::fromUtf16(TrapNameTable[row + 1]));
        SetReadOnly(ids.name, true);
        SetReadOnly(ids.share, true);
    }
    for (int row = 0; row < kTrapRows; ++row) {
        AddToolTip(TrapSetRowIds(row).name, QString::fromUtf8(kTrapToolTips[row]), false);
    }
}

// Returned by reference, so a caller can change the stored count through it.
int& CTrapSetTab::SetCount()
{
    return Owner().FloorData().trapSetCount;
}

TrapSet& CTrapSetTab::Shown() const
{
    return Owner().FloorData().trapSets[ShownSet()];
}

void CTrapSetTab::ClearSet(int index)
{
    Owner().FloorData().trapSets[index] = TrapSet{};
}

void CTrapSetTab::CopySet(int from, int to)
{
    TrapSet* sets = Owner().FloorData().trapSets;
    sets[to] = sets[from];
}

void CTrapSetTab::StoreSet()
{
    TrapSet& set = Shown();
    set.countLevel = std::max(0, Selection(kTrapCountList));
    for (int row = 0; row < kTrapRows; ++row) {
        // A negative selection is stored as level 0. Word 0 of the levels belongs to no row and is
        // left as it was.
        set.levels[row + 1] = std::max(0, Selection(TrapSetRowIds(row).level));
    }
}

void CTrapSetTab::ShowSet(bool)
{
    const TrapSet& set = Shown();
    SetSelection(kTrapCountList, set.countLevel);
    for (int row = 0; row < kTrapRows; ++row) {
        SetSelection(TrapSetRowIds(row).level, set.levels[row + 1]);
    }
    ShowShares();
}

// Reads the record, not the lists, so a new level must be stored first. Weights of 10 and 30 with
// the rest at 0 give 25 and 75 percent. The total is 0 only when each weight is 0, and the test
// for a zero weight then keeps the division from being reached.
void CTrapSetTab::ShowShares()
{
    const TrapSet& set = Shown();
    int total = 0;
    for (int row = 0; row < kTrapRows; ++row) {
        total += LevelWeight(set.levels[row + 1]);
    }
    for (int row = 0; row < kTrapRows; ++row) {
        const int weight = LevelWeight(set.levels[row + 1]);
        const float share = weight == 0 ? 0.0f : static_cast<float>(weight) / static_cast<float>(total) * 100.0f;
        SetText(TrapSetRowIds(row).share, weight == 0 ? QStringLiteral("0") : FormatPercent(share));
    }
}

void CTrapSetTab::ResetTrapWeights()
{
    if (RunConfirmDialog(&Owner(), kTrapWeightResetDialog) != kResetConfirmed) {
        return;
    }
    // Saves the count level that so far exists only in its list; otherwise ShowSet below would put
    // the old one back.
    StoreSet();
    Owner().SetModified();
    TrapSet& set = Shown();
    std::fill_n(set.levels, kResetLevelWords, 0);
    ShowSet(false);
}

// Matches level lists only. The name and share fields give -1, so their notifications change
// nothing in OnCommand.
int CTrapSetTab::RowOf(int levelListId) const
{
    for (int row = 0; row < kTrapRows; ++row) {
        if (TrapSetRowIds(row).level == levelListId) {
            return row;
        }
    }
    return -1;
}

void CTrapSetTab::OnCommand(int id, ControlNotification)
{
    switch (id) {
    case kTrapSetList:
        OnSetChosen();
        return;
    case kTrapCountList:
        Owner().SetModified();
        return;
    case kTrapAddSet:
        AddTrapSet();
        return;
    case kTrapDeleteSet:
        DeleteTrapSet();
        return;
    case kTrapCopyPrevious:
    case kTrapCopyNext:
        CopyTrapSet(id == kTrapCopyPrevious);
        return;
    case kTrapResetWeights:
        ResetTrapWeights();
        return;
    default:
        break;
    }
    if (const int row = RowOf(id); row >= 0) {
        Owner().SetModified();
        // Stored before ShowShares, which takes the weights from the record. One changed level
        // shifts the shares of the other weighted rows too, so they are all rewritten.
        Shown().levels[row + 1] = std::max(0, Selection(id));
        ShowShares();
    }
}
