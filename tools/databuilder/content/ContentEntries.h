// The content entries of the data pack: the item tables, the built-in dungeons and the sound
// effects (common/PackEntries.h numbers them), all made from the readable tables of the tables
// folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ContentEntry {
    std::vector<std::uint8_t> bytes;
    bool partial = false;  // sound effects are read partially scrambled, tables and dungeons whole
};
using ContentEntries = std::map<int, ContentEntry>;

// The tables folder of the source tree.
std::string ContentTablesFolder();

// False with the error naming the table, line and problem when a table cannot be turned into
// entries; the entries made so far are kept.
bool BuildContentEntries(const std::string& tablesFolder, ContentEntries& entries, std::string& error);
