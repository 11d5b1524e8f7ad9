// A floor test world with small item tables of its own: every kind record holds a two-unit name
// ("A" + kind letter), known prices and values, so that tests can set what a rule reads.
#pragma once

#include <cstdint>
#include <vector>

#include "heroine/ItemData.h"
#include "support/FloorTestWorld.h"

class ItemTestWorld : public FloorTestWorld {
public:
    ItemTestWorld();
    ~ItemTestWorld();

    // Writes an int into the kind record of a category (weapons and shields: fixed records).
    void SetKindInt(int category, int kind, int offset, int value);
    // The buying price a kind reads for its category.
    void SetBuyPrice(int category, int kind, int price);

    // A fresh record of a category and kind with all its values known.
    static ItemData MakeItem(int category, int kind);

private:
    std::vector<std::vector<BYTE>> m_records;
    std::vector<std::vector<const BYTE*>> m_pointers;
    std::vector<BYTE> m_weapons;
    std::vector<BYTE> m_shields;
    std::vector<BYTE> m_appearances;
};
