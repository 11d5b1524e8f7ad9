/*
 * Keeps the floor's grid of traps together with what traps need elsewhere: pictures, names, item
 * records and the odds of each kind. The constructor loads the picture sheets and works out each
 * kind's texture rectangles; BuildWeights turns the current trap set into cumulative weights,
 * which PlaceRandom draws from, so it must run before random placing. Changes to a cell go hand in
 * hand with the minimap and the map's room floor marks, except in the bare writes SetCell and
 * Erase. Traps under enemies are queued, then played one after another through the heroine's own
 * trap sequence: StartEnemyTraps begins, and UpdateEnemyTraps is called until it returns true.
 */
#include "heroine/Trap.h"

#include <new>

#include "Vemo.h"

#include "common/FloorData.h"
#include "common/MessageTables.h"
#include "common/PackEntries.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/PlayDungeon.h"
#include "frame/Random.h"
#include "frame/ScreenConstants.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "platform/d3d9.h"

namespace {

// Indexed by sheet number like m_sheets and kSheetErrorLines, so the three must keep the same
// order.
constexpr int kSheetEntries[4] = {kTrapKindSheetEntry, kTrapItemSheetAEntry, kTrapItemSheetBEntry,
                                  kTrapLateItemSheetEntry};
// The lines the error report names for a sheet that could not be made, in loading order.
constexpr int kSheetErrorLines[4] = {79, 96, 113, 131};
constexpr int kKindsPerRowOfKindSheet = 8;
constexpr int kKindsPerRowOfSetSheets = 4;
// Kinds from here on take their item pictures from the last sheet.
constexpr int kFirstLateKind = 16;
// Image set B's cells of the last sheet follow set A's.
constexpr int kSetBLateOffset = 8;

// Relative odds, not percentages: a level 7 kind is drawn fifty times as often as a level 1 kind,
// and level 0 is never placed.
constexpr int kWeightByLevel[8] = {0, 1, 3, 5, 10, 20, 30, 50};

// Chance in percent, by kind, that a trap disappears after it was set off. An entry of 100 also
// holds on floors whose traps are otherwise unbreakable.
constexpr signed char kBreakPercent[kTrapKindCount] = {
    0, 5, 15, 30, 50, 5, 5, 15, 12, 10, 20, 8, 15, 10, 20, 20, 20, 10, 15, 20, 30, 100, 100, 100,
};

// TrapNone passes this test too, since it only guards table indexes; callers that need a real trap
// check for TrapNone themselves.
bool IsTrapKind(int kind)
{
    return kind >= 0 && kind < kTrapKindCount;
}

}  // namespace

CTrap::CTrap()
{
    // A game object made without the engine's data pack (in tests) has no sheets to load.
    if (g_pFilePack != nullptr) {
        LoadSheets();
    }
}

CTrap::~CTrap()
{
    for (int sheet = SheetCount - 1; sheet >= 0; --sheet) {
        m_sheets[sheet].reset();
    }
}

void CTrap::LoadSheets()
{
    for (int sheet = 0; sheet < SheetCount; ++sheet) {
        m_sheets[sheet].reset(new (std::nothrow) CTexture());
        // Running out of memory ends the loading, and the sheets after this one stay null. The
        // picture getters therefore test for a missing sheet.
        if (m_sheets[sheet] == nullptr) {
            g_pError->Report("Trap", kSheetErrorLines[sheet], Vemo::ErrorMemory);
            return;
        }
        // The rectangles are set through the sheet itself, so they are computed only once its
        // picture has loaded.
        if (m_sheets[sheet]->Load(0, kSheetEntries[sheet])) {
            ComputeRects(sheet);
        }
    }
}

// Cells are numbered row by row. With 8 per row, cell 10 lies in column 2 of row 1; with 4 per
// row, in column 2 of row 2.
void CTrap::SetSheetCell(int sheet, int cell, int perRow, TexRect& rect)
{
    const float left = static_cast<float>(cell % perRow * kChipWidth);
    const float top = static_cast<float>(cell / perRow * kChipHeight);
    m_sheets[sheet]->SetRect(left, top, left + kChipWidth, top + kChipHeight, rect.u, rect.v);
}

