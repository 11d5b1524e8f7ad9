// The names of the item kinds that the editor's pages show, read at start-up from the item tables
// of the data pack; the same reading checks every table's size and kind count.
#pragma once

#include "common/ItemKindLayout.h"
#include "platform/types.h"

#include <QString>

#include <array>
#include <vector>

namespace Vemo {
class CFilePack;
}

// Item categories, as the item code counts them (and kExpectedKindCounts).
enum ItemCategory {
    kWeapons, kShields, kArrows, kBombs, kBracelets, kAmulets, kRiceBalls, kGrass, kStaffs, kScrolls, kTraps,
    kItemCategories
};

class ItemNameTables {
public:
    // Loads the ten tables from pack 0 and checks them. False on a missing entry, a size that its
    // records do not fill, a kind count other than expected or a wrong number of appearance names.
    // Loaded entries are kept either way until Free.
    bool Load(Vemo::CFilePack& pack);
    // Returns every loaded entry to the pack.
    void Free(Vemo::CFilePack& pack);

    // The kind names of a category in kind order (none for bombs and traps).
    const std::vector<QString>& Names(ItemCategory category) const { return m_names[category]; }
    int KindCount(ItemCategory category) const { return m_counts[category]; }

private:
    bool LoadTable(Vemo::CFilePack& pack, int entry, ItemCategory category, int recordSize, bool fixedSize);
    bool LoadAppearanceNames(Vemo::CFilePack& pack);
    const BYTE* LoadEntry(Vemo::CFilePack& pack, int entry, int& size);

    std::vector<void*> m_entries;
    std::array<std::vector<QString>, kItemCategories> m_names;
    std::array<int, kItemCategories> m_counts = {};
};
