/*
 * Packs a dungeon run in progress into one fixed-layout byte block, judges such a block, and
 * rebuilds the run from it. One set of Transfer functions walks the plain fields for all three
 * jobs, steered by the Pass given to Cursor, so their layout is spelled out once. The linked lists
 * of enemies, floor items and temporary tiles go through separate capture, check and restore
 * functions that turn pointers into list positions and back. IsSnapshotRestorable has to accept a
 * block before RestoreSnapshot gets it, because restoring uses stored counts and indices without
 * judging them. The live state is reached through the g_p globals.
 */
#include "scenes/SuspendSnapshot.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/DungeonRecords.h"
#include "common/LittleEndian.h"
#include "common/PackEntries.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "enemy/EnemySec.h"
#include "enemy/MonsterHouseTables.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/PlayDungeon.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"
#include "scenes/Interruption.h"
#include "scenes/Replay.h"

namespace {

// Block offsets of the snapshot.
constexpr std::size_t kTrailOffset = 16;
// The offset follows from the block before it: a trail cell takes 4 bytes, and 8832 - 16 = 8816
// bytes hold 2204 of them. Resizing a live array that a Transfer function walks shifts the fields
// after it up to the next At call, while these constants stay put.
constexpr std::size_t kRoomTrailOffset = 8832;
constexpr std::size_t kInventoryOffset = 8896;
constexpr std::size_t kHeroineValuesOffset = 11536;
// A position inside the heroine values, not a block of its own: 11676 - 11536 = 140 bytes, so 35
// four-byte fields come first. Peek reads the count here before TransferHeroine reaches it in
// sequence, so adding or removing a field ahead of itemCount means changing this constant too.
constexpr std::size_t kItemCountOffset = 11676;
constexpr std::size_t kHeroineBytesOffset = 11752;
constexpr std::size_t kEnemiesOffset = 11772;
constexpr std::size_t kEnemyLinksOffset = 36732;
// Three four-byte list positions, then three one-byte flags at 12, 13 and 14, leaving one byte
// spare. The flags are needed because position 0 is a real enemy and cannot stand for "no link".
constexpr std::size_t kEnemyLinkSize = 16;
constexpr std::size_t kScapegoatOffset = 37372;
constexpr std::size_t kEnemyCountOffset = 37380;
constexpr std::size_t kHouseKindsOffset = 37388;
constexpr std::size_t kHouseKindCountOffset = 37420;
constexpr std::size_t kMimicsOffset = 37424;
constexpr std::size_t kFloorItemsOffset = 37824;
constexpr std::size_t kAppearanceOffset = 71616;
constexpr std::size_t kFloorItemCountOffset = 72132;
constexpr std::size_t kMimicCountOffset = 72136;
constexpr std::size_t kUserNamesOffset = 72140;
constexpr std::size_t kDeductionOffset = 74444;
constexpr std::size_t kTrapsOffset = 79274;
constexpr std::size_t kTempTilesOffset = 88092;
// CaptureTempTiles uses bytes 8 to 20 of an entry: x at 8, y at 12, the timer at 16 and the saved
// tile kind in byte 20. The block up to the guard posts is 91164 - 88092 = 3072 bytes, room for
// 128 entries.
constexpr std::size_t kTempTileSize = 24;
constexpr std::size_t kGuardPostsOffset = 91164;
constexpr std::size_t kTempTileCountOffset = 91868;
constexpr std::size_t kMapGridsOffset = 91872;
constexpr std::size_t kMiniMapOffset = 100764;
constexpr std::size_t kEffectsOffset = 105188;
constexpr std::size_t kHistoryOffset = 105192;
constexpr std::size_t kHistoryLineSize = 96;
constexpr std::size_t kDungeonRunOffset = 124408;
constexpr std::size_t kFloorTableOffset = 124976;
constexpr std::size_t kFloorRecordsOffset = 126176;

// These tie the offsets to the record sizes, so a changed record or pool size stops the build
// instead of letting one block run over the next.
static_assert(kFloorRecordsOffset + kReplayFloorSlots * kReplayFloorRecordSize == kSnapshotSize);
static_assert(kEnemiesOffset + kSnapshotEnemySlots * kEnemyDataSize == kEnemyLinksOffset);
static_assert(kFloorItemsOffset + CItem::kPoolSize * kItemDataSize == kAppearanceOffset);
static_assert(CEnemy::kPoolSize == kSnapshotEnemySlots);

constexpr int kMaxFloor = 99;
constexpr int kConditionMarkBits = 17;
// The status window pads her experience and the experience to the next level into eight places.
constexpr int kStatusWindowDigits = 8;
// The user-named kinds of each identification row, in row order, as the snapshot keeps them.
constexpr const int (&kNamedKinds)[CItem::kIdentRows] = CItem::kRowKindCounts;
constexpr WCHAR kDungeonFolder[] = u"SaveData\\Dungeon\\";
// std::size counts the closing zero, so one is taken off: the folder with its last backslash is 17
// units long.
constexpr int kDungeonFolderUnits = static_cast<int>(std::size(kDungeonFolder)) - 1;

// The pass is a template argument, so the branches for the other two passes are dropped when the
// code is built, and storing, judging and assigning share one list of fields.
enum class Pass { Write, Check, Read };

// One pass over the plain fields of the snapshot. Writing stores the live fields; checking reads
// the stored values and only judges them, touching nothing of the game; reading assigns them.
// Each accessor returns the value the pass sees: the live one when writing, else the stored one.
template <Pass P>
class Cursor {
public:
    using Bytes = std::conditional_t<P == Pass::Write, BYTE, const BYTE>;

    // Bytes is const for the Check and Read passes, so a store into the snapshot from either of
    // them does not compile. The cursor borrows the buffer and does no bounds checking, so the
    // buffer must be a whole snapshot.
    explicit Cursor(Bytes* base) : m_base(base) {}

    void At(std::size_t offset) { m_position = offset; }
    bool Ok() const { return m_ok; }
    // Conditions count in the Check pass alone. A failure is remembered and the walk goes on, so
    // code further along still runs with values that were already refused and must cope with them.
    // Arguments are evaluated in all three passes, so an accessor called inside Require still
    // moves the cursor and stores or assigns its field.
    void Require(bool condition)
    {
        if (P == Pass::Check && !condition) {
            m_ok = false;
        }
    }

    // The live value is the starting point but is overwritten by the stored one unless the pass is
    // Write. Byte order is fixed as little-endian by the helpers, whatever the machine uses.
    DWORD Word(DWORD& field)
    {
        DWORD value = field;
        if constexpr (P == Pass::Write) {
            StoreLE32(Here(), value);
        } else {
            value = LoadLE32(Here());
            if constexpr (P == Pass::Read) {
                field = value;
            }
        }
        m_position += 4;
        return value;
    }

