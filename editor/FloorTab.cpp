/*
 * Shows and edits the record of one floor at a time. ShowFloor copies the record into the controls
 * and StoreFloor copies the controls back, both through Shown, which picks the record by
 * m_shownFloor. Edits live only in the controls until StoreFloor runs, so it must run before
 * m_shownFloor changes. The tables of level lists and set fields drive the layout, filling,
 * showing and storing alike, so a new row there reaches all four.
 */
#include "FloorTab.h"

#include "BasicTab.h"
#include "ConfirmDialog.h"
#include "EditorDialog.h"
#include "EditorMessages.h"
#include "FormatPercent.h"

#include "common/DungeonLimits.h"
#include "common/EnemyFamilies.h"
#include "common/MessageTables.h"

#include <algorithm>
#include <array>

namespace {

// One drop-down list whose selected index is stored in the floor record. The fields differ in
// width, so a row holds a member pointer of either type and leaves the other null; Get and Set
// test intField to tell which one applies.
struct LevelList {
    int id;
    const char* label;
    std::vector<const char*> items;
    int FloorSettings::*intField;    // one of the two fields is set
    BYTE FloorSettings::*byteField;

    int Get(const FloorSettings& floor) const { return intField != nullptr ? floor.*intField : floor.*byteField; }
    void Set(FloorSettings& floor, int index) const
    {
        if (intField != nullptr) {
            floor.*intField = index;
        } else {
            // The cast loses nothing, as the longest list has 13 items.
            floor.*byteField = static_cast<BYTE>(index);
        }
    }
};

const char* const kPercents6[] = {"0%", "10%", "20%", "30%", "50%", "100%"};
const char* const kPercents8[] = {"0%", "5%", "10%", "15%", "20%", "30%", "50%", "100%"};

// The count is passed by hand and must not exceed the length of the array.
std::vector<const char*> Items(const char* const* first, std::size_t count)
{
    return std::vector<const char*>(first, first + count);
}

// In the order of the page, top to bottom.
const std::vector<LevelList>& LevelLists()
{
    // Built on the first call and kept for the rest of the run, so the references handed out stay
    // valid.
    static const std::vector<LevelList> lists = {
        {kFloorMonsterHouseLevel, "モンスターハウス作成確率", Items(kPercents8, 8), &FloorSettings::monsterHouseLevel,
         nullptr},
        {kFloorThemedHouseLevel, "特殊モンスターハウスにする確率", Items(kPercents6, 6),
         &FloorSettings::themedHouseLevel, nullptr},
        {kFloorThemedHouseEnemyLevel, "特殊モンスターハウスの敵レベル",
         {"Lv1", "Lv1～2", "Lv1～3", "Lv1～4", "Lv2～4", "Lv3～4", "Lv4"}, nullptr,
         &FloorSettings::themedHouseEnemyLevel},
        {kFloorBigRoomLevel, "大部屋確率(必ずモンスターハウス)",
         {"0%", "1%", "2%", "3%", "4%", "5%", "6%", "8%", "10%", "15%", "20%", "50%", "100%"},
         &FloorSettings::bigRoomLevel, nullptr},
        {kFloorWaterLevel, "水路作成確率", Items(kPercents8, 8), &FloorSettings::waterLevel, nullptr},
        {kFloorAllWaterLevel, "全て水路にする確率", {"0%", "10%", "30%", "100%"}, &FloorSettings::allWaterLevel,
         nullptr},
        {kFloorEnemyCountLevel, "敵初期配置数",
         {"0体", "4～8体", "6～10体", "8～12体", "8～16体", "12～16体", "12～20体", "16～20体", "16～24体", "20～24体"},
         &FloorSettings::enemyCountLevel, nullptr},
        {kFloorItemCountLevel, "道具初期配置数", {"0個", "1～3個", "2～4個", "3～5個", "4～6個", "5～7個", "7～9個", "10～12個"},
         &FloorSettings::itemCountLevel, nullptr},
        {kFloorShopLevel, "店作成確率", Items(kPercents8, 8), &FloorSettings::shopLevel, nullptr},
        {kFloorSingleKindShopLevel, "1種類のみの店にする確率", Items(kPercents6, 6), nullptr,
         &FloorSettings::singleKindShopLevel},
        {kFloorSpecialEnemy, "特殊敵",
         {"Lv1ランダム", "Lv2ランダム", "Lv3ランダム", "Lv4ランダム", "フロア出現敵Lv+1", "フロア出現敵Lv+2",
          "出やすさ0からランダム"},
         &FloorSettings::specialEnemy, nullptr},
        {kFloorSpecialEnemyLevel, "特殊敵作成確率", Items(kPercents6, 6), &FloorSettings::specialEnemyLevel, nullptr},
    };
    return lists;
}

struct SetField {
    int id;
    const char* label;
    BYTE FloorSettings::*field;
};

const SetField kSetFields[] = {
    {kFloorItemSet, "配置する道具設定(1～99)", &FloorSettings::itemSetNumber},
    {kFloorShopSet, "配置する店設定(1～99)", &FloorSettings::shopSetNumber},
    {kFloorSingleKindShopSet, "配置する1種類の店設定(1～99)", &FloorSettings::singleKindShopSetNumber},
    {kFloorTrapSet, "配置する罠設定(1～99)", &FloorSettings::trapSetNumber},
};
// Two digits are enough for the largest set number, 99; the range itself is enforced when
// StoreFloor reads the field.
constexpr int kSetTypingLimit = 2;

// The weight of each weight index; the list shows the weights themselves.
constexpr std::array<int, 13> kWeights = {0, 1, 2, 3, 4, 5, 8, 10, 15, 20, 25, 30, 50};

// Reset choices of the reset dialog.
enum FloorResetChoice { kResetKinds = 1004, kResetWeights = 1002, kResetLevels = 1006 };

constexpr int kSlotTopY = 40;
constexpr int kSlotRowHeight = 16;
constexpr int kLevelLabelX = 250;
constexpr int kLevelListX = 405;
constexpr int kLevelTopY = 30;
constexpr int kLevelRowHeight = 17;

// Builds the slot table on the left and the column of settings on the right. Slot 2, for example,
// lies at y = 40 + 2 * 16 = 72.
std::vector<ControlTemplate> FloorTabLayout()
{
    std::vector<ControlTemplate> layout = {
        {ControlKind::DropDownList, kFloorList, "", 10, 8, 50, 14},
        {ControlKind::Button, kFloorResetButton, "リセット", 250, 7, 60, 15},
        {ControlKind::Button, kFloorCopyPrevious, "前の階層データをコピー", 318, 7, 130, 15},
        {ControlKind::Button, kFloorCopyNext, "次の階層データをコピー", 456, 7, 130, 15},
        {ControlKind::Label, 0, "出現する敵", 10, kSlotTopY - 12, 110, 10},
        {ControlKind::Label, 0, "出やすさ", 125, kSlotTopY - 12, 40, 10},
        {ControlKind::Label, 0, "出現率", 170, kSlotTopY - 12, 50, 10},
    };
    for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
        const int y = kSlotTopY + slot * kSlotRowHeight;
        layout.insert(layout.end(), {
            {ControlKind::DropDownList, FloorSlotKindId(slot), "", 10, y, 110, 14},
            {ControlKind::DropDownList, FloorSlotWeightId(slot), "", 125, y, 40, 14},
            {ControlKind::ReadOnlyEdit, FloorSlotShareId(slot), "", 170, y, 50, 14},
            {ControlKind::Label, 0, "%", 223, y + 2, 10, 10},
        });
    }
    // Counts on through the lists, the check box and the set fields, so each starts below the one
    // before. With twelve lists the check box takes row 12, at y = 30 + 12 * 17 = 234.
    int row = 0;
    for (const LevelList& list : LevelLists()) {
        const int y = kLevelTopY + row++ * kLevelRowHeight;
        layout.push_back({ControlKind::Label, 0, list.label, kLevelLabelX, y + 2, 150, 10});
        layout.push_back({ControlKind::DropDownList, list.id, "", kLevelListX, y, 110, 14});
    }
    layout.push_back({ControlKind::CheckBox, kFloorSpecialEnemyNotice, "開始時に特殊敵用メッセージの表示", kLevelLabelX,
                      kLevelTopY + row++ * kLevelRowHeight, 290, 12});
    for (const SetField& field : kSetFields) {
        const int y = kLevelTopY + row++ * kLevelRowHeight;
        layout.push_back({ControlKind::Label, 0, field.label, kLevelLabelX, y + 2, 150, 10});
        layout.push_back({ControlKind::NumberEdit, field.id, "", kLevelListX, y, 30, 14});
    }
    return layout;
}

