/*
 * Converts dungeon records to and from their stored bytes, with no padding between fields. One
 * VisitFields overload per record type hands the fields in stored order to a visitor: Counter adds
 * up their sizes, Writer stores them and Reader loads them. As all three walk the same list, the
 * size checks at compile time cover the very list used at run time. The public overloads only
 * select the record type, and the caller provides a buffer of at least that record's stored size.
 */
#include "common/DungeonRecords.h"

#include "common/LittleEndian.h"

#include <type_traits>

namespace {

// The one field list of each record, in stored order. Io is a writer, a reader or a counter.
template <class Io, class R>
constexpr void VisitFields(Io& io, R& r) requires std::is_same_v<std::remove_const_t<R>, BasicSettings>
{
    // The order of these calls is the file format. The number in a reserved field's name is its
    // byte offset: eight ints take 32 bytes, the two names 36 and the house flags 10, so
    // reserved78 lands at 78.
    io(r.floorCount);
    io(r.turnLimit);
    io(r.levelCap);
    io(r.maxHpCap);
    io(r.startWeaponKind);
    io(r.startShieldKind);
    io(r.startBraceletKind);
    io(r.autoSpawnTurns);
    io(r.name);
    io(r.author);
    io(r.themedHouseAllowed);
    io(r.reserved78);
    io(r.equipmentUnidentified);
    io(r.usesUnidentified);
    io(r.namesUnidentified);
    io(r.hasStartWeapon);
    io(r.hasStartShield);
    io(r.hasStartBracelet);
    io(r.reserved85);
    io(r.trapsUsableAsItems);
    io(r.reserved87);
    io(r.noLevelUpFromEnemyKills);
    io(r.trapsUnbreakable);
    io(r.reserved90);
}

// R is const when counting or writing and plain when reading; the constraint strips the const, so
// one overload serves both directions.
template <class Io, class R>
constexpr void VisitFields(Io& io, R& r) requires std::is_same_v<std::remove_const_t<R>, EnemyParam>
{
    io(r.hitPoints);
    io(r.attack);
    io(r.defence);
    io(r.experience);
    io(r.specialAction);
    io(r.specialParam);
    io(r.specialRange);
    io(r.specialUses);
    io(r.specialHpHigh);
    io(r.specialHpLow);
    io(r.specialChanceInReach);
    io(r.specialChanceInSight);
    io(r.specialChanceOutOfSight);
    io(r.wakeOnPlacement);
    io(r.wakeOnRoomEntry);
    io(r.wakeWhenAdjacent);
    io(r.dropChance);
    io(r.reserved68);
    io(r.reserved72);
}

template <class Io, class R>
constexpr void VisitFields(Io& io, R& r) requires std::is_same_v<std::remove_const_t<R>, FloorSettings>
{
    // The two 16-entry arrays take 128 bytes and the ten ints after them 40; seven single bytes
    // then lead to offset 175, and 29 reserved bytes complete the 204.
    io(r.enemyKinds);
    io(r.enemyWeightLevels);
    io(r.monsterHouseLevel);
    io(r.themedHouseLevel);
    io(r.bigRoomLevel);
    io(r.waterLevel);
    io(r.allWaterLevel);
    io(r.enemyCountLevel);
    io(r.itemCountLevel);
    io(r.shopLevel);
    io(r.specialEnemy);
    io(r.specialEnemyLevel);
    io(r.specialEnemyNotice);
    io(r.itemSetNumber);
    io(r.shopSetNumber);
    io(r.trapSetNumber);
    io(r.singleKindShopSetNumber);
    io(r.themedHouseEnemyLevel);
    io(r.singleKindShopLevel);
    io(r.reserved175);
}

template <class Io, class R>
constexpr void VisitFields(Io& io, R& r) requires std::is_same_v<std::remove_const_t<R>, ItemSet>
{
    // Stored row by row: 11 categories of 35 four-byte weights make 1540 bytes.
    io(r.weights);
    io(r.reserved1540);
    io(r.equipmentCurseLevel);
    io(r.reserved1548);
    io(r.singleKindCategories);
    io(r.reserved1562);
    io(r.plusValueAlwaysZero);
    io(r.otherCurseLevel);
    io(r.reserved1566);
}

template <class Io, class R>
constexpr void VisitFields(Io& io, R& r) requires std::is_same_v<std::remove_const_t<R>, TrapSet>
{
    io(r.levels);
    io(r.reserved96);
    io(r.countLevel);
    io(r.reserved104);
}

// Arrays, also nested ones, are visited element by element.
template <class Self, class T, std::size_t N>
constexpr void VisitArray(Self& self, T (&values)[N])
{
    // For a nested array the element is itself an array, so this call comes back here one level
    // down until it reaches single values.
    for (T& value : values) {
        self(value);
    }
}

// Usable at compile time, which lets the static_asserts below run it. It looks only at the type of
// each field, not at its value.
class Counter {
public:
    constexpr void operator()(const int&) { m_size += 4; }
    constexpr void operator()(const WCHAR&) { m_size += 2; }
    constexpr void operator()(const BYTE&) { m_size += 1; }
    template <class T, std::size_t N>
    constexpr void operator()(const T (&values)[N]) { VisitArray(*this, values); }
    constexpr std::size_t Size() const { return m_size; }

private:
    std::size_t m_size = 0;
};

class Writer {
public:
    explicit Writer(BYTE* out) : m_p(out) {}
    // The cast keeps the bit pattern of negative numbers: -1 is stored as four FF bytes, and
    // Reader's opposite cast gives -1 again.
    void operator()(const int& value) { StoreLE32(Advance(4), static_cast<std::uint32_t>(value)); }
    void operator()(const WCHAR& value) { StoreLE16(Advance(2), value); }
    void operator()(const BYTE& value) { *Advance(1) = value; }
    template <class T, std::size_t N>
    void operator()(const T (&values)[N]) { VisitArray(*this, values); }

private:
    // Returns the position before the step, so each field starts right where the previous one
    // ended: floorCount at 0, turnLimit at 4.
    BYTE* Advance(std::size_t n)
    {
        BYTE* at = m_p;
        m_p += n;
        return at;
    }

