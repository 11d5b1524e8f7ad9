// One item table of the data pack: the first byte picks the table, the rest replaces its pack
// entry while the other tables stay as built. A table that loads is then used as the game uses it:
// a run starts (placing the floor's items) and one item of every kind is made and named.
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "FuzzGame.h"
#include "Vemo.h"
#include "common/FloorData.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "heroine/Item.h"
#include "heroine/ItemData.h"
#include "heroine/ItemKindInfo.h"

namespace {

// The game's pack with one entry's bytes replaced.
class ReplacedEntryPack : public Vemo::CFilePack {
public:
    ReplacedEntryPack(Vemo::CFilePack& pack, int entry, const std::uint8_t* data, std::size_t size)
        : m_pack(pack), m_entry(entry), m_data(data), m_size(size)
    {
    }

    bool Initialize(unsigned) override { return true; }
    bool OpenPack(const char*, int) override { return true; }
    bool LoadTexture(IDirect3DTexture9** texture, int pack, int entry) override
    {
        return m_pack.LoadTexture(texture, pack, entry);
    }
    void ReleaseTexture(IDirect3DTexture9* texture) override { m_pack.ReleaseTexture(texture); }
    void* LoadData(int pack, int entry, int* byteSize, bool partial, void* previous) override
    {
        if (pack != 0 || entry != m_entry) {
            return m_pack.LoadData(pack, entry, byteSize, partial, previous);
        }
        // Like the pack's buffers: room for whole words past the entry's bytes.
        auto* copy = static_cast<std::uint8_t*>(std::calloc((m_size + 3) / 4 + 1, 4));
        std::memcpy(copy, m_data, m_size);
        *byteSize = static_cast<int>(m_size);
        m_copies.push_back(copy);
        return copy;
    }
    void FreeData(void* buffer) override
    {
        for (auto it = m_copies.begin(); it != m_copies.end(); ++it) {
            if (*it == buffer) {
                m_copies.erase(it);
                std::free(buffer);
                return;
            }
        }
        m_pack.FreeData(buffer);
    }
    void Release() override {}

private:
    Vemo::CFilePack& m_pack;
    int m_entry;
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::vector<void*> m_copies;
};

const std::vector<std::uint8_t>& BuiltInDungeon()
{
    static const std::vector<std::uint8_t> image = [] {
        int size = 0;
        auto* data = static_cast<const std::uint8_t*>(g_pFilePack->LoadData(0, kFirstDungeonEntry, &size, false, nullptr));
        std::vector<std::uint8_t> bytes(data, data + size);
        g_pFilePack->FreeData(const_cast<std::uint8_t*>(data));
        return bytes;
    }();
    return image;
}

void MakeEveryKind()
{
    for (int category = 0; category < kItemTableCategoryCount; ++category) {
        for (int kind = 0; kind < g_itemKindCounts[category]; ++kind) {
            ItemData item{};
            g_pItem->InitItem(&item, category, kind, {.rebuildName = true}, 0, &g_pFloorData->itemSets[0]);
            ItemKindInfo info{};
            g_pItem->GetKindInfo(&info, category, kind, false);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size - 1 > INT32_MAX) {
        return 0;
    }
    FuzzGame();
    const std::vector<std::uint8_t>& dungeon = BuiltInDungeon();
    const int entry = kItemTableEntries[data[0] % std::size(kItemTableEntries)];
    ReplacedEntryPack pack(*g_pFilePack, entry, data + 1, size - 1);
    FreeItemTables(g_pFilePack);
    if (LoadItemTables(&pack)) {
        PlayDungeonImage(dungeon.data(), dungeon.size());
        MakeEveryKind();
    }
    FreeItemTables(&pack);
    LoadItemTables(g_pFilePack);  // the built tables back for the next input's other tables
    return 0;
}
