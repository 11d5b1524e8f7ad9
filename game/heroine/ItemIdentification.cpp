// Identification of item kinds: the run's knowledge, deduction, the appearance shuffle and the
// names the player gives to unknown kinds.
#include "heroine/Item.h"

#include "common/DungeonRecords.h"
#include "common/ItemKindLayout.h"
#include "common/LittleEndian.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "heroine/Character.h"
#include "heroine/ScrollKind.h"
#include "heroine/Trap.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace {

// Indexed by identification row. The name prefixes below, the kind counts and the knowledge arrays
// use the same row order.
constexpr int kRowCategories[CItem::kIdentRows] = {ItemBracelet, ItemAmulet, ItemGrass, ItemStaff, ItemScroll};
constexpr WCHAR kUserNamePrefixes[CItem::kIdentRows][3] = {u"腕：", u"守：", u"草：", u"杖：", u"巻："};
constexpr int kMaxUserNameUnits = 6;

namespace L = ItemKindLayout;

constexpr int kFullCurseLevel = 7;

// A missing record gives 0, which NoteUseResult ignores as a code and IsCandidate takes as a
// scroll that asks for no target.
int ScrollRecordInt(int kind, int offset)
{
    const BYTE* record = CItem::KindRecord(ItemScroll, kind);
    return record != nullptr ? ItemKindInt(record, offset) : 0;
}

// The row is tested before it indexes the counts. Categories without a row arrive here as a
// negative row, so this one test also turns them away.
bool IsValidRowKind(int row, int kind)
{
    return row >= 0 && row < CItem::kIdentRows && kind >= 0 && kind < CItem::kRowKindCounts[row];
}

// The first kind that takes part in candidate lists and has an appearance (grass kind 0 is always
// known).
constexpr int FirstListedKind(int row)
{
    return row == IdentRowGrass ? L::kKnownGrassKinds : 0;
}

// Where each row's block of names starts in the appearance table: the rows' listed kinds one after
// the other.
constexpr std::array<int, CItem::kIdentRows> AppearanceBlockStarts()
{
    std::array<int, CItem::kIdentRows> starts{};
    for (int row = 1; row < CItem::kIdentRows; ++row) {
        starts[row] = starts[row - 1] + CItem::kRowKindCounts[row - 1] - FirstListedKind(row - 1);
    }
    return starts;
}

constexpr std::array<int, CItem::kIdentRows> kAppearanceBlockStart = AppearanceBlockStarts();

}  // namespace

// ---------------------------------------------------------------------------------------------
// Appearance shuffle

int CItem::NextAppearanceValue()
{
    appearanceState = appearanceState * 2100005341u + 418634279u;
    return static_cast<int>((appearanceState >> 16) & 0x7FFF);
}

// Fills the array with a random permutation of 0 to n - 1 by drawing from a shrinking list; n must
// not exceed kMaxIdentKinds. For n = 3 and a first value of 20000, k is 60000 / 32768 = 1, so
// array[0] is 1 and {0, 2} remain. A next value of 30000 again gives k = 1, which picks 2, and 0
// is left for last.
void CItem::Shuffle(int* array, int n)
{
    int remaining[kMaxIdentKinds];
    for (int i = 0; i < n; ++i) {
        remaining[i] = i;
    }
    for (int j = 0; j < n; ++j) {
        const int r = NextAppearanceValue();
        // As r stays below 32768, k stays below n - j and always points at an entry still in the
        // list.
        const int k = (n - j) * r / 32768;
        array[j] = remaining[k];
        // Closes the gap left by the drawn entry and keeps the rest in order, on which later draws
        // depend.
        std::copy(remaining + k + 1, remaining + (n - j), remaining + k);
    }
}

// The five shuffles share one generator state, so the same seed gives the same appearances only
// while their order and sizes stay the same. Changing one shifts the values of all that follow.
// itemSeed keeps the seed, since appearanceState moves on with each draw.
void CItem::ShuffleAppearances(DWORD seed)
{
    appearanceState = seed;
    itemSeed = seed;
    Shuffle(appearanceBracelets, 27);
    Shuffle(appearanceAmulets, 20);
    // Grass kind 0 takes no part in the shuffle; kinds 1 to 22 share out the values 0 to 21.
    appearanceGrass[0] = 0;
    Shuffle(appearanceGrass + 1, 22);
    Shuffle(appearanceStaffs, 28);
    Shuffle(appearanceScrolls, 30);
}