    // The field is passed on as an unsigned copy, so Word assigns to that copy and the field
    // itself has to be set here. The cast there and back keeps negative values: -1 is stored as
    // 0xFFFFFFFF and read as -1. The limits are inclusive and matter in the Check pass only.
    int Int(int& field, int lo = INT_MIN, int hi = INT_MAX)
    {
        DWORD word = static_cast<DWORD>(field);
        const int value = static_cast<int>(Word(word));
        if constexpr (P == Pass::Read) {
            field = value;
        }
        Require(value >= lo && value <= hi);
        return value;
    }

    // The bit pattern is stored, not a converted number, so the value comes back exactly. No range
    // is applied.
    float Float(float& field)
    {
        DWORD word = std::bit_cast<DWORD>(field);
        const float value = std::bit_cast<float>(Word(word));
        if constexpr (P == Pass::Read) {
            field = value;
        }
        return value;
    }

    // Without an upper limit given, 0xFF lets every byte value pass.
    BYTE Byte(BYTE& field, BYTE hi = 0xFF)
    {
        BYTE value = field;
        if constexpr (P == Pass::Write) {
            Here()[0] = value;
        } else {
            value = Here()[0];
            if constexpr (P == Pass::Read) {
                field = value;
            }
        }
        ++m_position;
        Require(value <= hi);
        return value;
    }

    // An enum kept in an int, 0 to hi.
    template <class Enum>
    void IntEnum(Enum& field, Enum hi)
    {
        // The stored number is range-checked as a plain int before it becomes an enum, so checking
        // does not form an enum value from an unjudged number.
        int value = static_cast<int>(field);
        const int stored = Int(value, 0, static_cast<int>(hi));
        if constexpr (P == Pass::Read) {
            field = static_cast<Enum>(stored);
        }
    }

    // An enum kept in one byte, at most hi.
    template <class Enum>
    void ByteEnum(Enum& field, Enum hi)
    {
        BYTE value = static_cast<BYTE>(field);
        const BYTE stored = Byte(value, static_cast<BYTE>(hi));
        if constexpr (P == Pass::Read) {
            field = static_cast<Enum>(stored);
        }
    }

    // Stored as 0 or 1, and another byte value fails the check. The byte is compared with zero on
    // reading, so a bool is not filled with a foreign bit pattern.
    void Flag(bool& field)
    {
        BYTE value = field ? 1 : 0;
        const BYTE stored = Byte(value, 1);
        if constexpr (P == Pass::Read) {
            field = stored != 0;
        }
    }

    // The Check pass skips these bytes unjudged, which suits fields where any byte value is
    // acceptable. The cursor moves on in all three passes, so later fields stay aligned.
    void Raw(BYTE* field, std::size_t count)
    {
        if constexpr (P == Pass::Write) {
            std::memcpy(Here(), field, count);
        } else if constexpr (P == Pass::Read) {
            std::memcpy(field, Here(), count);
        }
        m_position += count;
    }

    // Bytes that must each be at most hi (grid layers of kinds and indices).
    void Cells(BYTE* field, std::size_t count, BYTE hi, BYTE alsoAllowed)
    {
        // The values are judged before Raw moves the cursor past them. The extra allowed value
        // lets a marker above the normal range through, such as kNoRoom in a layer of room
        // numbers.
        if constexpr (P == Pass::Check) {
            for (std::size_t i = 0; i < count; ++i) {
                const BYTE value = Here()[i];
                Require(value <= hi || value == alsoAllowed);
            }
        }
        Raw(field, count);
    }

    // Text is stored as two-byte little-endian units. Checking steps over it without judging, so
    // callers that need a closing zero or limited characters look back at the stored bytes
    // themselves.
    void Units(WCHAR* field, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            if constexpr (P == Pass::Write) {
                StoreLE16(Here(), field[i]);
            } else if constexpr (P == Pass::Read) {
                field[i] = LoadLE16(Here());
            }
            m_position += 2;
        }
    }

    // A slot out of use is written as it stands, is exempt from the validity check, and comes back
    // as an empty ItemData. Leftover data past the item count therefore neither blocks a restore
    // nor returns to the game.
    void Item(ItemData& item, bool inUse)
    {
        if constexpr (P == Pass::Write) {
            WriteItemData(item, Here());
        } else {
            ItemData read{};
            ReadItemData(Here(), read);
            Require(!inUse || IsStoredItemValid(read));
            if constexpr (P == Pass::Read) {
                item = inUse ? read : ItemData{};
            }
        }
        m_position += kItemDataSize;
    }

    // A trail cell: its u16 stamp, then its x and y bytes.
    void Trail(HeroineTrailCell& cell)
    {
        WORD stamp = cell.stamp;
        if constexpr (P == Pass::Write) {
            StoreLE16(Here(), stamp);
        } else {
            stamp = LoadLE16(Here());
        }
        m_position += 2;
        // Byte checks the coordinates against the grid; the stamp may be any 16-bit number.
        const BYTE x = Byte(cell.x, kMapWidth - 1);
        const BYTE y = Byte(cell.y, kMapHeight - 1);
        if constexpr (P == Pass::Read) {
            cell = {stamp, x, y};
        }
    }

    // The int stored at an offset (the live value when writing), for counts that other blocks
    // depend on but that are stored after them.
    int Peek(std::size_t offset, int live) const
    {
        // Reads from the start of the buffer and leaves the position alone. The value has not been
        // judged yet at this point; that happens when the walk reaches the field in its own place.
        if constexpr (P == Pass::Write) {
            return live;
        } else {
            return static_cast<int>(LoadLE32(m_base + offset));
        }
    }

    // Code that has just passed over a field can reach back from here to inspect it, as the text
    // checks do.
    Bytes* Here() const { return m_base + m_position; }

private:
    Bytes* m_base;
    std::size_t m_position = 0;
    // Once cleared it stays cleared, so one failed requirement anywhere refuses the whole
    // snapshot.
    bool m_ok = true;
};

bool InRange(int value, int lo, int hi) { return value >= lo && value <= hi; }

// The number prints in at most `units` characters, its sign included.
bool FitsUnits(int value, int units)
{
    // The limit is ten to the power of units, held in 64 bits because ten units already exceed an
    // int. The minus sign costs one place, hence the division: with 3 units the limit is 1000, so
    // -99 to 999 fit and -100 does not.
    std::int64_t limit = 1;
    for (int i = 0; i < units; ++i) {
        limit *= 10;
    }
    return value > -limit / 10 && value < limit;
}

