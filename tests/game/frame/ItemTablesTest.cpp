// The item tables as the data builder makes them, read from the built game's data pack, then
// changed one entry or one field at a time.
#include "frame/ItemTables.h"

#include "Vemo.h"
#include "common/ItemKindLayout.h"
#include "common/PackEntries.h"
#include "vemo/CFilePack.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace L = ItemKindLayout;

using Bytes = std::vector<BYTE>;

// SetUp compares the number of entries read with the length of this list, so a table that gets a
// new pack entry has to be added both here and in kLayouts.
constexpr int kItemEntries[] = {0, 1, 2, 8, 10, 11, 12, 13, 14, 15};

// Reads four bytes, lowest first: 1F 00 00 00 gives 31 and FF FF FF FF gives -1. There is no
// bounds check, so offset + 4 must not pass the end of bytes.
std::int32_t GetInt(const Bytes& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast comes before the shift because a BYTE would otherwise be promoted to a signed
        // int, and a top byte of 0x80 or more shifted by 24 does not fit one.
        value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

// The inverse of GetInt, which overwrites four existing bytes and never grows the vector. Negative
// values go through unsigned, so -1 is stored as four FF bytes.
void PutInt(Bytes& bytes, std::size_t offset, std::int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<BYTE>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

// Stores one UTF-16 unit with its low byte first, so u'X' becomes 58 00. The offset counts bytes,
// which is why callers double their unit index.
void PutUnit(Bytes& bytes, std::size_t offset, char16_t unit)
{
    bytes[offset] = static_cast<BYTE>(unit);
    bytes[offset + 1] = static_cast<BYTE>(unit >> 8);
}

// The ten item-table entries of the built game's data pack, read once with the engine's reader.
const std::map<int, Bytes>& BuiltEntries()
{
    // The lambda runs on the first call only, and later calls share its result. If the pack cannot
    // be opened the map stays empty, which SetUp then reports.
    static const std::map<int, Bytes> entries = [] {
        std::map<int, Bytes> read;
        Vemo::CFilePack* pack = CreateFilePack();
        const std::string path = std::string(QUILL_GAME_DIR) + "/Data/Pack.dat";
        if (pack != nullptr && pack->Initialize(1) && pack->OpenPack(path.c_str(), 0)) {
            for (int entry : kItemEntries) {
                int size = 0;
                const auto* data = static_cast<const BYTE*>(pack->LoadData(0, entry, &size, false, nullptr));
                if (data != nullptr) {
                    // The bytes are copied before FreeData hands the buffer back, so the map does
                    // not depend on the pack staying open.
                    read[entry].assign(data, data + size);
                    pack->FreeData(const_cast<BYTE*>(data));
                }
            }
        }
        // Outside the check above, so that a pack that was created but failed to open is released
        // too.
        if (pack != nullptr) {
            pack->Release();
        }
        return read;
    }();
    return entries;
}

// Serves entries of pack 0 from memory and checks that every buffer comes back.
class FakeFilePack : public Vemo::CFilePack {
public:
    // A copy of the shared entries for each fake pack, so damage done by one case cannot reach the
    // next.
    std::map<int, Bytes> entries = BuiltEntries();
    // Buffers handed out by LoadData and not yet returned. A test ends correctly only when this is
    // empty.
    std::set<void*> outstanding;
    // Counts successful loads only; a request for a missing entry leaves it alone.
    int loads = 0;

    bool Initialize(unsigned) override { return true; }
    bool OpenPack(const char*, int) override { return true; }
    bool LoadTexture(IDirect3DTexture9**, int, int) override { return false; }
    void ReleaseTexture(IDirect3DTexture9*) override {}
    // Returns null for a pack other than 0 or an entry that a test has erased, and then leaves
    // byteSize unwritten. Otherwise the caller owns a fresh copy until it passes it to FreeData.
    void* LoadData(int pack, int entry, int* byteSize, bool, void*) override
    {
        const auto found = entries.find(entry);
        if (pack != 0 || found == entries.end()) {
            return nullptr;
        }
        // The extra byte keeps the request above zero, since malloc may return null for zero
        // bytes. The size reported to the caller does not include it.
        void* buffer = std::malloc(found->second.size() + 1);
        std::memcpy(buffer, found->second.data(), found->second.size());
        *byteSize = static_cast<int>(found->second.size());
        outstanding.insert(buffer);
        ++loads;
        return buffer;
    }
    void FreeData(void* buffer) override
    {
        // erase returns 1 only for a buffer that is still outstanding, so returning one twice, or
        // returning a pointer that was never handed out, fails the test.
        EXPECT_EQ(outstanding.erase(buffer), 1u);
        std::free(buffer);
    }
    void Release() override {}
};

// The record layout of each table entry: its record size (fixed part of a variable-size record).
struct EntryLayout {
    int entry;
    // Records in the built table, not counting the four-byte count that precedes them.
    int count;
    // For a variable-size record the last int of this fixed part is the description's length in
    // text units, and the description follows directly.
    int size;
    bool variable;
};
// Looked up by entry number, so the order of the rows does not matter. With the four-byte count in
// front, 35 weapon records of 100 bytes make an entry of 3504 bytes.
const EntryLayout kLayouts[] = {
    {kWeaponTableEntry, 35, L::Equipment::kSize, false},    {kShieldTableEntry, 32, L::Equipment::kSize, false},
    {kArrowTableEntry, 6, L::Arrow::kFixedSize, true},      {kBraceletTableEntry, 27, L::Accessory::kFixedSize, true},
    {kAmuletTableEntry, 20, L::Accessory::kFixedSize, true}, {kRiceBallTableEntry, 6, L::RiceBall::kFixedSize, true},
    {kGrassTableEntry, 23, L::Plant::kFixedSize, true},     {kStaffTableEntry, 28, L::Plant::kFixedSize, true},
    {kScrollTableEntry, 30, L::Scroll::kFixedSize, true},   {kAppearanceTableEntry, 127, L::Appearance::kSize, false},
};

// An unknown entry fails the test but still yields the first row, because a reference has to refer
// to something. The caller goes on with the weapon layout.
const EntryLayout& LayoutOf(int entry)
{
    for (const EntryLayout& layout : kLayouts) {
        if (layout.entry == entry) {
            return layout;
        }
    }
    ADD_FAILURE() << "no item table in entry " << entry;
    return kLayouts[0];
}

// A description takes at least two units of two bytes whatever its stored length: length 12 adds
// 24 bytes, while 1, 0 and negative lengths add 4. The maximum is taken before the result is
// turned into a size, so a negative length cannot become a huge one.
std::size_t VariableRecordSize(const Bytes& bytes, std::size_t start, int fixedSize)
{
    return fixedSize + 2 * static_cast<std::size_t>(std::max(2, GetInt(bytes, start + fixedSize - 4)));
}

// The byte offset of a record inside its entry.
std::size_t RecordStart(const Bytes& bytes, int entry, int index)
{
    const EntryLayout& layout = LayoutOf(entry);
    if (!layout.variable) {
        // The 4 skips the record count, so weapon record 34 starts at 4 + 34 * 100 = 3404.
        return 4 + static_cast<std::size_t>(index) * layout.size;
    }
    std::size_t start = 4;
    // A variable-size record can be found only by walking over those before it, so their
    // description lengths must still match their bytes when this is called.
    for (int i = 0; i < index; ++i) {
        start += VariableRecordSize(bytes, start, layout.size);
    }
    return start;
}

// Gives the offset one past the record's last byte, which for the last record of an intact entry
// is the entry's size.
std::size_t RecordEnd(const Bytes& bytes, int entry, int index)
{
    const EntryLayout& layout = LayoutOf(entry);
    const std::size_t start = RecordStart(bytes, entry, index);
    return start + (layout.variable ? VariableRecordSize(bytes, start, layout.size) : layout.size);
}

// Drops the last record, or appends a copy of it, and counts the records anew.
void DropLastRecord(Bytes& bytes, int entry)
{
    const int count = GetInt(bytes, 0);
    // Cutting at the start of the last record removes it whole, whatever its size. For the shields
    // this takes 3204 bytes with count 32 to 3104 bytes with count 31, so size and count still
    // agree.
    bytes.resize(RecordStart(bytes, entry, count - 1));
    PutInt(bytes, 0, count - 1);
}

void RepeatLastRecord(Bytes& bytes, int entry)
{
    const int count = GetInt(bytes, 0);
    // Taken as a separate copy because inserting into a vector may move its storage, which would
    // invalidate a range taken from that same vector. It runs to the end of the entry, so nothing
    // may follow the last record.
    const Bytes last(bytes.begin() + static_cast<std::ptrdiff_t>(RecordStart(bytes, entry, count - 1)), bytes.end());
    bytes.insert(bytes.end(), last.begin(), last.end());
    PutInt(bytes, 0, count + 1);
}

// Gives a variable-size record's description a new stored length, cutting or padding its text so
// that the record keeps the size that length gives it.
void SetDescriptionLength(Bytes& bytes, int entry, int index, int length)
{
    const int fixedSize = LayoutOf(entry).size;
    // Both ends are worked out from the old stored length, so they must be read before the new
    // length is written at the end.
    const std::size_t start = RecordStart(bytes, entry, index);
    const std::size_t end = RecordEnd(bytes, entry, index);
    Bytes text(bytes.begin() + static_cast<std::ptrdiff_t>(start + fixedSize),
               bytes.begin() + static_cast<std::ptrdiff_t>(end));
    // Uses the same floor of two units as VariableRecordSize, so lengths 0 and 1 both leave four
    // bytes. Added units are zero.
    text.resize(2 * static_cast<std::size_t>(std::max(2, length)), 0);
    // The length counts the terminator, so the last counted unit is made zero: unit 11 for length
    // 12. Length 0 has no counted unit to write.
    if (length >= 1) {
        PutUnit(text, 2 * static_cast<std::size_t>(length - 1), 0);
    }
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(start + fixedSize),
                bytes.begin() + static_cast<std::ptrdiff_t>(end));
    // The position is computed again because the erase invalidated the earlier iterators. Records
    // after this one move by the difference in size.
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(start + fixedSize), text.begin(), text.end());
    PutInt(bytes, start + fixedSize - 4, length);
}