std::vector<QString> Texts(const std::vector<const char*>& items)
{
    std::vector<QString> texts;
    for (const char* item : items) {
        texts.push_back(QString::fromUtf8(item));
    }
    return texts;
}

// Entry 0 is the empty slot, and the rest follow EnemyKindOfListIndex. Two kinds are left out, so
// the last index is kEnemyKindCount - 2; going one further would read past the last kind's name.
std::vector<QString> SlotKindTexts()
{
    std::vector<QString> texts = {QStringLiteral("なし")};
    for (int index = 1; index < kEnemyKindCount - 1; ++index) {
        texts.push_back(QString::fromUtf16(MonsterNameTable[EnemyKindOfListIndex(index)]));
    }
    return texts;
}

// An empty slot can only have weight 0. Index 0 stands for weight 0 in the full list too, so a
// stored 0 means the same in both.
std::vector<QString> WeightTexts(bool emptySlot)
{
    if (emptySlot) {
        return {QStringLiteral("0")};
    }
    std::vector<QString> texts;
    for (int weight : kWeights) {
        texts.push_back(QString::number(weight));
    }
    return texts;
}

// Pads the number to two places with a space, so that floors 1 to 9 line up with the later ones.
QString FloorListText(int floor)
{
    return QStringLiteral("%1階").arg(floor, 2, 10, QLatin1Char(' '));
}

}  // namespace