int* CItem::AppearanceArray(int category)
{
    return const_cast<int*>(static_cast<const CItem*>(this)->AppearanceArray(category));
}

const int* CItem::AppearanceArray(int category) const
{
    switch (category) {
    case ItemBracelet:
        return appearanceBracelets;
    case ItemAmulet:
        return appearanceAmulets;
    case ItemGrass:
        return appearanceGrass;
    case ItemStaff:
        return appearanceStaffs;
    case ItemScroll:
        return appearanceScrolls;
    default:
        return nullptr;
    }
}

// Takes an appearance index within the category's block, not a kind, so no shuffle is applied. A
// category without a row, or an index that leads outside the table, falls back to record 0.
AppearanceName CItem::GetAppearance(int category, int index) const
{
    const int row = IdentRow(category);
    int record = row < 0 ? 0 : kAppearanceBlockStart[row] + index;
    if (record < 0 || record >= g_appearanceNameCount) {
        record = 0;
    }
    if (g_appearanceNames == nullptr) {
        return AppearanceName{};
    }
    return ReadAppearanceName(record);
}

// Goes from a kind through the run's shuffle to its appearance name. Unlike GetAppearance it has
// no fallback record: an invalid kind or a missing table gives a null text of length 0.
ItemText CItem::GetShuffledAppearance(int category, int kind) const
{
    const int row = IdentRow(category);
    if (!IsValidRowKind(row, kind) || g_appearanceNames == nullptr) {
        return {nullptr, 0};
    }
    const int record = kAppearanceBlockStart[row] + AppearanceArray(category)[kind];
    if (record < 0 || record >= g_appearanceNameCount) {
        return {nullptr, 0};
    }
    const BYTE* data = g_appearanceNames + static_cast<std::ptrdiff_t>(record) * L::Appearance::kSize;
    // The stored length is clamped to the name field, so a reader that trusts it stays inside the
    // record.
    return {ItemKindText(data, L::Appearance::kName),
            std::clamp(ItemKindInt(data, L::Appearance::kLength), 0, L::Appearance::kNameUnits)};
}

// ---------------------------------------------------------------------------------------------
// Knowledge of kinds

void CItem::SetKindKnown(int row, int kind, bool checkLast)
{
    if (!IsValidRowKind(row, kind)) {
        return;
    }
    // Set before the chain starts: CheckCandidates skips known kinds, and this is what ends the
    // recursion.
    known[row][kind] = 1;
    seen[row][kind] = 1;
    IdentifyKind(kRowCategories[row], kind, true);
    if (checkLast) {
        CheckLastUnknownKind(row);
    }
}

// Updates the floor items here and leaves the heroine's side to MarkKindIdentified. Without full,
// the flags stay as they are and only the names are rebuilt.
void CItem::IdentifyKind(int category, int kind, bool full)
{
    for (ItemData* item = m_floorHead; item != nullptr; item = item->next) {
        if (item->category != category || item->kind != kind) {
            continue;
        }
        if (full) {
            item->kindKnown = 1;
            item->seen = 1;
            // This bracelet's curse state counts as known as soon as its kind is.
            if (category == ItemBracelet && kind == BraceletKindOf(BraceletGuardsCurse)) {
                item->curseKnown = 1;
            }
        }
        UpdateName(item);
    }
    g_pCharacter->MarkKindIdentified(category, kind, full);
}

// The known flags are read afresh on each pass, because a check can identify kinds further along
// the same row.
void CItem::CheckLastUnknownKind(int row)
{
    for (int kind = 0; kind < kRowKindCounts[row]; ++kind) {
        if (!known[row][kind]) {
            CheckCandidates(row, kind);
        }
    }
}