// Writes an int field of one record.
void PutField(FakeFilePack& pack, int entry, int kind, int offset, std::int32_t value)
{
    Bytes& bytes = pack.entries[entry];
    // Only the four bytes of the field change and nothing moves, so a description length written
    // this way would no longer fit the text after it; SetDescriptionLength is for that.
    PutInt(bytes, RecordStart(bytes, entry, kind) + offset, value);
}

// Tests either load m_pack themselves or go through LoadsWith, which makes its own pack. The
// tables are globals, so each test has to leave them freed for the next one.
class ItemTablesTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may index the built
    // entries without checking that they exist.
    void SetUp() override { ASSERT_EQ(BuiltEntries().size(), std::size(kItemEntries)) << "the built data pack"; }

    void TearDown() override
    {
        // Runs even when a test stopped at a failed ASSERT, so tests need not free what they
        // loaded. After tests that use only LoadsWith, it is called with nothing loaded.
        FreeItemTables(&m_pack);
        EXPECT_TRUE(m_pack.outstanding.empty());
    }

    FakeFilePack m_pack;
};

// Loads a changed copy of the built tables; on failure every kept buffer must come back.
bool LoadsWith(const std::function<void(FakeFilePack&)>& change)
{
    FakeFilePack pack;
    // The change has to be made before loading, because LoadData copies the entry at the moment it
    // is asked for.
    change(pack);
    const bool loaded = LoadItemTables(&pack);
    // Called after success and failure alike: a refused load may come after some tables were
    // already read, and their buffers must be back before the pack goes out of scope.
    FreeItemTables(&pack);
    EXPECT_TRUE(pack.outstanding.empty());
    // One table of variable-size records and one of fixed-size records are checked, so that
    // neither is left pointing into freed memory.
    EXPECT_EQ(g_arrowKinds, nullptr);
    EXPECT_EQ(g_weaponKinds, nullptr);
    return loaded;
}

}  // namespace

