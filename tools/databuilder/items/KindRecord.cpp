/*
 * Fills the byte image of one kind record, with fixed slots written at given offsets and a
 * description added at the end, and joins records into one table entry, all little-endian.
 */
#include "items/KindRecord.h"

#include "common/LittleEndian.h"

#include <algorithm>

void CKindRecord::PutInt(int offset, int value)
{
    StoreLE32(m_bytes.data() + offset, static_cast<std::uint32_t>(value));
}

bool CKindRecord::PutText(int offset, int units, const std::u16string& text)
{
    // Equal is refused too, as the terminator needs the last unit.
    if (static_cast<int>(text.size()) >= units) {
        return false;
    }
    for (int i = 0; i < units; ++i) {
        const char16_t unit = i < static_cast<int>(text.size()) ? text[i] : u'\0';
        StoreLE16(m_bytes.data() + offset + 2 * i, unit);
    }
    return true;
}

void CKindRecord::AppendDescription(int lengthOffset, const std::u16string& text)
{
    const int length = static_cast<int>(text.size()) + 1;
    PutInt(lengthOffset, length);
    const std::size_t start = m_bytes.size();
    // An empty text has length 1 but still takes two units, 4 bytes; five units give length 6 and
    // 12 bytes.
    m_bytes.resize(start + 2 * std::max(2, length), 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        StoreLE16(m_bytes.data() + start + 2 * i, text[i]);
    }
}

std::vector<std::uint8_t> JoinRecords(const std::vector<CKindRecord>& records)
{
    std::vector<std::uint8_t> entry(4);
    StoreLE32(entry.data(), static_cast<std::uint32_t>(records.size()));
    for (const CKindRecord& record : records) {
        entry.insert(entry.end(), record.Bytes().begin(), record.Bytes().end());
    }
    return entry;
}
