// The built-in kind tables: what every dungeon's 178 enemy kinds share whatever their parameters.
// The tables are built at compile time from the kind runs they are described by, so each run is
// written once.
#pragma once

#include "common/DungeonRecords.h"
#include "common/EnemyFamilies.h"
#include "enemy/BlowResult.h"
#include "enemy/SpeedClass.h"
#include "platform/types.h"

#include <array>
#include <initializer_list>

constexpr int kSpecialRangeCount = 10;
constexpr int kSpecialDamageCount = 16;

namespace enemy_kind_tables {

struct KindRun {
    int first;
    int last;
};

struct TraitRuns {
    int bit;
    std::initializer_list<KindRun> runs;
};

// The kinds that hold each trait bit; a kind listed for no bit has none.
constexpr TraitRuns kTraitRuns[] = {
    {0, {{8, 8}}},
    {1, {{8, 8}}},
    {2, {{8, 8}, {106, 109}}},
    {3, {{8, 8}, {78, 81}}},
    {4, {{8, 8}, {114, 117}}},
    {5, {{8, 8}, {82, 85}}},
    {6, {{134, 137}}},
    {7, {{162, 165}, {167, 169}}},
    {8, {{86, 89}}},
    {9, {{22, 29}}},
    {10, {{130, 133}}},
    {11, {{34, 37}, {46, 49}, {54, 57}, {86, 89}, {170, 173}}},
    {12, {{70, 81}, {90, 93}, {126, 133}}},
    {13, {{66, 69}, {102, 105}, {134, 137}, {154, 169}, {174, 177}}},
    {14, {{38, 45}, {62, 65}, {138, 145}, {170, 173}}},
    {15, {{30, 33}, {58, 61}, {82, 85}, {114, 117}, {150, 153}}},
    {16, {{22, 25}, {86, 93}, {106, 113}, {118, 121}, {130, 133}}},
    {17, {{66, 69}, {102, 105}, {134, 137}, {154, 165}, {174, 177}}},
    {18, {{22, 25}, {110, 113}, {131, 131}, {134, 137}, {174, 177}}},
    {19, {{157, 157}}},
    {20, {{156, 157}}},
    {21, {{154, 155}}},
    {22, {{38, 41}, {62, 69}, {94, 97}, {102, 105}, {138, 141}, {158, 173}}},
    {23, {{1, 1}, {34, 37}, {132, 132}, {171, 171}}},
    {24, {{9, 13}, {84, 85}, {168, 169}, {172, 173}}},
    {25, {{166, 169}}},
    {26, {{38, 41}, {62, 69}, {94, 101}, {122, 125}, {138, 145}, {158, 173}}},
    {27, {{162, 165}, {168, 169}}},
    {28, {{9, 12}}},
    {29, {{14, 17}}},
};

constexpr std::array<int, kEnemyKindCount> BuildTraitTable()
{
    std::array<int, kEnemyKindCount> table{};
    for (const TraitRuns& trait : kTraitRuns) {
        for (const KindRun& run : trait.runs) {
            for (int kind = run.first; kind <= run.last; ++kind) {
                table[kind] |= 1 << trait.bit;
            }
        }
    }
    return table;
}

constexpr std::array<int, kEnemyKindCount> BuildFamilyTable()
{
    std::array<int, kEnemyKindCount> table{};
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        table[kind] = FamilyOfKind(kind);
    }
    return table;
}

constexpr std::array<int, kEnemyFamilyCount> BuildFirstKindTable()
{
    std::array<int, kEnemyFamilyCount> table{0, 4, 9};
    for (int family = 3; family < kEnemyFamilyCount; ++family) {
        table[family] = 4 * family + 2;
    }
    return table;
}

constexpr std::array<int, kEnemyFamilyCount> BuildMotionFamilyTable()
{
    std::array<int, kEnemyFamilyCount> table{};
    table[16] = 1;
    table[21] = 2;
    table[27] = 3;
    table[28] = 4;
    table[29] = 5;
    table[39] = 6;
    return table;
}

// 1 where kind + 1 is the same family's stronger member.
constexpr std::array<BYTE, kEnemyKindCount> BuildLevelUpTable()
{
    std::array<BYTE, kEnemyKindCount> table{};
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        const bool lastOfFamily = kind == 3 || kind == 7 || kind == 8 || kind == 12 || kind == 13 || kind == 17 ||
                                  (kind >= 21 && kind % 4 == 1);
        table[kind] = lastOfFamily ? 0 : 1;
    }
    return table;
}

// 1 where kind - 1 is the same family's weaker member.
constexpr std::array<BYTE, kEnemyKindCount> BuildLevelDownTable()
{
    std::array<BYTE, kEnemyKindCount> table{};
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        const bool firstOfFamily = kind == 0 || kind == 4 || kind == 8 || kind == 9 || kind == 13 || kind == 14 ||
                                   (kind >= 18 && kind % 4 == 2);
        table[kind] = firstOfFamily ? 0 : 1;
    }
    return table;
}

}  // namespace enemy_kind_tables

// The EnemyTrait bits of each kind.
inline constexpr std::array<int, kEnemyKindCount> EnemyTraitTable = enemy_kind_tables::BuildTraitTable();
// The family 0..43 of each kind.
inline constexpr std::array<int, kEnemyKindCount> EnemyFamilyTable = enemy_kind_tables::BuildFamilyTable();
// The first (weakest) kind of each family.
inline constexpr std::array<int, kEnemyFamilyCount> FamilyFirstKindTable = enemy_kind_tables::BuildFirstKindTable();
// Which of the seven step-motion families a family's lunges use.
inline constexpr std::array<int, kEnemyFamilyCount> MotionFamilyTable = enemy_kind_tables::BuildMotionFamilyTable();
inline constexpr std::array<BYTE, kEnemyKindCount> LevelUpTable = enemy_kind_tables::BuildLevelUpTable();
inline constexpr std::array<BYTE, kEnemyKindCount> LevelDownTable = enemy_kind_tables::BuildLevelDownTable();
// Reach in cells of a special action, by the kind's range index.
inline constexpr std::array<int, kSpecialRangeCount> SpecialRangeTable = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15};
// Damage of the special actions, by their damage-parameter index.
inline constexpr std::array<int, kSpecialDamageCount> SpecialDamageTable = {5,  10, 15, 20,  25,  30,  40,  50,
                                                                          60, 70, 80, 100, 125, 150, 200, 250};
// Speed points one action costs, by speed class.
inline constexpr std::array<BYTE, kSpeedClassCount> SpeedPointTable = {1, 2, 4};
// Frames of a blow animation, by blow result.
inline constexpr std::array<int, kBlowResultCount> AttackFrameTable = {18, 24, 20};

static_assert(EnemyFamilyTable[177] == kEnemyFamilyCount - 1, "the last four kinds close the last family");
