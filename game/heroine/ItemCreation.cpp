// Creation of items with their draws, the floor's weighted kind tables, floor placement, shop
// stocking, and merging of weapons and shields.
#include "heroine/Item.h"

#include "common/DungeonRecords.h"
#include "common/FloorData.h"
#include "frame/Dungeon.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/ScrollKind.h"
#include "heroine/ShieldSeal.h"
#include "heroine/WeaponSeal.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Counts draw slots by category, not kinds: arrows have 30 slots for 6 kinds with 5 amounts each,
// while the 5 bomb and 8 money slots differ in amount only. InitItem takes such a slot number as
// its kind.
constexpr int kCreatedKindCounts[CItem::kCategories] = {35, 32, 30, 5, 27, 20, 6, 23, 28, 30, 8};
constexpr int kCursePercent[8] = {0, 5, 10, 15, 20, 30, 50, 100};
// Compared with a draw from 0 to 511; the number of thresholds reached, less 3, is the plus. The
// gaps give the odds: 310 of 512 for +0, 5 for -3 and 2 for +5.
constexpr int kPlusThresholds[8] = {5, 20, 51, 361, 438, 479, 505, 510};
constexpr int kArrowCounts[5][2] = {{1, 4}, {4, 8}, {8, 16}, {12, 24}, {24, 40}};
constexpr int kBombCounts[5][2] = {{1, 1}, {2, 4}, {4, 8}, {8, 12}, {12, 24}};
constexpr int kMoneyAmounts[8][2] = {{128, 255},   {256, 511},   {512, 767},   {768, 1023},
                                     {1024, 2047}, {2048, 4095}, {4096, 6143}, {6144, 8191}};
constexpr int kSpecialMoney = 2000;
constexpr int kMaxUses = 99;
constexpr int kMaxMergedUses = 999;
constexpr int kShopCentreReach = 6;
constexpr int kWideShopChance = 83;  // of 512

constexpr int kEverlastingDiggerKind = 31;
constexpr int kEverlastingDiggerUses = 150;

// The order in which seals compete for free slots in MergeSeals. A seal missing from its list
// would be neither doubled nor passed on.
constexpr int kWeaponSealOrder[] = {1, 2, 3, 4, 5, 6, 8, 7, 9, 10, 21, 11, 17, 22, 24, 12, 13, 14, 23, 15, 16, 18, 19, 20};
constexpr int kShieldSealOrder[] = {1, 3, 18, 4, 16, 15, 6, 7, 2, 13, 14, 5, 17, 19, 20, 21, 8, 12, 9, 10, 11};

constexpr DWORD Bit(int seal)
{
    return 1u << seal;
}

const BasicSettings& Basic()
{
    return g_pFloorData->basic;
}

int RandomBetween(int lo, int hi)
{
    return g_pRandom->Range(lo, hi + 1);
}

// Half of a value rounded away from zero.
int HalfAwayFromZero(int value)
{
    // Integer division truncates toward zero, so a negative value is rounded by its size: 3 gives
    // 2 and -3 gives -2.
    return value >= 0 ? (value + 1) / 2 : -((-value + 1) / 2);
}