// Counts the kinds that an unknown kind could still turn out to be. Known and invalid kinds give
// 0, so callers must rule those out before they take a low count as a deduction.
int CItem::CountCandidates(int row, int kind)
{
    if (!IsValidRowKind(row, kind) || known[row][kind]) {
        return 0;
    }
    int count = 0;
    for (int j = FirstListedKind(row); j < kRowKindCounts[row]; ++j) {
        count += IsCandidate(row, kind, j) ? 1 : 0;
    }
    return count;
}

// Tells whether, from what the player has learnt, items of this kind could still prove to be the
// candidate. Kinds already known and kinds excluded earlier are out.
bool CItem::IsCandidate(int row, int kind, int candidate) const
{
    if (!IsValidRowKind(row, kind) || !IsValidRowKind(row, candidate) || candidate < FirstListedKind(row)) {
        return false;
    }
    if (known[row][candidate] || deduction[row][kind][candidate]) {
        return false;
    }
    const int category = kRowCategories[row];
    // Once a kind has been seen its price is a clue: if it costs 500, candidates that cost 1000
    // drop out.
    if (seen[row][kind] && KindBuyPrice(category, candidate) != KindBuyPrice(category, kind)) {
        return false;
    }
    // A scroll marked as read can only be one of those that ask for a target.
    return !(row == IdentRowScroll && read[kind] && ScrollRecordInt(candidate, L::Scroll::kAsksTarget) == 0);
}

void CItem::CheckCandidates(int row, int kind)
{
    if (IsValidRowKind(row, kind) && !known[row][kind] && CountCandidates(row, kind) <= 1) {
        // The message is added before the kind becomes known, so it comes ahead of messages for
        // kinds the chain identifies next.
        g_pMessageWindow->AddPopupRow(row, kind, false);
        SetKindKnown(row, kind, true);
    }
}

// Same test as CheckCandidates, but the message row is added with its last argument true;
// LearnScrollKind chooses between the two.
void CItem::CheckCandidatesRead(int row, int kind)
{
    if (IsValidRowKind(row, kind) && !known[row][kind] && CountCandidates(row, kind) <= 1) {
        g_pMessageWindow->AddPopupRow(row, kind, true);
        SetKindKnown(row, kind, true);
    }
}

// Records that the item is not the kind belonging to an effect code. Codes count from 1, so code 5
// excludes kind 4 and code 0 becomes -1, which fails the range check. A kind is never excluded
// from being itself.
void CItem::NoteUseResult(int category, int kind, int code)
{
    const int row = IdentRow(category);
    const int excluded = code - 1;
    if (!IsValidRowKind(row, kind) || !IsValidRowKind(row, excluded) || known[row][kind] ||
        deduction[row][kind][excluded] || kind == excluded) {
        return;
    }
    deduction[row][kind][excluded] = 1;
    CheckCandidates(row, kind);
}

// Returns true only if something new was excluded, so callers can skip the candidate check
// otherwise. The row, the kind and the listed kinds are used as indexes unchecked, and the caller
// must have validated them. The kind itself may be in the list; it is passed over.
bool CItem::ExcludeKinds(int row, int kind, const int* kinds, int count)
{
    bool any = false;
    for (int i = 0; i < count; ++i) {
        BYTE& excluded = deduction[row][kind][kinds[i]];
        if (kinds[i] != kind && !excluded) {
            excluded = 1;
            any = true;
        }
    }
    return any;
}

// keep needs an entry for each kind in the row. Entries left false are excluded, apart from the
// kind itself.
bool CItem::ExcludeAllBut(int row, int kind, const bool* keep)
{
    int kinds[kMaxIdentKinds];
    int count = 0;
    for (int j = 0; j < kRowKindCounts[row]; ++j) {
        if (!keep[j]) {
            kinds[count++] = j;
        }
    }
    return ExcludeKinds(row, kind, kinds, count);
}

namespace {

// Runs one fixed exclusion rule: nothing for a known or invalid kind, the candidate check when
// something new was excluded.
template <typename Rule>
void RunRule(CItem& items, int row, int kind, Rule rule)
{
    // Tested before the rule runs, since the exclusion helpers index the tables without checks.
    if (!IsValidRowKind(row, kind) || items.known[row][kind]) {
        return;
    }
    if (rule()) {
        items.CheckCandidates(row, kind);
    }
}

}  // namespace

