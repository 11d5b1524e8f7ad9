/*
 * Edits the enemy parameters of one kind at a time. Tables describe the number fields and value
 * lists, and the same tables drive the layout, set-up, showing and storing. m_shownKind names the
 * kind whose values the controls hold; choosing another kind stores the controls under the old one
 * before showing the new one. The chosen special action decides the texts of the three value
 * lists, so that list has to be filled and selected before them.
 */
#include "EnemyTab.h"

#include "EditorDialog.h"
#include "EditorMessages.h"
#include "EnemyTabTexts.h"

#include "common/DungeonLimits.h"
#include "common/EnemyFamilies.h"
#include "common/MessageTables.h"

#include <algorithm>

namespace {

// One row with a number edit. typingLimit caps the characters typed, while range is what a stored
// value is clamped to. The member pointer lets one loop read or write whichever parameter the row
// stands for.
struct NumberField {
    int id;
    const char* label;
    int typingLimit;
    ValueRange range;
    int EnemyParam::*field;
    const char* toolTip;  // nullptr: none
};

const char* const kHpShareToolTip = "HP割合 ＝ HP ÷ 最大HP × 100";

// The combat values, experience, wake and drop chances.
const NumberField kCombatFields[] = {
    {kEnemyHitPoints, "HP(1～9999)", 4, DungeonLimits::kHitPoints, &EnemyParam::hitPoints, nullptr},
    {kEnemyAttack, "攻撃力(0～999)", 3, DungeonLimits::kAttack, &EnemyParam::attack, nullptr},
    {kEnemyDefence, "防御力(0～100)", 3, DungeonLimits::kDefence, &EnemyParam::defence,
     "ダメージ ＝ 攻撃力 × ( ( 100 - 防御力 ) ÷ 100 )"},
    {kEnemyExperience, "経験値(0～99999)", 5, DungeonLimits::kExperience, &EnemyParam::experience, nullptr},
    {kEnemyWakeOnPlacement, "出現時の起床確率(0～100)", 3, DungeonLimits::kPercent, &EnemyParam::wakeOnPlacement,
     "敵が出現した時、起きている確率"},
    {kEnemyWakeOnRoomEntry, "部屋出入り時の起床確率(0～100)", 3, DungeonLimits::kPercent,
     &EnemyParam::wakeOnRoomEntry, "キャラが部屋を出入りした時、敵が起きる確率"},
    {kEnemyWakeWhenAdjacent, "キャラ隣接時の起床確率(0～100)", 3, DungeonLimits::kPercent,
     &EnemyParam::wakeWhenAdjacent, "キャラが敵の周囲8マスにいる時、敵が起きる確率"},
    {kEnemyDropChance, "道具を落とす確率(0～100)", 3, DungeonLimits::kPercent, &EnemyParam::dropChance, nullptr},
};

// The HP shares and chances of the special action.
const NumberField kSpecialFields[] = {
    {kEnemySpecialHpHigh, "特殊行動可能な最大HP割合(0～100)", 3, DungeonLimits::kPercent, &EnemyParam::specialHpHigh,
     kHpShareToolTip},
    {kEnemySpecialHpLow, "特殊行動可能な最小HP割合(0～100)", 3, DungeonLimits::kPercent, &EnemyParam::specialHpLow,
     kHpShareToolTip},
    {kEnemyChanceInReach, "キャラに通常攻撃可能な時の特殊行動確率(0～100)", 3, DungeonLimits::kPercent,
     &EnemyParam::specialChanceInReach, nullptr},
    {kEnemyChanceInSight, "キャラが視界内にいる時の特殊行動確率(0～100)", 3, DungeonLimits::kPercent,
     &EnemyParam::specialChanceInSight, nullptr},
    {kEnemyChanceOutOfSight, "キャラが視界外にいる時の特殊行動確率(0～100)", 3, DungeonLimits::kPercent,
     &EnemyParam::specialChanceOutOfSight, nullptr},
};

// A drop-down whose selected index is itself the stored value, so reordering its texts would
// change the meaning of saved data.
struct ValueList {
    int id;
    const char* label;
    int EnemyParam::*field;
};

// The lists that store the selected index of the action's choices.
const ValueList kValueLists[] = {
    {kEnemySpecialParam, "特殊行動パターン", &EnemyParam::specialParam},
    {kEnemySpecialRange, "特殊行動射程", &EnemyParam::specialRange},
    {kEnemySpecialUses, "特殊行動可能回数", &EnemyParam::specialUses},
};

// Positions in the special action list; position 0 is "none". They must match the order in which
// FillSpecialActionList adds the entries.
constexpr int kConditionBlowIndex = 1;
constexpr int kFamilyActionAIndex = 2;
constexpr int kFamilyActionBIndex = 3;

// Both columns share these rows: row n starts at 34 + 18 * n, so row 2 lies at 70.
constexpr int kRowHeight = 18;
constexpr int kFirstRowY = 34;
constexpr int kLeftLabelX = 10;
constexpr int kLeftEditX = 150;
constexpr int kRightLabelX = 215;
constexpr int kRightControlX = 425;
constexpr int kLabelOffsetY = 2;

// Works for any row type with an id and a label. The label sits 2 units lower than its control so
// that their texts line up.
template <class Row>
void AddRow(std::vector<ControlTemplate>& layout, ControlKind kind, const Row& row, int labelX, int controlX,
            int labelWidth, int controlWidth, int rowIndex)
{
    const int y = kFirstRowY + rowIndex * kRowHeight;
    layout.push_back({ControlKind::Label, 0, row.label, labelX, y + kLabelOffsetY, labelWidth, 10});
    layout.push_back({kind, row.id, "", controlX, y, controlWidth, 14});
}

// The kind and its traits on top; the combat values on the left, the special action on the right.
std::vector<ControlTemplate> EnemyTabLayout()
{
    std::vector<ControlTemplate> layout = {
        {ControlKind::DropDownList, kEnemyKindList, "", kLeftLabelX, 8, 110, 14},
        {ControlKind::ReadOnlyEdit, kEnemyTraits, "", 130, 8, 455, 14},
    };
    int row = 0;
    for (const NumberField& field : kCombatFields) {
        AddRow(layout, ControlKind::NumberEdit, field, kLeftLabelX, kLeftEditX, 138, 40, row++);
    }
    // The action list has no place in kValueLists, because its index must be translated before it
    // is stored. This small struct gives it the id and label that AddRow needs.
    const struct {
        int id;
        const char* label;
    } actionList = {kEnemySpecialAction, "特殊行動"};
    // The right column starts again at the top: row 0 is the action, rows 1 to 3 the value lists,
    // rows 4 to 8 the special numbers.
    row = 0;
    AddRow(layout, ControlKind::DropDownList, actionList, kRightLabelX, kRightControlX, 205, 120, row++);
    for (const ValueList& list : kValueLists) {
        AddRow(layout, ControlKind::DropDownList, list, kRightLabelX, kRightControlX, 205, 120, row++);
    }
    for (const NumberField& field : kSpecialFields) {
        AddRow(layout, ControlKind::NumberEdit, field, kRightLabelX, kRightControlX, 205, 40, row++);
    }
    return layout;
}

// Set-up, showing and storing all go through here, so a row added to either table is covered by
// the three of them.
template <class Visit>
void ForEachNumberField(Visit visit)
{
    for (const NumberField& field : kCombatFields) {
        visit(field);
    }
    for (const NumberField& field : kSpecialFields) {
        visit(field);
    }
}

// The names keep the table's order, because the selected index is used directly as the kind
// number.
std::vector<QString> KindNames()
{
    std::vector<QString> names;
    names.reserve(kEnemyKindCount);
    for (const auto& name : MonsterNameTable) {
        names.push_back(QString::fromUtf16(name));
    }
    return names;
}

}  // namespace