// The 16 slots use ids 1118 to 1133 for the kinds.
int FloorSlotKindId(int slot) { return 1118 + slot; }
// Slot 0 falls outside the run: its weight list is 1136, and slots 1 to 15 use 1139 to 1153.
int FloorSlotWeightId(int slot) { return slot == 0 ? 1136 : 1138 + slot; }
// Slot 0 has 1138, and slots 1 to 15 have 1154 to 1168, directly after the weight lists, so no two
// controls share an id.
int FloorSlotShareId(int slot) { return slot == 0 ? 1138 : 1153 + slot; }

// The kind list offers neither the shopkeeper nor the bodyguard, which marks an empty slot.
int EnemyKindOfListIndex(int index)
{
    // With the shopkeeper as kind 8 and the empty mark as kind 13, indexes 1 to 8 give kinds 0 to
    // 7, indexes 9 to 12 give the same number, and index 13 gives kind 14.
    if (index <= 0) {
        return kEmptyEnemySlotKind;
    }
    if (index <= kShopkeeperKind) {
        return index - 1;
    }
    return index < kEmptyEnemySlotKind ? index : index + 1;
}

// The way back for the kinds the list offers: 7 goes to 8, 12 stays 12, 14 goes to 13. The two
// functions must be changed together, or showing and storing a floor would alter its enemies.
int ListIndexOfEnemyKind(int kind)
{
    if (kind == kEmptyEnemySlotKind) {
        return 0;
    }
    if (kind <= kShopkeeperKind) {
        return kind + 1;
    }
    return kind < kEmptyEnemySlotKind ? kind : kind - 1;
}

CFloorTab::CFloorTab(CEditorDialog& owner) : EditorPage(owner)
{
    CreateControls(FloorTabLayout());
}

// Fills what is the same for every floor. The weight lists are missing here because their content
// depends on the kind in the slot; ShowFloor fills them.
void CFloorTab::SetUp()
{
    for (const LevelList& list : LevelLists()) {
        FillList(list.id, Texts(list.items));
        SetSelection(list.id, 0);
    }
    const std::vector<QString> kinds = SlotKindTexts();
    for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
        FillList(FloorSlotKindId(slot), kinds);
    }
    for (const SetField& field : kSetFields) {
        SetTextLimit(field.id, kSetTypingLimit);
        InstallNumberEdit(field.id);
    }
    for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
        AlignRight(FloorSlotShareId(slot));
    }
    const QString specialEnemy = QStringLiteral("フロアに1体のみ作成する敵");
    AddToolTip(kFloorSpecialEnemy, specialEnemy, false);
    AddToolTip(kFloorSpecialEnemyLevel, specialEnemy, false);
    AddToolTip(kFloorSpecialEnemyNotice, specialEnemy, false);
    AddToolTip(kFloorThemedHouseLevel, QStringLiteral("モンスターハウス作成時に、特定の種類のみのモンスターハウスにする確率"),
               false);
    AddToolTip(kFloorAllWaterLevel, QStringLiteral("水路作成時に、壁を全て水路にする確率"), false);
    AddToolTip(kFloorSingleKindShopLevel, QStringLiteral("店作成時に、特定の種類のみの道具を販売する店にする確率"),
               false);
    AddToolTip(kFloorItemSet, QStringLiteral("道具タブの、どの設定から配置する道具を決定するか"), false);
    AddToolTip(kFloorShopSet, QStringLiteral("店タブの、どの設定から配置する道具を決定するか"), false);
    AddToolTip(kFloorSingleKindShopSet,
               QStringLiteral("1種類のみ販売する店の時、店タブのどの設定から配置する道具を決定するか"), true);
    AddToolTip(kFloorTrapSet, QStringLiteral("罠タブの、どの設定から配置する罠を決定するか"), false);
}

