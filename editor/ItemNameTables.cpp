/*
 * Reads the item tables from a pack, checks their sizes and keeps the names and counts of the
 * kinds. Load goes through the tables in order and stops at the first that fails; the appearance
 * table comes last because its check adds up the counts of the others. Loaded entries stay in
 * m_entries until Free returns them, which is also needed after a failed Load. The names are
 * copies and outlast Free.
 */
#include "ItemNameTables.h"

#include "common/ItemKindLayout.h"
#include "common/ItemKindRecords.h"
#include "common/LittleEndian.h"
#include "common/PackEntries.h"
#include "vemo/CFilePack.h"

#include <algorithm>

namespace {

struct TableSource {
    int entry;
    ItemCategory category;
    int recordSize;  // the whole record, or the fixed part of a record with a text after it
    bool fixedSize;
};

// In the order the tables are read.
constexpr TableSource kTables[] = {
    {kWeaponTableEntry, kWeapons, ItemKindLayout::Equipment::kSize, true},
    {kShieldTableEntry, kShields, ItemKindLayout::Equipment::kSize, true},
    {kArrowTableEntry, kArrows, ItemKindLayout::Arrow::kFixedSize, false},
    {kBraceletTableEntry, kBracelets, ItemKindLayout::Accessory::kFixedSize, false},
    {kAmuletTableEntry, kAmulets, ItemKindLayout::Accessory::kFixedSize, false},
    {kRiceBallTableEntry, kRiceBalls, ItemKindLayout::RiceBall::kFixedSize, false},
    {kGrassTableEntry, kGrass, ItemKindLayout::Plant::kFixedSize, false},
    {kStaffTableEntry, kStaffs, ItemKindLayout::Plant::kFixedSize, false},
    {kScrollTableEntry, kScrolls, ItemKindLayout::Scroll::kFixedSize, false},
};

// The name at the start of a kind record: UTF-16, zero-terminated within its slot.
QString KindName(const BYTE* record)
{
    QString name;
    // The limit ends a name that fills its slot and has no terminating zero.
    for (int i = 0; i < ItemKindLayout::kNameUnits; ++i) {
        const char16_t unit = LoadLE16(record + 2 * i);
        if (unit == 0) {
            break;
        }
        name += QChar(unit);
    }
    return name;
}

}  // namespace

const BYTE* ItemNameTables::LoadEntry(Vemo::CFilePack& pack, int entry, int& size)
{
    size = 0;
    void* data = pack.LoadData(0, entry, &size, false, nullptr);
    if (data != nullptr) {
        // Noted before the content is checked, so Free also releases an entry whose table is
        // rejected.
        m_entries.push_back(data);
    }
    return static_cast<const BYTE*>(data);
}

bool ItemNameTables::LoadTable(Vemo::CFilePack& pack, int entry, ItemCategory category, int recordSize,
                               bool fixedSize)
{
    int size = 0;
    const BYTE* data = LoadEntry(pack, entry, size);
    std::vector<const BYTE*> records;
    const bool indexed = fixedSize ? IndexFixedKindRecords(data, size, recordSize, records)
                                   : IndexVariableKindRecords(data, size, recordSize, records);
    // Counts and names are replaced only after the records have been indexed, so a rejected table
    // leaves the old ones in place.
    if (!indexed) {
        return false;
    }
    m_counts[category] = static_cast<int>(records.size());
    m_names[category].clear();
    for (const BYTE* record : records) {
        m_names[category].push_back(KindName(record));
    }
    return true;
}

bool ItemNameTables::LoadAppearanceNames(Vemo::CFilePack& pack)
{
    int size = 0;
    const BYTE* data = LoadEntry(pack, kAppearanceTableEntry, size);
    std::vector<const BYTE*> records;
    if (!IndexFixedKindRecords(data, size, ItemKindLayout::Appearance::kSize, records)) {
        return false;
    }
    // Every kind whose name is hidden until identified has an appearance, but for one.
    const int hidden = m_counts[kBracelets] + m_counts[kAmulets] + m_counts[kGrass] + m_counts[kStaffs] +
                       m_counts[kScrolls];
    return static_cast<int>(records.size()) == hidden - 1;
}

bool ItemNameTables::Load(Vemo::CFilePack& pack)
{
    for (const TableSource& table : kTables) {
        if (!LoadTable(pack, table.entry, table.category, table.recordSize, table.fixedSize)) {
            return false;
        }
    }
    // Bombs and traps have no table in kTables. Their expected counts are filled in so that the
    // comparison of all counts can succeed.
    m_counts[kBombs] = kExpectedKindCounts[kBombs];
    m_counts[kTraps] = kExpectedKindCounts[kTraps];
    return m_counts == kExpectedKindCounts && LoadAppearanceNames(pack);
}

// Needs the pack the entries were loaded from. Clearing the list keeps a second call from freeing
// them again.
void ItemNameTables::Free(Vemo::CFilePack& pack)
{
    for (void* entry : m_entries) {
        pack.FreeData(entry);
    }
    m_entries.clear();
}