// Compares the loaded globals with the bytes they came from. The shortened bracelet record moves
// every bracelet after it, so their pointers are right only if the loader gives length 1 the room
// of two units.
TEST_F(ItemTablesTest, BuiltTablesLoadAndIndexEveryRecord)
{
    // A description of length 1 (the terminator alone) still occupies two text units.
    SetDescriptionLength(m_pack.entries[kBraceletTableEntry], 1, 3, 1);
    ASSERT_TRUE(LoadItemTables(&m_pack));
    for (int c = 0; c < kItemTableCategoryCount; ++c) {
        EXPECT_EQ(g_itemKindCounts[c], kExpectedKindCounts[c]) << c;
    }
    EXPECT_EQ(g_appearanceNameCount, 127);
    // Record 34 is the last of 35 weapons. The global points past the count, so the same record
    // lies at 34 * 100 there and at 4 + 34 * 100 in the entry.
    EXPECT_EQ(ItemKindInt(g_weaponKinds + 34 * 100, L::Equipment::kStrength),
              GetInt(m_pack.entries[kWeaponTableEntry], 4 + 34 * 100 + L::Equipment::kStrength));
    EXPECT_EQ(ItemKindInt(g_shieldKinds + 31 * 100, L::Equipment::kBuyPrice),
              GetInt(m_pack.entries[kShieldTableEntry], 4 + 31 * 100 + L::Equipment::kBuyPrice));

    const std::pair<int, const BYTE**> tables[] = {{0, g_arrowKinds},     {1, g_braceletKinds}, {2, g_amuletKinds},
                                                   {11, g_riceBallKinds}, {8, g_grassKinds},    {14, g_staffKinds},
                                                   {12, g_scrollKinds}};
    for (const auto& [entry, records] : tables) {
        const Bytes& bytes = m_pack.entries[entry];
        // The record pointers point into the loaded buffer, so stepping back over the count from
        // the first record gives the start of the entry.
        const BYTE* base = records[0] - 4;
        for (int i = 0; i < LayoutOf(entry).count; ++i) {
            const std::size_t start = RecordStart(bytes, entry, i);
            // A fatal check, because comparing the memory behind a wrong pointer could read
            // outside the buffer.
            ASSERT_EQ(records[i], base + start) << "entry " << entry << " record " << i;
            ASSERT_EQ(std::memcmp(records[i], bytes.data() + start, RecordEnd(bytes, entry, i) - start), 0);
        }
    }
    // One load for each of the ten entries, so no table is read twice.
    EXPECT_EQ(m_pack.loads, 10);
}

