/*
 * Checks the byte layout in which an ItemData is stored and that reading restores what was
 * written. Both tests start from the same filled sample: one looks at single offsets of the stored
 * bytes, the other writes, reads and writes again and compares the two results. The links between
 * items are not part of the stored form, so a record comes back unlinked.
 */
#include "heroine/ItemData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/LittleEndian.h"

namespace {

// Fills the fields with values that mostly differ from each other, with negative and fractional
// ones among them, so that a swapped, narrowed or unsigned field shows up. next stays null from
// the empty initialiser.
ItemData SampleItem()
{
    ItemData item{};
    item.pixelX = 128.0f;
    item.pixelY = -64.5f;
    item.cellX = 2;
    item.cellY = 37;
    item.hidden = 1;
    item.seals = 0x80000401u;
    item.doubledSeals = 0x400u;
    item.category = 9;
    item.kind = 29;
    item.plus = -3;
    item.count = 40;
    item.nameLength = 13;
    item.strength = 104;
    item.priceTagLength = 6;
    item.usesLow = 6;
    item.usesHigh = 9;
    item.origin = 3;
    item.colourClass = 5;
    for (int i = 0; i < kItemNameUnits; ++i) {
        item.name[i] = static_cast<WCHAR>(u'あ' + i);
    }
    for (int i = 0; i < kItemPriceTagUnits; ++i) {
        item.priceTag[i] = static_cast<WCHAR>(u'0' + i);
    }
    item.usesExact = 1;
    item.cursed = 1;
    item.curseKnown = 0;
    item.kindKnown = 1;
    item.valuesKnown = 0;
    item.seen = 1;
    item.read = 1;
    item.equipped = 0;
    item.unpaid = 1;
    item.charged = 1;
    return item;
}

TEST(ItemDataTest, TheStoredFormHasItsFixedOffsets)
{
    // One byte more than a record needs. The marker in it must survive, or the writer ran past the
    // end.
    BYTE stored[kItemDataSize + 1];
    stored[kItemDataSize] = 0xAB;
    WriteItemData(SampleItem(), stored);
    EXPECT_EQ(stored[kItemDataSize], 0xAB) << "writes past the record";
    EXPECT_EQ(LoadLE32(stored + 0), 0u) << "links are not stored";
    EXPECT_EQ(LoadLE32(stored + 8), 0x43000000u);  // 128.0f
    EXPECT_EQ(LoadLE32(stored + 16), 2u);
    EXPECT_EQ(LoadLE32(stored + 20), 37u);
    EXPECT_EQ(stored[24], 1);
    EXPECT_EQ(stored[25] | stored[26] | stored[27], 0) << "padding";
    EXPECT_EQ(LoadLE32(stored + 28), 0x80000401u);
    EXPECT_EQ(LoadLE32(stored + 36), 9u);
    EXPECT_EQ(static_cast<int>(LoadLE32(stored + 44)), -3);
    EXPECT_EQ(LoadLE32(stored + 76), 5u);
    EXPECT_EQ(LoadLE16(stored + 80), u'あ');
    // Unit 13 of the name sits at 80 + 2 * 13 = 106, right before the price tag at 108. The tag's
    // unit 6 at 120 in turn ends where the flags begin at 122.
    EXPECT_EQ(LoadLE16(stored + 80 + 26), u'あ' + 13);
    EXPECT_EQ(LoadLE16(stored + 108), u'0');
    EXPECT_EQ(LoadLE16(stored + 120), u'6');
    // The same order in which SampleItem sets its flags, from usesExact to charged.
    const BYTE flags[10] = {1, 1, 0, 1, 0, 1, 1, 0, 1, 1};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(stored[122 + i], flags[i]) << "flag " << i;
    }
}

TEST(ItemDataTest, ARecordReadsBackFieldForField)
{
    const ItemData item = SampleItem();
    BYTE stored[kItemDataSize];
    WriteItemData(item, stored);
    ItemData back{};
    // A link that is not null beforehand, so the check below proves that reading clears it.
    back.next = &back;
    ReadItemData(stored, back);
    EXPECT_EQ(back.next, nullptr);
    BYTE again[kItemDataSize];
    WriteItemData(back, again);
    // Comparing all the bytes needs the writer to fill the padding too, since neither buffer is
    // initialised.
    EXPECT_EQ(0, std::memcmp(stored, again, kItemDataSize));
    EXPECT_EQ(back.pixelY, -64.5f);
    EXPECT_EQ(back.kind, 29);
    EXPECT_EQ(back.name[13], u'あ' + 13);
    EXPECT_EQ(back.charged, 1);
}

}  // namespace