// Narrows either kind of the pair 17 and 18 down to the pair. If 18 is already known, 17 then has
// only itself left and is identified at once.
void CItem::ExcludeBraceletKinds(int kind)
{
    if (kind != 17 && kind != 18) {
        return;
    }
    RunRule(*this, IdentRowBracelet, kind, [&] {
        bool keep[kMaxIdentKinds] = {};
        keep[17] = keep[18] = true;
        return ExcludeAllBut(IdentRowBracelet, kind, keep);
    });
}

// Any of these three may be the kind itself, which ExcludeKinds leaves in place.
void CItem::ExcludeStaffKindsA(int kind)
{
    static constexpr int kKinds[] = {10, 11, 12};
    RunRule(*this, IdentRowStaff, kind, [&] { return ExcludeKinds(IdentRowStaff, kind, kKinds, 3); });
}

// Works on staffs 11 and 12 as the bracelet rule does on its pair: each can then only be taken for
// the other.
void CItem::ExcludeStaffKindsB(int kind)
{
    if (kind != 11 && kind != 12) {
        return;
    }
    RunRule(*this, IdentRowStaff, kind, [&] {
        bool keep[kMaxIdentKinds] = {};
        keep[11] = keep[12] = true;
        return ExcludeAllBut(IdentRowStaff, kind, keep);
    });
}

// Of the 28 staff kinds this leaves 9 to 12, 15 to 19, 24 and 27, plus the kind itself.
void CItem::ExcludeStaffKindsC(int kind)
{
    static constexpr int kKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 20, 21, 22, 23, 25, 26, 14};
    RunRule(*this, IdentRowStaff, kind,
            [&] { return ExcludeKinds(IdentRowStaff, kind, kKinds, static_cast<int>(std::size(kKinds))); });
}

// Each fact that holds removes the staffs it speaks against; a fact that is false keeps them
// possible. If only thrown is false, staff 15 alone is kept, and if all four are true nothing is,
// so the kind has just itself left and is identified.
void CItem::ExcludeStaffKindsD(int kind, StaffMissFacts facts)
{
    RunRule(*this, IdentRowStaff, kind, [&] {
        bool keep[kMaxIdentKinds] = {};
        keep[15] = !facts.thrown;
        keep[18] = keep[19] = !facts.drainable;
        keep[24] = !facts.canLevelDown;
        keep[27] = !facts.canLevelUp;
        return ExcludeAllBut(IdentRowStaff, kind, keep);
    });
}

void CItem::ExcludeStaffKindsE(int kind)
{
    RunRule(*this, IdentRowStaff, kind, [&] {
        bool keep[kMaxIdentKinds] = {};
        // The end is exclusive, so this keeps 10 to 15.
        std::fill(keep + 10, keep + 16, true);
        keep[23] = true;
        return ExcludeAllBut(IdentRowStaff, kind, keep);
    });
}

// Exclusions add up over several rules: after rule E has left 10 to 15 and 23, this one narrows
// them to 11, 12, 14 and 15, besides the kind itself.
void CItem::ExcludeStaffKindsF(int kind)
{
    RunRule(*this, IdentRowStaff, kind, [&] {
        bool keep[kMaxIdentKinds] = {};
        keep[11] = keep[12] = keep[14] = keep[15] = true;
        return ExcludeAllBut(IdentRowStaff, kind, keep);
    });
}

// An item drawn from a set can't be of a kind with weight 0 in that set, so those kinds are
// excluded. A null set teaches nothing.
void CItem::ExcludeBySet(int category, int kind, const ItemSet* set)
{
    const int row = IdentRow(category);
    if (set == nullptr || !IsValidRowKind(row, kind) || known[row][kind]) {
        return;
    }
    int kinds[kMaxIdentKinds];
    int count = 0;
    for (int j = 0; j < kRowKindCounts[row]; ++j) {
        if (set->weights[category][j] == 0) {
            kinds[count++] = j;
        }
    }
    if (ExcludeKinds(row, kind, kinds, count)) {
        CheckCandidates(row, kind);
    }
}