// The status texts are padded into fixed arrays: a value must print within its array.
template <std::size_t N>
bool FitsText(int value, const WCHAR (&)[N])
{
    // One unit of the array is kept for the closing zero, so an array of 4 takes numbers of up to
    // 3 characters.
    return FitsUnits(value, static_cast<int>(N) - 1);
}

bool IsRoomIndex(int value)
{
    // Two values besides real room numbers are accepted: -1 and kNoRoom.
    return InRange(value, -1, CMap::kMaxRooms - 1) || value == CMap::kNoRoom;
}

// A house kind is the first kind of a family a themed house is filled from: the house raises it by
// a few levels within the family, so any other kind could be raised past the last one.
bool IsHouseFamily(int kind)
{
    for (const HouseFamilies& house : MonsterHouseKindTable) {
        // Just the first count entries of a house's list are in use, so the search stops there and
        // does not match the filler after them.
        const auto families = house.firstKinds.begin() + house.count;
        if (std::find(house.firstKinds.begin(), families, kind) != families) {
            return true;
        }
    }
    return false;
}

// Rooms are walked cell by cell and warps land in them: a rectangle must lie on the floor.
bool IsOnFloor(const CellRect& rect)
{
    // The second corner is measured against the first, so an inverted rectangle is refused while
    // an empty one, such as four zeros, passes. Coordinates may equal the map's width or height.
    return InRange(rect.x0, 0, kMapWidth) && InRange(rect.x1, rect.x0, kMapWidth) && InRange(rect.y0, 0, kMapHeight) &&
           InRange(rect.y1, rect.y0, kMapHeight);
}

// The floor table says where each reached floor's packed record lay in the replay file last
// written: a floor not reached has no entry, and an entry fits a packed floor inside the largest
// file the replay can be.
bool IsFloorEntryInRange(int floor, const ReplayHead& head, const ReplayFloorEntry& entry)
{
    // Slot 0 counts as not reached, since floors are numbered from 1. With lastFloor 3, slots 1 to
    // 3 may hold an entry and slot 0 and those from 4 up must be zero.
    if (floor < 1 || static_cast<DWORD>(floor) > head.lastFloor) {
        return entry.offset == 0 && entry.packedSize == 0 && entry.sum == 0;
    }
    // The sums are done in 64 bits because the fields are 32-bit: an offset near the top of that
    // range plus a size would wrap to a small number and pass. An all-zero entry for a reached
    // floor is accepted.
    const std::uint64_t largestFile = kReplayFixedSize + std::uint64_t{head.imageSize} + kReplayFloorTableSize +
                                      std::uint64_t{head.lastFloor} * kReplayPackedSize;
    return entry.packedSize <= kReplayPackedSize && std::uint64_t{entry.offset} + entry.packedSize <= largestFile;
}

template <Pass P>
void TransferHeroine(Cursor<P>& io, CCharacter& h)
{
    io.At(kTrailOffset);
    for (HeroineTrailCell& cell : h.trail) {
        io.Trail(cell);
    }
    io.At(kRoomTrailOffset);
    for (HeroineTrailCell& cell : h.roomTrail) {
        io.Trail(cell);
    }
    // The inventory lies before its count in the snapshot, so the count is fetched ahead to tell
    // used slots from empty ones. A bad count does no harm in this loop, which runs over the fixed
    // number of slots, and it is refused further down.
    const int itemCount = io.Peek(kItemCountOffset, h.itemCount);
    io.At(kInventoryOffset);
    for (int slot = 0; slot < CCharacter::kMaxItems; ++slot) {
        io.Item(h.items[slot], slot < itemCount);
    }
    io.At(kHeroineValuesOffset);
    io.Float(h.pixelX);
    io.Float(h.pixelY);
    io.Float(h.originX);
    io.Float(h.originY);
    io.Float(h.regenAccumulator);
    io.Word(h.conditions);
    io.Word(h.shownConditions);
    for (int& turns : h.conditionTurns) {
        io.Int(turns);
    }
    // The heroine must stand at least one cell in from the map's edge, so her eight neighbours are
    // inside the grid. Her previous cell may be on the edge itself.
    io.Int(h.cellX, 1, kMapWidth - 2);
    io.Int(h.cellY, 1, kMapHeight - 2);
    io.Int(h.prevCellX, 0, kMapWidth - 1);
    io.Int(h.prevCellY, 0, kMapHeight - 1);
    io.Int(h.facing, 0, kDirectionCount - 1);
    io.IntEnum(h.litMode, LitMode::EnteringRoom);
    // The Int call does the transfer and Require judges its result. The turn count is held to what
    // its text array can print, because the status texts have fixed lengths.
    io.Require(FitsText(io.Int(h.floorTurns), h.floorTurnsText));
    io.Int(h.totalTurns);
    io.Require(FitsText(io.Int(h.gold), h.goldText));
    io.Int(h.itemCount, 0, CCharacter::kMaxItems);
    io.Require(FitsUnits(io.Int(h.exp), kStatusWindowDigits));
    io.Require(FitsText(io.Int(h.strength), h.strengthText));
    io.Int(h.maxStrength);
    io.Require(FitsText(io.Int(h.hp), h.hpText));
    io.Require(FitsText(io.Int(h.maxHp), h.maxHpText));
    io.Require(FitsText(io.Int(h.belly), h.bellyText));
    io.Int(h.maxBelly);
    io.Int(h.hungerCounter);
    io.Int(h.shownConditionCount, 0, kConditionMarkBits);
    io.Int(h.level, 1, CCharacter::kMaxLevel);
    io.Require(FitsUnits(io.Int(h.expToNext), kStatusWindowDigits));
    io.Int(h.attackWeakening, 0, CCharacter::kMaxWeakening);
    io.Int(h.defenseWeakening, 0, CCharacter::kMaxWeakening);
    io.Int(h.wakeOriginX);
    io.Int(h.wakeOriginY);
    io.Int(h.debt);
    io.Int(h.trailMark);
    io.Int(h.stepStamp);
    // The 19 four-byte fields from itemCount to stepStamp take 76 bytes, and 11676 + 76 = 11752,
    // so the single-byte fields start right behind them.
    io.At(kHeroineBytesOffset);
    io.Byte(h.noteByte);
    io.ByteEnum(h.speedClass, speed_class::Slowed);
    // The order of this list is the stored order, so inserting or swapping an entry changes the
    // meaning of existing snapshots. The bytes are taken as they are, without a 0 or 1 check.
    for (BYTE* flag : {&h.enemyInSight, &h.enemyInSightAtStart, &h.newTurn, &h.stopMark, &h.stopMarkAtStart,
                       &h.trueSight, &h.trapGuard, &h.asleepWhenFrozen, &h.inShop, &h.thief, &h.senseEnemies,
                       &h.hasPaid, &h.missileGuard, &h.specialNoticeShown, &h.shopGoodsNoted,
                       &h.startedInMonsterHouse, &h.pendingParalysisRelease}) {
        io.Byte(*flag);
    }
}

