#include "frame/ItemTables.h"

#include "vemo/CFilePack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

void PutInt(Bytes& bytes, std::size_t offset, std::int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<BYTE>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

void AppendInt(Bytes& bytes, std::int32_t value)
{
    bytes.resize(bytes.size() + 4);
    PutInt(bytes, bytes.size() - 4, value);
}

// Serves entries of pack 0 from memory and checks that every buffer comes back.
class FakeFilePack : public Vemo::CFilePack {
public:
    std::map<int, Bytes> entries;
    std::set<void*> outstanding;
    int loads = 0;

    bool Initialize(unsigned) override { return true; }
    bool OpenPack(const char*, int) override { return true; }
    bool LoadTexture(IDirect3DTexture9**, int, int) override { return false; }
    void ReleaseTexture(IDirect3DTexture9*) override {}
    void* LoadData(int pack, int entry, int* byteSize, bool, void*) override
    {
        const auto found = entries.find(entry);
        if (pack != 0 || found == entries.end()) {
            return nullptr;
        }
        void* buffer = std::malloc(found->second.size() + 1);
        std::memcpy(buffer, found->second.data(), found->second.size());
        *byteSize = static_cast<int>(found->second.size());
        outstanding.insert(buffer);
        ++loads;
        return buffer;
    }
    void FreeData(void* buffer) override
    {
        EXPECT_EQ(outstanding.erase(buffer), 1u);
        std::free(buffer);
    }
    void Release() override {}
};

Bytes FixedTable(int count, int recordSize)
{
    Bytes table;
    AppendInt(table, count);
    for (int i = 0; i < count; ++i) {
        const std::size_t start = table.size();
        table.resize(start + recordSize, 0);
        PutInt(table, start + recordSize - 4, 1000 + i);  // a recognisable value in each record
    }
    return table;
}

// Records whose text lengths cycle through 0, 1, 2, 3 and 7.
Bytes VariableTable(int count, int fixedSize)
{
    const int lengths[] = {0, 1, 2, 3, 7};
    Bytes table;
    AppendInt(table, count);
    for (int i = 0; i < count; ++i) {
        const int length = lengths[i % 5];
        const std::size_t start = table.size();
        table.resize(start + fixedSize + 2 * std::max(2, length), 0);
        PutInt(table, start, 500 + i);  // marks the record's start
        PutInt(table, start + fixedSize - 4, length);
    }
    return table;
}

struct VariableEntry {
    int entry;
    int count;
    int fixedSize;
};
const VariableEntry kVariableEntries[] = {
    {0, 6, 92}, {1, 27, 112}, {2, 20, 112}, {11, 6, 80}, {8, 23, 144}, {14, 28, 144}, {12, 30, 120},
};

void FillValidPack(FakeFilePack& pack)
{
    pack.entries[15] = FixedTable(35, 100);
    pack.entries[13] = FixedTable(32, 100);
    for (const VariableEntry& v : kVariableEntries) {
        pack.entries[v.entry] = VariableTable(v.count, v.fixedSize);
    }
    pack.entries[10] = FixedTable(127, 24);
}

class ItemTablesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        FreeItemTables(&m_pack);
        EXPECT_TRUE(m_pack.outstanding.empty());
    }

    FakeFilePack m_pack;
};

}  // namespace

TEST_F(ItemTablesTest, ValidTablesLoadAndIndexEveryRecord)
{
    FillValidPack(m_pack);
    ASSERT_TRUE(LoadItemTables(&m_pack));
    for (int c = 0; c < kItemTableCategoryCount; ++c) {
        EXPECT_EQ(g_itemKindCounts[c], kExpectedKindCounts[c]) << c;
    }
    EXPECT_EQ(ItemKindInt(g_weaponKinds + 34 * 100, 96), 1034);
    EXPECT_EQ(ItemKindInt(g_shieldKinds + 31 * 100, 96), 1031);
    EXPECT_EQ(g_appearanceNameCount, 127);

    // A record with text length 0 or 1 still occupies two text units.
    const BYTE** const tables[] = {g_arrowKinds,  g_braceletKinds, g_amuletKinds, g_riceBallKinds,
                                   g_grassKinds, g_staffKinds,    g_scrollKinds};
    for (int t = 0; t < 7; ++t) {
        const VariableEntry& v = kVariableEntries[t];
        const BYTE* base = tables[t][0] - 4;
        std::size_t offset = 4;
        const int lengths[] = {0, 1, 2, 3, 7};
        for (int i = 0; i < v.count; ++i) {
            ASSERT_EQ(tables[t][i], base + offset) << "entry " << v.entry << " record " << i;
            ASSERT_EQ(ItemKindInt(tables[t][i], 0), 500 + i);
            offset += v.fixedSize + 2 * std::max(2, lengths[i % 5]);
        }
    }
    EXPECT_EQ(m_pack.loads, 10);
}