TEST_F(ItemTablesTest, AppearanceNamesDecodeFieldByField)
{
    Bytes& names = m_pack.entries[kAppearanceTableEntry];
    // Record 5 starts at 4 + 24 * 5 = 124, with its int at 124 and its text from 128.
    const std::size_t record = 4 + 24 * 5;
    // Clearing the whole record also provides the zero unit after the third letter, which the
    // loader requires.
    std::fill(names.begin() + record, names.begin() + record + 24, 0);
    PutInt(names, record, 3);
    const char16_t text[] = u"ひかる";
    for (int i = 0; i < 3; ++i) {
        PutUnit(names, record + 4 + 2 * i, text[i]);
    }
    ASSERT_TRUE(LoadItemTables(&m_pack));
    const AppearanceName name = ReadAppearanceName(5);
    EXPECT_EQ(name.value, 3);
    // The string is built with an explicit length, so it says nothing about the terminator, which
    // is checked separately below.
    EXPECT_EQ(std::u16string(name.name, 3), u"ひかる");
    EXPECT_EQ(name.name[3], 0);
}

TEST_F(ItemTablesTest, WrongSizesAndCountsAreRefused)
{
    struct Case {
        const char* name;
        // Changes the pack's copy of the entries before the load, and may erase an entry
        // altogether.
        std::function<void(FakeFilePack&)> damage;
    };
    auto cutLast = [](Bytes& b) { b.pop_back(); };
    // Several cases keep size and count in agreement, such as 31 shields in 3104 bytes or no
    // arrows in 4 bytes, so only a comparison with the expected number of kinds can refuse them.
    // The others break the bounds of the entry or of a record within it.
    const Case cases[] = {
        {"weapon entry of 3503 bytes", [&](FakeFilePack& p) { cutLast(p.entries[kWeaponTableEntry]); }},
        {"weapon entry of 3505 bytes", [](FakeFilePack& p) { p.entries[kWeaponTableEntry].push_back(0); }},
        {"shield count 31 with its size",
         [](FakeFilePack& p) { DropLastRecord(p.entries[kShieldTableEntry], kShieldTableEntry); }},
        {"weapon count that overflows the size",
         [](FakeFilePack& p) { PutInt(p.entries[kWeaponTableEntry], 0, 0x40000001); }},
        {"missing weapon entry", [](FakeFilePack& p) { p.entries.erase(kWeaponTableEntry); }},
        {"missing scroll entry", [](FakeFilePack& p) { p.entries.erase(kScrollTableEntry); }},
        {"missing appearance names", [](FakeFilePack& p) { p.entries.erase(kAppearanceTableEntry); }},
        {"entry shorter than its count", [](FakeFilePack& p) { p.entries[kBraceletTableEntry] = Bytes{1, 0}; }},
        {"arrow count 0", [](FakeFilePack& p) { p.entries[kArrowTableEntry] = Bytes{0, 0, 0, 0}; }},
        {"negative grass count", [](FakeFilePack& p) { PutInt(p.entries[kGrassTableEntry], 0, -1); }},
        {"last record runs past its entry", [&](FakeFilePack& p) { cutLast(p.entries[kAmuletTableEntry]); }},
        {"fixed part runs past its entry",
         [](FakeFilePack& p) {
             Bytes& riceBalls = p.entries[kRiceBallTableEntry];
             // Record 5 is the last of six. Ending the entry eight bytes before its fixed part
             // does removes the description length itself, so the loader must check the bounds
             // before reading that int.
             riceBalls.resize(RecordStart(riceBalls, kRiceBallTableEntry, 5) + L::RiceBall::kFixedSize - 8);
         }},
        {"text length beyond the entry",
         [](FakeFilePack& p) { PutInt(p.entries[kStaffTableEntry], 4 + L::Plant::kDescriptionLength, 0x7FFFFFFF); }},
        {"bytes left after the last record", [](FakeFilePack& p) { p.entries[kScrollTableEntry].push_back(0); }},
        {"count larger than the records", [](FakeFilePack& p) { PutInt(p.entries[kBraceletTableEntry], 0, 28); }},
        {"seven arrow kinds with the right sizes",
         [](FakeFilePack& p) { RepeatLastRecord(p.entries[kArrowTableEntry], kArrowTableEntry); }},
        {"126 appearance names",
         [](FakeFilePack& p) { DropLastRecord(p.entries[kAppearanceTableEntry], kAppearanceTableEntry); }},
        {"128 appearance names",
         [](FakeFilePack& p) { RepeatLastRecord(p.entries[kAppearanceTableEntry], kAppearanceTableEntry); }},
        {"appearance entry one byte long", [](FakeFilePack& p) { p.entries[kAppearanceTableEntry].push_back(0); }},
    };
    // Every case starts from a new pack and frees the tables afterwards, so a refusal can come
    // only from its own damage.
    for (const Case& c : cases) {
        EXPECT_FALSE(LoadsWith(c.damage)) << c.name;
    }
}