template <Pass P>
void TransferEnemyCounts(Cursor<P>& io, CEnemy& enemies, CEnemySec& sec)
{
    io.At(kEnemyCountOffset);
    io.Int(enemies.enemyCount, 0, kSnapshotEnemySlots);
    io.Int(enemies.peacefulCount);
    io.At(kHouseKindsOffset);
    // The kinds are stored before their count, so the count is fetched ahead. Entries at or past
    // it are leftovers and may hold anything; they are still transferred to keep the layout fixed.
    const int houseKindCount = io.Peek(kHouseKindCountOffset, sec.houseKindCount);
    for (int i = 0; i < kMaxHouseFamilies; ++i) {
        const int kind = io.Int(sec.houseKinds[i]);
        io.Require(i >= houseKindCount || IsHouseFamily(kind));
    }
    io.Int(sec.houseKindCount, 0, kMaxHouseFamilies);
}

template <Pass P>
void TransferItemTables(Cursor<P>& io, CItem& items)
{
    // The count is stored far behind the table, so it is looked up first. Unused entries get the
    // full int range as their limits, which lets leftovers through, while used ones must name a
    // cell, an enemy kind and a look that exist.
    const int mimicCount = io.Peek(kMimicCountOffset, items.mimicCount);
    io.At(kMimicsOffset);
    for (int i = 0; i < CItem::kMaxMimics; ++i) {
        MimicEntry& mimic = items.mimics[i];
        const bool used = i < mimicCount;
        io.Int(mimic.x, used ? 0 : INT_MIN, used ? kMapWidth - 1 : INT_MAX);
        io.Int(mimic.y, used ? 0 : INT_MIN, used ? kMapHeight - 1 : INT_MAX);
        io.Int(mimic.enemyKind, used ? 0 : INT_MIN, used ? kEnemyKindCount - 1 : INT_MAX);
        io.Int(mimic.look, used ? 0 : INT_MIN, used ? kItemTableCategoryCount - 1 : INT_MAX);
    }
    io.At(kAppearanceOffset);
    // The order here must match the rows of kNamedKinds, which gives the number of entries taken
    // from each table. An entry is an index within its own row, so a row of 10 kinds accepts 0 to
    // 9.
    int* const appearance[CItem::kIdentRows] = {items.appearanceBracelets, items.appearanceAmulets,
                                                items.appearanceGrass, items.appearanceStaffs,
                                                items.appearanceScrolls};
    for (int row = 0; row < CItem::kIdentRows; ++row) {
        for (int i = 0; i < kNamedKinds[row]; ++i) {
            io.Int(appearance[row][i], 0, kNamedKinds[row] - 1);
        }
    }
    // The seed and both counts follow the appearance tables without a new At. The tables and the
    // seed fill 72132 - 71616 = 516 bytes, which puts floorItemCount and mimicCount exactly where
    // their offsets say the other functions look for them.
    io.Word(items.itemSeed);
    io.Int(items.floorItemCount, 0, CItem::kPoolSize);
    io.Int(items.mimicCount, 0, CItem::kMaxMimics);
    io.At(kUserNamesOffset);
    for (int row = 0; row < CItem::kIdentRows; ++row) {
        for (int kind = 0; kind < kNamedKinds[row]; ++kind) {
            // Names are stored just for the kinds a row really has. RestoreUserNameLengths works
            // out their lengths after reading, so no length is stored.
            io.Units(items.userNames[row][kind], CItem::kUserNameUnits);
        }
    }
    io.At(kDeductionOffset);
    // These tables are copied as whole memory blocks, so their in-memory size and index order are
    // part of the snapshot layout. Changing a dimension moves the tables behind it.
    io.Raw(&items.deduction[0][0][0], sizeof items.deduction);
    io.Raw(&items.known[0][0], sizeof items.known);
    io.Raw(&items.seen[0][0], sizeof items.seen);
    io.Raw(items.read, sizeof items.read);
}

template <Pass P>
void TransferTraps(Cursor<P>& io, CTrap& traps)
{
    io.At(kTrapsOffset);
    // Cells are stored column by column with 4 bytes each, so cell (x, y) begins (x * kMapHeight +
    // y) * 4 bytes into the block. Swapping the loops would scatter the traps of an existing
    // snapshot.
    for (int x = 0; x < kMapWidth; ++x) {
        for (int y = 0; y < kMapHeight; ++y) {
            TrapCell& cell = *traps.CellAt(x, y);
            io.Byte(cell.kind, kTrapKindCount - 1);
            io.Byte(cell.revealed);
            io.Byte(cell.sprung);
            io.Byte(cell.fromItem);
        }
    }
}

template <Pass P>
void TransferRect(Cursor<P>& io, CellRect& rect)
{
    // The corners are collected as the pass sees them, because during a check the live rectangle
    // is untouched and judging it would say nothing about the snapshot.
    const int x0 = io.Int(rect.x0);
    const int y0 = io.Int(rect.y0);
    const int x1 = io.Int(rect.x1);
    const int y1 = io.Int(rect.y1);
    io.Require(IsOnFloor({x0, y0, x1, y1}));
}

