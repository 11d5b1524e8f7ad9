/*
 * Converts the replay head, the floor records and the reseed records to and from fixed
 * little-endian byte layouts, and checks whether a floor record can be played. Each writer has a
 * reader that uses the same offsets and order, so the two must be changed as a pair. Reading a
 * floor record copies the values without judging them; IsFloorRecordPlayable does that afterwards
 * and relies on IsStoredItemValid for the items. The checksum works on the stored bytes, not on
 * the structs.
 */
#include "scenes/ReplayRecords.h"

#include <cstring>

#include "common/LittleEndian.h"
#include "frame/ItemTables.h"
#include "heroine/Character.h"

namespace {

constexpr std::size_t kItemsOffset = 0;
constexpr std::size_t kCommandsOffset = 2640;
// The commands end here: 2640 + 2002 * 4 = 10648, which an assertion below confirms.
constexpr std::size_t kSeedsOffset = 10648;
// Three seed words of 4 bytes lie before this block. The learn steps then have 28 bytes up to the
// values, and the values have 44 up to the command count. No assertion covers these two, so
// raising either count means moving the offsets that follow.
constexpr std::size_t kLearnStepsOffset = 10660;
constexpr std::size_t kValuesOffset = 10688;
constexpr std::size_t kCommandCountOffset = 10732;
constexpr std::size_t kIdentOffset = 10736;
constexpr std::size_t kLearnedHereOffset = 15566;
constexpr std::size_t kCommandSize = 4;

constexpr int kColourClasses = 6;

static_assert(kIdentOffset + kReplayIdentSize == kLearnedHereOffset);
static_assert(kItemsOffset + kReplayInventorySlots * kItemDataSize == kCommandsOffset);
static_assert(kCommandsOffset + kReplayMaxCommands * kCommandSize == kSeedsOffset);

std::uint32_t Word(int value) { return static_cast<std::uint32_t>(value); }
// The cast brings back negative numbers stored through Word, so the range checks can see them.
int Int(const BYTE* in) { return static_cast<int>(LoadLE32(in)); }

}  // namespace

bool IsStoredItemValid(const ItemData& item)
{
    // The category must be checked first, because it is the index into g_itemKindCounts below.
    if (item.category < 0 || item.category >= kItemTableCategoryCount) {
        return false;
    }
    return item.kind >= 0 && item.kind < g_itemKindCounts[item.category] && item.nameLength >= 0 &&
           item.nameLength <= kItemNameUnits && item.priceTagLength >= 0 &&
           item.priceTagLength <= kItemPriceTagUnits && item.colourClass >= 0 && item.colourClass < kColourClasses;
}

// The count is in 4-byte words, not bytes. The sum is unsigned and simply wraps on overflow.
DWORD AddChecksum(const BYTE* words, std::size_t count)
{
    DWORD sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += LoadLE32(words + 4 * i);
    }
    return sum;
}

void WriteReplayHead(const ReplayHead& head, BYTE* out)
{
    // This order is the file layout; ReadReplayHead lists the same fields in the same order.
    const DWORD words[8] = {head.version,   head.runSeeds[0], head.runSeeds[1],  head.itemSeed,
                            head.imageSize, head.lastFloor,   head.reseedCount, head.reseedSum};
    for (int i = 0; i < 8; ++i) {
        StoreLE32(out + 4 * i, words[i]);
    }
}

void ReadReplayHead(const BYTE* in, ReplayHead& head)
{
    DWORD* words[8] = {&head.version,   &head.runSeeds[0], &head.runSeeds[1],  &head.itemSeed,
                       &head.imageSize, &head.lastFloor,   &head.reseedCount, &head.reseedSum};
    for (int i = 0; i < 8; ++i) {
        *words[i] = LoadLE32(in + 4 * i);
    }
}

