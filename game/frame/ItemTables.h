// The item kind tables of the data pack (names, texts, prices and values of every kind), read once
// at start-up and kept until exit. The records stay in the loaded pack buffers; the fields inside
// them belong to the item code.
#pragma once

#include "common/ItemKindLayout.h"
#include "platform/types.h"

namespace Vemo {
class CFilePack;
}

// One record of the appearance-name table, decoded.
struct AppearanceName {
    int value;
    WCHAR name[ItemKindLayout::Appearance::kNameUnits];
};

extern const BYTE* g_weaponKinds;     // 100-byte records in place
extern const BYTE* g_shieldKinds;
extern const BYTE** g_arrowKinds;     // one pointer per record of variable size
extern const BYTE** g_braceletKinds;
extern const BYTE** g_amuletKinds;
extern const BYTE** g_riceBallKinds;
extern const BYTE** g_grassKinds;
extern const BYTE** g_staffKinds;
extern const BYTE** g_scrollKinds;
extern const BYTE* g_appearanceNames;  // 24-byte records in place
extern int g_appearanceNameCount;
extern int g_itemKindCounts[kItemTableCategoryCount];

// Reads and checks the ten tables from pack 0. False on a missing entry, a wrong size, a record
// running past its entry, a kind count other than expected, a wrong number of appearance names
// or a field the item code cannot take (a text length outside its slot or without its
// terminator, a price, strength, count, seal, ability or other value outside its range); a
// failed allocation is reported as error 1 first. Loaded buffers are kept either way and
// returned by FreeItemTables.
bool LoadItemTables(Vemo::CFilePack* pack);

// Frees the pointer arrays, then returns every loaded buffer to the pack.
void FreeItemTables(Vemo::CFilePack* pack);

// A little-endian int at a byte offset of a kind record.
int ItemKindInt(const BYTE* record, int offset);
// The UTF-16 text at a byte offset of a kind record, in place.
const WCHAR* ItemKindText(const BYTE* record, int offset);
// Appearance-name record index (0 .. g_appearanceNameCount - 1).
AppearanceName ReadAppearanceName(int index);