// Returns the floor number the pass sees.
template <Pass P>
int TransferMap(Cursor<P>& io, CMap& map)
{
    io.At(kGuardPostsOffset);
    // Posts beyond guardPostCount are held to the same ranges as those in use, so unused ones must
    // also carry values inside the map.
    for (ShopGuardPost& post : map.guardPosts) {
        io.Int(post.keeperX, 0, kMapWidth - 1);
        io.Int(post.keeperY, 0, kMapHeight - 1);
        io.Int(post.keeperFacing, 0, kDirectionCount - 1);
        io.Int(post.entranceX, 0, kMapWidth - 1);
        io.Int(post.entranceY, 0, kMapHeight - 1);
        io.Int(post.entranceDirection, 0, kDirectionCount - 1);
    }
    io.Int(map.runClock.hours);
    io.Int(map.runClock.minutes);
    io.Int(map.runClock.seconds);
    io.Int(map.runClock.frames);
    // Stored side by side rather than room by room: x0 of all rooms, then y0, x1 and y1. The outer
    // loop goes over the members to produce that order.
    for (float PixelRect::*side : {&PixelRect::x0, &PixelRect::y0, &PixelRect::x1, &PixelRect::y1}) {
        for (PixelRect& rect : map.roomPixelRects) {
            io.Float(rect.*side);
        }
    }
    io.Word(map.runSeeds[0]);
    io.Word(map.runSeeds[1]);
    // The same side-by-side order means a room is complete only after the fourth round, so the
    // values are gathered in a local array and judged afterwards.
    CellRect rooms[CMap::kMaxRooms];
    for (int CellRect::*side : {&CellRect::x0, &CellRect::y0, &CellRect::x1, &CellRect::y1}) {
        for (int i = 0; i < CMap::kMaxRooms; ++i) {
            rooms[i].*side = io.Int(map.rooms[i].*side);
        }
    }
    for (const CellRect& room : rooms) {
        io.Require(IsOnFloor(room));
    }
    TransferRect(io, map.shopRect);
    TransferRect(io, map.houseRect);
    // Kept for the room layer further down, whose cells may only name rooms that exist.
    const int roomCount = io.Int(map.roomCount, 0, CMap::kMaxRooms);
    io.Require(IsRoomIndex(io.Int(map.currentRoom)));
    io.Int(map.initialRoomCount, 0, CMap::kMaxRooms);
    io.Int(map.stairsX, 0, kMapWidth - 1);
    io.Int(map.stairsY, 0, kMapHeight - 1);
    io.Int(map.guardPostCount, 0, CMap::kMaxGuardPosts);
    // Handed back to the caller, since TransferReplay compares it with the replay's last floor.
    const int floorNumber = io.Int(map.floorNumber, 1, kMaxFloor);
    io.Require(IsRoomIndex(io.Int(map.shopRoom)));
    io.Require(IsRoomIndex(io.Int(map.houseRoom)));
    io.Int(map.themedHouseKind, 0, kThemedHouseCount - 1);
    io.Int(map.tempTileCount, 0, CMap::kMaxTempTiles);
    io.At(kMapGridsOffset);
    // TileStairs is the highest tile kind accepted here, and naming it again as the extra value
    // adds nothing to the range.
    io.Cells(map.tileKinds, kMapCells, TileStairs, TileStairs);
    io.Raw(map.edgeMasks, kMapCells);
    io.Raw(map.landMasks, kMapCells);
    // With 5 rooms a cell may hold 0 to 4 or kNoRoom. The max keeps a count of 0 from turning -1
    // into byte 255, which would let every value through.
    io.Cells(map.roomIds, kMapCells, static_cast<BYTE>(std::max(roomCount - 1, 0)), CMap::kNoRoom);
    for (InitialRoom& room : map.initialRooms) {
        io.Byte(room.x0, kMapWidth - 1);
        io.Byte(room.y0, kMapHeight - 1);
        io.Byte(room.x1, kMapWidth - 1);
        io.Byte(room.y1, kMapHeight - 1);
    }
    for (bool* flag : {&map.hasWater, &map.isBigRoom, &map.wallsBecameWater, &map.hasShop, &map.isSingleKindShop,
                       &map.hasMonsterHouse, &map.monsterHouseWoken, &map.isThemedMonsterHouse,
                       &map.hasSpecialEnemy}) {
        io.Flag(*flag);
    }
    return floorNumber;
}

template <Pass P>
void TransferMiniMap(Cursor<P>& io, CMiniMap& minimap)
{
    io.At(kMiniMapOffset);
    io.Int(minimap.minX, 0, kMapWidth);
    io.Int(minimap.minY, 0, kMapHeight);
    io.Int(minimap.maxX, 0, kMapWidth);
    io.Int(minimap.maxY, 0, kMapHeight);
    // The two layers are passed through as raw bytes without a range, unlike the bounds above,
    // which must lie within 0 and the map size.
    io.Raw(minimap.edges, kMapCells);
    io.Raw(minimap.explored, kMapCells);
}

template <Pass P>
void TransferMessages(Cursor<P>& io, CMessageWindow& log)
{
    io.At(kHistoryOffset);
    for (MessageLine& line : log.history) {
        io.Int(line.highlightColour);
        const int start = io.Int(line.highlightStart);
        const int length = io.Int(line.highlightLength);
        // A length of 0 means no highlight, and then the start may be anything. Otherwise the end
        // is tested by subtracting from the line length, since start + length could overflow for
        // large stored numbers.
        const bool none = length == 0;
        io.Require(none || (start >= 0 && length > 0 && start <= kMessageLineChars - length));
        io.Units(line.text, kMessageLineUnits);
        if constexpr (P == Pass::Check) {
            bool terminated = false;
            for (int i = 0; i < kMessageLineUnits; ++i) {
                // Units has already moved past the text, so the loop reaches back from the current
                // position: the first round looks kMessageLineUnits units back and the last round
                // one unit back. A line without a zero is refused, because its text would have no
                // end.
                terminated = terminated || LoadLE16(io.Here() - 2 * (kMessageLineUnits - i)) == 0;
            }
            io.Require(terminated);
        }
        // A stored line takes 96 bytes whatever its text uses, so the cursor is set to the start
        // of the next one. After the last line this lands on the history counters, which is why
        // they need no offset of their own.
        io.At(kHistoryOffset + static_cast<std::size_t>(&line - log.history + 1) * kHistoryLineSize);
    }
    io.Int(log.historyCount, 0, CMessageWindow::kHistoryLines);
    io.Int(log.historyWrite, 0, CMessageWindow::kHistoryLines - 1);
    io.Int(log.historyStart, 0, CMessageWindow::kHistoryLines - 1);
    for (BYTE& shown : log.windWarningShown) {
        io.Byte(shown);
    }
}

