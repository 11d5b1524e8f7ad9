// One kind record of an item table being written: a fixed part of ints and text slots, and for the
// variable-size tables the description after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CKindRecord {
public:
    explicit CKindRecord(int fixedSize) : m_bytes(fixedSize, 0) {}

    void PutInt(int offset, int value);
    // The text, zero-terminated, in a slot of `units` UTF-16 units; false when it does not fit.
    bool PutText(int offset, int units, const std::u16string& text);
    // Appends the description (with its terminator, at least two units) and stores its length,
    // terminator included, at lengthOffset.
    void AppendDescription(int lengthOffset, const std::u16string& text);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// An item table entry: the record count, then the records back to back.
std::vector<std::uint8_t> JoinRecords(const std::vector<CKindRecord>& records);
