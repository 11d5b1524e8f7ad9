#include "frame/ItemTables.h"

#include "common/ItemKindLayout.h"
#include "common/LittleEndian.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "heroine/ShieldSeal.h"
#include "heroine/WeaponSeal.h"
#include "vemo/CError.h"
#include "vemo/CFilePack.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <span>

const BYTE* g_weaponKinds = nullptr;
const BYTE* g_shieldKinds = nullptr;
const BYTE** g_arrowKinds = nullptr;
const BYTE** g_braceletKinds = nullptr;
const BYTE** g_amuletKinds = nullptr;
const BYTE** g_riceBallKinds = nullptr;
const BYTE** g_grassKinds = nullptr;
const BYTE** g_staffKinds = nullptr;
const BYTE** g_scrollKinds = nullptr;
const BYTE* g_appearanceNames = nullptr;
int g_appearanceNameCount = 0;
int g_itemKindCounts[kItemTableCategoryCount] = {};

namespace {

namespace L = ItemKindLayout;

constexpr int kTableCount = 10;

// ---------------------------------------------------------------------------------------------
// What the item code can take of each field of a kind record

// A text of a record: the length stored at lengthOffset counts the units before the terminator,
// which lies inside the text's slot.
struct TextField {
    int offset;
    int lengthOffset;
    int minLength;
    int maxLength;
};

// As the upper bound of an int field: the table's own limit (its highest seal, or its kind count
// for the values that number the kinds of their table).
constexpr int kTableLimit = -1;

struct IntField {
    int offset;
    int low;
    int high;
    bool endless = false;  // a turn count that may also hold the value for no time-out
};

struct RecordLayout {
    std::span<const TextField> texts;
    std::span<const IntField> ints;
};

// Names stand in 9-unit slots, and 8 units leave room for the longest suffix the game writes
// after a name: "[-12]" after an amulet or staff in the item's 13-unit display name. Appearance
// names stand in the same place.
constexpr int kLongestName = L::kNameUnits - 1;
constexpr int kLongestReading = L::kReadingUnits - 1;
constexpr int kLongestPriceText = L::kPriceTextUnits - 1;
constexpr int kLongestShortText = L::kShortTextUnits - 1;
// A price fits the six digits of its price text; 99 arrows, a full stack, at that price still fit
// an int, and so do the shop sums, which stop at this value.
constexpr int kMaxPrice = 999999;
// Base strengths and arrow powers are shown in two digits; with a plus value of -99..99 every
// strength sum stays small.
constexpr int kMaxStrength = 99;
constexpr int kMaxSealSlots = 10;  // one row each on the ability page, whose frame holds ten
constexpr int kMaxBelly = 200;    // the belly's own limit bounds what a rice ball fills or raises
constexpr int kMaxTurns = 99;
constexpr int kMaxScrollEffect = 999;
constexpr int kMaxPlantDescriptionLines = 4;  // the turns line takes the window's fifth

// Every kind record starts with its name.
constexpr TextField NameField(int lengthOffset)
{
    return {0, lengthOffset, 1, kLongestName};
}

constexpr TextField PriceTextField(int offset, int lengthOffset)
{
    return {offset, lengthOffset, 1, kLongestPriceText};
}

constexpr TextField ReadingField(int offset, int lengthOffset)
{
    return {offset, lengthOffset, 1, kLongestReading};
}

// A value of at most two characters ("12", "∞"); the turn texts of grass and staffs are empty
// when no turns are shown.
constexpr TextField ShortTextField(int offset, int lengthOffset, int minLength = 1)
{
    return {offset, lengthOffset, minLength, kLongestShortText};
}

constexpr IntField PriceField(int offset)
{
    return {offset, 0, kMaxPrice};
}

constexpr TextField kEquipmentTexts[] = {
    NameField(L::Equipment::kNameLength),
    ShortTextField(L::Equipment::kStrengthText, L::Equipment::kStrengthTextLength),
    ShortTextField(L::Equipment::kSlotsText, L::Equipment::kSlotsTextLength),
    PriceTextField(L::Equipment::kBuyText, L::Equipment::kBuyTextLength),
    PriceTextField(L::Equipment::kSellText, L::Equipment::kSellTextLength),
};
constexpr IntField kEquipmentInts[] = {
    PriceField(L::Equipment::kBuyPrice),
    PriceField(L::Equipment::kSellPrice),
    {L::Equipment::kStrength, 0, kMaxStrength},
    {L::Equipment::kSealSlots, 0, kMaxSealSlots},
    {L::Equipment::kInherentSeal, 0, kTableLimit},  // shifted into the seal word, indexes the seal texts
};

constexpr TextField kArrowTexts[] = {
    NameField(L::Arrow::kNameLength),
    ShortTextField(L::Arrow::kPowerText, L::Arrow::kPowerTextLength),
    PriceTextField(L::Arrow::kBuyText, L::Arrow::kBuyTextLength),
    PriceTextField(L::Arrow::kSellText, L::Arrow::kSellTextLength),
};
constexpr IntField kArrowInts[] = {
    PriceField(L::Arrow::kBuyPrice),
    PriceField(L::Arrow::kSellPrice),
    {L::Arrow::kPower, 0, kMaxStrength},
};

// The second reading has no length of its own: it is the first one in katakana.
constexpr TextField kAccessoryTexts[] = {
    NameField(L::Accessory::kNameLength),
    ReadingField(L::Accessory::kReading1, L::Accessory::kReading1Length),
    ReadingField(L::Accessory::kReading2, L::Accessory::kReading1Length),
    PriceTextField(L::Accessory::kBuyText, L::Accessory::kBuyTextLength),
    PriceTextField(L::Accessory::kSellText, L::Accessory::kSellTextLength),
};
constexpr IntField kAccessoryInts[] = {
    PriceField(L::Accessory::kBuyPrice),
    PriceField(L::Accessory::kSellPrice),
    {L::Accessory::kValue, 1, kTableLimit},  // a bracelet's ability or an amulet's guard, one per kind
};

constexpr TextField kRiceBallTexts[] = {
    NameField(L::RiceBall::kNameLength),
    PriceTextField(L::RiceBall::kBuyText, L::RiceBall::kBuyTextLength),
    PriceTextField(L::RiceBall::kSellText, L::RiceBall::kSellTextLength),
};
constexpr IntField kRiceBallInts[] = {
    PriceField(L::RiceBall::kBuyPrice),
    PriceField(L::RiceBall::kSellPrice),
    {L::RiceBall::kFill, 0, kMaxBelly},
    {L::RiceBall::kRaise, 0, kMaxBelly},
};

constexpr TextField kPlantTexts[] = {
    NameField(L::Plant::kNameLength),
    ReadingField(L::Plant::kReading1, L::Plant::kReading1Length),
    ReadingField(L::Plant::kReading2, L::Plant::kReading1Length),
    PriceTextField(L::Plant::kBuyText, L::Plant::kBuyTextLength),
    PriceTextField(L::Plant::kSellText, L::Plant::kSellTextLength),
    ShortTextField(L::Plant::kHeroineTurnsText, L::Plant::kHeroineTurnsLength, 0),
    ShortTextField(L::Plant::kEnemyTurnsText, L::Plant::kEnemyTurnsLength, 0),
};
constexpr IntField kPlantInts[] = {
    PriceField(L::Plant::kBuyPrice),
    PriceField(L::Plant::kSellPrice),
    {L::Plant::kHeroineValue, 0, kMaxTurns, true},
    {L::Plant::kEnemyValue, 0, kMaxTurns, true},
    {L::Plant::kHeroineTurnsPresent, 0, 1},
    {L::Plant::kEnemyTurnsPresent, 0, 1},
    {L::Plant::kDescriptionLines, 1, kMaxPlantDescriptionLines},
};

constexpr TextField kScrollTexts[] = {
    NameField(L::Scroll::kNameLength),
    ReadingField(L::Scroll::kReading1, L::Scroll::kReading1Length),
    ReadingField(L::Scroll::kReading2, L::Scroll::kReading1Length),
    PriceTextField(L::Scroll::kBuyText, L::Scroll::kBuyTextLength),
    PriceTextField(L::Scroll::kSellText, L::Scroll::kSellTextLength),
};
constexpr IntField kScrollInts[] = {
    PriceField(L::Scroll::kBuyPrice),
    PriceField(L::Scroll::kSellPrice),
    {L::Scroll::kDeductionCode, 1, kTableLimit},  // a 1-based scroll kind
    {L::Scroll::kEffectValue, 0, kMaxScrollEffect},
    {L::Scroll::kAsksTarget, 0, 1},
};

constexpr TextField kAppearanceTexts[] = {{L::Appearance::kName, L::Appearance::kLength, 1, kLongestName}};

constexpr RecordLayout kEquipmentLayout{kEquipmentTexts, kEquipmentInts};
constexpr RecordLayout kArrowLayout{kArrowTexts, kArrowInts};
constexpr RecordLayout kAccessoryLayout{kAccessoryTexts, kAccessoryInts};
constexpr RecordLayout kRiceBallLayout{kRiceBallTexts, kRiceBallInts};
constexpr RecordLayout kPlantLayout{kPlantTexts, kPlantInts};
constexpr RecordLayout kScrollLayout{kScrollTexts, kScrollInts};
constexpr RecordLayout kAppearanceLayout{kAppearanceTexts, {}};

WCHAR TextUnit(const BYTE* record, int offset, int index)
{
    return LoadLE16(record + offset + 2 * index);
}

bool HasValidText(const BYTE* record, const TextField& field)
{
    const int length = ItemKindInt(record, field.lengthOffset);
    return length >= field.minLength && length <= field.maxLength && TextUnit(record, field.offset, length) == 0;
}

bool HasValidInt(const BYTE* record, const IntField& field, int tableLimit)
{
    const int value = ItemKindInt(record, field.offset);
    const int high = field.high == kTableLimit ? tableLimit : field.high;
    return (value >= field.low && value <= high) || (field.endless && value == L::kEndlessTurns);
}

bool HasValidFields(const BYTE* record, const RecordLayout& layout, int tableLimit)
{
    return std::all_of(layout.texts.begin(), layout.texts.end(),
                       [&](const TextField& field) { return HasValidText(record, field); }) &&
           std::all_of(layout.ints.begin(), layout.ints.end(),
                       [&](const IntField& field) { return HasValidInt(record, field, tableLimit); });
}

// The description after a variable-size record's fixed part; its length counts the terminator,
// which the item code takes off.
bool HasValidDescription(const BYTE* record, int fixedSize)
{
    const int length = ItemKindInt(record, fixedSize - 4);
    return length >= 1 && TextUnit(record, fixedSize, length - 1) == 0;
}

// ---------------------------------------------------------------------------------------------
// Framing

// A table of fixed-size records.
struct FixedTable {
    int entry;
    int category;
    const BYTE** records;
    const RecordLayout* layout;
    int limit;
};

const FixedTable kFixedTables[] = {
    {kWeaponTableEntry, 0, &g_weaponKinds, &kEquipmentLayout, (WeaponSealCount - 1)},
    {kShieldTableEntry, 1, &g_shieldKinds, &kEquipmentLayout, (ShieldSealCount - 1)},
};

// A table of variable-size records: a fixed part whose last int is the text length L, then
// max(2, L) UTF-16 units.
struct VariableTable {
    int entry;
    int category;
    int fixedSize;
    const BYTE*** pointers;
    const RecordLayout* layout;
};

const VariableTable kVariableTables[] = {
    {kArrowTableEntry, 2, L::Arrow::kFixedSize, &g_arrowKinds, &kArrowLayout},
    {kBraceletTableEntry, 4, L::Accessory::kFixedSize, &g_braceletKinds, &kAccessoryLayout},
    {kAmuletTableEntry, 5, L::Accessory::kFixedSize, &g_amuletKinds, &kAccessoryLayout},
    {kRiceBallTableEntry, 6, L::RiceBall::kFixedSize, &g_riceBallKinds, &kRiceBallLayout},
    {kGrassTableEntry, 7, L::Plant::kFixedSize, &g_grassKinds, &kPlantLayout},
    {kStaffTableEntry, 8, L::Plant::kFixedSize, &g_staffKinds, &kPlantLayout},
    {kScrollTableEntry, 9, L::Scroll::kFixedSize, &g_scrollKinds, &kScrollLayout},
};

// The loaded pack buffers, in load order, until they are returned.
const BYTE* s_buffers[kTableCount] = {};
int s_bufferCount = 0;

struct Entry {
    const BYTE* data = nullptr;
    std::int64_t size = 0;
    int count = 0;
};

// Loads an entry whole and keeps it; false when it is missing or too short for its count.
bool LoadEntry(Vemo::CFilePack& pack, int entry, Entry& out)
{
    if (s_bufferCount == kTableCount) {
        return false;  // loaded before and not freed
    }
    int size = 0;
    const BYTE* data = static_cast<const BYTE*>(pack.LoadData(0, entry, &size, false, nullptr));
    if (data == nullptr) {
        return false;
    }
    s_buffers[s_bufferCount++] = data;
    if (size < 4) {
        return false;
    }
    out.data = data;
    out.size = size;
    out.count = static_cast<int>(LoadLE32(data));
    return true;
}

bool HasFixedRecords(const Entry& entry, int recordSize)
{
    return entry.size == static_cast<std::int64_t>(entry.count) * recordSize + 4;
}

bool HasValidRecords(const BYTE* records, int count, int recordSize, const RecordLayout& layout, int limit)
{
    for (int i = 0; i < count; ++i) {
        if (!HasValidFields(records + static_cast<std::ptrdiff_t>(i) * recordSize, layout, limit)) {
            return false;
        }
    }
    return true;
}

bool LoadFixedTable(Vemo::CFilePack& pack, const FixedTable& table)
{
    Entry entry;
    if (!LoadEntry(pack, table.entry, entry) || !HasFixedRecords(entry, L::Equipment::kSize) ||
        !HasValidRecords(entry.data + 4, entry.count, L::Equipment::kSize, *table.layout, table.limit)) {
        return false;
    }
    *table.records = entry.data + 4;
    g_itemKindCounts[table.category] = entry.count;
    return true;
}

std::int64_t VariableRecordSize(const BYTE* record, int fixedSize)
{
    const int textLength = static_cast<int>(LoadLE32(record + fixedSize - 4));
    return fixedSize + 2 * static_cast<std::int64_t>(std::max(2, textLength));
}

bool LoadVariableTable(Vemo::CFilePack& pack, const VariableTable& table)
{
    Entry entry;
    if (!LoadEntry(pack, table.entry, entry) || entry.count < 1) {
        return false;
    }
    // Every record takes at least its fixed part and two text units.
    if (entry.count > (entry.size - 4) / (table.fixedSize + 4)) {
        return false;
    }
    const BYTE** pointers = new (std::nothrow) const BYTE*[entry.count];
    if (pointers == nullptr) {
        if (g_pError != nullptr) {
            g_pError->Report("ItemTables", __LINE__, Vemo::ErrorMemory);
        }
        return false;
    }
    *table.pointers = pointers;
    // Values that number the kinds of their table (abilities, guards, scroll codes) stop at its count.
    const int limit = kExpectedKindCounts[table.category];
    std::int64_t offset = 4;
    for (int i = 0; i < entry.count; ++i) {
        if (offset + table.fixedSize > entry.size) {
            return false;
        }
        const BYTE* record = entry.data + offset;
        const std::int64_t recordSize = VariableRecordSize(record, table.fixedSize);
        if (offset + recordSize > entry.size || !HasValidFields(record, *table.layout, limit) ||
            !HasValidDescription(record, table.fixedSize)) {
            return false;
        }
        pointers[i] = record;
        offset += recordSize;
    }
    g_itemKindCounts[table.category] = entry.count;
    return offset == entry.size;
}

bool HasExpectedKindCounts()
{
    g_itemKindCounts[3] = L::kBombKinds;          // bombs have no table
    g_itemKindCounts[10] = L::kCarriedTrapKinds;  // traps carried as items
    return std::equal(std::begin(g_itemKindCounts), std::end(g_itemKindCounts), std::begin(kExpectedKindCounts));
}

bool LoadAppearanceNames(Vemo::CFilePack& pack)
{
    Entry entry;
    if (!LoadEntry(pack, kAppearanceTableEntry, entry) || !HasFixedRecords(entry, L::Appearance::kSize)) {
        return false;
    }
    const int identifiedByKind =
        g_itemKindCounts[4] + g_itemKindCounts[5] + g_itemKindCounts[7] + g_itemKindCounts[8] + g_itemKindCounts[9];
    if (entry.count != identifiedByKind - 1 ||
        !HasValidRecords(entry.data + 4, entry.count, L::Appearance::kSize, kAppearanceLayout, 0)) {
        return false;
    }
    g_appearanceNames = entry.data + 4;
    g_appearanceNameCount = entry.count;
    return true;
}

}  // namespace

