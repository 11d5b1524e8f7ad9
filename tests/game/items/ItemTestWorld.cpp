/*
 * Builds small in-memory item tables and points the game's global table pointers and kind counts
 * at them, so that item rules run against known records. The constructor frees the loaded tables,
 * fills the vectors the object owns, publishes their addresses, and only then sets prices through
 * the same record lookup the game uses. The globals only borrow this memory, so the destructor
 * clears them before the vectors go. Tests then change single fields through the setters and make
 * carried items with MakeItem.
 */
#include "ItemTestWorld.h"

#include "common/LittleEndian.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "heroine/Item.h"

#include <algorithm>

namespace {

namespace L = ItemKindLayout;

// Fixed sizes of the variable records and their name-length offsets, by category.
struct TableShape {
    int category;
    int count;
    int fixedSize;
    int nameLengthOffset;
    const BYTE*** pointers;
};

// Weapons and shields are absent because their records lie back to back in one block each; bombs
// and carried traps get only a count in the constructor, not records.
const TableShape kShapes[] = {
    {2, L::kArrowKinds, L::Arrow::kFixedSize, L::Arrow::kNameLength, &g_arrowKinds},
    {4, L::kBraceletKinds, L::Accessory::kFixedSize, L::Accessory::kNameLength, &g_braceletKinds},
    {5, L::kAmuletKinds, L::Accessory::kFixedSize, L::Accessory::kNameLength, &g_amuletKinds},
    {6, L::kRiceBallKinds, L::RiceBall::kFixedSize, L::RiceBall::kNameLength, &g_riceBallKinds},
    {7, L::kGrassKinds, L::Plant::kFixedSize, L::Plant::kNameLength, &g_grassKinds},
    {8, L::kStaffKinds, L::Plant::kFixedSize, L::Plant::kNameLength, &g_staffKinds},
    {9, L::kScrollKinds, L::Scroll::kFixedSize, L::Scroll::kNameLength, &g_scrollKinds},
};

// Writes two UTF-16 units at the start of the record and their count, in units and not bytes, at
// lengthOffset. Kind 3 becomes "Ad"; from kind 26 on the second unit runs past 'z' to '{' and
// beyond.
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
    m_weapons.assign(L::kWeaponKinds * L::Equipment::kSize, 0);
    m_shields.assign(L::kShieldKinds * L::Equipment::kSize, 0);
    for (int kind = 0; kind < L::kWeaponKinds; ++kind) {
        BYTE* weapon = m_weapons.data() + kind * L::Equipment::kSize;
        PutName(weapon, kind, L::Equipment::kNameLength);
        StoreLE32(weapon + L::Equipment::kStrength, 5);  // base attack
        StoreLE32(weapon + L::Equipment::kSealSlots, 3);
        StoreLE32(weapon + L::Equipment::kBuyPrice, 1000 + kind);
        // Shields are filled in the weapon loop, which reaches them all only while there are no
        // more shield kinds than weapon kinds.
        if (kind < L::kShieldKinds) {
            BYTE* shield = m_shields.data() + kind * L::Equipment::kSize;
            PutName(shield, kind, L::Equipment::kNameLength);
            StoreLE32(shield + L::Equipment::kStrength, 4);
            StoreLE32(shield + L::Equipment::kSealSlots, 3);
            StoreLE32(shield + L::Equipment::kBuyPrice, 900 + kind);
        }
    }
    g_weaponKinds = m_weapons.data();
    g_shieldKinds = m_shields.data();
    g_itemKindCounts[0] = L::kWeaponKinds;
    g_itemKindCounts[1] = L::kShieldKinds;
    for (const TableShape& shape : kShapes) {
        std::vector<const BYTE*> pointers;
        for (int kind = 0; kind < shape.count; ++kind) {
            // Four bytes beyond the fixed part, as many as the two name units take, and all zero
            // until a field is set.
            std::vector<BYTE> record(static_cast<std::size_t>(shape.fixedSize) + 4, 0);
            PutName(record.data(), kind, shape.nameLengthOffset);
            m_records.push_back(std::move(record));
            // The address stays valid when m_records grows, since moving a vector hands over its
            // heap buffer instead of copying it. The same holds for m_pointers below.
            pointers.push_back(m_records.back().data());
        }
        m_pointers.push_back(std::move(pointers));
        *shape.pointers = m_pointers.back().data();
        g_itemKindCounts[shape.category] = shape.count;
    }
    g_itemKindCounts[3] = L::kBombKinds;
    g_itemKindCounts[10] = L::kCarriedTrapKinds;
    // Every kind of an identified-by-kind category costs the same unless a test says otherwise.
    for (int category : {4, 5, 7, 8, 9}) {
        // Reads the counts set above, so this has to follow the table loop. Arrows and rice balls
        // are not in the list and keep a price of 0.
        for (int kind = 0; kind < g_itemKindCounts[category]; ++kind) {
            SetBuyPrice(category, kind, 100);
        }
    }
    m_appearances.assign(127 * L::Appearance::kSize, 0);
    for (int i = 0; i < 127; ++i) {
        BYTE* record = m_appearances.data() + i * L::Appearance::kSize;
        StoreLE32(record + L::Appearance::kLength, 3);
        StoreLE16(record + L::Appearance::kName, u'Z');
        // Only the last two decimal digits are used, so names repeat from 100 on: 5 and 105 both
        // give "Z05".
        StoreLE16(record + L::Appearance::kName + 2, static_cast<std::uint16_t>(u'0' + i / 10 % 10));
        StoreLE16(record + L::Appearance::kName + 4, static_cast<std::uint16_t>(u'0' + i % 10));
    }
    g_appearanceNames = m_appearances.data();
    g_appearanceNameCount = 127;
}

ItemTestWorld::~ItemTestWorld()
{
    for (const TableShape& shape : kShapes) {
        *shape.pointers = nullptr;
    }
    // Done in the destructor body, while the vectors still exist; members are destroyed only after
    // it.
    g_weaponKinds = g_shieldKinds = g_appearanceNames = nullptr;
    g_appearanceNameCount = 0;
    std::fill(std::begin(g_itemKindCounts), std::end(g_itemKindCounts), 0);
}

void ItemTestWorld::SetKindInt(int category, int kind, int offset, int value)
{
    // The cast is sound for records made here, as they live in non-const vectors. The kind must
    // have a record, and offset must leave four bytes inside it.
    BYTE* record = const_cast<BYTE*>(CItem::KindRecord(category, kind));
    StoreLE32(record + offset, static_cast<std::uint32_t>(value));
}

void ItemTestWorld::SetBuyPrice(int category, int kind, int price)
{
    const int offset = category == 7 || category == 8 ? L::Plant::kBuyPrice
                       : category == 9                ? L::Scroll::kBuyPrice
                                                      : L::Accessory::kBuyPrice;
    SetKindInt(category, kind, offset, price);
}

ItemData ItemTestWorld::MakeItem(int category, int kind)
{
    // Value-initialised, so fields not set below, such as plus, cursed and equipped, start at 0.
    ItemData item{};
    item.category = category;
    item.kind = kind;
    item.count = 1;
    item.kindKnown = item.curseKnown = item.valuesKnown = item.seen = 1;
    return item;
}
