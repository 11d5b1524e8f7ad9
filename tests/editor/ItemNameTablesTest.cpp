// The item tables are read from the pack as untrusted data: every table whose size or kind count
// is off stops the start, and every loaded entry goes back to the pack.
#include "EditorFixture.h"

#include "common/LittleEndian.h"
#include "common/PackEntries.h"
#include "vemo/CFilePack.h"

#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace {

// A pack of entries held in memory that counts what is handed out.
class MemoryPack : public Vemo::CFilePack {
public:
    bool Initialize(unsigned) override { return true; }
    bool OpenPack(const char*, int) override { return true; }
    bool LoadTexture(IDirect3DTexture9**, int, int) override { return false; }
    void ReleaseTexture(IDirect3DTexture9*) override {}
    // Each call hands out its own heap copy and records it under its data pointer, the only key
    // FreeData gets. A missing entry gives null and leaves byteSize untouched.
    void* LoadData(int, int entry, int* byteSize, bool, void*) override
    {
        const auto found = entries.find(entry);
        if (found == entries.end()) {
            return nullptr;
        }
        // The byte pushed below is not counted in byteSize, so a cleared table still comes out as
        // a non-null buffer of size 0 and is told apart from a missing entry.
        auto* copy = new std::vector<BYTE>(found->second);
        copy->push_back(0);  // never a zero-sized buffer
        *byteSize = static_cast<int>(found->second.size());
        handedOut.insert(copy->data());
        buffers[copy->data()] = copy;
        return copy->data();
    }
    // The vector is deleted before its map entry goes, since that entry holds the pointer to it.
    // For null, operator[] adds a null entry that is deleted and erased again without effect.
    void FreeData(void* buffer) override
    {
        handedOut.erase(buffer);
        delete buffers[buffer];
        buffers.erase(buffer);
    }
    void Release() override {}

    std::map<int, std::vector<BYTE>> entries;
    std::set<void*> handedOut;
    std::map<void*, std::vector<BYTE>*> buffers;
};

}  // namespace

TEST_F(EditorFixture, DamagedItemTablesStopTheStart)
{
    MemoryPack real;
    for (int entry : kItemTableEntries) {
        int size = 0;
        void* data = m_state->data.pack->LoadData(0, entry, &size, false, nullptr);
        ASSERT_NE(data, nullptr);
        const BYTE* bytes = static_cast<const BYTE*>(data);
        real.entries[entry].assign(bytes, bytes + size);
        m_state->data.pack->FreeData(data);
    }
    // Lowers the count in the first four bytes together with the size, so the table still agrees
    // with itself and only its number of kinds is off.
    const auto dropLastRecord = [](std::vector<BYTE>& table, int recordSize) {
        StoreLE32(table.data(), LoadLE32(table.data()) - 1);
        table.resize(table.size() - recordSize);
    };
    const struct {
        const char* name;
        std::function<void(std::map<int, std::vector<BYTE>>&)> damage;
    } cases[] = {
        {"one weapon fewer", [&](auto& e) { dropLastRecord(e[15], 100); }},
        {"shield table one byte long", [](auto& e) { e[13].push_back(0); }},
        {"arrow count negative", [](auto& e) { StoreLE32(e[0].data(), 0xFFFFFFFFu); }},
        {"grass text running past the end", [](auto& e) { StoreLE32(e[8].data() + 4 + 140, 100000); }},
        {"one appearance name fewer", [&](auto& e) { dropLastRecord(e[10], 24); }},
        {"no staff table", [](auto& e) { e.erase(14); }},
        {"scroll table cut short", [](auto& e) { e[12].resize(50); }},
        {"empty amulet table", [](auto& e) { e[2].clear(); }},
    };
    {
        // real never hands anything out, so each copy starts with empty handedOut and buffers;
        // copying a pack with open buffers would duplicate their raw pointers.
        MemoryPack pack = real;
        ItemNameTables tables;
        EXPECT_TRUE(tables.Load(pack));
        EXPECT_EQ(tables.Names(kScrolls).size(), 30u);
        tables.Free(pack);
        EXPECT_TRUE(pack.handedOut.empty());
    }
    for (const auto& c : cases) {
        MemoryPack pack = real;
        c.damage(pack.entries);
        ItemNameTables tables;
        EXPECT_FALSE(tables.Load(pack)) << c.name;
        // Free must also work after a refused load: whatever was fetched before the refusal has to
        // go back, as the empty handedOut shows.
        tables.Free(pack);
        EXPECT_TRUE(pack.handedOut.empty()) << c.name;
    }
}
