// Builds the ten item tables of the data pack (kItemTableEntries) from the readable
// tables in the content folder: one row per item kind, in kind order, and the appearance names.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CTableFile;
struct TableRow;

class CItemTableBuilder {
public:
    explicit CItemTableBuilder(std::string tablesFolder) : m_folder(std::move(tablesFolder)) {}

    // All ten tables; false with Error() naming the table and line at the first problem.
    bool Build();

    const std::map<int, std::vector<std::uint8_t>>& Entries() const { return m_entries; }
    const std::string& Error() const { return m_error; }

private:
    bool BuildEquipment(const char* file, int entry, int count, int sealCount);
    bool BuildArrows();
    bool BuildAccessories(const char* file, int entry, int count, bool guards);
    bool BuildRiceBalls();
    bool BuildPlants(const char* file, int entry, int count);
    bool BuildScrolls();
    bool BuildAppearances();

    // Loads a table of `count` rows of `width` fields whose first field numbers the kind 0, 1, ...
    bool LoadKindTable(const char* file, int count, std::size_t width, CTableFile& table);
    bool Finish(CTableFile& table, bool ok);

    std::string m_folder;
    std::map<int, std::vector<std::uint8_t>> m_entries;
    std::string m_error;
};