    BYTE* m_p;
};

class Reader {
public:
    explicit Reader(const BYTE* in) : m_p(in) {}
    void operator()(int& value) { value = static_cast<int>(LoadLE32(Advance(4))); }
    void operator()(WCHAR& value) { value = LoadLE16(Advance(2)); }
    void operator()(BYTE& value) { value = *Advance(1); }
    template <class T, std::size_t N>
    void operator()(T (&values)[N]) { VisitArray(*this, values); }

private:
    const BYTE* Advance(std::size_t n)
    {
        const BYTE* at = m_p;
        m_p += n;
        return at;
    }

    const BYTE* m_p;
};

template <class R>
constexpr std::size_t StoredSize()
{
    // Being const, the record selects the read-only form of VisitFields, the same one that Encode
    // uses.
    const R record{};
    Counter counter;
    VisitFields(counter, record);
    return counter.Size();
}

// Counter, Writer and Reader all take an int as four bytes.
static_assert(sizeof(int) == 4);
// A field added to or dropped from a list changes its sum and stops the build. Two fields of equal
// size in swapped order are not noticed, so the order needs care.
static_assert(StoredSize<BasicSettings>() == kBasicSettingsSize);
static_assert(StoredSize<EnemyParam>() == kEnemyParamSize);
static_assert(StoredSize<FloorSettings>() == kFloorSettingsSize);
static_assert(StoredSize<ItemSet>() == kItemSetSize);
static_assert(StoredSize<TrapSet>() == kTrapSetSize);

template <class R>
void Encode(const R& record, BYTE* out)
{
    Writer writer(out);
    VisitFields(writer, record);
}

template <class R>
void Decode(const BYTE* in, R& record)
{
    Reader reader(in);
    VisitFields(reader, record);
}

}  // namespace

void EncodeRecord(const BasicSettings& record, BYTE* out) { Encode(record, out); }
void EncodeRecord(const EnemyParam& record, BYTE* out) { Encode(record, out); }
void EncodeRecord(const FloorSettings& record, BYTE* out) { Encode(record, out); }
void EncodeRecord(const ItemSet& record, BYTE* out) { Encode(record, out); }
void EncodeRecord(const TrapSet& record, BYTE* out) { Encode(record, out); }

void DecodeRecord(const BYTE* in, BasicSettings& record) { Decode(in, record); }
void DecodeRecord(const BYTE* in, EnemyParam& record) { Decode(in, record); }
void DecodeRecord(const BYTE* in, FloorSettings& record) { Decode(in, record); }
void DecodeRecord(const BYTE* in, ItemSet& record) { Decode(in, record); }
void DecodeRecord(const BYTE* in, TrapSet& record) { Decode(in, record); }

FloorSettings DefaultFloorSettings()
{
    FloorSettings floor;
    // The struct starts with kind 0 in each slot, which is not the marker for an unused slot, so
    // the marker is written explicitly.
    for (int& kind : floor.enemyKinds) {
        kind = kEmptyEnemySlotKind;
    }
    // Set numbers count from 1, so the initial 0 would fall outside their range; the levels keep
    // their initial 0.
    floor.itemSetNumber = 1;
    floor.shopSetNumber = 1;
    floor.trapSetNumber = 1;
    floor.singleKindShopSetNumber = 1;
    return floor;
}
