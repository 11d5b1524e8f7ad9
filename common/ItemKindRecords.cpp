/*
 * Checks an item table entry and lists where its records start. Both functions read the leading
 * count, then require the records to fill the entry exactly. The resulting pointers lead into the
 * entry itself, so it must outlive them.
 */
#include "common/ItemKindRecords.h"

#include "common/LittleEndian.h"

#include <algorithm>

namespace {

constexpr int kCountSize = 4;

// The entry's count when the entry can hold it and at least minRecordSize bytes per record.
bool ReadCount(const BYTE* entry, std::int64_t size, int minRecordSize, std::int64_t& count)
{
    if (entry == nullptr || size < kCountSize) {
        return false;
    }
    count = static_cast<std::int32_t>(LoadLE32(entry));
    return count >= 0 && count <= (size - kCountSize) / minRecordSize;
}

}  // namespace

bool IndexFixedKindRecords(const BYTE* entry, std::int64_t size, int recordSize, std::vector<const BYTE*>& records)
{
    records.clear();
    std::int64_t count = 0;
    if (!ReadCount(entry, size, recordSize, count) || size != kCountSize + count * recordSize) {
        return false;
    }
    for (std::int64_t i = 0; i < count; ++i) {
        records.push_back(entry + kCountSize + i * recordSize);
    }
    return true;
}

// On failure the list may still hold the records found before the bad one, so the result must be
// checked.
bool IndexVariableKindRecords(const BYTE* entry, std::int64_t size, int fixedSize, std::vector<const BYTE*>& records)
{
    records.clear();
    std::int64_t count = 0;
    if (!ReadCount(entry, size, fixedSize + 4, count)) {
        return false;
    }
    std::int64_t offset = kCountSize;
    for (std::int64_t i = 0; i < count; ++i) {
        if (offset + fixedSize > size) {
            return false;
        }
        const std::int64_t textLength = static_cast<std::int32_t>(LoadLE32(entry + offset + fixedSize - 4));
        // Description space is at least two units: with a fixed part of 92 bytes, a length of 0
        // gives 96, the minimum passed to ReadCount.
        const std::int64_t recordSize = fixedSize + 2 * std::max<std::int64_t>(textLength, 2);
        if (offset + recordSize > size) {
            return false;
        }
        records.push_back(entry + offset);
        offset += recordSize;
    }
    return offset == size;
}
