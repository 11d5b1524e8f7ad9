#include "ItemTestWorld.h"

#include "common/LittleEndian.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "heroine/Item.h"

#include <algorithm>

namespace {

// Fixed sizes of the variable records and their name-length offsets, by category.
struct TableShape {
    int category;
    int count;
    int fixedSize;
    int nameLengthOffset;
    const BYTE*** pointers;
};

const TableShape kShapes[] = {
    {2, 6, 92, 68, &g_arrowKinds},      {4, 27, 112, 92, &g_braceletKinds}, {5, 20, 112, 92, &g_amuletKinds},
    {6, 6, 80, 64, &g_riceBallKinds},   {7, 23, 144, 104, &g_grassKinds},   {8, 28, 144, 104, &g_staffKinds},
    {9, 30, 120, 92, &g_scrollKinds},
};

void PutName(BYTE* record, int kind, int lengthOffset)
{
    StoreLE16(record, u'A');
    StoreLE16(record + 2, static_cast<std::uint16_t>(u'a' + kind));
    StoreLE32(record + lengthOffset, 2);
}

}  // namespace

ItemTestWorld::ItemTestWorld()
{
    // The tables of the built data give way to the small ones made here.
    FreeItemTables(g_pFilePack);
    m_weapons.assign(35 * kFixedKindRecordSize, 0);
    m_shields.assign(32 * kFixedKindRecordSize, 0);
    for (int kind = 0; kind < 35; ++kind) {
        BYTE* weapon = m_weapons.data() + kind * kFixedKindRecordSize;
        PutName(weapon, kind, 76);
        StoreLE32(weapon + 88, 5);   // base attack
        StoreLE32(weapon + 92, 3);   // seal slots
        StoreLE32(weapon + 60, 1000 + kind);
        if (kind < 32) {
            BYTE* shield = m_shields.data() + kind * kFixedKindRecordSize;
            PutName(shield, kind, 76);
            StoreLE32(shield + 88, 4);
            StoreLE32(shield + 92, 3);
            StoreLE32(shield + 60, 900 + kind);
        }
    }
    g_weaponKinds = m_weapons.data();
    g_shieldKinds = m_shields.data();
    g_itemKindCounts[0] = 35;
    g_itemKindCounts[1] = 32;
    for (const TableShape& shape : kShapes) {
        std::vector<const BYTE*> pointers;
        for (int kind = 0; kind < shape.count; ++kind) {
            std::vector<BYTE> record(static_cast<std::size_t>(shape.fixedSize) + 4, 0);
            PutName(record.data(), kind, shape.nameLengthOffset);
            m_records.push_back(std::move(record));
            pointers.push_back(m_records.back().data());
        }
        m_pointers.push_back(std::move(pointers));
        *shape.pointers = m_pointers.back().data();
        g_itemKindCounts[shape.category] = shape.count;
    }
    g_itemKindCounts[3] = 1;
    g_itemKindCounts[10] = 24;
    // Every kind of an identified-by-kind category costs the same unless a test says otherwise.
    for (int category : {4, 5, 7, 8, 9}) {
        for (int kind = 0; kind < g_itemKindCounts[category]; ++kind) {
            SetBuyPrice(category, kind, 100);
        }
    }
    m_appearances.assign(127 * kAppearanceNameSize, 0);
    for (int i = 0; i < 127; ++i) {
        BYTE* record = m_appearances.data() + i * kAppearanceNameSize;
        StoreLE32(record, 3);
        StoreLE16(record + 4, u'Z');
        StoreLE16(record + 6, static_cast<std::uint16_t>(u'0' + i / 10 % 10));
        StoreLE16(record + 8, static_cast<std::uint16_t>(u'0' + i % 10));
    }
    g_appearanceNames = m_appearances.data();
    g_appearanceNameCount = 127;
}

ItemTestWorld::~ItemTestWorld()
{
    for (const TableShape& shape : kShapes) {
        *shape.pointers = nullptr;
    }
    g_weaponKinds = g_shieldKinds = g_appearanceNames = nullptr;
    g_appearanceNameCount = 0;
    std::fill(std::begin(g_itemKindCounts), std::end(g_itemKindCounts), 0);
}

void ItemTestWorld::SetKindInt(int category, int kind, int offset, int value)
{
    BYTE* record = const_cast<BYTE*>(CItem::KindRecord(category, kind));
    StoreLE32(record + offset, static_cast<std::uint32_t>(value));
}

void ItemTestWorld::SetBuyPrice(int category, int kind, int price)
{
    const int offset = (category == 7 || category == 8) ? 88 : 76;
    SetKindInt(category, kind, offset, price);
}

ItemData ItemTestWorld::MakeItem(int category, int kind)
{
    ItemData item{};
    item.category = category;
    item.kind = kind;
    item.count = 1;
    item.kindKnown = item.curseKnown = item.valuesKnown = item.seen = 1;
    return item;
}