bool LoadItemTables(Vemo::CFilePack* pack)
{
    if (pack == nullptr) {
        return false;
    }
    for (const FixedTable& table : kFixedTables) {
        if (!LoadFixedTable(*pack, table)) {
            return false;
        }
    }
    for (const VariableTable& table : kVariableTables) {
        if (!LoadVariableTable(*pack, table)) {
            return false;
        }
    }
    return HasExpectedKindCounts() && LoadAppearanceNames(*pack);
}

void FreeItemTables(Vemo::CFilePack* pack)
{
    for (const VariableTable& table : kVariableTables) {
        delete[] *table.pointers;
        *table.pointers = nullptr;
    }
    for (int i = 0; i < s_bufferCount; ++i) {
        if (pack != nullptr) {
            pack->FreeData(const_cast<BYTE*>(s_buffers[i]));
        }
        s_buffers[i] = nullptr;
    }
    s_bufferCount = 0;
    for (const FixedTable& table : kFixedTables) {
        *table.records = nullptr;
    }
    g_appearanceNames = nullptr;
    g_appearanceNameCount = 0;
    std::fill(std::begin(g_itemKindCounts), std::end(g_itemKindCounts), 0);
}

int ItemKindInt(const BYTE* record, int offset)
{
    return static_cast<int>(LoadLE32(record + offset));
}

const WCHAR* ItemKindText(const BYTE* record, int offset)
{
    // The tables hold UTF-16 in the byte order of the host (little-endian), two-byte aligned.
    return reinterpret_cast<const WCHAR*>(record + offset);
}

AppearanceName ReadAppearanceName(int index)
{
    const BYTE* record = g_appearanceNames + static_cast<std::ptrdiff_t>(index) * L::Appearance::kSize;
    AppearanceName name;
    name.value = static_cast<int>(LoadLE32(record));
    for (int i = 0; i < L::Appearance::kNameUnits; ++i) {
        name.name[i] = LoadLE16(record + 4 + 2 * i);
    }
    return name;
}
