// Builds the four built-in dungeons (pack entries from kFirstDungeonEntry on) from the readable
// tables: the enemy kinds shared by all four (enemies.txt), the weight columns of the item, shop
// and trap sets (itemweights.txt, trapweights.txt) and one definition per dungeon (dungeon_*.txt:
// basic rules, sets, one row per floor). Each is written as a stored dungeon image with the shared
// writer.
#pragma once

#include "common/DungeonRecords.h"
#include "common/PackEntries.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CFloorData;
class CTableFile;
struct TableRow;

struct BuiltInDungeon {
    const char* file;
    int entry;
    const char16_t* name;
};

// Gentle to hard, in pack entry order.
inline constexpr BuiltInDungeon kBuiltInDungeons[kBuiltInDungeonCount] = {
    {"dungeon_star.txt", kFirstDungeonEntry, u"星の迷宮"},
    {"dungeon_moon.txt", kFirstDungeonEntry + 1, u"月の迷宮"},
    {"dungeon_sun.txt", kFirstDungeonEntry + 2, u"太陽の迷宮"},
    {"dungeon_ancient.txt", kFirstDungeonEntry + 3, u"古代の迷宮"},
};

class CDungeonBuilder {
public:
    explicit CDungeonBuilder(std::string tablesFolder) : m_folder(std::move(tablesFolder)) {}

    // All four images; false with Error() naming the table and line at the first problem.
    bool Build();

    const std::map<int, std::vector<std::uint8_t>>& Entries() const { return m_entries; }
    const std::string& Error() const { return m_error; }

private:
    using ItemWeights = std::array<std::array<int, kKindsPerCategory>, kItemCategoryCount>;
    using TrapLevels = std::array<int, kTrapKindCount>;

    bool LoadEnemies();
    bool LoadItemWeights();
    bool LoadTrapLevels();
    bool BuildDungeon(const BuiltInDungeon& dungeon);

    bool ReadBasic(CTableFile& table, CFloorData& data, const BuiltInDungeon& dungeon);
    bool ReadItemSets(CTableFile& table, const char* key, ItemSet* sets, int& count);
    bool ReadTrapSets(CTableFile& table, CFloorData& data);
    bool ReadFloors(CTableFile& table, CFloorData& data);
    bool ReadFloor(CTableFile& table, const TableRow& row, const CFloorData& data, FloorSettings& floor);

    bool Fail(const CTableFile& table);

    std::string m_folder;
    EnemyParam m_enemies[kEnemyKindCount] = {};
    std::map<std::string, ItemWeights> m_itemColumns;
    std::map<std::string, TrapLevels> m_trapColumns;
    std::map<int, std::vector<std::uint8_t>> m_entries;
    std::string m_error;
};