// The first entry whose cumulative weight exceeds r, or count when none does.
int SearchCumulative(const ItemWeightEntry* table, int count, int r)
{
    // Needs strictly rising totals, which holds because zero weights are not entered. With totals
    // 5, 8 and 12, r = 4 gives entry 0 and r = 5 gives entry 1.
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (table[mid].cumulative > r) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Curses and plus values

int CItem::CurseLevel(int category, const ItemSet* set)
{
    if (set == nullptr) {
        return 0;
    }
    int level = 0;
    switch (category) {
    case ItemWeapon:
    case ItemShield:
    case ItemBracelet:
        level = set->equipmentCurseLevel;
        break;
    case ItemGrass:
    case ItemStaff:
    case ItemScroll:
        level = set->otherCurseLevel;
        break;
    default:
        break;
    }
    // Levels come from dungeon files; one outside the table counts as the nearest level.
    return std::clamp(level, 0, 7);
}

// The draw is made even at 0 or 100 percent, so the level does not change how many random numbers
// are used. 5 percent gives a limit of 3276 out of 65536; 100 percent gives 65536, above any
// 16-bit draw.
bool CItem::RollCursed(int category, const ItemSet* set)
{
    const int percent = kCursePercent[CurseLevel(category, set)];
    const int draw = g_pRandom->Next16();
    return draw < percent * 65536 / 100;
}

// The curse state stays hidden only when equipment is unidentified and the roll was uncertain; at
// 0 or 100 percent the outcome is known anyway.
bool CItem::CurseKnownAtCreation(int category, const ItemSet* set)
{
    const int percent = kCursePercent[CurseLevel(category, set)];
    return !(Basic().equipmentUnidentified && percent > 0 && percent < 100);
}

// Draw 400 passes 5, 20, 51 and 361, so reached is 4 and the plus is 1. The plus never takes
// strength below zero: base 1 with a roll of -3 gives -1.
int CItem::RollPlus(int base)
{
    const int draw = g_pRandom->Next16() >> 7;
    int reached = 0;
    while (reached < 8 && draw >= kPlusThresholds[reached]) {
        ++reached;
    }
    const int plus = reached - 3;
    return base + plus < 0 ? -base : plus;
}

// ---------------------------------------------------------------------------------------------
// Creation

void CItem::SetUpEquipment(ItemData* item, int base, bool curseImmune, bool special, const ItemSet* set)
{
    item->kindKnown = 1;
    item->seen = 1;
    if (special) {
        item->cursed = 0;
        item->curseKnown = 1;
        item->valuesKnown = 1;
        item->plus = 0;
        return;
    }
    if (curseImmune) {
        item->cursed = 0;
        item->curseKnown = 1;
    } else {
        item->cursed = RollCursed(item->category, set);
        item->curseKnown = CurseKnownAtCreation(item->category, set);
    }
    if (set != nullptr && set->plusValueAlwaysZero) {
        item->valuesKnown = 1;
        item->plus = 0;
    } else {
        item->valuesKnown = !Basic().equipmentUnidentified;
        item->plus = RollPlus(base);
    }
}

void CItem::RollWeaponUses(ItemData* item)
{
    item->count = item->usesLow = item->usesHigh = 0;
    item->usesExact = 0;
    // The doubled seal is tested first, since its plain bit is set as well and would match the
    // weaker branch. count is the real number of uses; usesLow and usesHigh keep the range it was
    // drawn from, and usesExact stays 0.
    if (item->doubledSeals & Bit(WeaponSealDigs)) {
        item->count = g_pRandom->Range(60, 81);
        item->usesLow = 60;
        item->usesHigh = 80;
    } else if (item->seals & Bit(WeaponSealDigs)) {
        item->count = g_pRandom->Range(30, 41);
        item->usesLow = 30;
        item->usesHigh = 40;
    }
}

void CItem::RollShieldUses(ItemData* item)
{
    item->count = item->usesLow = item->usesHigh = 0;
    item->usesExact = 0;
    if (item->doubledSeals & Bit(ShieldSealEdible)) {
        item->count = g_pRandom->Range(4, 11);
        item->usesLow = 4;
        item->usesHigh = 10;
    } else if (item->seals & Bit(ShieldSealEdible)) {
        item->count = g_pRandom->Range(2, 6);
        item->usesLow = 2;
        item->usesHigh = 5;
    }
}

// Expects a cleared record, because seals and doubledSeals are not reset here and the uses rolls
// read them. The order of the random draws decides what a seed produces, so moving one changes the
// items that follow.
void CItem::InitItem(ItemData* item, int category, int kind, ItemInitFlags flags, int origin, const ItemSet* set)
{
    // A slot out of range becomes known, uncursed grass of kind 0. It returns at once, so neither
    // the flags nor the origin are applied.
    if (category < 0 || category >= kCategories || kind < 0 || kind >= kCreatedKindCounts[category]) {
        item->category = ItemGrass;
        item->kind = 0;
        item->cursed = 0;
        item->curseKnown = item->kindKnown = item->valuesKnown = item->seen = 1;
        return;
    }
    item->category = category;
    item->kind = kind;
    item->origin = origin;
    const int row = IdentRow(category);
    // Meant for categories with an identification row; for the others row is -1 and would index
    // outside the tables.
    const auto takeKnowledge = [&] {
        item->kindKnown = known[row][kind];
        item->seen = seen[row][kind];
    };
    const auto setAllKnown = [&] {
        item->kindKnown = item->curseKnown = item->valuesKnown = item->seen = 1;
    };
    // hi is included. With uses visible the range shrinks to the exact count; otherwise lo and hi
    // remain as the estimate.
    const auto setUses = [&](int lo, int hi) {
        item->valuesKnown = !Basic().usesUnidentified;
        item->count = g_pRandom->Range(lo, hi + 1);
        if (item->valuesKnown) {
            item->usesLow = item->usesHigh = item->count;
            item->usesExact = 1;
        } else {
            item->usesLow = lo;
            item->usesHigh = hi;
        }
    };
    bool cursed = false;
    switch (category) {
    case ItemWeapon:
    case ItemShield: {
        const int seal = InherentSeal(category, kind);
        const bool weapon = category == ItemWeapon;
        const bool curseProof = weapon ? seal == WeaponSealCurseProof : seal == ShieldSealCurseProof;
        SetUpEquipment(item, BaseStrength(category, kind), curseProof, flags.special, set);
        // Copied out because the assignment to item->cursed at the end would otherwise overwrite
        // the rolled curse with false.
        cursed = item->cursed;
        // Must precede the uses roll, which reads the seal bits.
        if (seal != 0) {
            item->seals = Bit(seal);
        }
        weapon ? RollWeaponUses(item) : RollShieldUses(item);
        break;
    }
    case ItemArrows:
        setAllKnown();
        // Slot 13 splits into kind 2 and amount row 3, which is 12 to 24 arrows.
        item->kind = kind / 5;
        item->count = RandomBetween(kArrowCounts[kind % 5][0], kArrowCounts[kind % 5][1]);
        break;
    case ItemBombs:
        setAllKnown();
        item->kind = 0;
        item->count = RandomBetween(kBombCounts[kind][0], kBombCounts[kind][1]);
        break;
    case ItemBracelet:
        takeKnowledge();
        item->valuesKnown = 1;
        if (flags.special) {
            item->curseKnown = 1;
        } else if (kind == BraceletKindOf(BraceletGuardsCurse)) {
            // This kind gets no curse roll. While unidentified it reports curse knowledge as other
            // bracelets do, so the flag does not give the kind away.
            item->curseKnown = item->kindKnown ? 1 : CurseKnownAtCreation(category, set);
        } else {
            cursed = RollCursed(category, set);
            item->curseKnown = CurseKnownAtCreation(category, set);
        }
        break;
    case ItemAmulet:
        takeKnowledge();
        item->curseKnown = 1;
        setUses(6, 9);
        break;
    case ItemRiceBall:
        setAllKnown();
        break;
    case ItemGrass:
    case ItemScroll:
        if (!(category == ItemScroll && kind == ScrollUncurse)) {
            cursed = RollCursed(category, set);
        }
        takeKnowledge();
        item->curseKnown = item->valuesKnown = 1;
        break;
    case ItemStaff:
        cursed = RollCursed(category, set);
        takeKnowledge();
        item->curseKnown = 1;
        setUses(3, 7);
        break;
    default:  // money
        setAllKnown();
        // Set to 0 whatever the slot, because a nonzero kind in this category means a trap object.
        // The slot just picks the amount, which is kept in seals.
        item->kind = 0;
        item->seals = flags.special ? kSpecialMoney : RandomBetween(kMoneyAmounts[kind][0], kMoneyAmounts[kind][1]);
        break;
    }
    // A given curse replaces the rolled one after the roll was made, so using it does not shift
    // the later draws.
    item->cursed = flags.useGivenCurse ? flags.givenCurse : cursed;
    if (flags.rebuildName) {
        UpdateName(item);
    }
}

// ---------------------------------------------------------------------------------------------
// Weighted kind tables

void CItem::BuildWeightTables()
{
    // The tables are a snapshot of the current sets: a change of set does not reach the picks
    // until this runs again. A null set leaves its totals at 0, and picks from its tables then
    // fail.
    floorTableCount = floorTotal = totalBeforeMoney = categoryTotal = 0;
    shopTableCount = shopTotal = 0;
    std::fill(std::begin(categoryTotals), std::end(categoryTotals), 0);
    std::fill(std::begin(singleKindCounts), std::end(singleKindCounts), 0);
    std::fill(std::begin(singleKindTotals), std::end(singleKindTotals), 0);
    for (int c = 0; c < kCategories; ++c) {
        if (c == ItemMoneyOrTrap) {
            // Splits the floor table for PickRandomKind: totals below this belong to goods, those
            // above it to money. This depends on money being the last category.
            totalBeforeMoney = floorTotal;
        }
        for (int k = 0; g_curItemSet != nullptr && k < kCreatedKindCounts[c]; ++k) {
            const int weight = g_curItemSet->weights[c][k];
            if (weight > 0) {
                floorTotal += weight;
                categoryTotal += weight;
                // Each entry stores the running total, so weights 3, 0 and 5 give two entries with
                // totals 3 and 8.
                floorTable[floorTableCount++] = {c, k, floorTotal};
            }
        }
        categoryTotals[c] = floorTotal;
    }
    // Shops hold ten categories, leaving out money. Single-kind totals start from 0 in each
    // category, because a shop settles on one category and then draws from its table alone.
    for (int c = 0; c < 10; ++c) {
        for (int k = 0; k < kKindSlots; ++k) {
            const int weight = g_curShopSet != nullptr ? g_curShopSet->weights[c][k] : 0;
            if (weight > 0) {
                shopTotal += weight;
                shopTable[shopTableCount++] = {c, k, shopTotal};
            }
            const int single = g_curSingleKindShopSet != nullptr ? g_curSingleKindShopSet->weights[c][k] : 0;
            if (single > 0) {
                singleKindTotals[c] += single;
                singleKindTables[c][singleKindCounts[c]++] = {c, k, singleKindTotals[c]};
            }
        }
    }
}

// lo and hi mark a span of cumulative weight, hi excluded, and are not entry indices. An empty
// span returns false without a draw and leaves the outputs alone.
bool CItem::PickFromTable(int* category, int* kind, const ItemWeightEntry* table, int count, int lo, int hi)
{
    if (lo >= hi) {
        return false;
    }
    const int r = g_pRandom->UniformInt(lo, hi - 1);
    const int index = SearchCumulative(table, count, r);
    if (index < 0 || index >= count) {
        return false;
    }
    *category = table[index].category;
    *kind = table[index].kind;
    return true;
}

// Mode 0 draws from the whole floor table, 1 from goods without money and 2 from money alone. The
// kind it gives is a draw slot for InitItem.
bool CItem::PickRandomKind(int* category, int* kind, int mode)
{
    switch (mode) {
    case 0:
        return PickFromTable(category, kind, floorTable, floorTableCount, 0, floorTotal);
    case 1:
        return PickFromTable(category, kind, floorTable, floorTableCount, 0, totalBeforeMoney);
    case 2:
        return PickFromTable(category, kind, floorTable, floorTableCount, totalBeforeMoney, floorTotal);
    default:
        return false;
    }
}

int CItem::PickMimicLook()
{
    if (categoryTotal == 0) {
        return ItemMoneyOrTrap;
    }
    // Category totals of 10, 10 and 25 give category 0 for draws 0 to 9 and category 2 for 10 to
    // 24; the empty category 1 is passed over.
    const int a = g_pRandom->UniformInt(0, categoryTotal - 1);
    for (int c = 0; c < ItemMoneyOrTrap; ++c) {
        if (categoryTotals[c] > a) {
            return c;
        }
    }
    return ItemMoneyOrTrap;
}

// ---------------------------------------------------------------------------------------------
// Floor placement and shops

bool CItem::FindNearbyCell(int* x, int* y, const CellRect& area)
{
    // One value from 0 to 3 serves the whole search. x and y change only on success, so every
    // attempt is measured from the same original cell.
    const int facing = g_pRandom->Next16() >> 14;
    for (int n = 1; n < 25; ++n) {
        int cx = 0;
        int cy = 0;
        CMap::GetNearCell(cx, cy, *x, *y, n, facing);
        if (area.Contains(cx, cy) && g_pMap->CanHoldItem(cx, cy, true)) {
            *x = cx;
            *y = cy;
            return true;
        }
    }
    return false;
}

// Without an area there is no search for another cell, so a blocked position simply gets no item.
// StockShop calls it this way, which leaves such cells of a shop empty.
bool CItem::PlaceOnFloor(int x, int y, const CellRect* area, bool inShop, bool singleKind, int category)
{
    if (!g_pMap->CanHoldItem(x, y, true) && (area == nullptr || !FindNearbyCell(&x, &y, *area))) {
        return false;
    }
    int pickedCategory = 0;
    int kind = 0;
    const ItemSet* set = g_curItemSet;
    int origin = ItemOriginFloorSet;
    bool picked = false;
    if (inShop) {
        origin = ItemOriginShopSet;
        if (singleKind) {
            set = g_curSingleKindShopSet;
            const bool valid = category >= 0 && category < 10;
            picked = valid && PickFromTable(&pickedCategory, &kind, singleKindTables[category],
                                            singleKindCounts[category], 0, singleKindTotals[category]);
        } else {
            set = g_curShopSet;
            picked = PickFromTable(&pickedCategory, &kind, shopTable, shopTableCount, 0, shopTotal);
        }
    } else {
        picked = PickRandomKind(&pickedCategory, &kind, 0);
    }
    if (!picked) {
        return false;
    }
    // Taken after the pick has succeeded, so a failed pick cannot strand a record outside both
    // lists.
    ItemData* record = TakeFreeRecord();
    if (record == nullptr) {
        return false;
    }
    *record = ItemData{};
    InitItem(record, pickedCategory, kind, {.rebuildName = true}, origin, set);
    record->cellX = x;
    record->cellY = y;
    record->unpaid = inShop;
    record->pixelX = static_cast<float>(x) * 64.0f;
    record->pixelY = static_cast<float>(y) * 64.0f;
    grid[CellIndex(x, y)] = record;
    AddFloorItem(record, false);
    return true;
}

// Returns 0 when no category is allowed, which is also a real category; if its single-kind table
// is empty, PlaceOnFloor then places nothing.
int CItem::PickShopCategory()
{
    int allowed[10];
    int count = 0;
    for (int c = 0; g_curSingleKindShopSet != nullptr && c < 10; ++c) {
        if (g_curSingleKindShopSet->singleKindCategories[c]) {
            allowed[count++] = c;
        }
    }
    return count == 0 ? 0 : allowed[g_pRandom->Range(0, count)];
}

namespace {

// Moves a centre coordinate toward the one door side so that the goods stay within reach of it.
void PullTowardDoor(int& centre, int low, int high, bool doorLow, bool doorHigh)
{
    // With low 10, high 30 and centre 19, a door on the low side alone moves the centre to 16, one
    // on the high side alone to 23. Doors on both sides or neither leave it in place.
    if (doorLow && !doorHigh) {
        if (centre - low > kShopCentreReach) {
            centre = low + kShopCentreReach;
        }
    } else if (doorHigh && !doorLow) {
        if (high - 1 - centre > kShopCentreReach) {
            centre = high - 1 - kShopCentreReach;
        }
    }
}

// With doors only on the crossing sides: keeps the centre within reach of the doors' span.
void PullTowardDoorSpan(int& centre, int low, int high, const int* doors, int doorCount)
{
    // The bounds start crossed, so the first door inside the room sets both. Doors at 12 and 15
    // with the centre at 24 move it to 21; a centre within 6 of the span stays.
    int lo = high - 1;
    int hi = low;
    for (int i = 0; i < doorCount; ++i) {
        lo = std::min(lo, doors[i]);
        hi = std::max(hi, doors[i]);
    }
    if (centre - hi > kShopCentreReach) {
        centre = hi + kShopCentreReach;
    } else if (lo - centre > kShopCentreReach) {
        centre = lo - kShopCentreReach;
    }
}

}  // namespace

void CItem::StockShop(const BYTE* sideFlags, bool singleKind, int room)
{
    if (room < 0 || room >= g_pDungeon->areaCount) {
        return;
    }
    const DungeonArea& area = g_pDungeon->areas[room];
    const int left = area.roomX0;
    const int top = area.roomY0;
    const int right = area.roomX1;
    const int bottom = area.roomY1;
    // The flags are read at even positions: 0 up, 2 left, 4 down and 6 right, so sideFlags needs
    // at least 7 entries.
    const bool up = sideFlags[0];
    const bool leftDoor = sideFlags[2];
    const bool down = sideFlags[4];
    const bool rightDoor = sideFlags[6];
    // The far edges are exclusive: left 10 and right 19 give 14, the exact middle. An even width
    // takes the lower of its two middles.
    int cx = left + (right - left - 1) / 2;
    int cy = top + (bottom - top - 1) / 2;
    PullTowardDoor(cx, left, right, leftDoor, rightDoor);
    PullTowardDoor(cy, top, bottom, up, down);
    const int doorCount = std::min(area.doorCount, static_cast<int>(std::size(area.doorX)));
    if (!leftDoor && !rightDoor && (up || down)) {
        PullTowardDoorSpan(cx, left, right, area.doorX, doorCount);
    }
    if (!up && !down && (leftDoor || rightDoor)) {
        PullTowardDoorSpan(cy, top, bottom, area.doorY, doorCount);
    }
    // Four columns span cx - 1 to cx + 2, so the fourth is allowed only if it stays short of the
    // room's last column. The random number is drawn before that test, so room size does not
    // change the number of draws.
    const int columns = (g_pRandom->Next16() >> 7) < kWideShopChance && cx + 2 < right - 1 ? 4 : 3;
    const int rows = (g_pRandom->Next16() >> 7) < kWideShopChance && cy + 2 < bottom - 1 ? 4 : 3;
    // Drawn once, so that the goods of a single-kind shop share one category.
    const int category = singleKind ? PickShopCategory() : 0;
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            PlaceOnFloor(cx + i - 1, cy + j - 1, nullptr, true, singleKind, category);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Plus values and merging

void CItem::AddPlusValue(ItemData* item, int n)
{
    // Weapons and shields gain plus, amulets and staffs gain uses, each up to 99. Any other
    // category is merely identified and renamed.
    if (item->category == ItemWeapon || item->category == ItemShield) {
        item->plus = std::min(item->plus + n, kMaxPlus);
    } else if (item->category == ItemAmulet || item->category == ItemStaff) {
        item->count = std::min(item->count + n, kMaxUses);
    }
    Identify(item, false, false);
    SetIdentified(item);
    UpdateName(item);
    if (item->equipped) {
        g_pCharacter->UpdateEquipment();
    }
}

// Shared seals double first, then the digging seals are settled, then free slots take the rest.
// Neither doubling nor the inherent seal uses a slot. A shield with 2 slots, inherent seal 3 and
// added seal 5, merged with one bearing 1, 5 and 9, gets 5 doubled, takes 1 and loses 9.
void CItem::MergeSeals(ItemData* target, const ItemData* other, const int* order, int orderCount, bool weapon)
{
    const int inherent = InherentSeal(target->category, target->kind);
    const BYTE* record = KindRecord(target->category, target->kind);
    const int slots = record != nullptr ? ItemKindInt(record, 92) : 0;
    DWORD otherSeals = other->seals;
    DWORD otherDoubled = other->doubledSeals;
    int used = 0;
    for (int seal = 0; seal < 32; ++seal) {
        if ((target->seals & Bit(seal)) && seal != inherent) {
            ++used;
        }
    }
    for (int i = 0; i < orderCount; ++i) {
        const DWORD bit = Bit(order[i]);
        if ((target->seals & bit) && (otherSeals & bit)) {
            target->doubledSeals |= bit;
        }
    }
    if (weapon) {
        // When either side digs without wear, the other weapon's wearing seal is struck from the
        // working copies before it can use up a slot.
        const bool eitherForever = ((target->seals | otherSeals) & Bit(WeaponSealDigsWithoutWear)) != 0;
        if (eitherForever && (otherSeals & Bit(WeaponSealDigs))) {
            otherSeals &= ~Bit(WeaponSealDigs);
            otherDoubled &= ~Bit(WeaponSealDigs);
        }
        // The lasting seal takes over the slot of the wearing one, so used stays as counted. An
        // inherent digging seal is not swapped out this way.
        if (inherent != WeaponSealDigs && (target->seals & Bit(WeaponSealDigs)) &&
            (otherSeals & Bit(WeaponSealDigsWithoutWear))) {
            target->seals &= ~Bit(WeaponSealDigs);
            target->doubledSeals &= ~Bit(WeaponSealDigs);
            target->seals |= Bit(WeaponSealDigsWithoutWear);
            target->doubledSeals |= otherDoubled & Bit(WeaponSealDigsWithoutWear);
        }
    }
    for (int i = 0; i < orderCount && used < slots; ++i) {
        const DWORD bit = Bit(order[i]);
        if ((otherSeals & bit) && !(target->seals & bit)) {
            target->seals |= bit;
            target->doubledSeals |= otherDoubled & bit;
            ++used;
        }
    }
}

void CItem::MergeValues(ItemData* target, const ItemData* other, int base, bool curseImmune, bool halfMode)
{
    target->curseKnown = 1;
    target->valuesKnown = 1;
    // Either curse carries over unless the target is curse-proof; as the seals are merged
    // beforehand, a curse-proof seal just inherited lifts the curse.
    target->cursed = !curseImmune && (target->cursed || other->cursed);
    int plus = target->plus + other->plus;
    if (halfMode) {
        // +5 with +3 gives 5 + 2 = 7, and +5 with -3 gives 5 - 2 = 3.
        const int larger = std::max(target->plus, other->plus);
        const int smaller = std::min(target->plus, other->plus);
        plus = larger + HalfAwayFromZero(smaller);
    }
    // Keeps strength and plus together at zero or more, using the target's strength: base 2 with
    // -4 becomes -2.
    if (base + plus < 0) {
        plus = -base;
    } else {
        plus = std::min(plus, kMaxPlus);
    }
    target->plus = plus;
    // Two counts are summed and become exact, whatever was known before. A count from other alone
    // brings its range along, and a count of target alone stays as it is.
    if (target->count > 0 && other->count > 0) {
        target->count = std::min(target->count + other->count, kMaxMergedUses);
        target->usesLow = target->usesHigh = target->count;
        target->usesExact = 1;
    } else if (other->count > 0) {
        target->count = other->count;
        target->usesLow = other->usesLow;
        target->usesHigh = other->usesHigh;
        target->usesExact = other->usesExact;
    }
    if (target->unpaid) {
        target->charged = 1;
    }
    UpdateName(target);
}

void CItem::MergeWeapons(ItemData* target, const ItemData* other, bool halfMode)
{
    const int inherent = InherentSeal(ItemWeapon, target->kind);
    // Two weapons that dig by nature and have at least 150 uses together, such as 80 and 70,
    // become the kind that digs without wear. It starts afresh, without the plus, curse or added
    // seals of either, so the usual merge is skipped.
    if (inherent == WeaponSealDigs && InherentSeal(ItemWeapon, other->kind) == WeaponSealDigs &&
        target->count + other->count >= kEverlastingDiggerUses) {
        target->kind = kEverlastingDiggerKind;
        target->seals = Bit(WeaponSealDigsWithoutWear);
        target->doubledSeals = 0;
        target->plus = 0;
        target->count = target->usesLow = target->usesHigh = 0;
        target->origin = ItemOriginFixed;
        target->usesExact = target->cursed = target->read = target->unpaid = target->charged = 0;
        target->curseKnown = target->kindKnown = target->valuesKnown = target->seen = 1;
        UpdateName(target);
        return;
    }
    // Seals are merged before the values, because the curse-proof argument of the next call is
    // read from the merged bits.
    MergeSeals(target, other, kWeaponSealOrder, static_cast<int>(std::size(kWeaponSealOrder)), true);
    MergeValues(target, other, BaseStrength(ItemWeapon, target->kind),
                (target->seals & Bit(WeaponSealCurseProof)) != 0, halfMode);
}

void CItem::MergeShields(ItemData* target, const ItemData* other, bool halfMode)
{
    MergeSeals(target, other, kShieldSealOrder, static_cast<int>(std::size(kShieldSealOrder)), false);
    MergeValues(target, other, BaseStrength(ItemShield, target->kind),
                (target->seals & Bit(ShieldSealCurseProof)) != 0, halfMode);
}
