// The four built-in dungeons the builder makes, read back from the pack with the game's own
// dungeon reader, which refuses anything outside the ranges the editor allows.
#include "ContentPack.h"

#include "common/FloorData.h"
#include "dungeons/DungeonBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The definition as the game loads it from pack entry `entry`.
std::unique_ptr<CFloorData> LoadBuiltIn(Vemo::CFilePack* pack, int entry)
{
    auto data = std::make_unique<CFloorData>();
    int size = 0;
    void* image = pack->LoadData(0, entry, &size, false, nullptr);
    EXPECT_NE(image, nullptr);
    const bool loaded = image != nullptr && data->Load(image, static_cast<std::uint32_t>(size));
    pack->FreeData(image);
    EXPECT_TRUE(loaded) << "entry " << entry;
    return data;
}

class DungeonsContentTest : public ::testing::Test {
protected:
    CContentPack m_pack;
};

TEST_F(DungeonsContentTest, EachDungeonLoadsWithTheGamesChecks)
{
    int previousFloors = 0;
    int previousTurnLimit = 2001;
    for (const BuiltInDungeon& dungeon : kBuiltInDungeons) {
        SCOPED_TRACE(dungeon.entry);
        const auto data = LoadBuiltIn(m_pack.Pack(), dungeon.entry);
        EXPECT_EQ(std::u16string(data->basic.name), dungeon.name);
        EXPECT_EQ(std::u16string(data->nameBlock), dungeon.name);
        EXPECT_EQ(data->nameLength, static_cast<int>(std::u16string(dungeon.name).size()));
        // Gentle to hard: longer, with less time on each floor.
        EXPECT_GT(data->basic.floorCount, previousFloors);
        EXPECT_LE(data->basic.turnLimit, previousTurnLimit);
        previousFloors = data->basic.floorCount;
        previousTurnLimit = data->basic.turnLimit;
    }
}

// Every floor of the run can be populated: it names enemies that can appear, and its sets exist
// and hold something to place.
TEST_F(DungeonsContentTest, EveryFloorCanBePopulated)
{
    for (const BuiltInDungeon& dungeon : kBuiltInDungeons) {
        const auto data = LoadBuiltIn(m_pack.Pack(), dungeon.entry);
        for (int n = 1; n <= data->basic.floorCount; ++n) {
            SCOPED_TRACE(std::to_string(dungeon.entry) + " floor " + std::to_string(n));
            const FloorSettings& floor = data->floors[n];
            int listed = 0;
            for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
                if (floor.enemyWeightLevels[slot] > 0) {
                    ++listed;
                    EXPECT_NE(floor.enemyKinds[slot], 8);
                    EXPECT_NE(floor.enemyKinds[slot], kEmptyEnemySlotKind);
                }
            }
            EXPECT_GT(listed, 0);
            ASSERT_LE(floor.itemSetNumber, data->itemSetCount);
            ASSERT_LE(floor.shopSetNumber, data->shopSetCount);
            ASSERT_LE(floor.singleKindShopSetNumber, data->shopSetCount);
            ASSERT_LE(floor.trapSetNumber, data->trapSetCount);
            const ItemSet& items = data->itemSets[floor.itemSetNumber - 1];
            int nonMoney = 0;
            for (int category = 0; category < 10; ++category) {
                for (int weight : items.weights[category]) {
                    nonMoney += weight;
                }
            }
            EXPECT_GT(nonMoney, 0);
            int traps = 0;
            for (int level : data->trapSets[floor.trapSetNumber - 1].levels) {
                traps += level;
            }
            EXPECT_GT(traps, 0);
        }
        // Slot 0 and the slots past the last floor hold the default floor.
        EXPECT_EQ(data->floors[0], DefaultFloorSettings());
        EXPECT_EQ(data->floors[data->basic.floorCount + 1], DefaultFloorSettings());
    }
}

// Within each family of four the stronger members are stronger in every respect and are worth
// more experience.
TEST_F(DungeonsContentTest, StatsGrowWithinEachFamily)
{
    const auto data = LoadBuiltIn(m_pack.Pack(), kBuiltInDungeons[0].entry);
    for (int family = 3; family < 44; ++family) {
        const int first = 4 * family + 2;
        for (int kind = first + 1; kind < first + 4; ++kind) {
            SCOPED_TRACE(kind);
            const EnemyParam& weaker = data->enemyParams[kind - 1];
            const EnemyParam& stronger = data->enemyParams[kind];
            EXPECT_GT(stronger.hitPoints, weaker.hitPoints);
            EXPECT_GT(stronger.attack, weaker.attack);
            EXPECT_GE(stronger.defence, weaker.defence);
            EXPECT_GT(stronger.experience, weaker.experience);
        }
    }
    // The shopkeeper is out of reach of an honest fight.
    EXPECT_EQ(data->enemyParams[8].hitPoints, 9999);
}

// A person editing a dungeon table learns the file and line of a mistake.
TEST(DungeonTableErrorTest, MistakesNameTheTableAndLine)
{
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"enemies.txt", "0 | スライム | 6 | 4 | 0 | 3 | 0 |", "0 | スライム | 6 | 4 | 0 | 3 | 6 |",
         "enemies.txt: line 8: action 6 is not one of the family's"},
        {"dungeon_star.txt", "basic | floors | 10", "basic | floors | 11", "dungeon_star.txt: has 10 floor rows for 11"},
        {"dungeon_star.txt", "| 1 | 1 | 1 | 1\n", "| 3 | 1 | 1 | 1\n", "dungeon_star.txt: line 38: field 17 3 lies outside 1..2"},
        {"dungeon_moon.txt", "| 0:7 ", "| 8:7 ", "never appears on floors"},
        {"itemweights.txt", "weapon | 1 |", "weapon | 2 |", "itemweights.txt: line 9: expected weapon kind 1"},
        {"dungeon_sun.txt", "basic | options | ", "basic | options | cheat ", "unknown option \"cheat\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string pattern = (std::filesystem::temp_directory_path() / "quill-dungeons-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        const std::filesystem::path folder = pattern;
        for (const auto& file : std::filesystem::directory_iterator(ContentTablesFolder())) {
            std::filesystem::copy(file.path(), folder / file.path().filename());
        }
        std::ifstream in(folder / c.file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(folder / c.file, std::ios::binary) << text;
        CDungeonBuilder builder(folder.string());
        EXPECT_FALSE(builder.Build());
        EXPECT_NE(builder.Error().find(c.message), std::string::npos) << builder.Error();
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
