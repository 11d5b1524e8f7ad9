#include "frame/ItemTables.h"

#include "common/LittleEndian.h"
#include "frame/Globals.h"
#include "vemo/CError.h"
#include "vemo/CFilePack.h"

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <new>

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

constexpr int kTableCount = 10;

// A table of variable-size records: a fixed part whose last int is the text length L, then
// max(2, L) UTF-16 units.
struct VariableTable {
    int entry;
    int category;
    int fixedSize;
    const BYTE*** pointers;
};

const VariableTable kVariableTables[] = {
    {0, 2, 92, &g_arrowKinds},     {1, 4, 112, &g_braceletKinds}, {2, 5, 112, &g_amuletKinds},
    {11, 6, 80, &g_riceBallKinds}, {8, 7, 144, &g_grassKinds},    {14, 8, 144, &g_staffKinds},
    {12, 9, 120, &g_scrollKinds},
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

bool LoadFixedTable(Vemo::CFilePack& pack, int entryNumber, int recordSize, const BYTE*& records, int& count)
{
    Entry entry;
    if (!LoadEntry(pack, entryNumber, entry) || !HasFixedRecords(entry, recordSize)) {
        return false;
    }
    records = entry.data + 4;
    count = entry.count;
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
            g_pError->Report("ItemTables", __LINE__, 1);
        }
        return false;
    }
    *table.pointers = pointers;
    std::int64_t offset = 4;
    for (int i = 0; i < entry.count; ++i) {
        if (offset + table.fixedSize > entry.size) {
            return false;
        }
        const std::int64_t recordSize = VariableRecordSize(entry.data + offset, table.fixedSize);
        if (offset + recordSize > entry.size) {
            return false;
        }
        pointers[i] = entry.data + offset;
        offset += recordSize;
    }
    g_itemKindCounts[table.category] = entry.count;
    return offset == entry.size;
}

bool HasExpectedKindCounts()
{
    g_itemKindCounts[3] = 1;    // bombs have no table
    g_itemKindCounts[10] = 24;  // traps carried as items
    return std::equal(std::begin(g_itemKindCounts), std::end(g_itemKindCounts), std::begin(kExpectedKindCounts));
}

bool LoadAppearanceNames(Vemo::CFilePack& pack)
{
    Entry entry;
    if (!LoadEntry(pack, 10, entry) || !HasFixedRecords(entry, kAppearanceNameSize)) {
        return false;
    }
    const int identifiedByKind =
        g_itemKindCounts[4] + g_itemKindCounts[5] + g_itemKindCounts[7] + g_itemKindCounts[8] + g_itemKindCounts[9];
    if (entry.count != identifiedByKind - 1) {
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
    if (!LoadFixedTable(*pack, 15, kFixedKindRecordSize, g_weaponKinds, g_itemKindCounts[0]) ||
        !LoadFixedTable(*pack, 13, kFixedKindRecordSize, g_shieldKinds, g_itemKindCounts[1])) {
        return false;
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
    g_weaponKinds = nullptr;
    g_shieldKinds = nullptr;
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
    const BYTE* record = g_appearanceNames + static_cast<std::ptrdiff_t>(index) * kAppearanceNameSize;
    AppearanceName name;
    name.value = static_cast<int>(LoadLE32(record));
    for (int i = 0; i < kAppearanceNameUnits; ++i) {
        name.name[i] = LoadLE16(record + 4 + 2 * i);
    }
    return name;
}