// The dungeon run's path is kept as its bare file name; a custom dungeon lives in "SaveData\Dungeon".
template <Pass P>
void TransferDungeonRun(Cursor<P>& io, CPlayDungeon& run)
{
    io.At(kDungeonRunOffset);
    io.Word(run.musicSeed);
    const int index = io.Int(run.dungeonIndex, 0, INT_MAX);
    WCHAR name[CPlayDungeon::kPathUnits] = {};
    int nameLength = 0;
    if constexpr (P == Pass::Write) {
        // The length is clamped first so that the copy into the local name fits. FindNameStart
        // gives the place where the file name begins, and the part before it is dropped, since
        // reading puts the fixed folder back.
        const int length = std::clamp(run.pathLength, 0, CPlayDungeon::kMaxPathLength);
        const int start = CReplay::FindNameStart(run.path, length);
        nameLength = length - start;
        std::copy(run.path + start, run.path + length, name);
    }
    // The upper limit leaves room for the folder, so folder and name together stay within
    // kMaxPathLength. A name of 5 units gives a path of 17 + 5 = 22.
    nameLength = io.Int(nameLength, 0, CPlayDungeon::kMaxPathLength - kDungeonFolderUnits);
    io.Units(name, CPlayDungeon::kPathUnits);
    if constexpr (P == Pass::Check) {
        const BYTE* stored = io.Here() - 2 * CPlayDungeon::kPathUnits;
        const bool custom = index >= kBuiltInDungeonCount;
        // A built-in dungeon is known by its index and must come without a name; an index from
        // kBuiltInDungeonCount up needs one.
        io.Require(custom || nameLength == 0);
        io.Require(!custom || nameLength > 0);
        bool dotsOnly = true;
        // A length refused above has merely been noted, so the second condition caps how far this
        // loop walks with it. Separators and colons are refused because they would make the name
        // point outside the dungeon folder, and a name of dots alone because ".." means the parent
        // folder.
        for (int i = 0; i < nameLength && i <= CPlayDungeon::kMaxPathLength; ++i) {
            const WCHAR unit = LoadLE16(stored + 2 * i);
            io.Require(unit != 0 && unit != u'\\' && unit != u'/' && unit != u':');
            dotsOnly = dotsOnly && unit == u'.';
        }
        io.Require(!custom || !dotsOnly);
    }
    if constexpr (P == Pass::Read) {
        // Clearing the whole array leaves zeros behind the new path and removes the rest of a
        // longer old one. For a built-in dungeon the path stays empty.
        std::fill(std::begin(run.path), std::end(run.path), WCHAR{0});
        run.pathLength = 0;
        if (nameLength > 0) {
            std::copy(kDungeonFolder, kDungeonFolder + kDungeonFolderUnits, run.path);
            std::copy(name, name + nameLength, run.path + kDungeonFolderUnits);
            run.pathLength = kDungeonFolderUnits + nameLength;
        }
    }
}

// Every floor's start records that floor as the replay's last, so a run stands on its replay's last
// floor: the replay goes on recording into that floor's record and is written up to it.
template <Pass P>
void TransferReplay(Cursor<P>& io, CReplay& replay, int floorNumber)
{
    io.At(kSnapshotReplayHeadOffset);
    if constexpr (P == Pass::Write) {
        WriteReplayHead(replay.head, io.Here());
    }
    // A local copy lets the Check pass judge the stored head without touching the live replay. In
    // the Write pass it holds the live head, so the table below is handled alike in all three.
    ReplayHead head = replay.head;
    if constexpr (P != Pass::Write) {
        ReadReplayHead(io.Here(), head);
    }
    io.Require(head.lastFloor >= 1 && head.lastFloor <= static_cast<DWORD>(kReplayMaxFloor));
    io.Require(head.lastFloor == static_cast<DWORD>(floorNumber));
    if constexpr (P == Pass::Read) {
        replay.head = head;
    }
    io.At(kFloorTableOffset);
    for (int floor = 0; floor < kReplayFloorSlots; ++floor) {
        ReplayFloorEntry& entry = replay.floorTable[floor];
        const DWORD offset = io.Word(entry.offset);
        const DWORD packedSize = io.Word(entry.packedSize);
        const DWORD sum = io.Word(entry.sum);
        io.Require(IsFloorEntryInRange(floor, head, {offset, packedSize, sum}));
    }
    for (int floor = 0; floor < kReplayFloorSlots; ++floor) {
        io.At(kFloorRecordsOffset + static_cast<std::size_t>(floor) * kReplayFloorRecordSize);
        if constexpr (P == Pass::Write) {
            WriteFloorRecord(replay.floorRecords[floor], io.Here());
        } else if constexpr (P == Pass::Check) {
            // Records of floors not reached are not examined, since they need not hold anything
            // playable. The record is unpacked into a temporary so the live ones stay as they are.
            if (floor >= 1 && static_cast<DWORD>(floor) <= head.lastFloor) {
                ReplayFloorRecord record{};
                ReadFloorRecord(io.Here(), record);
                io.Require(IsFloorRecordPlayable(record));
            }
        } else {
            // Slots beyond the last floor are read as well, unjudged, so the live array matches
            // the snapshot throughout.
            ReadFloorRecord(io.Here(), replay.floorRecords[floor]);
        }
    }
}

template <Pass P>
bool TransferParts(Cursor<P>& io)
{
    // The functions set their own offsets, so their order is mostly free, but the map has to come
    // before the replay, which needs its floor number. In the Check pass the live objects are
    // passed in as well, yet nothing is assigned to them.
    TransferHeroine(io, *g_pCharacter);
    TransferEnemyCounts(io, *g_pEnemy, *g_pEnemySec);
    TransferItemTables(io, *g_pItem);
    TransferTraps(io, *g_pTrap);
    const int floorNumber = TransferMap(io, *g_pMap);
    TransferMiniMap(io, *g_pMiniMap);
    io.At(kEffectsOffset);
    io.Byte(g_pEffect->enabled);
    TransferMessages(io, *g_pMessageWindow);
    TransferDungeonRun(io, *g_pPlayDungeon);
    TransferReplay(io, *g_pReplay, floorNumber);
    return io.Ok();
}

// The slots of an enemy's pack link entry.
enum LinkSlot { LinkLeader = 0, LinkFirstFollower = 1, LinkSecondFollower = 2 };

void WriteLink(BYTE* entry, int slot, const EnemyData* linked)
{
    // The position is written as 0 when there is no link, and the flag byte is what tells this
    // from a link to enemy 0.
    StoreLE32(entry + 4 * slot, static_cast<DWORD>(linked != nullptr ? CInterruption::IndexOfEnemy(linked) : 0));
    entry[12 + slot] = linked != nullptr ? 1 : 0;
}

void CaptureEnemies(BYTE* snapshot)
{
    int index = 0;
    // Enemies are stored in list order, so the slot number is the enemy's place in the list, the
    // same numbering the links use. Slots past the end of the list are not written and keep what
    // the buffer held; the count from TransferEnemyCounts says how many are real.
    for (const EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr && index < kSnapshotEnemySlots;
         enemy = enemy->next, ++index) {
        WriteEnemyData(*enemy, snapshot + kEnemiesOffset + index * kEnemyDataSize);
        BYTE* link = snapshot + kEnemyLinksOffset + index * kEnemyLinkSize;
        WriteLink(link, LinkLeader, enemy->packLeader);
        WriteLink(link, LinkFirstFollower, enemy->firstFollower);
        WriteLink(link, LinkSecondFollower, enemy->secondFollower);
    }
    const EnemyData* scapegoat = g_pEnemy->scapegoat;
    StoreLE32(snapshot + kScapegoatOffset, static_cast<DWORD>(scapegoat != nullptr ? CInterruption::IndexOfEnemy(scapegoat) : 0));
    snapshot[kScapegoatOffset + 4] = scapegoat != nullptr ? 1 : 0;
}