// The same position means different actions for different families, so the kind is needed as well.
// No selection (-1) gives SpecialNone.
int SpecialActionOfListIndex(int kind, int index)
{
    const FamilyActions& own = FamilyActionTable[FamilyOfKind(kind)];
    switch (index) {
    case kConditionBlowIndex:
        return SpecialConditionBlow;
    case kFamilyActionAIndex:
        return own.a;
    case kFamilyActionBIndex:
        return own.b;
    default:
        return SpecialNone;
    }
}

// The way back from SpecialActionOfListIndex, without the kind: the three actions named here are
// second family actions and go to position 3, other valid ones to position 2. An action newly used
// as a family's b must be added to this case, or it would show at position 2. Values out of range
// show as "none".
int ListIndexOfSpecialAction(int action)
{
    switch (action) {
    case SpecialNone:
        return 0;
    case SpecialConditionBlow:
        return kConditionBlowIndex;
    case SpecialPiercingArrow: case SpecialStealItem: case SpecialStealMoney:
        return kFamilyActionBIndex;
    default:
        return action > 0 && action < SpecialActionCount ? kFamilyActionAIndex : 0;
    }
}

CEnemyTab::CEnemyTab(CEditorDialog& owner) : EditorPage(owner)
{
    CreateControls(EnemyTabLayout());
}

// The number edits are set up from the tables; the special action and value lists are left empty,
// since their entries depend on the kind and are filled by ShowEnemyKind.
void CEnemyTab::SetUp()
{
    FillList(kEnemyKindList, KindNames());
    SetSelection(kEnemyKindList, 0);
    ForEachNumberField([&](const NumberField& field) {
        SetTextLimit(field.id, field.typingLimit);
        InstallNumberEdit(field.id);
        AlignRight(field.id);
        if (field.toolTip != nullptr) {
            AddToolTip(field.id, QString::fromUtf8(field.toolTip), false);
        }
    });
}