void WriteFloorRecord(const ReplayFloorRecord& record, BYTE* out)
{
    // Bytes not covered by a block below are written as zero, so equal records give equal bytes.
    std::memset(out, 0, kReplayFloorRecordSize);
    for (int i = 0; i < kReplayInventorySlots; ++i) {
        WriteItemData(record.items[i], out + kItemsOffset + i * kItemDataSize);
    }
    for (int i = 0; i < kReplayMaxCommands; ++i) {
        const ReplayCommand& command = record.commands[i];
        BYTE* at = out + kCommandsOffset + i * kCommandSize;
        at[0] = command.kind;
        at[1] = command.direction;
        at[2] = command.argument;
        at[3] = command.note;
    }
    StoreLE32(out + kSeedsOffset, record.seed0);
    StoreLE32(out + kSeedsOffset + 4, record.seed1);
    StoreLE32(out + kSeedsOffset + 8, record.musicSeed);
    for (int i = 0; i < kReplayLearnKinds; ++i) {
        StoreLE32(out + kLearnStepsOffset + 4 * i, Word(record.learnSteps[i]));
    }
    for (int i = 0; i < kReplayStartValueCount; ++i) {
        StoreLE32(out + kValuesOffset + 4 * i, Word(record.values[i]));
    }
    StoreLE32(out + kCommandCountOffset, Word(record.commandCount));
    std::memcpy(out + kIdentOffset, record.ident, kReplayIdentSize);
    std::memcpy(out + kLearnedHereOffset, record.learnedHere, kReplayLearnKinds);
}

// Fills the record from its stored bytes without range checks. A command count read here may be
// negative or too large until IsFloorRecordPlayable has refused it.
void ReadFloorRecord(const BYTE* in, ReplayFloorRecord& record)
{
    for (int i = 0; i < kReplayInventorySlots; ++i) {
        ReadItemData(in + kItemsOffset + i * kItemDataSize, record.items[i]);
    }
    for (int i = 0; i < kReplayMaxCommands; ++i) {
        const BYTE* at = in + kCommandsOffset + i * kCommandSize;
        record.commands[i] = {at[0], at[1], at[2], at[3]};
    }
    record.seed0 = LoadLE32(in + kSeedsOffset);
    record.seed1 = LoadLE32(in + kSeedsOffset + 4);
    record.musicSeed = LoadLE32(in + kSeedsOffset + 8);
    for (int i = 0; i < kReplayLearnKinds; ++i) {
        record.learnSteps[i] = Int(in + kLearnStepsOffset + 4 * i);
    }
    for (int i = 0; i < kReplayStartValueCount; ++i) {
        record.values[i] = Int(in + kValuesOffset + 4 * i);
    }
    record.commandCount = Int(in + kCommandCountOffset);
    std::memcpy(record.ident, in + kIdentOffset, kReplayIdentSize);
    std::memcpy(record.learnedHere, in + kLearnedHereOffset, kReplayLearnKinds);
}

void WriteReseedRecord(const ReseedRecord& record, BYTE* out)
{
    StoreLE32(out, record.seed0);
    StoreLE32(out + 4, record.seed1);
    StoreLE32(out + 8, record.floor);
    StoreLE32(out + 12, record.step);
}

void ReadReseedRecord(const BYTE* in, ReseedRecord& record)
{
    record = {LoadLE32(in), LoadLE32(in + 4), LoadLE32(in + 8), LoadLE32(in + 12)};
}

// Decides whether a floor read from a file can be started. The item count is checked before the
// loop uses it to tell filled slots from empty ones.
bool IsFloorRecordPlayable(const ReplayFloorRecord& record)
{
    const int count = record.values[StartItemCount];
    const int level = record.values[StartLevel];
    if (record.commandCount < 0 || record.commandCount > kReplayMaxCommands || count < 0 ||
        count > kReplayInventorySlots || level < 1 || level > CCharacter::kMaxLevel) {
        return false;
    }
    for (int slot = 0; slot < kReplayInventorySlots; ++slot) {
        const ItemData& item = record.items[slot];
        // With 3 items, slots 0 to 2 must hold valid items, while the later ones may hold anything
        // as long as it isn't marked as equipped.
        if (slot < count ? !IsStoredItemValid(item) : item.equipped != 0) {
            return false;
        }
    }
    return true;
}