void CaptureFloorItems(BYTE* snapshot)
{
    int index = 0;
    // The list is walked in its own order and the grid is not stored, because restoring rebuilds
    // it from the item's cell.
    for (const ItemData* item = g_pItem->FloorHead(); item != nullptr && index < CItem::kPoolSize;
         item = item->next, ++index) {
        WriteItemData(*item, snapshot + kFloorItemsOffset + index * kItemDataSize);
    }
}

void CaptureTempTiles(BYTE* snapshot)
{
    int index = 0;
    for (const TempTile* tile = g_pMap->tempTileHead; tile != nullptr && index < CMap::kMaxTempTiles;
         tile = tile->next, ++index) {
        // The first 8 bytes of an entry are left alone, as are the last 3. The tile's list
        // pointers would mean nothing after a reload, so they are not stored.
        BYTE* out = snapshot + kTempTilesOffset + index * kTempTileSize;
        StoreLE32(out + 8, static_cast<DWORD>(tile->x));
        StoreLE32(out + 12, static_cast<DWORD>(tile->y));
        StoreLE32(out + 16, static_cast<DWORD>(tile->timer));
        out[20] = tile->savedKind;
    }
}

int StoredInt(const BYTE* snapshot, std::size_t offset)
{
    return static_cast<int>(LoadLE32(snapshot + offset));
}

// The saved enemy a stored link names, by its index, or -1 for none.
int StoredLink(const BYTE* snapshot, int enemy, int slot)
{
    const BYTE* link = snapshot + kEnemyLinksOffset + enemy * kEnemyLinkSize;
    // Callers may use the result as an index only after AreEnemiesRestorable has checked the
    // stored position against the enemy count.
    return link[12 + slot] != 0 ? StoredInt(link, 4 * slot) : -1;
}

// A pack is a leader and one or two followers, linked both ways; a leader follows no one, a follower
// leads no one and no enemy links to itself. Each turn the game moves every first follower behind
// its leader in the list, and a stuck pack turns about by its links: links of another shape make it
// move enemies round in a loop for ever or take a follower that is not there.
bool ArePacksWhole(const BYTE* snapshot, int count)
{
    // The links must already be known to lie in range, because the stored positions are used here
    // to look up other entries. With enemy 0 leading 1 and 2, entry 0 names 1 and 2 as followers
    // and both of them name 0 as leader. An enemy without links passes too.
    for (int i = 0; i < count; ++i) {
        const int leader = StoredLink(snapshot, i, LinkLeader);
        const int first = StoredLink(snapshot, i, LinkFirstFollower);
        const int second = StoredLink(snapshot, i, LinkSecondFollower);
        // A second follower without a first, or the same enemy in both places, is refused along
        // with links to oneself.
        if (leader == i || first == i || second == i || (second >= 0 && (first < 0 || second == first))) {
            return false;
        }
        const bool listedByLeader = leader >= 0 && (StoredLink(snapshot, leader, LinkFirstFollower) == i ||
                                                    StoredLink(snapshot, leader, LinkSecondFollower) == i);
        // Testing the first follower is enough to show that a follower leads no one, since a
        // second without a first was refused above. The last part keeps packs one level deep: the
        // leader may not have a leader.
        if (leader >= 0 && (first >= 0 || !listedByLeader || StoredLink(snapshot, leader, LinkLeader) >= 0)) {
            return false;
        }
        // The reverse direction: whoever is named as a follower must name this enemy as its
        // leader, so two packs cannot claim the same one.
        for (const int follower : {first, second}) {
            if (follower >= 0 && StoredLink(snapshot, follower, LinkLeader) != i) {
                return false;
            }
        }
    }
    return true;
}

bool AreEnemiesRestorable(const BYTE* snapshot)
{
    // The count is trusted to be at most kSnapshotEnemySlots, which the field pass has to
    // establish first.
    const int count = StoredInt(snapshot, kEnemyCountOffset);
    // The enemy grid holds one enemy a cell: a second on the same cell would be lost to it.
    bool occupied[kMapWidth][kMapHeight] = {};
    for (int i = 0; i < count; ++i) {
        EnemyData enemy{};
        // The order of the tests matters: a record ReadEnemyData refuses ends the chain before its
        // coordinates are used to index the occupied grid. The carried item is judged only when
        // the enemy carries one.
        if (!ReadEnemyData(snapshot + kEnemiesOffset + i * kEnemyDataSize, enemy) ||
            (enemy.carriesItem != 0 && !IsStoredItemValid(enemy.carriedItem)) || occupied[enemy.x][enemy.y]) {
            return false;
        }
        occupied[enemy.x][enemy.y] = true;
        const BYTE* link = snapshot + kEnemyLinksOffset + i * kEnemyLinkSize;
        for (int slot = 0; slot < 3; ++slot) {
            const BYTE flag = link[12 + slot];
            if (flag > 1 || (flag == 1 && !InRange(StoredInt(link, 4 * slot), 0, count - 1))) {
                return false;
            }
        }
    }
    const BYTE scapegoatFlag = snapshot[kScapegoatOffset + 4];
    // With no enemies the upper limit is -1, so a flagged scapegoat is refused. The pack check
    // comes last because it follows links that must be in range by then.
    return scapegoatFlag <= 1 && (scapegoatFlag == 0 || InRange(StoredInt(snapshot, kScapegoatOffset), 0, count - 1)) &&
           ArePacksWhole(snapshot, count);
}

bool AreFloorItemsRestorable(const BYTE* snapshot)
{
    const int count = StoredInt(snapshot, kFloorItemCountOffset);
    // The item grid holds one item a cell: a second on the same cell would be lost to it, and taking
    // the first away would empty the cell under the second.
    bool occupied[kMapCells] = {};
    for (int i = 0; i < count; ++i) {
        ItemData item{};
        ReadItemData(snapshot + kFloorItemsOffset + i * kItemDataSize, item);
        // The cell is tested for being inside the grid before CellIndex turns it into an array
        // index.
        if (!IsStoredItemValid(item) || !IsInGrid(item.cellX, item.cellY) ||
            occupied[CellIndex(item.cellX, item.cellY)]) {
            return false;
        }
        occupied[CellIndex(item.cellX, item.cellY)] = true;
    }
    return true;
}