// Floors count from 1 and index the array directly. The reference leads into the owner's dungeon
// data, so writing through it changes the dungeon even though the method is const.
FloorSettings& CFloorTab::Shown() const
{
    return Owner().FloorData().floors[m_shownFloor];
}

void CFloorTab::UpdateFloorList(bool force, bool storeFirst, bool fillNewFloors)
{
    const int count = Owner().Page(0)->ReadClampedNumber(kFloorCount, DungeonLimits::kFloorCount);
    // Storing comes before the early return, so the page is saved even when the count is
    // unchanged, and before m_shownFloor goes back to 1, while it still names the floor in the
    // controls.
    if (storeFirst) {
        StoreFloor();
    }
    if (count == m_listFloorCount && !force) {
        return;
    }
    if (fillNewFloors) {
        // Raising the count from 3 to 5 resets floors 4 and 5. Lowering it runs no pass and leaves
        // the dropped records as they are, until a later raise overwrites them.
        for (int floor = m_listFloorCount + 1; floor <= count; ++floor) {
            Owner().FloorData().floors[floor] = DefaultFloorSettings();
        }
    }
    m_listFloorCount = count;
    std::vector<QString> floors;
    for (int floor = 1; floor <= count; ++floor) {
        floors.push_back(FloorListText(floor));
    }
    FillList(kFloorList, floors);
    SetSelection(kFloorList, 0);
    m_shownFloor = 1;
    ShowFloor();
}

// In each slot the kind must be selected first, because FillWeightList reads it to decide which
// weights to offer, and only then can the weight be selected. The shares come last, as they are
// computed from the selected weights.
void CFloorTab::ShowFloor()
{
    const FloorSettings& floor = Shown();
    for (const LevelList& list : LevelLists()) {
        SetSelection(list.id, list.Get(floor));
    }
    SetChecked(kFloorSpecialEnemyNotice, floor.specialEnemyNotice != 0);
    for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
        const int kindIndex = ListIndexOfEnemyKind(floor.enemyKinds[slot]);
        SetSelection(FloorSlotKindId(slot), kindIndex);
        FillWeightList(slot);
        // The weight list of an empty slot has a single entry, so a stored level above 0 would
        // have nothing to select.
        SetSelection(FloorSlotWeightId(slot), kindIndex == 0 ? 0 : floor.enemyWeightLevels[slot]);
    }
    for (const SetField& field : kSetFields) {
        SetNumber(field.id, floor.*field.field);
    }
    ShowShares();
}

void CFloorTab::StoreFloor()
{
    FloorSettings& floor = Shown();
    bool failed = false;
    // A list without a selection is stored as index 0 and remembered in failed. Storing continues,
    // so the other fields are still saved and one message at the end covers all failures.
    const auto selected = [&](int id) {
        const int index = Selection(id);
        failed = failed || index < 0;
        return std::max(index, 0);
    };
    for (const LevelList& list : LevelLists()) {
        list.Set(floor, selected(list.id));
    }
    floor.specialEnemyNotice = IsChecked(kFloorSpecialEnemyNotice) ? 1 : 0;
    for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
        floor.enemyKinds[slot] = EnemyKindOfListIndex(selected(FloorSlotKindId(slot)));
        floor.enemyWeightLevels[slot] = selected(FloorSlotWeightId(slot));
    }
    for (const SetField& field : kSetFields) {
        floor.*field.field = ReadClampedByte(field.id, DungeonLimits::kSetNumber);
    }
    if (failed) {
        ShowEditorMessage(&Owner(), QStringLiteral("階層データの更新に失敗しました"), kErrorCaption);
    }
}

// No selection counts as an empty slot. Both callers set the weight's selection again after
// refilling.
void CFloorTab::FillWeightList(int slot)
{
    FillList(FloorSlotWeightId(slot), WeightTexts(Selection(FloorSlotKindId(slot)) <= 0));
}

// Each slot's share of the floor's total weight, in single precision.
void CFloorTab::ShowShares()
{
    std::array<int, kFloorEnemySlots> weights{};
    int total = 0;
    for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
        const int index = Selection(FloorSlotWeightId(slot));
        // An index outside the table counts as weight 0, which also covers a list without a
        // selection.
        weights[slot] = index >= 0 && index < static_cast<int>(kWeights.size()) ? kWeights[index] : 0;
        total += weights[slot];
    }
    for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
        // This branch also keeps the division sound: a weight above 0 makes the total above 0.
        // Weights 10 and 30 alone on a floor show as 25 and 75.
        if (weights[slot] == 0) {
            SetText(FloorSlotShareId(slot), QStringLiteral("0"));
        } else {
            SetText(FloorSlotShareId(slot),
                    FormatPercent(static_cast<float>(weights[slot]) / static_cast<float>(total) * 100.0f));
        }
    }
}

