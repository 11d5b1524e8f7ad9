/*
 * Hands out a fixed pool of item records and keeps those lying on the floor both in a linked list,
 * for walks, and in a grid, for look-up by cell. ResetPool threads the records onto a free list;
 * DropAt takes one, fills it from the caller's item and links it, and UnlinkFloorItem gives it
 * back. A record is on one list at a time, because both lists use its next and prev fields. Grid,
 * floor list and floorItemCount must change together. The static look-ups answer from kind tables
 * and seal bits and touch none of this state.
 */
#include "heroine/Item.h"

#include "common/DungeonRecords.h"
#include "common/FloorData.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "heroine/Trap.h"
#include "heroine/WeaponSeal.h"
#include "vemo/CError.h"

#include <cstring>
#include <iterator>
#include <new>

namespace {

constexpr int kIconSize = 64;
constexpr float kIconDepth = 0.890625f;
constexpr int kSheetErrorLine = 142;
constexpr int kRecordErrorLine = 167;

}  // namespace

CItem::CItem()
{
    for (SpriteVertex& vertex : quad) {
        vertex.z = kIconDepth;
        vertex.rhw = 1.0f;
    }
    sheet = new (std::nothrow) CTexture();
    if (sheet == nullptr) {
        g_pError->Report("Item", kSheetErrorLine, Vemo::ErrorMemory);
        return;
    }
    // A game object made without the engine's data pack (in tests) has no sheet to load.
    if (g_pFilePack != nullptr && sheet->Load(0, kItemSheetEntry)) {
        // Icons lie four to a row, 64 pixels square: category 6 gives column 2 and row 1, so left
        // 128 and top 64. Eleven categories leave the last cell of the third row, which the extra
        // rectangle takes.
        for (int c = 0; c < kCategories; ++c) {
            const float left = static_cast<float>(c % 4 * kIconSize);
            const float top = static_cast<float>(c / 4 * kIconSize);
            sheet->SetRect(left, top, left + kIconSize, top + kIconSize, iconU[c], iconV[c]);
        }
        sheet->SetRect(192.0f, 128.0f, 256.0f, 192.0f, twelfthU, twelfthV);
    }
    for (ItemData*& record : pool) {
        record = new (std::nothrow) ItemData{};
        if (record == nullptr) {
            g_pError->Report("Item", kRecordErrorLine, Vemo::ErrorMemory);
            return;
        }
    }
    ResetPool();
}