TEST_F(ItemTablesTest, AppearanceNamesDecodeFieldByField)
{
    FillValidPack(m_pack);
    Bytes& names = m_pack.entries[10];
    PutInt(names, 4 + 24 * 5, 3);
    const char16_t text[] = u"ひかる";
    for (int i = 0; i < 3; ++i) {
        names[4 + 24 * 5 + 4 + 2 * i] = static_cast<BYTE>(text[i]);
        names[4 + 24 * 5 + 5 + 2 * i] = static_cast<BYTE>(text[i] >> 8);
    }
    ASSERT_TRUE(LoadItemTables(&m_pack));
    const AppearanceName name = ReadAppearanceName(5);
    EXPECT_EQ(name.value, 3);
    EXPECT_EQ(std::u16string(name.name, 3), u"ひかる");
    EXPECT_EQ(name.name[3], 0);
}

TEST_F(ItemTablesTest, WrongSizesAndCountsAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(FakeFilePack&)> damage;
    };
    auto cutLast = [](Bytes& b) { b.pop_back(); };
    const Case cases[] = {
        {"weapon entry of 3503 bytes", [&](FakeFilePack& p) { cutLast(p.entries[15]); }},
        {"weapon entry of 3505 bytes", [](FakeFilePack& p) { p.entries[15].push_back(0); }},
        {"shield count 31 with its size", [](FakeFilePack& p) { p.entries[13] = FixedTable(31, 100); }},
        {"weapon count that overflows the size", [](FakeFilePack& p) { PutInt(p.entries[15], 0, 0x40000001); }},
        {"missing weapon entry", [](FakeFilePack& p) { p.entries.erase(15); }},
        {"missing scroll entry", [](FakeFilePack& p) { p.entries.erase(12); }},
        {"missing appearance names", [](FakeFilePack& p) { p.entries.erase(10); }},
        {"entry shorter than its count", [](FakeFilePack& p) { p.entries[1] = Bytes{1, 0}; }},
        {"arrow count 0", [](FakeFilePack& p) { p.entries[0] = Bytes{0, 0, 0, 0}; }},
        {"negative grass count", [](FakeFilePack& p) { PutInt(p.entries[8], 0, -1); }},
        {"last record runs past its entry", [&](FakeFilePack& p) { cutLast(p.entries[2]); }},
        {"fixed part runs past its entry",
         [](FakeFilePack& p) { p.entries[11].resize(p.entries[11].size() - 8 - 4 * 2); }},
        {"text length beyond the entry", [](FakeFilePack& p) { PutInt(p.entries[14], 4 + 140, 0x7FFFFFFF); }},
        {"bytes left after the last record", [](FakeFilePack& p) { p.entries[12].push_back(0); }},
        {"count larger than the records", [](FakeFilePack& p) { PutInt(p.entries[1], 0, 28); }},
        {"seven arrow kinds with the right sizes", [](FakeFilePack& p) { p.entries[0] = VariableTable(7, 92); }},
        {"126 appearance names", [](FakeFilePack& p) { p.entries[10] = FixedTable(126, 24); }},
        {"128 appearance names", [](FakeFilePack& p) { p.entries[10] = FixedTable(128, 24); }},
        {"appearance entry one byte long", [](FakeFilePack& p) { p.entries[10].push_back(0); }},
    };
    for (const Case& c : cases) {
        FakeFilePack pack;
        FillValidPack(pack);
        c.damage(pack);
        EXPECT_FALSE(LoadItemTables(&pack)) << c.name;
        FreeItemTables(&pack);
        EXPECT_TRUE(pack.outstanding.empty()) << c.name;  // kept buffers all came back
        EXPECT_EQ(g_arrowKinds, nullptr);
        EXPECT_EQ(g_weaponKinds, nullptr);
    }
}

TEST_F(ItemTablesTest, LoadingAgainAfterFreeWorks)
{
    FillValidPack(m_pack);
    ASSERT_TRUE(LoadItemTables(&m_pack));
    FreeItemTables(&m_pack);
    EXPECT_EQ(g_itemKindCounts[0], 0);
    ASSERT_TRUE(LoadItemTables(&m_pack));
    EXPECT_EQ(g_itemKindCounts[9], 30);
}