void CFloorTab::OnSlotKindChange(int slot)
{
    Owner().SetModified();
    // Read before the list is refilled, so that changing from one enemy to another keeps the
    // weight. Choosing the empty slot drops it to 0, and an enemy chosen afterwards starts from 0.
    const int weightIndex = std::max(Selection(FloorSlotWeightId(slot)), 0);
    FillWeightList(slot);
    SetSelection(FloorSlotWeightId(slot), Selection(FloorSlotKindId(slot)) <= 0 ? 0 : weightIndex);
    ShowShares();
}

void CFloorTab::SelectFloor()
{
    const RefreshGuard guard(Owner());
    // Must come before the next line, or the controls of the old floor would be written into the
    // record of the new one.
    StoreFloor();
    // List positions count from 0 and floors from 1; a missing selection falls back to floor 1.
    m_shownFloor = std::max(Selection(kFloorList), 0) + 1;
    ShowFloor();
}

void CFloorTab::CopyFloor(bool fromPrevious)
{
    const QString caption = QStringLiteral("階層コピー");
    // With a single floor the wrap-around below would choose the floor itself as the source.
    if (m_listFloorCount <= 1) {
        ShowEditorMessage(&Owner(), QStringLiteral("コピーできる階が存在しません"), caption);
        return;
    }
    int source = fromPrevious ? m_shownFloor - 1 : m_shownFloor + 1;
    // The neighbours wrap around: on floor 1 of 10 the previous floor is 10, and on floor 10 the
    // next one is 1.
    source = source < 1 ? m_listFloorCount : (source > m_listFloorCount ? 1 : source);
    if (!AskOkCancel(&Owner(), QStringLiteral("%1階のデータをコピーします。よろしいですか？").arg(source), caption)) {
        return;
    }
    Owner().SetModified();
    // Replaces the whole record without storing the page first, so edits still in the controls are
    // dropped. The source is up to date, since SelectFloor stores a floor on leaving it.
    Shown() = Owner().FloorData().floors[source];
    ShowFloor();
}

void CFloorTab::ResetFloor()
{
    const int choice = RunConfirmDialog(&Owner(), kFloorResetDialog);
    // Any other answer of the dialog leaves the floor and the modified mark untouched.
    if (choice != kResetKinds && choice != kResetWeights && choice != kResetLevels) {
        return;
    }
    // ShowFloor redraws every control from the record, so without this the edits to fields that
    // the reset spares would be lost.
    StoreFloor();
    Owner().SetModified();
    FloorSettings& floor = Shown();
    if (choice == kResetKinds) {
        std::fill(std::begin(floor.enemyKinds), std::end(floor.enemyKinds), kEmptyEnemySlotKind);
    }
    // Clearing the kinds clears the weights with them, while clearing the weights keeps the kinds.
    if (choice == kResetKinds || choice == kResetWeights) {
        std::fill(std::begin(floor.enemyWeightLevels), std::end(floor.enemyWeightLevels), 0);
    }
    if (choice == kResetLevels) {
        // The themed-house enemy level and the single-kind-shop chance are bytes and stay.
        for (const LevelList& list : LevelLists()) {
            if (list.intField != nullptr) {
                list.Set(floor, 0);
            }
        }
        floor.specialEnemyNotice = 0;
    }
    ShowFloor();
}

// Choosing a floor is no change to the dungeon, and the reset and copy commands set the modified
// mark themselves once they are confirmed. What is left at the end is an edit of a setting, which
// only sets the mark.
void CFloorTab::OnCommand(int id, ControlNotification)
{
    if (id == kFloorList) {
        SelectFloor();
        return;
    }
    if (id == kFloorResetButton || id == kFloorCopyPrevious || id == kFloorCopyNext) {
        if (id == kFloorResetButton) {
            ResetFloor();
        } else {
            CopyFloor(id == kFloorCopyPrevious);
        }
        return;
    }
    for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
        if (id == FloorSlotKindId(slot)) {
            OnSlotKindChange(slot);
            return;
        }
        if (id == FloorSlotWeightId(slot)) {
            Owner().SetModified();
            ShowShares();
            return;
        }
        // ShowShares writes these fields itself, so their notifications must not count as an edit.
        if (id == FloorSlotShareId(slot)) {
            return;
        }
    }
    Owner().SetModified();
}