void CItem::NoteScrollUse(const ItemData* item)
{
    // The scroll scattered from her pack, so it is not of the kind that stays with her when she trips.
    if (item->category == ItemScroll) {
        NoteUseResult(ItemScroll, item->kind, ScrollRecordInt(ScrollDrainWater, L::Scroll::kDeductionCode));
    }
}

// ---------------------------------------------------------------------------------------------
// Identifying single items

void CItem::Identify(ItemData* item, bool rebuildName, bool force)
{
    if (!item->curseKnown || force) {
        item->curseKnown = 1;
        ApplyIdentify(item);
    }
    // A caller may have learnt something else about the item (its values on equipping), so the
    // shown fields are rebuilt even when the curse was known before.
    if (rebuildName) {
        UpdateName(item);
    }
}

// Draws what conclusions it can from an item whose curse state was just learnt. Identify sets
// curseKnown first, and the curse test below relies on that.
void CItem::ApplyIdentify(ItemData* item)
{
    const int category = item->category;
    const int kind = item->kind;
    const bool curseProofKind = (category == ItemBracelet && kind == BraceletKindOf(BraceletGuardsCurse)) ||
                                (category == ItemScroll && kind == ScrollUncurse);
    if (curseProofKind) {
        // Only items drawn from a floor or shop set can reveal their kind this way. Items of other
        // origins keep a null set and skip the test.
        const ItemSet* set = nullptr;
        if (item->origin == ItemOriginFloorSet) {
            set = g_curItemSet;
        } else if (item->origin == ItemOriginShopSet) {
            set = g_pMap->isSingleKindShop ? g_curSingleKindShopSet : g_curShopSet;
        }
        if (set != nullptr && CurseLevel(category, set) == kFullCurseLevel) {
            g_pCharacter->IdentifyByEffect(IdentRow(category), kind);
        }
    }
    // A cursed bracelet or scroll can't be the kind that is proof against curses, so that kind is
    // excluded for it.
    if (item->cursed && item->curseKnown) {
        if (category == ItemBracelet) {
            NoteUseResult(ItemBracelet, kind, BraceletGuardsCurse);
        } else if (category == ItemScroll) {
            NoteUseResult(ItemScroll, kind, ScrollRecordInt(ScrollUncurse, L::Scroll::kDeductionCode));
        }
    }
    // Shop goods are left out here; NoteShopGoods compares them with the shop's set.
    if (item->origin == ItemOriginFloorSet) {
        ExcludeBySet(category, kind, g_curItemSet);
    }
}

// For amulets and staffs the range of possible uses shrinks to the real count: 3 to 6 with 4 left
// becomes 4 to 4. The name is not rebuilt here.
void CItem::SetIdentified(ItemData* item)
{
    item->valuesKnown = 1;
    if (item->category == ItemAmulet || item->category == ItemStaff) {
        item->usesLow = item->usesHigh = item->count;
    }
}

bool CItem::IsFullyKnown(const ItemData* item)
{
    return item->kindKnown && item->curseKnown && item->valuesKnown;
}

void CItem::IdentifyAndUncurse(ItemData* item)
{
    // Must come before the curse is cleared, because ApplyIdentify learns from a cursed item that
    // it isn't the curse-proof kind. The name waits until the end so that it shows the item
    // without its curse.
    Identify(item, false, false);
    item->cursed = 0;
    UpdateName(item);
}

bool CItem::IsKindUnknown(int category, int kind) const
{
    const int row = IdentRow(category);
    return IsValidRowKind(row, kind) && !known[row][kind];
}

// Rebuilds the name only when the item's flag differs from the run's knowledge. The seen flag is
// not touched.
void CItem::RefreshKnownName(ItemData* item)
{
    const int row = IdentRow(item->category);
    if (IsValidRowKind(row, item->kind) && known[row][item->kind] != item->kindKnown) {
        item->kindKnown = known[row][item->kind];
        UpdateName(item);
    }
}

// Copies both flags but leaves the name alone, so a caller that shows the item has to rebuild it.
void CItem::RefreshIdentState(ItemData* item) const
{
    const int row = IdentRow(item->category);
    if (IsValidRowKind(row, item->kind)) {
        item->kindKnown = known[row][item->kind];
        item->seen = seen[row][item->kind];
    }
}

