/*
 * Runs the editor page for the settings that hold for a whole dungeon: names, limits, options,
 * themed houses and starting equipment. Tables tie control ids to members of BasicSettings, and
 * set-up, showing and storing loop over the same tables, so the directions stay in step. SetUp
 * must run before ShowBasicTab, since the equipment lists need entries before one can be selected.
 * Storing writes straight into the owner's floor data, and numbers are clamped there, not while
 * the user types.
 */
#include "BasicTab.h"

#include "EditorDialog.h"
#include "EditorMessages.h"

#include <algorithm>

namespace {

// The typing limit only bounds the count of characters; the range is applied when the field is
// stored. A turn limit of 5 can thus be typed, but is raised to the range's lower bound on
// storing.
struct NumberField {
    int id;
    int typingLimit;
    ValueRange range;
    int BasicSettings::*field;
};

// The plain names are control ids; the names qualified with DungeonLimits are value ranges, even
// where they are spelled alike.
const NumberField kNumberFields[] = {
    {kFloorCount, 2, DungeonLimits::kFloorCount, &BasicSettings::floorCount},
    {kTurnLimit, 4, DungeonLimits::kTurnLimit, &BasicSettings::turnLimit},
    {kLevelCap, 2, DungeonLimits::kLevelCap, &BasicSettings::levelCap},
    {kMaxHpCap, 3, DungeonLimits::kMaxHpCap, &BasicSettings::maxHpCap},
    {kAutoSpawnTurns, 3, DungeonLimits::kAutoSpawnTurns, &BasicSettings::autoSpawnTurns},
};

// Counted in UTF-16 units, as QString does, so a character outside the basic plane uses two of the
// eight.
constexpr int kNameTypingLimit = 8;

// The field is a byte used as a flag: any value but 0 shows as checked, and storing writes 1 or 0.
struct OptionBox {
    int id;
    BYTE BasicSettings::*field;
};

const OptionBox kOptionBoxes[] = {
    {kNoLevelUpFromKills, &BasicSettings::noLevelUpFromEnemyKills},
    {kEquipmentUnidentified, &BasicSettings::equipmentUnidentified},
    {kUsesUnidentified, &BasicSettings::usesUnidentified},
    {kNamesUnidentified, &BasicSettings::namesUnidentified},
    {kTrapsUsableAsItems, &BasicSettings::trapsUsableAsItems},
    {kTrapsUnbreakable, &BasicSettings::trapsUnbreakable},
};

struct ThemedHouseBox {
    int id;
    const char* text;
    const char* toolTip;
};

// In the order of the house enables of the basic settings.
const ThemedHouseBox kThemedHouses[kThemedHouseCount] = {
    {kThemedDragon, "ドラゴンハウス", "竜属性のみ"},
    {kThemedDemon, "デーモンハウス", "悪魔属性のみ"},
    {kThemedGhost, "幽霊ハウス", "霊属性のみ"},
    {kThemedBird, "バードハウス", "鳥属性のみ"},
    {kThemedFourLegged, "四足ハウス", "四足属性のみ"},
    {kThemedArtificial, "人工ハウス", "人工属性のみ"},
    {kThemedDemiHuman, "亜人ハウス", "亜人属性のみ"},
    {kThemedThief, "泥棒ハウス", "蛇、ガーゴイル、魚、ペンギン、盗賊のみ"},
    {kThemedSacrifice, "いけにえハウス", "ネコ、ネズミのみ"},
    {kThemedMandrake, "マンドラハウス", "マンドラのみ"},
};

// List index 0 means no item and kind k is index k + 1, so the category's names must come in kind
// order.
struct EquipmentList {
    int id;
    ItemCategory category;
    int BasicSettings::*kind;
    BYTE BasicSettings::*present;
};

const EquipmentList kEquipmentLists[] = {
    {kStartWeapon, kWeapons, &BasicSettings::startWeaponKind, &BasicSettings::hasStartWeapon},
    {kStartShield, kShields, &BasicSettings::startShieldKind, &BasicSettings::hasStartShield},
    {kStartBracelet, kBracelets, &BasicSettings::startBraceletKind, &BasicSettings::hasStartBracelet},
};

constexpr int kLabelX = 10;
constexpr int kEditX = 155;
constexpr int kRowHeight = 18;
constexpr int kHouseX = 312;
constexpr int kHouseColumnWidth = 135;

// In tab order: the left column, the themed houses, the starting equipment.
std::vector<ControlTemplate> BasicTabLayout()
{
    // Row r has its edit at 10 + r * 18 and its label 2 units lower: the turn limit, row 3, has
    // its edit at 64 and its label at 66.
    std::vector<ControlTemplate> layout = {
        {ControlKind::Label, 0, "ダンジョン名(～8文字)", kLabelX, 12, 140, 10},
        {ControlKind::Edit, kDungeonName, "", kEditX, 10, 80, 14},
        {ControlKind::Label, 0, "作者名(～8文字)", kLabelX, 12 + kRowHeight, 140, 10},
        {ControlKind::Edit, kAuthor, "", kEditX, 10 + kRowHeight, 80, 14},
        {ControlKind::Label, 0, "全階層数(1～99)", kLabelX, 12 + 2 * kRowHeight, 140, 10},
        {ControlKind::NumberEdit, kFloorCount, "", kEditX, 10 + 2 * kRowHeight, 40, 14},
        {ControlKind::Label, 0, "1フロアの限界ターン数(200～2000)", kLabelX, 12 + 3 * kRowHeight, 140, 10},
        {ControlKind::NumberEdit, kTurnLimit, "", kEditX, 10 + 3 * kRowHeight, 40, 14},
        {ControlKind::Label, 0, "Lv限界値(1～99)", kLabelX, 12 + 4 * kRowHeight, 140, 10},
        {ControlKind::NumberEdit, kLevelCap, "", kEditX, 10 + 4 * kRowHeight, 40, 14},
        {ControlKind::Label, 0, "最大HP限界値(20～999)", kLabelX, 12 + 5 * kRowHeight, 140, 10},
        {ControlKind::NumberEdit, kMaxHpCap, "", kEditX, 10 + 5 * kRowHeight, 40, 14},
        {ControlKind::Label, 0, "敵の自動設置ターン数(0～100)", kLabelX, 12 + 6 * kRowHeight, 140, 10},
        {ControlKind::NumberEdit, kAutoSpawnTurns, "", kEditX, 10 + 6 * kRowHeight, 40, 14},
        {ControlKind::CheckBox, kNoLevelUpFromKills, "敵が敵を倒した時、レベルアップさせない", kLabelX, 142, 270, 12},
        {ControlKind::CheckBox, kEquipmentUnidentified, "装備の能力値と呪い状態を未識別にする", kLabelX, 160, 270, 12},
        {ControlKind::CheckBox, kUsesUnidentified, "お守りと杖の残り回数を未識別にする", kLabelX, 178, 270, 12},
        {ControlKind::CheckBox, kNamesUnidentified, "腕輪、お守り、草、杖、巻物の名前を未識別にする", kLabelX, 196, 270,
         12},
        {ControlKind::CheckBox, kTrapsUsableAsItems, "罠を道具として使用可能にする", kLabelX, 214, 270, 12},
        {ControlKind::CheckBox, kTrapsUnbreakable, "罠を壊れないようにする", kLabelX, 232, 270, 12},
        {ControlKind::Group, 0, "特殊モンスターハウス設定", 300, 6, 285, 112},
    };
    for (int i = 0; i < kThemedHouseCount; ++i) {
        const ThemedHouseBox& house = kThemedHouses[i];
        // Even indices go left, odd ones right, two to a row: house 5 is at x = 312 + 135 = 447
        // and y = 22 + 2 * 18 = 58.
        layout.push_back({ControlKind::CheckBox, house.id, house.text, kHouseX + (i % 2) * kHouseColumnWidth,
                          22 + (i / 2) * kRowHeight, 120, 12});
    }
    // Appended after the houses because the order of this table decides the tab order.
    layout.insert(layout.end(), {
        {ControlKind::Group, 0, "初期装備", 300, 128, 285, 80},
        {ControlKind::Label, 0, "武器", kHouseX, 146, 30, 10},
        {ControlKind::DropDownList, kStartWeapon, "", 345, 144, 120, 14},
        {ControlKind::Label, 0, "盾", kHouseX, 166, 30, 10},
        {ControlKind::DropDownList, kStartShield, "", 345, 164, 120, 14},
        {ControlKind::Label, 0, "腕輪", kHouseX, 186, 30, 10},
        {ControlKind::DropDownList, kStartBracelet, "", 345, 184, 120, 14},
    });
    return layout;
}

QString NameText(const WCHAR (&name)[kDungeonNameUnits])
{
    // A name that fills the array without a zero ends at the array's end, so the search stays
    // inside it.
    const auto length = std::find(std::begin(name), std::end(name), WCHAR{0}) - std::begin(name);
    return QString::fromUtf16(name, length);
}

// Keeps at most the first 8 units of the text.
void SetName(WCHAR (&name)[kDungeonNameUnits], const QString& text)
{
    // Clearing the whole array first removes the rest of a longer old name and leaves the last
    // unit zero, since the copy below stops one short of the end.
    std::fill(std::begin(name), std::end(name), WCHAR{0});
    const qsizetype length = std::min<qsizetype>(text.size(), kDungeonNameUnits - 1);
    std::copy_n(text.utf16(), length, name);
}

}  // namespace