bool AreTempTilesRestorable(const BYTE* snapshot)
{
    const int count = StoredInt(snapshot, kTempTileCountOffset);
    for (int i = 0; i < count; ++i) {
        const BYTE* tile = snapshot + kTempTilesOffset + i * kTempTileSize;
        // Coordinates are read relative to the entry, at the places CaptureTempTiles wrote them.
        // The timer is not judged.
        if (!IsInGrid(StoredInt(tile, 8), StoredInt(tile, 12)) || tile[20] > TileStairs) {
            return false;
        }
    }
    return true;
}

EnemyData* Linked(EnemyData* const (&restored)[kSnapshotEnemySlots], const BYTE* snapshot, int enemy, int slot)
{
    // Turns a saved list position into the live record that was restored for it, or null where no
    // link was stored.
    const int index = StoredLink(snapshot, enemy, slot);
    return index >= 0 ? restored[index] : nullptr;
}

bool RestoreEnemies(const BYTE* snapshot, EnemyData* (&restored)[kSnapshotEnemySlots])
{
    const int count = StoredInt(snapshot, kEnemyCountOffset);
    for (int i = 0; i < count; ++i) {
        // Records come from the pool's free list and are pushed back in saved order, so
        // restored[i] is the enemy saved at position i. If the pool runs out, the enemies placed
        // so far stay in the list and the result is false.
        EnemyData* enemy = g_pEnemy->PopFreeRecord();
        if (enemy == nullptr) {
            return false;
        }
        *enemy = EnemyData{};
        // The return value can be ignored because the same bytes passed ReadEnemyData during the
        // check. The record is blanked beforehand so nothing from its last use survives.
        ReadEnemyData(snapshot + kEnemiesOffset + i * kEnemyDataSize, *enemy);
        restored[i] = enemy;
        g_pEnemy->PushBack(enemy);
        g_pEnemy->grid[enemy->x][enemy->y] = enemy;
    }
    // Links are set in a second round because an enemy may name one that stands later in the list
    // and has no record during the first.
    for (int i = 0; i < count; ++i) {
        restored[i]->packLeader = Linked(restored, snapshot, i, LinkLeader);
        restored[i]->firstFollower = Linked(restored, snapshot, i, LinkFirstFollower);
        restored[i]->secondFollower = Linked(restored, snapshot, i, LinkSecondFollower);
    }
    // Without the flag the scapegoat pointer is left as it was before the call.
    if (snapshot[kScapegoatOffset + 4] != 0) {
        g_pEnemy->scapegoat = restored[StoredInt(snapshot, kScapegoatOffset)];
    }
    return true;
}

bool RestoreFloorItems(const BYTE* snapshot)
{
    const int count = StoredInt(snapshot, kFloorItemCountOffset);
    for (int i = 0; i < count; ++i) {
        ItemData* item = g_pItem->TakeFreeRecord();
        if (item == nullptr) {
            return false;
        }
        *item = ItemData{};
        // The item has to be read before it is placed, since its grid cell comes from the stored
        // coordinates.
        ReadItemData(snapshot + kFloorItemsOffset + i * kItemDataSize, *item);
        g_pItem->LinkFloorItem(item);
        g_pItem->grid[CellIndex(item->cellX, item->cellY)] = item;
    }
    // Set once the items are linked, so the count ends at the stored number whatever the linking
    // did to it.
    g_pItem->floorItemCount = count;
    return true;
}

void RestoreTempTiles(const BYTE* snapshot)
{
    const int count = StoredInt(snapshot, kTempTileCountOffset);
    // TransferMap has already put the stored count here, so it is set back to zero and the tiles
    // are appended from an empty count. The two null pointers stand in for links that were not
    // saved.
    g_pMap->tempTileCount = 0;
    for (int i = 0; i < count; ++i) {
        const BYTE* tile = snapshot + kTempTilesOffset + i * kTempTileSize;
        g_pMap->AppendTempTile({nullptr, nullptr, StoredInt(tile, 8), StoredInt(tile, 12), StoredInt(tile, 16), tile[20]});
    }
}

// The lengths of the player's names follow from their texts.
void RestoreUserNameLengths()
{
    CItem& items = *g_pItem;
    for (int row = 0; row < CItem::kIdentRows; ++row) {
        // Runs over the full width of the table, including kinds the snapshot holds no name for.
        // The length is the distance to the first zero: 3 for a three-letter name, 0 for an empty
        // one, and kUserNameUnits if there is no zero.
        for (int kind = 0; kind < CItem::kMaxIdentKinds; ++kind) {
            const WCHAR* name = items.userNames[row][kind];
            items.userNameValues[row][kind] =
                static_cast<int>(std::find(name, name + CItem::kUserNameUnits, WCHAR{0}) - name);
        }
    }
}

}  // namespace

// The buffer must hold kSnapshotSize bytes. Unused list slots and padding are not written, so a
// caller that wants those bytes defined has to fill the buffer beforehand.
void CaptureSnapshot(BYTE* snapshot)
{
    Cursor<Pass::Write> io(snapshot);
    TransferParts(io);
    CaptureEnemies(snapshot);
    CaptureFloorItems(snapshot);
    CaptureTempTiles(snapshot);
}

bool IsSnapshotRestorable(const BYTE* snapshot)
{
    Cursor<Pass::Check> io(snapshot);
    // The order is essential: the field pass confirms the enemy, item and tile counts, and the
    // functions after it loop up to those counts and index fixed arrays with them. The live game
    // is left unchanged, so a refusal costs nothing.
    return TransferParts(io) && AreEnemiesRestorable(snapshot) && AreFloorItemsRestorable(snapshot) &&
           AreTempTilesRestorable(snapshot);
}

// On success, restored maps saved enemy positions to live records; entries past the enemy count
// are not touched. Nothing here empties the enemy and item lists or grids first, so their state
// before the call matters. False means a pool ran out, and by then the plain fields and part of
// the lists have been replaced.
bool RestoreSnapshot(const BYTE* snapshot, EnemyData* (&restored)[kSnapshotEnemySlots])
{
    Cursor<Pass::Read> io(snapshot);
    TransferParts(io);
    // The name lengths need the texts and the tiles need the map's other fields settled, so both
    // follow the field pass, whose own result carries no judgement when reading.
    RestoreUserNameLengths();
    RestoreTempTiles(snapshot);
    return RestoreEnemies(snapshot, restored) && RestoreFloorItems(snapshot);
}