// One int of one record changed: a text length, a price, a strength, a seal or another value the
// item code takes as it stands.
struct FieldCase {
    const char* name;
    // The pack entry number, as in kLayouts: 15 for weapons, 13 for shields, 0 for arrows.
    int entry;
    // The record's index, counted from zero.
    int kind;
    // A byte offset from the start of the record, not of the entry.
    int offset;
    std::int32_t value;
};

// Sizes and counts stay those of the built tables, so each row is refused for its value alone.
// Many values lie one step past a limit, such as weapon seal 25 or price 1000000, and the extreme
// ints guard against sums and negations that overflow.
const FieldCase kRefusedFields[] = {
    // Texts must end inside their slots; the display name needs room for "+99" or "[-12]".
    {"weapon name of 13 units", 15, 0, L::Equipment::kNameLength, 13},
    {"weapon name of 9 units", 15, 4, L::Equipment::kNameLength, 9},
    {"empty shield name", 13, 0, L::Equipment::kNameLength, 0},
    {"negative arrow name length", 0, 2, L::Arrow::kNameLength, -1},
    {"bracelet name of 9 units", 1, 26, L::Accessory::kNameLength, 9},
    {"amulet name of 14 units", 2, 5, L::Accessory::kNameLength, 14},
    {"rice ball name of 9 units", 11, 1, L::RiceBall::kNameLength, 9},
    {"grass name of 9 units", 8, 0, L::Plant::kNameLength, 9},
    {"staff name of INT_MAX units", 14, 27, L::Plant::kNameLength, INT_MAX},
    {"scroll name of 9 units", 12, 29, L::Scroll::kNameLength, 9},
    {"weapon strength text of 3 units", 15, 2, L::Equipment::kStrengthTextLength, 3},
    {"shield slots text of INT_MIN units", 13, 2, L::Equipment::kSlotsTextLength, INT_MIN},
    {"weapon buying price text of 7 units", 15, 1, L::Equipment::kBuyTextLength, 7},
    {"shield selling price text of 0 units", 13, 1, L::Equipment::kSellTextLength, 0},
    {"arrow power text of 3 units", 0, 0, L::Arrow::kPowerTextLength, 3},
    {"arrow selling price text of 7 units", 0, 5, L::Arrow::kSellTextLength, 7},
    {"bracelet reading of 7 units", 1, 0, L::Accessory::kReading1Length, 7},
    {"amulet reading of 0 units", 2, 0, L::Accessory::kReading1Length, 0},
    {"amulet buying price text of 8 units", 2, 3, L::Accessory::kBuyTextLength, 8},
    {"rice ball buying price text of -1 units", 11, 0, L::RiceBall::kBuyTextLength, -1},
    {"grass reading of 7 units", 8, 5, L::Plant::kReading1Length, 7},
    {"grass turns text of 3 units", 8, 16, L::Plant::kHeroineTurnsLength, 3},
    {"staff enemy turns text of -1 units", 14, 0, L::Plant::kEnemyTurnsLength, -1},
    {"staff selling price text of 7 units", 14, 3, L::Plant::kSellTextLength, 7},
    {"scroll reading of 7 units", 12, 7, L::Scroll::kReading1Length, 7},
    {"scroll selling price text of 7 units", 12, 8, L::Scroll::kSellTextLength, 7},
    {"appearance name of 9 units", 10, 0, L::Appearance::kLength, 9},
    {"appearance name of 0 units", 10, 126, L::Appearance::kLength, 0},
    // Seals are bits of a 32-bit word and index the seal texts.
    {"weapon seal 25", 15, 0, L::Equipment::kInherentSeal, 25},
    {"weapon seal 32", 15, 3, L::Equipment::kInherentSeal, 32},
    {"weapon seal -1", 15, 3, L::Equipment::kInherentSeal, -1},
    {"shield seal 22", 13, 0, L::Equipment::kInherentSeal, 22},
    {"shield seal INT_MIN", 13, 5, L::Equipment::kInherentSeal, INT_MIN},
    // Strengths and slots: shown in two digits, added to plus values and negated.
    {"weapon strength INT_MIN", 15, 0, L::Equipment::kStrength, INT_MIN},
    {"weapon strength 100", 15, 0, L::Equipment::kStrength, 100},
    {"shield strength -1", 13, 0, L::Equipment::kStrength, -1},
    {"weapon seal slots 11", 15, 0, L::Equipment::kSealSlots, 11},
    {"shield seal slots -1", 13, 0, L::Equipment::kSealSlots, -1},
    {"arrow power 100", 0, 0, L::Arrow::kPower, 100},
    {"arrow power INT_MIN", 0, 3, L::Arrow::kPower, INT_MIN},
    // Prices: 99 arrows at a price must still fit an int.
    {"arrow buying price 2^30", 0, 0, L::Arrow::kBuyPrice, 1 << 30},
    {"arrow selling price 1000000", 0, 1, L::Arrow::kSellPrice, 1000000},
    {"weapon buying price -1", 15, 0, L::Equipment::kBuyPrice, -1},
    {"shield selling price INT_MAX", 13, 0, L::Equipment::kSellPrice, INT_MAX},
    {"bracelet buying price 1000000", 1, 0, L::Accessory::kBuyPrice, 1000000},
    {"amulet selling price INT_MIN", 2, 0, L::Accessory::kSellPrice, INT_MIN},
    {"rice ball buying price 1000000", 11, 0, L::RiceBall::kBuyPrice, 1000000},
    {"grass selling price -1", 8, 0, L::Plant::kSellPrice, -1},
    {"staff buying price 1000000", 14, 0, L::Plant::kBuyPrice, 1000000},
    {"scroll buying price INT_MAX", 12, 0, L::Scroll::kBuyPrice, INT_MAX},
    // Values that number the kinds of their table, and the other values.
    {"bracelet ability 0", 1, 0, L::Accessory::kValue, 0},
    {"bracelet ability 28", 1, 26, L::Accessory::kValue, 28},
    {"amulet guard 21", 2, 0, L::Accessory::kValue, 21},
    {"amulet guard -1", 2, 19, L::Accessory::kValue, -1},
    {"scroll deduction code 0", 12, 19, L::Scroll::kDeductionCode, 0},
    {"scroll deduction code 31", 12, 17, L::Scroll::kDeductionCode, 31},
    {"rice ball fill 201", 11, 0, L::RiceBall::kFill, 201},
    {"rice ball fill INT_MAX", 11, 3, L::RiceBall::kFill, INT_MAX},
    {"rice ball raise -1", 11, 0, L::RiceBall::kRaise, -1},
    {"grass turns on her 100", 8, 16, L::Plant::kHeroineValue, 100},
    {"grass turns on an enemy INT_MIN", 8, 16, L::Plant::kEnemyValue, INT_MIN},
    {"staff turns on her INT_MAX - 1", 14, 0, L::Plant::kHeroineValue, INT_MAX - 1},
    {"staff turns on an enemy -1", 14, 0, L::Plant::kEnemyValue, -1},
    {"grass turns flag 2", 8, 16, L::Plant::kHeroineTurnsPresent, 2},
    {"staff turns flag -1", 14, 0, L::Plant::kEnemyTurnsPresent, -1},
    {"grass description of 0 lines", 8, 0, L::Plant::kDescriptionLines, 0},
    {"staff description of 5 lines", 14, 0, L::Plant::kDescriptionLines, 5},
    {"scroll effect 1000", 12, 3, L::Scroll::kEffectValue, 1000},
    {"scroll effect -1", 12, 3, L::Scroll::kEffectValue, -1},
    {"scroll target flag 2", 12, 0, L::Scroll::kAsksTarget, 2},
};

