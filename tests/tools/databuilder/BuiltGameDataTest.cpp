// The game folder the build assembles: its Data/Pack.dat holds the content entries beside the art,
// and its BGM folder holds every track of the music player's built-in list. Skipped when the data
// build has not run.
#include "ContentPack.h"

#include "LibraryState.h"
#include "Vemo.h"
#include "common/FloorData.h"
#include "dungeons/DungeonBuilder.h"
#include "frame/ItemTables.h"
#include "frame/PlayBGM.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

const std::filesystem::path kGameFolder = QUILL_GAME_DIR;

class BuiltGameDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kGameFolder / "Data" / "Pack.dat")) {
            GTEST_SKIP() << "the data build has not run";
        }
        m_pack = CreateFilePack();
        ASSERT_TRUE(m_pack->Initialize(1));
        ASSERT_TRUE(m_pack->OpenPack((kGameFolder / "Data" / "Pack.dat").c_str(), 0));
    }
    void TearDown() override
    {
        if (m_pack != nullptr) {
            m_pack->Release();
        }
        g_library = LibraryState{};
    }

    Vemo::CFilePack* m_pack = nullptr;
};

TEST_F(BuiltGameDataTest, ThePackHoldsTheContentAsBuilt)
{
    ASSERT_TRUE(LoadItemTables(m_pack));
    FreeItemTables(m_pack);
    for (const BuiltInDungeon& dungeon : kBuiltInDungeons) {
        int size = 0;
        void* image = m_pack->LoadData(0, dungeon.entry, &size, false, nullptr);
        ASSERT_NE(image, nullptr);
        auto data = std::make_unique<CFloorData>();
        EXPECT_TRUE(data->Load(image, static_cast<std::uint32_t>(size))) << dungeon.entry;
        m_pack->FreeData(image);
    }
    // Every content entry, read back as its use reads it, is the builder's entry.
    for (const auto& [number, entry] : BuiltContent()) {
        int size = 0;
        void* bytes = m_pack->LoadData(0, number, &size, entry.partial, nullptr);
        ASSERT_NE(bytes, nullptr) << number;
        EXPECT_EQ(static_cast<std::size_t>(size), entry.bytes.size()) << number;
        EXPECT_EQ(std::memcmp(bytes, entry.bytes.data(), entry.bytes.size()), 0) << number;
        m_pack->FreeData(bytes);
    }
}

TEST_F(BuiltGameDataTest, EveryListedTrackIsInTheMusicFolder)
{
    for (const BgmListEntry& entry : kBuiltInBgmList) {
        std::string path = entry.path;
        path.replace(path.find('\\'), 1, "/");
        EXPECT_TRUE(std::filesystem::is_regular_file(kGameFolder / path)) << path;
    }
}

}  // namespace