// ---------------------------------------------------------------------------------------------
// Shops and scrolls

bool CItem::NoteKindSeen(int category, int kind)
{
    const int row = IdentRow(category);
    if (!IsValidRowKind(row, kind) || seen[row][kind] || known[row][kind]) {
        return false;
    }
    seen[row][kind] = 1;
    return true;
}

void CItem::RefreshSeenFlag(ItemData* item) const
{
    const int row = IdentRow(item->category);
    if (IsValidRowKind(row, item->kind)) {
        item->seen = seen[row][item->kind];
    }
}

void CItem::RefreshSeenFlags()
{
    for (ItemData* item = m_floorHead; item != nullptr; item = item->next) {
        RefreshSeenFlag(item);
    }
}

// Sets the entry of each category in which a new kind was seen and clears none, so the caller must
// zero the array, which is indexed by category.
void CItem::NoteShopKinds(BYTE* flags)
{
    for (ItemData* item = m_floorHead; item != nullptr; item = item->next) {
        if (g_pMap->shopRect.Contains(item->cellX, item->cellY) && NoteKindSeen(item->category, item->kind)) {
            flags[item->category] = 1;
        }
    }
}

void CItem::NoteShopGoods()
{
    const ItemSet* set = g_pMap->isSingleKindShop ? g_curSingleKindShopSet : g_curShopSet;
    for (ItemData* item = m_floorHead; item != nullptr; item = item->next) {
        // Both tests are needed: an item from elsewhere lying in the shop was not drawn from the
        // shop's set, so the set's weights say nothing about it.
        if (item->origin == ItemOriginShopSet && g_pMap->shopRect.Contains(item->cellX, item->cellY)) {
            ExcludeBySet(item->category, item->kind, set);
        }
    }
}

void CItem::NoteScrollRead(const ItemData* item)
{
    if (item->category != ItemScroll || !IsValidRowKind(IdentRowScroll, item->kind) ||
        known[IdentRowScroll][item->kind] || read[item->kind]) {
        return;
    }
    // Recorded only for the first reading of an unknown scroll. Playback enters at
    // LearnScrollKind, so nothing is recorded twice.
    g_pReplay->RecordScrollLearned(item->kind);
    LearnScrollKind(item->kind, true);
}

void CItem::LearnScrollKind(int kind, int readVariant)
{
    // Replay playback passes the recorded kind: one out of range is ignored.
    if (!IsValidRowKind(IdentRowScroll, kind)) {
        return;
    }
    // Must be set before the candidate check below, which uses it to drop scrolls that ask for no
    // target.
    read[kind] = 1;
    g_pCharacter->MarkScrollKind(kind);
    for (ItemData* item = m_floorHead; item != nullptr; item = item->next) {
        if (item->category == ItemScroll && item->kind == kind) {
            item->read = 1;
        }
    }
    if (readVariant) {
        CheckCandidatesRead(IdentRowScroll, kind);
    } else {
        CheckCandidates(IdentRowScroll, kind);
    }
}

// ---------------------------------------------------------------------------------------------
// Names of kinds

ItemText CItem::GetKindRealName(int category, int kind)
{
    // Indexed by category. Bombs have -1 and so take the fallback to grass kind 0.
    static constexpr int kNameLengthOffsets[] = {
        L::Equipment::kNameLength, L::Equipment::kNameLength, L::Arrow::kNameLength, -1,
        L::Accessory::kNameLength, L::Accessory::kNameLength, L::RiceBall::kNameLength,
        L::Plant::kNameLength,     L::Plant::kNameLength,     L::Scroll::kNameLength};
    if (category == ItemMoneyOrTrap) {
        int length = 0;
        const WCHAR* name = g_pTrap != nullptr ? g_pTrap->GetTrapName(kind, &length) : nullptr;
        return {name, name != nullptr ? length : 0};
    }
    const BYTE* record = category >= 0 && category < ItemMoneyOrTrap && kNameLengthOffsets[category] >= 0
                             ? KindRecord(category, kind)
                             : nullptr;
    if (record == nullptr) {
        // The category changes along with the record, so that the length is read at the offset
        // that fits a grass record.
        category = ItemGrass;
        record = KindRecord(ItemGrass, 0);
        if (record == nullptr) {
            return {nullptr, 0};
        }
    }
    return {ItemKindText(record, L::Equipment::kName), ItemKindInt(record, kNameLengthOffsets[category])};
}