TEST_F(ItemTablesTest, AFieldTheItemCodeCannotTakeIsRefused)
{
    for (const FieldCase& c : kRefusedFields) {
        EXPECT_FALSE(LoadsWith([&](FakeFilePack& p) { PutField(p, c.entry, c.kind, c.offset, c.value); })) << c.name;
    }
}

TEST_F(ItemTablesTest, TextsWithoutTheirTerminatorAreRefused)
{
    struct Case {
        const char* name;
        int entry;
        int kind;
        // The byte offset of the text in its record, followed by that of the int holding its
        // length. The bracelet case pairs its second reading with the length field of the first.
        int textOffset;
        int lengthOffset;
    };
    // The unit after the text (the description's last counted unit) made a letter.
    const Case cases[] = {
        {"weapon name", 15, 7, L::Equipment::kName, L::Equipment::kNameLength},
        {"arrow power text", 0, 1, L::Arrow::kPowerText, L::Arrow::kPowerTextLength},
        {"bracelet second reading", 1, 2, L::Accessory::kReading2, L::Accessory::kReading1Length},
        {"scroll buying price text", 12, 4, L::Scroll::kBuyText, L::Scroll::kBuyTextLength},
        {"appearance name", 10, 40, L::Appearance::kName, L::Appearance::kLength},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(LoadsWith([&](FakeFilePack& p) {
            Bytes& bytes = p.entries[c.entry];
            const std::size_t start = RecordStart(bytes, c.entry, c.kind);
            // These lengths leave out the terminator, so the unit at index length is the one that
            // must be zero: for length 5, ten bytes after the start of the text.
            PutUnit(bytes, start + c.textOffset + 2 * GetInt(bytes, start + c.lengthOffset), u'X');
        })) << c.name;
    }
    // Arrows, rice balls and scrolls. Pointers into kLayouts stay valid, as that table is static.
    const EntryLayout* const described[] = {&LayoutOf(0), &LayoutOf(11), &LayoutOf(12)};
    for (const EntryLayout* layout : described) {
        EXPECT_FALSE(LoadsWith([&](FakeFilePack& p) {
            Bytes& bytes = p.entries[layout->entry];
            const std::size_t start = RecordStart(bytes, layout->entry, 1);
            const int length = GetInt(bytes, start + layout->size - 4);
            // A description's length includes its terminator, so the unit to spoil is length - 1:
            // for length 10, eighteen bytes into the text.
            PutUnit(bytes, start + layout->size + 2 * (length - 1), u'X');
        })) << "description of entry " << layout->entry;
    }
}