// Fills just the rectangles whose pictures lie on the given sheet. The last sheet serves both
// image sets: kind 18 takes cell 2 for set A and cell 10 for set B.
void CTrap::ComputeRects(int sheet)
{
    for (int kind = 0; kind < kTrapKindCount; ++kind) {
        const bool late = kind >= kFirstLateKind;
        switch (sheet) {
        case SheetKinds:
            SetSheetCell(sheet, kind, kKindsPerRowOfKindSheet, m_kindRects[kind]);
            break;
        case SheetSetA:
        case SheetSetB:
            if (!late) {
                TexRect& rect = sheet == SheetSetA ? m_setARects[kind] : m_setBRects[kind];
                SetSheetCell(sheet, kind, kKindsPerRowOfSetSheets, rect);
            }
            break;
        default:
            if (late) {
                const int cell = kind - kFirstLateKind;
                SetSheetCell(sheet, cell, kKindsPerRowOfSetSheets, m_setARects[kind]);
                SetSheetCell(sheet, cell + kSetBLateOffset, kKindsPerRowOfSetSheets, m_setBRects[kind]);
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Kinds, weights and item records

void CTrap::BuildTrapItems()
{
    for (int kind = 0; kind < kTrapKindCount; ++kind) {
        InitTrapItem(&m_items[kind], kind);
    }
}

void CTrap::InitTrapItem(ItemData* item, int kind)
{
    *item = ItemData{};
    item->category = ItemMoneyOrTrap;
    item->kind = kind;
    item->origin = ItemOriginFloorSet;
    item->kindKnown = 1;
    item->curseKnown = 1;
    item->valuesKnown = 1;
    item->seen = 1;
    // The name comes last, so that it is made from the finished record with its known flags set.
    g_pItem->UpdateName(item);
}

void CTrap::BuildWeights()
{
    m_weightCount = 0;
    m_weightTotal = 0;
    if (g_curTrapSet == nullptr) {
        return;
    }
    for (int kind = 0; kind < kTrapKindCount; ++kind) {
        const int level = g_curTrapSet->levels[kind];
        // Levels outside 0..7 come only from a damaged definition; they place nothing.
        const int weight = level >= 0 && level < 8 ? kWeightByLevel[level] : 0;
        if (weight > 0) {
            m_weightTotal += weight;
            // Stores the running total, not the weight. Levels 2, 0 and 4 for three kinds give
            // weights 3, 0 and 10, hence two entries with totals 3 and 13.
            m_weights[m_weightCount++] = {kind, m_weightTotal};
        }
    }
}

int CTrap::GetWeightTotal()
{
    return m_weightTotal;
}

const ItemData* CTrap::GetTrapItem(int kind)
{
    return IsTrapKind(kind) ? &m_items[kind] : nullptr;
}

const WCHAR* CTrap::GetTrapName(int kind, int* length)
{
    if (!IsTrapKind(kind)) {
        *length = 0;
        return nullptr;
    }
    const WCHAR* name = TrapNameTable[kind];
    int n = 0;
    // A name that fills all kNameUnits has no terminator within its field, so callers must go by
    // the returned length.
    while (n < kNameUnits && name[n] != 0) {
        ++n;
    }
    *length = n;
    return name;
}

bool CTrap::RollBreak(int kind)
{
    if (!IsTrapKind(kind)) {
        return false;
    }
    const int percent = kBreakPercent[kind];
    if (g_pFloorData->basic.trapsUnbreakable != 0) {
        // On such a floor the answer is fixed by the table and no random number is used up.
        return percent >= 100;
    }
    // The percentage is scaled to the 16-bit draw: 5 becomes 3276 of 65536, and 100 becomes 65536,
    // which every draw lies below.
    return g_pRandom->Next16() < percent * 65536 / 100;
}

// ---------------------------------------------------------------------------------------------
// The grid

void CTrap::Clear()
{
    for (auto& column : m_cells) {
        for (TrapCell& cell : column) {
            cell = {};
        }
    }
}

// Returns a copy, so changing it leaves the grid alone. A position outside the grid reads as an
// empty cell, which spares callers their own bounds check.
TrapCell CTrap::GetCell(int x, int y)
{
    return IsInGrid(x, y) ? *CellAt(x, y) : TrapCell{};
}

int CTrap::GetKind(int x, int y)
{
    return GetCell(x, y).kind;
}

int CTrap::GetSpriteKind(const TrapCell& cell)
{
    // A sprung trap is drawn as kind 0 but keeps its real kind in the cell, so it can still be
    // found and set off.
    return cell.sprung != 0 ? 0 : cell.kind;
}

void CTrap::SetCell(int x, int y, int kind, bool revealed, bool fromItem)
{
    if (!IsInGrid(x, y) || !IsTrapKind(kind)) {
        return;
    }
    TrapCell& cell = *CellAt(x, y);
    // Wiping the cell first also drops the sprung mark, which Remove and Erase leave behind.
    cell = {};
    cell.kind = static_cast<BYTE>(kind);
    cell.revealed = revealed ? 1 : 0;
    cell.fromItem = fromItem ? 1 : 0;
}

void CTrap::MarkSprung(int x, int y)
{
    if (IsInGrid(x, y)) {
        CellAt(x, y)->sprung = 1;
    }
}

void CTrap::PlaceRandom(int x, int y, bool revealed)
{
    if (m_weightTotal == 0) {
        return;
    }
    const int r = g_pRandom->Range(0, m_weightTotal);
    for (int i = 0; i < m_weightCount; ++i) {
        // The first total above r wins. With totals 3 and 13, draws 0 to 2 take the first kind and
        // 3 to 12 the second, in proportion to their weights.
        if (m_weights[i].cumulative > r) {
            SetCell(x, y, m_weights[i].kind, revealed, false);
            return;
        }
    }
}

void CTrap::PlaceRandomNear(int x, int y, const CellRect& area)
{
    // The top two bits of the draw give a facing from 0 to 3, which varies the order in which the
    // nine near cells are tried.
    const int facing = g_pRandom->Next16() >> 14;
    for (int n = 0; n < 9; ++n) {
        int cx = 0;
        int cy = 0;
        CMap::GetNearCell(cx, cy, x, y, n, facing);
        const bool underHeroine = cx == g_pCharacter->cellX && cy == g_pCharacter->cellY;
        if (area.Contains(cx, cy) && !underHeroine && g_pMap->IsFreeRoomFloor(cx, cy)) {
            // The first fitting cell ends the search. The trap starts out visible on floors where
            // traps can be used as items.
            PlaceRandom(cx, cy, g_pFloorData->basic.trapsUsableAsItems != 0);
            return;
        }
    }
}

bool CTrap::PlaceFromItem(int x, int y, int kind, bool refreshMinimap)
{
    if (!IsTrapKind(kind) || kind == TrapNone || !g_pMap->IsFreeFloor(x, y)) {
        return false;
    }
    SetCell(x, y, kind, true, true);
    // A cell with a trap no longer counts as free room floor; Remove gives the mark back when its
    // markFloor is set.
    g_pMap->UnmarkRoomFloor(x, y);
    if (refreshMinimap) {
        g_pMiniMap->RedrawCell(x, y);
    }
    return true;
}

// True only when a hidden trap came to light. An empty or already revealed cell gives false,
// though an empty one may still get its room floor mark.
bool CTrap::Reveal(int x, int y, bool markFloor)
{
    if (!IsInGrid(x, y)) {
        return false;
    }
    TrapCell& cell = *CellAt(x, y);
    if (cell.kind == TrapNone) {
        if (markFloor) {
            g_pMap->MarkRoomFloor(x, y);
        }
        return false;
    }
    if (cell.revealed != 0) {
        return false;
    }
    cell.revealed = 1;
    g_pMiniMap->RedrawCell(x, y);
    return true;
}

void CTrap::RevealAll()
{
    // Changed cells are collected and drawn by one Flush, instead of one redraw for each trap as
    // in Reveal.
    g_pMiniMap->ClearQueue();
    for (int x = 0; x < kMapWidth; ++x) {
        for (int y = 0; y < kMapHeight; ++y) {
            TrapCell& cell = *CellAt(x, y);
            if (cell.kind != TrapNone && cell.revealed == 0) {
                cell.revealed = 1;
                g_pMiniMap->MarkCell(x, y);
            }
        }
    }
    g_pMiniMap->Flush();
}

void CTrap::Remove(int x, int y, bool skipBreakTest, bool markFloor)
{
    const int kind = GetKind(x, y);
    // The order matters: an empty or outside cell returns before any random draw and before CellAt
    // is used below.
    if (kind == TrapNone || (!skipBreakTest && !RollBreak(kind))) {
        return;
    }
    TrapCell& cell = *CellAt(x, y);
    cell.kind = TrapNone;
    cell.revealed = 0;
    g_pMiniMap->RedrawCell(x, y);
    if (markFloor) {
        g_pMap->MarkRoomFloor(x, y);
    }
}

void CTrap::RemoveAt(int x, int y, bool markFloor)
{
    Remove(x, y, true, markFloor);
}

// Unlike Remove, touches neither the minimap nor the room floor marks; a caller that needs them
// updated must do it.
void CTrap::Erase(int x, int y)
{
    if (IsInGrid(x, y)) {
        TrapCell& cell = *CellAt(x, y);
        cell.kind = TrapNone;
        cell.revealed = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Pictures

CTexture* CTrap::GetSheet()
{
    return m_sheets[SheetKinds].get();
}

CTexture* CTrap::ItemSetSheet(bool setB, int kind)
{
    if (kind >= kFirstLateKind) {
        return m_sheets[SheetLate].get();
    }
    return m_sheets[setB ? SheetSetB : SheetSetA].get();
}

IDirect3DTexture9* CTrap::GetTrapSprite(int spriteKind, bool fromItem, float (&u)[4], float (&v)[4])
{
    if (!IsTrapKind(spriteKind)) {
        return nullptr;
    }
    // Traps laid from an item use image set B, the others the kind sheet. The rectangle and the
    // sheet chosen below must follow the same rule.
    const TexRect& rect = fromItem ? m_setBRects[spriteKind] : m_kindRects[spriteKind];
    for (int i = 0; i < 4; ++i) {
        u[i] = rect.u[i];
        v[i] = rect.v[i];
    }
    const CTexture* sheet = fromItem ? ItemSetSheet(true, spriteKind) : GetSheet();
    return sheet != nullptr ? sheet->GetTexture() : nullptr;
}

void CTrap::SetItemIconQuad(SpriteVertex (&quad)[4], int kind)
{
    if (!IsTrapKind(kind)) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        quad[i].u = m_setARects[kind].u[i];
        quad[i].v = m_setARects[kind].v[i];
    }
    const CTexture* sheet = ItemSetSheet(false, kind);
    IDirect3DBaseTexture9* texture = sheet != nullptr ? sheet->GetTexture() : nullptr;
    // g_currentTexture remembers what is bound to stage 0, so drawing several icons from one sheet
    // sets the texture once.
    if (texture != nullptr && g_currentTexture != texture) {
        g_pDevice->SetTexture(0, texture);
        g_currentTexture = texture;
    }
}

// ---------------------------------------------------------------------------------------------
// Traps set off by enemies

void CTrap::ClearEnemyTrapQueue()
{
    m_queueCount = 0;
}

void CTrap::QueueEnemyTrap(int x, int y)
{
    // Cells beyond the queue's size are dropped without notice, and their traps do not go off.
    if (m_queueCount >= kEnemyTrapQueueSize) {
        return;
    }
    m_queueX[m_queueCount] = x;
    m_queueY[m_queueCount] = y;
    ++m_queueCount;
}

bool CTrap::StartEnemyTraps()
{
    m_queueIndex = 0;
    m_queueEnemy = nullptr;
    // A trap that showed nothing leaves the heroine's machine where it was.
    const int state = g_pCharacter->actionState;
    if (!NextEnemyTrap(false)) {
        g_pCharacter->actionState = state;
        return false;
    }
    g_pCharacter->stopMark = 1;
    return true;
}

// Sets off the next queued trap that still lies under an enemy; false past the last queued cell.
// A trap whose sequence showed nothing is closed at once and the search goes on.
bool CTrap::NextEnemyTrap(bool advance)
{
    if (advance) {
        ++m_queueIndex;
    }
    for (; m_queueIndex < m_queueCount; ++m_queueIndex) {
        const int x = m_queueX[m_queueIndex];
        const int y = m_queueY[m_queueIndex];
        EnemyData* enemy = g_pEnemy->GetEnemyAt(x, y);
        // Checked now and not when queued, because an earlier trap in the queue may have removed
        // this trap or moved or defeated the enemy.
        if (GetKind(x, y) == TrapNone || enemy == nullptr) {
            continue;
        }
        m_queueEnemy = enemy;
        g_pCharacter->TreadTrap(x, y,
                                {.afterCheck = true, .forced = true, .enemyMode = true, .enemyFacing = enemy->facing});
        if (!g_pCharacter->trapNothingSeen) {
            return true;
        }
        CloseEnemyTrap();
    }
    return false;
}

// Works on the entry at m_queueIndex, so it must run before the index moves on. The trap goes
// through its break roll here and may stay on the floor.
void CTrap::CloseEnemyTrap()
{
    g_pEnemy->AfterTrap(m_queueEnemy);
    Remove(m_queueX[m_queueIndex], m_queueY[m_queueIndex], false, true);
    m_queueEnemy = nullptr;
}

// Called repeatedly while a sequence runs. When one ends, the next queued trap starts within the
// same call; true means that the queue is finished.
bool CTrap::UpdateEnemyTraps()
{
    g_pCharacter->UpdateTrap();
    if (!g_pCharacter->trapSequenceEnded) {
        return false;
    }
    CloseEnemyTrap();
    return !NextEnemyTrap(true);
}
