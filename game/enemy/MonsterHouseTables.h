// The built-in tables of the floors' spawn lists, special enemies and themed monster houses.
#pragma once

#include "common/DungeonRecords.h"

#include <array>

constexpr int kSpawnWeightCount = 13;
constexpr int kSpecialEnemyRateCount = 6;
constexpr int kThemedLevelCount = 7;
constexpr int kMaxHouseFamilies = 8;
constexpr int kSpiritFamilyCount = 6;

// Weight of a kind on the floor's lists by its weight index; 0 leaves it out.
inline constexpr std::array<int, kSpawnWeightCount> SpawnWeightTable = {0, 1, 2, 3, 4, 5, 8, 10, 15, 20, 25, 30, 50};
// Percent chance of the floor's special enemy by its rate index.
inline constexpr std::array<int, kSpecialEnemyRateCount> SpecialEnemyRateTable = {0, 10, 20, 30, 50, 100};

// The level offsets within a family that a themed-house level allows, both ends included.
struct LevelWindow {
    int lowest;
    int highest;
};
inline constexpr std::array<LevelWindow, kThemedLevelCount> ThemedLevelWindowTable = {
    {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}}};

// The families (by first kind) that fill each themed house type.
struct HouseFamilies {
    int count;
    std::array<int, kMaxHouseFamilies> firstKinds;
};
inline constexpr std::array<HouseFamilies, kThemedHouseCount> MonsterHouseKindTable = {{
    {5, {34, 46, 54, 86, 170}},
    {6, {70, 74, 78, 90, 126, 130}},
    {8, {66, 102, 134, 154, 158, 162, 166, 174}},
    {6, {38, 42, 62, 138, 142, 170}},
    {5, {30, 58, 82, 114, 150}},
    {7, {22, 86, 90, 106, 110, 118, 130}},
    {6, {4, 14, 18, 50, 54, 122}},
    {5, {46, 78, 98, 146, 142}},
    {2, {9, 14}},
    {1, {118}},
}};

// The spirit families a disguiser of a spirit house takes its looks from.
inline constexpr std::array<int, kSpiritFamilyCount> SpiritFamilyFirstKinds = {66, 134, 154, 158, 162, 174};