TEST_F(ItemTablesTest, DescriptionOfLengthZeroIsRefused)
{
    // Length 0 would leave the item code a description of -1 units; it occupies two units, so
    // the record's size stays right.
    for (const EntryLayout& layout : kLayouts) {
        // Fixed-size records have no description. Record 2 exists in every other table, the
        // smallest of which holds six.
        if (layout.variable) {
            const int entry = layout.entry;
            EXPECT_FALSE(LoadsWith([&](FakeFilePack& p) { SetDescriptionLength(p.entries[entry], entry, 2, 0); }))
                << "entry " << entry;
        }
    }
}

TEST_F(ItemTablesTest, TheHighestValuesTheItemCodeTakesAreAccepted)
{
    // The counterpart of kRefusedFields, which keeps the checks from being too strict: 24 passes
    // where 25 fails, 999999 where 1000000 fails. At 99 arrows the highest price comes to
    // 98999901, which fits an int. kEndlessTurns must pass as a value of its own beside the
    // ordinary turn counts.
    const FieldCase accepted[] = {
        {"weapon seal 24", 15, 0, L::Equipment::kInherentSeal, 24},
        {"shield seal 21", 13, 0, L::Equipment::kInherentSeal, 21},
        {"weapon strength 99", 15, 0, L::Equipment::kStrength, 99},
        {"shield seal slots 10", 13, 0, L::Equipment::kSealSlots, 10},
        {"arrow buying price 999999", 0, 0, L::Arrow::kBuyPrice, 999999},
        {"arrow power 99", 0, 0, L::Arrow::kPower, 99},
        {"bracelet ability 27", 1, 0, L::Accessory::kValue, 27},
        {"amulet guard 20", 2, 0, L::Accessory::kValue, 20},
        {"rice ball raise 200", 11, 0, L::RiceBall::kRaise, 200},
        {"staff turns on her 99", 14, 0, L::Plant::kHeroineValue, 99},
        {"grass turns without time-out", 8, 16, L::Plant::kEnemyValue, L::kEndlessTurns},
        {"staff description of 4 lines", 14, 0, L::Plant::kDescriptionLines, 4},
        {"scroll deduction code 30", 12, 0, L::Scroll::kDeductionCode, 30},
        {"scroll effect 999", 12, 0, L::Scroll::kEffectValue, 999},
    };
    for (const FieldCase& c : accepted) {
        EXPECT_TRUE(LoadsWith([&](FakeFilePack& p) { PutField(p, c.entry, c.kind, c.offset, c.value); })) << c.name;
    }
}

TEST_F(ItemTablesTest, LoadingAgainAfterFreeWorks)
{
    ASSERT_TRUE(LoadItemTables(&m_pack));
    FreeItemTables(&m_pack);
    // Freeing must reset the counts as well as the pointers, or code that loops over them would
    // run into tables that are gone.
    EXPECT_EQ(g_itemKindCounts[0], 0);
    ASSERT_TRUE(LoadItemTables(&m_pack));
    // Category 9 has 30 kinds, the size of the scroll table. The second load is freed by TearDown.
    EXPECT_EQ(g_itemKindCounts[9], 30);
}