CItem::~CItem()
{
    for (ItemData*& record : pool) {
        delete record;
        record = nullptr;
    }
    delete sheet;
    sheet = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Pool and floor list

void CItem::ResetPool()
{
    // Both lists are rebuilt from the pool array, so floor records need no unlinking first, and a
    // pointer to a floor item kept elsewhere is stale afterwards. Records keep their old contents
    // until they are next taken and cleared.
    std::memset(grid, 0, sizeof grid);
    m_floorHead = m_floorTail = nullptr;
    m_freeHead = m_freeTail = nullptr;
    floorItemCount = 0;
    for (ItemData* record : pool) {
        if (record != nullptr) {
            ReturnFreeRecord(record);
        }
    }
}

// Takes from the head while returns go to the tail, so a freed record is reused last. Null means
// the free list is empty, and callers must check for it.
ItemData* CItem::TakeFreeRecord()
{
    ItemData* record = m_freeHead;
    if (record == nullptr) {
        return nullptr;
    }
    m_freeHead = record->next;
    if (m_freeHead != nullptr) {
        m_freeHead->prev = nullptr;
    } else {
        m_freeTail = nullptr;
    }
    record->next = record->prev = nullptr;
    return record;
}

void CItem::ReturnFreeRecord(ItemData* item)
{
    item->next = nullptr;
    item->prev = m_freeTail;
    if (m_freeTail != nullptr) {
        m_freeTail->next = item;
    } else {
        m_freeHead = item;
    }
    m_freeTail = item;
}

void CItem::LinkFloorItem(ItemData* item)
{
    item->next = nullptr;
    item->prev = m_floorTail;
    if (m_floorTail != nullptr) {
        m_floorTail->next = item;
    } else {
        m_floorHead = item;
    }
    m_floorTail = item;
}

void CItem::AddFloorItem(ItemData* item, bool shopDebt)
{
    if (shopDebt) {
        g_pCharacter->AddShopDebt(item, false);
    }
    ++floorItemCount;
    LinkFloorItem(item);
}

// The returned record is already on the free list: its fields can still be read, but a later
// TakeFreeRecord may hand it out again. The item must be on the floor, as the cell is cleared and
// the count lowered without a check.
ItemData* CItem::UnlinkFloorItem(ItemData* item, bool shopDebt)
{
    grid[CellIndex(item->cellX, item->cellY)] = nullptr;
    --floorItemCount;
    if (shopDebt) {
        g_pCharacter->AddShopDebt(item, true);
    }
    (item->prev != nullptr ? item->prev->next : m_floorHead) = item->next;
    (item->next != nullptr ? item->next->prev : m_floorTail) = item->prev;
    // Comes after the neighbours are joined, because it overwrites the next and prev they are
    // joined by.
    ReturnFreeRecord(item);
    return item;
}

void CItem::RemoveFromFloor(ItemData* item, bool refreshMinimap, bool shopDebt)
{
    if (item == nullptr) {
        return;
    }
    const int x = item->cellX;
    const int y = item->cellY;
    UnlinkFloorItem(item, shopDebt);
    if (refreshMinimap) {
        g_pMiniMap->RedrawCell(x, y);
    }
}

ItemData* CItem::GetFloorItem(int x, int y)
{
    return IsInGrid(x, y) ? grid[CellIndex(x, y)] : nullptr;
}

// The result is either the live floor record or the caller's buffer, filled with a copy of the
// trap's item. A buffer result is on no list and must not go to UnlinkFloorItem. Traps laid from
// an item are passed over.
ItemData* CItem::GetItemOrTrapAt(int x, int y, ItemData* buffer)
{
    if (ItemData* item = GetFloorItem(x, y)) {
        return item;
    }
    if (!g_pFloorData->basic.trapsUsableAsItems) {
        return nullptr;
    }
    const TrapCell cell = g_pTrap->GetCell(x, y);
    if (cell.kind == 0 || cell.fromItem) {
        return nullptr;
    }
    const ItemData* trapItem = g_pTrap->GetTrapItem(cell.kind);
    if (trapItem == nullptr) {
        return nullptr;
    }
    *buffer = *trapItem;
    return buffer;
}

// The item is copied into a pool record, never linked itself, so it stays the caller's to discard
// after a true result. A trap object goes to the trap layer and uses no pool record.
bool CItem::DropAt(int x, int y, const ItemData* item, bool refreshMinimap, bool shopNote)
{
    if (!g_pMap->CanHoldItem(x, y, false)) {
        return false;
    }
    if (IsTrapObject(item->category, item->kind)) {
        return g_pTrap->PlaceFromItem(x, y, item->kind, refreshMinimap);
    }
    ItemData* record = TakeFreeRecord();
    if (record == nullptr) {
        return false;
    }
    *record = ItemData{};
    CCharacter::CopyItemData(record, item);
    record->cellX = x;
    record->cellY = y;
    record->pixelX = static_cast<float>(x) * 64.0f;
    record->pixelY = static_cast<float>(y) * 64.0f;
    grid[CellIndex(x, y)] = record;
    AddFloorItem(record, true);
    if (refreshMinimap) {
        g_pMiniMap->RedrawCell(x, y);
    }
    if (shopNote && g_pCharacter->inShop && g_pMap->shopRect.Contains(x, y) &&
        NoteKindSeen(record->category, record->kind)) {
        RefreshSeenFlag(record);
        const int row = IdentRow(record->category);
        if (row >= 0) {
            CheckCandidates(row, record->kind);
        }
    }
    return true;
}

void CItem::RemoveItemsInArea(int left, int top, int right, int bottom, AreaRemovalFlags flags)
{
    const auto inArea = [&](int x, int y) {
        return x >= left && x < right && y >= top && y < bottom && (flags.includeWater || !g_pMap->IsWater(x, y));
    };
    for (ItemData* item = m_floorHead; item != nullptr;) {
        // Saved before unlinking, which sets item->next to null and would end the walk early.
        ItemData* next = item->next;
        if (inArea(item->cellX, item->cellY)) {
            if (flags.markFloor) {
                g_pMap->MarkRoomFloor(item->cellX, item->cellY);
            }
            UnlinkFloorItem(item, flags.shopDebt);
        }
        item = next;
    }
    // Runs backwards so that closing the gap of a removed entry cannot shift one still to be
    // visited.
    for (int i = mimicCount - 1; i >= 0; --i) {
        if (inArea(mimics[i].x, mimics[i].y)) {
            RemoveMimic(i);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Predicates and kind records

bool CItem::IsEquipment(const ItemData* item)
{
    return item != nullptr &&
           (item->category == ItemWeapon || item->category == ItemShield || item->category == ItemBracelet);
}

bool CItem::IsKeptWhenThrown(const ItemData* item)
{
    // The category is tested first because seals means something else elsewhere: money keeps its
    // amount there.
    return item->category == ItemWeapon && (item->seals & (1u << WeaponSealKeptWhenThrown)) != 0;
}

// A seal is extra when it is not the kind's inherent one; a doubled seal counts too, even the
// inherent one. Inherent seal 5 with just bit 5 set gives false; adding bit 9, or doubling 5,
// gives true.
bool CItem::HasExtraSeal(const ItemData* item)
{
    if (item->category != ItemWeapon && item->category != ItemShield) {
        return false;
    }
    const int inherent = InherentSeal(item->category, item->kind);
    const DWORD inherentBit = inherent != 0 ? 1u << inherent : 0u;
    return item->doubledSeals != 0 || (item->seals & ~inherentBit) != 0;
}

// Returns 0 without the seal, 1 with it and 2 when it is doubled. The inherent seal counts even if
// its bit is not set. The seal must be from 1 to 31, as 0 means no inherent seal and would match
// shields that have none.
int CItem::GetShieldSealState(const ItemData* item, int seal)
{
    if (item == nullptr || item->category != ItemShield) {
        return 0;
    }
    const DWORD bit = 1u << seal;
    if ((item->seals & bit) == 0 && InherentSeal(ItemShield, item->kind) != seal) {
        return 0;
    }
    return (item->doubledSeals & bit) != 0 ? 2 : 1;
}

int CItem::IdentRow(int category)
{
    switch (category) {
    case ItemBracelet:
        return IdentRowBracelet;
    case ItemAmulet:
        return IdentRowAmulet;
    case ItemGrass:
        return IdentRowGrass;
    case ItemStaff:
        return IdentRowStaff;
    case ItemScroll:
        return IdentRowScroll;
    default:
        return -1;
    }
}

// The range test comes first because category indexes g_itemKindCounts. A table pointer may be
// null, so callers must expect null even for a valid kind. Weapon and shield tables are stepped
// through by kSize per kind, the others by row.
const BYTE* CItem::KindRecord(int category, int kind)
{
    if (category < 0 || category >= kItemTableCategoryCount || kind < 0 || kind >= g_itemKindCounts[category]) {
        return nullptr;
    }
    switch (category) {
    case ItemWeapon:
        return g_weaponKinds != nullptr ? g_weaponKinds + kind * ItemKindLayout::Equipment::kSize : nullptr;
    case ItemShield:
        return g_shieldKinds != nullptr ? g_shieldKinds + kind * ItemKindLayout::Equipment::kSize : nullptr;
    case ItemArrows:
        return g_arrowKinds != nullptr ? g_arrowKinds[kind] : nullptr;
    case ItemBracelet:
        return g_braceletKinds != nullptr ? g_braceletKinds[kind] : nullptr;
    case ItemAmulet:
        return g_amuletKinds != nullptr ? g_amuletKinds[kind] : nullptr;
    case ItemRiceBall:
        return g_riceBallKinds != nullptr ? g_riceBallKinds[kind] : nullptr;
    case ItemGrass:
        return g_grassKinds != nullptr ? g_grassKinds[kind] : nullptr;
    case ItemStaff:
        return g_staffKinds != nullptr ? g_staffKinds[kind] : nullptr;
    case ItemScroll:
        return g_scrollKinds != nullptr ? g_scrollKinds[kind] : nullptr;
    default:
        return nullptr;
    }
}

// Returns 0 for no inherent seal, for a missing record and for other categories, whose records are
// not read at this offset.
int CItem::InherentSeal(int category, int kind)
{
    const BYTE* record = (category == ItemWeapon || category == ItemShield) ? KindRecord(category, kind) : nullptr;
    return record != nullptr ? ItemKindInt(record, 96) : 0;
}

int CItem::BaseStrength(int category, int kind)
{
    const BYTE* record = (category == ItemWeapon || category == ItemShield) ? KindRecord(category, kind) : nullptr;
    return record != nullptr ? ItemKindInt(record, 88) : 0;
}