ItemText CItem::GetKindReading(int category, int kind)
{
    const BYTE* record = IdentRow(category) >= 0 ? KindRecord(category, kind) : nullptr;
    if (record == nullptr) {
        return {nullptr, 0};
    }
    // Every record with a reading keeps it at the same place.
    static_assert(L::Plant::kReading1 == L::Accessory::kReading1 && L::Scroll::kReading1 == L::Accessory::kReading1);
    // The text sits at a shared offset but its length does not, so the offset depends on the
    // category.
    const int lengthOffset = category == ItemGrass || category == ItemStaff ? L::Plant::kReading1Length
                             : category == ItemScroll                      ? L::Scroll::kReading1Length
                                                                           : L::Accessory::kReading1Length;
    return {ItemKindText(record, L::Accessory::kReading1), ItemKindInt(record, lengthOffset)};
}

// Never returns null: a pair without a slot of its own is given that of grass kind 0. The value
// returned beside the slot holds the name's length, prefix included.
WCHAR* CItem::GetUserNameSlot(int category, int kind, int** value)
{
    int row = IdentRow(category);
    if (!IsValidRowKind(row, kind)) {
        row = IdentRowGrass;
        kind = 0;
    }
    *value = &userNameValues[row][kind];
    return userNames[row][kind];
}

void CItem::SetUserName(int category, int kind, const WCHAR* text, int length)
{
    int* value = nullptr;
    WCHAR* slot = GetUserNameSlot(category, kind, &value);
    // The old name goes before the new one is checked, so empty, null or overlong text erases it.
    // Three typed units give a stored length of 5, two of them the prefix.
    std::fill(slot, slot + kUserNameUnits, WCHAR{0});
    *value = 0;
    const int row = IdentRow(category);
    if (row < 0 || length <= 0 || length > kMaxUserNameUnits || text == nullptr) {
        return;
    }
    std::copy(kUserNamePrefixes[row], kUserNamePrefixes[row] + 2, slot);
    std::copy(text, text + length, slot + 2);
    *value = length + 2;
}

// Compares only the first length units, so a text matches every reading that begins with it. The
// result counts readings, not kinds: a kind adds 2 if both of its readings match.
int CItem::FindKindsByReading(int category, const WCHAR* text, int length, ItemText* firstMatch) const
{
    const int row = IdentRow(category);
    if (row < 0 || length < 0 || length > L::kReadingUnits) {
        return 0;
    }
    int matches = 0;
    for (int kind = FirstListedKind(row); kind < kRowKindCounts[row]; ++kind) {
        const BYTE* record = KindRecord(category, kind);
        if (record == nullptr) {
            continue;
        }
        bool matched = false;
        for (const int offset : {18, 32}) {
            if (std::equal(text, text + length, ItemKindText(record, offset))) {
                ++matches;
                matched = true;
            }
        }
        if (matched && firstMatch != nullptr) {
            *firstMatch = GetKindReading(category, kind);
        }
    }
    return matches;
}

// ---------------------------------------------------------------------------------------------
// The replay's snapshot of the run's knowledge

void CItem::WriteIdentSnapshot(BYTE* out) const
{
    std::memcpy(out, deduction, sizeof deduction);
    out += sizeof deduction;
    std::memcpy(out, known, sizeof known);
    out += sizeof known;
    std::memcpy(out, seen, sizeof seen);
    out += sizeof seen;
    std::memcpy(out, read, sizeof read);
}

// Restores only the run's tables. Flags and names on existing items stay as they were until
// something like RefreshIdentState or RefreshKnownName is called for them.
void CItem::ReadIdentSnapshot(const BYTE* in)
{
    std::memcpy(deduction, in, sizeof deduction);
    in += sizeof deduction;
    std::memcpy(known, in, sizeof known);
    in += sizeof known;
    std::memcpy(seen, in, sizeof seen);
    in += sizeof seen;
    std::memcpy(read, in, sizeof read);
}