CBasicTab::CBasicTab(CEditorDialog& owner) : EditorPage(owner)
{
    CreateControls(BasicTabLayout());
}

void CBasicTab::SetUp()
{
    for (const EquipmentList& list : kEquipmentLists) {
        // The entry for no item comes first and shifts the names by one, which showing and storing
        // both allow for.
        std::vector<QString> entries = {QStringLiteral("なし")};
        const std::vector<QString>& names = Owner().ItemNames().Names(list.category);
        entries.insert(entries.end(), names.begin(), names.end());
        FillList(list.id, entries);
        SetSelection(list.id, 0);
    }
    SetTextLimit(kDungeonName, kNameTypingLimit);
    SetTextLimit(kAuthor, kNameTypingLimit);
    for (const NumberField& field : kNumberFields) {
        SetTextLimit(field.id, field.typingLimit);
        InstallNumberEdit(field.id);
    }
    AddToolTip(kTrapsUsableAsItems,
               QStringLiteral("罠が常時可視状態になる\n敵が移動した後に罠にかかるようになり\n"
                              "罠で敵を倒した時も、経験値を獲得できるようになる"),
               true);
    AddToolTip(kTrapsUnbreakable, QStringLiteral("必ず壊れる罠を除く"), false);
    AddToolTip(kAutoSpawnTurns, QStringLiteral("0の時、自動設置しない"), false);
    for (const ThemedHouseBox& house : kThemedHouses) {
        AddToolTip(house.id, QString::fromUtf8(house.toolTip), false);
    }
}

