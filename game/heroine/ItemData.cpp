/*
 * Converts an item record to and from a fixed byte layout, one field at a time, so the stored
 * bytes don't depend on how the compiler lays out the struct. Writer and reader walk the same
 * offset and flag tables, so a field added to a table is handled in both directions. Neither
 * checks its buffer: it must hold kItemDataSize bytes.
 */
#include "heroine/ItemData.h"

#include "common/LittleEndian.h"

#include <bit>
#include <cstring>

namespace {

constexpr int kNameOffset = 80;
constexpr int kPriceTagOffset = 108;
constexpr int kFlagsOffset = 122;

// The offsets of the int fields from 16 on, in stored order.
struct IntField {
    int offset;
    int ItemData::*field;
};
constexpr IntField kIntFields[] = {
    {16, &ItemData::cellX},          {20, &ItemData::cellY},      {36, &ItemData::category},
    {40, &ItemData::kind},           {44, &ItemData::plus},       {48, &ItemData::count},
    {52, &ItemData::nameLength},     {56, &ItemData::strength},   {60, &ItemData::priceTagLength},
    {64, &ItemData::usesLow},        {68, &ItemData::usesHigh},   {72, &ItemData::origin},
    {76, &ItemData::colourClass},
};

// Order matters: the flags are stored as consecutive bytes from offset 122, so usesExact is at 122
// and charged, the tenth, at 131, the last byte of the record.
constexpr BYTE ItemData::*kFlagFields[] = {
    &ItemData::usesExact,   &ItemData::cursed, &ItemData::curseKnown, &ItemData::kindKnown,
    &ItemData::valuesKnown, &ItemData::seen,   &ItemData::read,       &ItemData::equipped,
    &ItemData::unpaid,      &ItemData::charged,
};

// Copies the whole fixed array, including units past the end of the text.
void WriteText(BYTE* out, const WCHAR* text, int units)
{
    for (int i = 0; i < units; ++i) {
        StoreLE16(out + 2 * i, static_cast<std::uint16_t>(text[i]));
    }
}

void ReadText(const BYTE* in, WCHAR* text, int units)
{
    for (int i = 0; i < units; ++i) {
        text[i] = static_cast<WCHAR>(LoadLE16(in + 2 * i));
    }
}

}  // namespace

void WriteItemData(const ItemData& item, BYTE* out)
{
    // Clears the bytes no field covers, such as 25 to 27 after hidden, so equal items give equal
    // bytes.
    std::memset(out, 0, kItemDataSize);
    // Floats are stored as their bit patterns, so they come back exactly.
    StoreLE32(out + 8, std::bit_cast<std::uint32_t>(item.pixelX));
    StoreLE32(out + 12, std::bit_cast<std::uint32_t>(item.pixelY));
    out[24] = item.hidden;
    StoreLE32(out + 28, item.seals);
    StoreLE32(out + 32, item.doubledSeals);
    for (const IntField& f : kIntFields) {
        StoreLE32(out + f.offset, static_cast<std::uint32_t>(item.*f.field));
    }
    WriteText(out + kNameOffset, item.name, kItemNameUnits);
    WriteText(out + kPriceTagOffset, item.priceTag, kItemPriceTagUnits);
    int offset = kFlagsOffset;
    for (BYTE ItemData::*flag : kFlagFields) {
        out[offset++] = item.*flag;
    }
}

void ReadItemData(const BYTE* in, ItemData& item)
{
    item.next = nullptr;
    item.prev = nullptr;
    item.pixelX = std::bit_cast<float>(LoadLE32(in + 8));
    item.pixelY = std::bit_cast<float>(LoadLE32(in + 12));
    item.hidden = in[24];
    item.seals = LoadLE32(in + 28);
    item.doubledSeals = LoadLE32(in + 32);
    for (const IntField& f : kIntFields) {
        item.*f.field = static_cast<int>(LoadLE32(in + f.offset));
    }
    ReadText(in + kNameOffset, item.name, kItemNameUnits);
    ReadText(in + kPriceTagOffset, item.priceTag, kItemPriceTagUnits);
    int offset = kFlagsOffset;
    for (BYTE ItemData::*flag : kFlagFields) {
        item.*flag = in[offset++];
    }
}