// Goes back to the first kind without storing: the definition may just have been replaced, and the
// controls still hold values of the old one.
void CEnemyTab::ShowEnemyTab()
{
    SetSelection(kEnemyKindList, 0);
    ShowEnemyKind(false);
}

// storeFirst is for a change of kind by the user, whose entries for the previous kind would
// otherwise be lost.
void CEnemyTab::ShowEnemyKind(bool storeFirst)
{
    if (storeFirst) {
        // Must come before m_shownKind changes. Going from kind 2 to kind 5, the list already says
        // 5, but the controls still hold the values of kind 2.
        StoreEnemyKind();
    }
    // With nothing selected the index is -1, which would lie outside enemyParams; kind 0 is shown
    // instead.
    m_shownKind = std::max(Selection(kEnemyKindList), 0);
    SetText(kEnemyTraits, EnemyTraitText(m_shownKind));
    FillSpecialActionList();
    const EnemyParam& enemy = Owner().FloorData().enemyParams[m_shownKind];
    ForEachNumberField([&](const NumberField& field) { SetNumber(field.id, enemy.*field.field); });
    SetSelection(kEnemySpecialAction, ListIndexOfSpecialAction(enemy.specialAction));
    // Uses the action that the list now shows, not the stored one, so the texts fit the visible
    // choice even if the two differ. The lists must be filled before the loop below can select in
    // them.
    FillValueLists(SpecialActionOfListIndex(m_shownKind, Selection(kEnemySpecialAction)));
    for (const ValueList& list : kValueLists) {
        SetSelection(list.id, enemy.*list.field);
    }
}

// Writes to m_shownKind, not to the kind selected in the list. A list without a selection is
// stored as 0 or "none" and reported once at the end; the other values are stored all the same.
void CEnemyTab::StoreEnemyKind()
{
    EnemyParam& enemy = Owner().FloorData().enemyParams[m_shownKind];
    ForEachNumberField([&](const NumberField& field) { enemy.*field.field = ReadClampedNumber(field.id, field.range); });
    const int actionIndex = Selection(kEnemySpecialAction);
    bool failed = actionIndex < 0;
    enemy.specialAction = SpecialActionOfListIndex(m_shownKind, actionIndex);
    for (const ValueList& list : kValueLists) {
        const int index = Selection(list.id);
        failed = failed || index < 0;
        enemy.*list.field = std::max(index, 0);
    }
    if (failed) {
        ShowEditorMessage(&Owner(), QStringLiteral("敵データの更新に失敗しました"), kErrorCaption);
    }
}

// Actions that a family lacks are left out, yet entries are read back by position. A family in the
// table with a second action therefore needs a first one too, or its b would move up to position
// 2.
void CEnemyTab::FillSpecialActionList()
{
    std::vector<QString> entries = {SpecialActionName(SpecialNone), SpecialActionName(SpecialConditionBlow)};
    const FamilyActions& own = FamilyActionTable[FamilyOfKind(m_shownKind)];
    for (SpecialAction action : {own.a, own.b}) {
        if (action != SpecialNone) {
            entries.push_back(SpecialActionName(action));
        }
    }
    FillList(kEnemySpecialAction, entries);
}

// Leaves the selection to the caller: ShowEnemyKind restores the stored values,
// OnSpecialActionChange starts at 0.
void CEnemyTab::FillValueLists(int action)
{
    FillList(kEnemySpecialParam, SpecialParamTexts(action));
    FillList(kEnemySpecialRange, SpecialRangeTexts(action));
    FillList(kEnemySpecialUses, SpecialUseTexts(action));
}

// The old indexes refer to the texts of the previous action, so each value list returns to its
// first entry. The definition itself changes only when StoreEnemyKind runs.
void CEnemyTab::OnSpecialActionChange()
{
    Owner().SetModified();
    FillValueLists(SpecialActionOfListIndex(m_shownKind, Selection(kEnemySpecialAction)));
    for (const ValueList& list : kValueLists) {
        SetSelection(list.id, 0);
    }
}

// The sort of notification is ignored; the control's id alone decides.
void CEnemyTab::OnCommand(int id, ControlNotification)
{
    switch (id) {
    case kEnemyKindList: {
        // Looking at another kind is no change to the data, but filling the controls sends
        // notifications. The guard keeps them from setting the modified flag.
        const RefreshGuard guard(Owner());
        ShowEnemyKind(true);
        break;
    }
    case kEnemySpecialAction:
        OnSpecialActionChange();
        break;
    // Only the program writes the traits text, so its notifications do not count as a change.
    case kEnemyTraits:
        break;
    default:
        Owner().SetModified();
        break;
    }
}