// Edits whose text changes here report it through OnCommand, so filling the page can call
// SetModified; check boxes and lists set by the program do not.
void CBasicTab::ShowBasicTab()
{
    const BasicSettings& basic = Owner().FloorData().basic;
    SetText(kDungeonName, NameText(basic.name));
    SetText(kAuthor, NameText(basic.author));
    for (const NumberField& field : kNumberFields) {
        // The member pointer is field.field, applied to basic: the dot binds tighter than the .*
        // operator.
        SetNumber(field.id, basic.*field.field);
    }
    for (const OptionBox& box : kOptionBoxes) {
        SetChecked(box.id, basic.*box.field != 0);
    }
    for (int i = 0; i < kThemedHouseCount; ++i) {
        SetChecked(kThemedHouses[i].id, basic.themedHouseAllowed[i] != 0);
    }
    for (const EquipmentList& list : kEquipmentLists) {
        // A weapon of kind 3 selects index 4; without the present flag the kind is ignored and
        // index 0 is selected.
        SetSelection(list.id, basic.*list.present != 0 ? basic.*list.kind + 1 : 0);
    }
}

void CBasicTab::StoreBasicTab()
{
    BasicSettings& basic = Owner().FloorData().basic;
    SetName(basic.name, Text(kDungeonName));
    SetName(basic.author, Text(kAuthor));
    for (const NumberField& field : kNumberFields) {
        // The edit keeps what was typed; the clamped number appears only when ShowBasicTab runs
        // again.
        basic.*field.field = ReadClampedNumber(field.id, field.range);
    }
    for (const OptionBox& box : kOptionBoxes) {
        basic.*box.field = IsChecked(box.id) ? 1 : 0;
    }
    for (int i = 0; i < kThemedHouseCount; ++i) {
        basic.themedHouseAllowed[i] = IsChecked(kThemedHouses[i].id) ? 1 : 0;
    }
    for (const EquipmentList& list : kEquipmentLists) {
        const int index = Selection(list.id);
        // Index 4 gives kind 3. Both index 0 and -1, nothing selected, clear the flag and set the
        // kind to 0, so no old kind stays behind.
        basic.*list.kind = index > 0 ? index - 1 : 0;
        basic.*list.present = index > 0 ? 1 : 0;
    }
}

// Looks at the stored names, not at the edits, so StoreBasicTab must have run. A default goes into
// both the data and the edit, which keeps them equal; a name of spaces counts as filled.
void CBasicTab::FillEmptyNames()
{
    BasicSettings& basic = Owner().FloorData().basic;
    if (basic.name[0] == 0) {
        SetName(basic.name, QStringLiteral("ダンジョン"));
        SetText(kDungeonName, NameText(basic.name));
    }
    if (basic.author[0] == 0) {
        SetName(basic.author, QStringLiteral("作成者"));
        SetText(kAuthor, NameText(basic.author));
    }
}

void CBasicTab::GatherPage()
{
    // Storing comes first: the check for empty names would otherwise judge the previous names, and
    // storing afterwards would read the edits again.
    StoreBasicTab();
    FillEmptyNames();
}

void CBasicTab::RefreshPage()
{
    // Storing first keeps the user's input, which showing would overwrite with the old data.
    // Showing then brings back the clamped numbers; empty names stay empty here, unlike in
    // GatherPage.
    StoreBasicTab();
    ShowBasicTab();
}

void CBasicTab::OnCommand(int, ControlNotification)
{
    // The id and the kind of change do not matter: each report from a control of this page marks
    // the dungeon as modified.
    Owner().SetModified();
}
