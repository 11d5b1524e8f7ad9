// The built-in kind tables against the kind runs the game's rules are written for.
#include <gtest/gtest.h>

#include "enemy/EnemyData.h"
#include "enemy/EnemyKindTables.h"
#include "enemy/MonsterHouseTables.h"

#include <set>
#include <string>

namespace {

// The shift binds tighter than the mask, so this moves the wanted bit to the lowest place and
// tests it alone.
bool HasBit(int kind, int bit)
{
    return (EnemyTraitTable[kind] >> bit & 1) != 0;
}

TEST(KindTablesTest, OnlyTheUnlistedKindsHaveNoTraitsAndNoKindHasBits30Or31)
{
    // Comparing the two truths checks both directions: a listed kind with traits fails, and so
    // does an unlisted kind with none.
    std::set<int> plain = {0, 2, 3, 4, 5, 6, 7, 18, 19, 20, 21, 50, 51, 52, 53, 146, 147, 148, 149};
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        EXPECT_EQ(EnemyTraitTable[kind] == 0, plain.count(kind) == 1) << "kind " << kind;
        // Shifting by 30 leaves bits 30 and 31, so zero means neither is set.
        EXPECT_EQ(EnemyTraitTable[kind] >> 30, 0) << "kind " << kind;
    }
}

TEST(KindTablesTest, TraitsSitOnTheEdgesOfTheirRuns)
{
    struct Case {
        int kind;
        int bit;
        bool set;
    };
    // Many rows come from both sides of a run's edge. TraitIgnoresThrown is off at 105, on at 106
    // and still on at 109, so a run that started one kind early or late would fail here.
    const Case cases[] = {
        {8, TraitImmune, true},          {9, TraitImmune, false},          {8, TraitPeaceful, true},
        {105, TraitIgnoresThrown, false}, {106, TraitIgnoresThrown, true},  {109, TraitIgnoresThrown, true},
        {166, TraitErratic, false},       {165, TraitErratic, true},        {167, TraitErratic, true},
        {131, TraitWeakToFire, true},     {130, TraitWeakToFire, false},    {132, TraitWeakToFire, false},
        {156, TraitThrownPasses, false},  {157, TraitThrownPasses, true},   {156, TraitTracesPass, true},
        {13, TraitPermanentlyFast, true}, {14, TraitPermanentlyFast, false}, {171, TraitHalvesFire, true},
        {170, TraitHalvesFire, false},    {1, TraitHalvesFire, true},       {166, TraitPassesWalls, false},
        {168, TraitPassesWalls, true},    {12, TraitHuntsMice, true},       {13, TraitHuntsMice, false},
        {17, TraitFleesCats, true},       {29, TraitStaysInRoom, true},     {30, TraitStaysInRoom, false},
        {154, TraitUndead, true},         {166, TraitUndead, false},        {166, TraitGhost, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasBit(c.kind, c.bit), c.set) << "kind " << c.kind << " bit " << c.bit;
    }
}

TEST(KindTablesTest, FamiliesStartAtTheirFirstKinds)
{
    EXPECT_EQ(FamilyFirstKindTable[0], 0);
    EXPECT_EQ(FamilyFirstKindTable[1], 4);
    EXPECT_EQ(FamilyFirstKindTable[2], 9);
    EXPECT_EQ(FamilyFirstKindTable[3], 14);
    EXPECT_EQ(FamilyFirstKindTable[43], 174);
    // A kind must lie between its family's first kind and the next family's. Kind 8 is in family
    // 1, which starts at 4 while family 2 starts at 9, so 4 <= 8 < 9 holds. The last family has no
    // next entry, so its upper check is skipped.
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        const int family = EnemyFamilyTable[kind];
        EXPECT_LE(FamilyFirstKindTable[family], kind) << "kind " << kind;
        if (family + 1 < kEnemyFamilyCount) {
            EXPECT_LT(kind, FamilyFirstKindTable[family + 1]) << "kind " << kind;
        }
    }
    EXPECT_EQ(EnemyFamilyTable[8], 1);
    EXPECT_EQ(EnemyFamilyTable[13], 2);
}

TEST(KindTablesTest, OnlySixFamiliesLungeInAMotionOfTheirOwn)
{
    const std::pair<int, int> moving[] = {{16, 1}, {21, 2}, {27, 3}, {28, 4}, {29, 5}, {39, 6}};
    int others = 0;
    for (int family = 0; family < kEnemyFamilyCount; ++family) {
        others += MotionFamilyTable[family] == 0 ? 1 : 0;
    }
    // Together with the six pairs below, this count makes a seventh family with a motion fail the
    // test even though it isn't named.
    EXPECT_EQ(others, kEnemyFamilyCount - 6);
    for (const auto& [family, motion] : moving) {
        EXPECT_EQ(MotionFamilyTable[family], motion) << "family " << family;
    }
    // Ties two of the family numbers above back to kinds.
    EXPECT_EQ(EnemyFamilyTable[66], 16);
    EXPECT_EQ(EnemyFamilyTable[158], 39);
}

// A level step never leaves the family, and the shopkeeper and the bodyguard never change level.
TEST(KindTablesTest, LevelStepsStayInsideTheFamily)
{
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        if (LevelUpTable[kind] != 0) {
            // Stops the test before the next two lines could read past the end of the tables.
            ASSERT_LT(kind + 1, kEnemyKindCount);
            EXPECT_EQ(EnemyFamilyTable[kind + 1], EnemyFamilyTable[kind]) << "kind " << kind;
            EXPECT_NE(LevelDownTable[kind + 1], 0) << "kind " << kind;
        }
        if (LevelDownTable[kind] != 0) {
            EXPECT_EQ(EnemyFamilyTable[kind - 1], EnemyFamilyTable[kind]) << "kind " << kind;
        }
    }
    // These two belong to a family by number, 8 to family 1 and 13 to family 2, yet take no part
    // in its levels.
    const int fixed[] = {8, 13};
    for (int kind : fixed) {
        EXPECT_EQ(LevelUpTable[kind], 0);
        EXPECT_EQ(LevelDownTable[kind], 0);
    }
    // Kinds 7 and 12 end their level runs although 8 and 13 follow in the same families, so a step
    // up must not reach those.
    const int lastOfFamily[] = {3, 7, 12, 17, 21, 25, 177};
    for (int kind : lastOfFamily) {
        EXPECT_EQ(LevelUpTable[kind], 0) << "kind " << kind;
    }
    const int firstOfFamily[] = {0, 4, 9, 14, 18, 22, 174};
    for (int kind : firstOfFamily) {
        EXPECT_EQ(LevelDownTable[kind], 0) << "kind " << kind;
    }
}

TEST(KindTablesTest, SmallTablesHoldTheirValues)
{
    EXPECT_EQ(SpecialRangeTable, (std::array<int, 10>{1, 2, 3, 4, 5, 6, 8, 10, 12, 15}));
    EXPECT_EQ(SpecialDamageTable[0], 5);
    EXPECT_EQ(SpecialDamageTable[11], 100);
    EXPECT_EQ(SpecialDamageTable[15], 250);
    EXPECT_EQ(SpeedPointTable, (std::array<BYTE, 3>{1, 2, 4}));
    EXPECT_EQ(AttackFrameTable, (std::array<int, 3>{18, 24, 20}));
    EXPECT_EQ(SpawnWeightTable, (std::array<int, 13>{0, 1, 2, 3, 4, 5, 8, 10, 15, 20, 25, 30, 50}));
    EXPECT_EQ(SpecialEnemyRateTable, (std::array<int, 6>{0, 10, 20, 30, 50, 100}));
}

// Every family a themed house names is a real family, so a level pick stays inside it.
TEST(KindTablesTest, ThemedHousesNameFamiliesByTheirFirstKinds)
{
    const std::set<int> firstKinds(FamilyFirstKindTable.begin(), FamilyFirstKindTable.end());
    for (const HouseFamilies& house : MonsterHouseKindTable) {
        // The count bounds the read, so entries of firstKinds past it are not checked.
        for (int i = 0; i < house.count; ++i) {
            EXPECT_EQ(firstKinds.count(house.firstKinds[i]), 1u) << house.firstKinds[i];
        }
    }
    for (int first : SpiritFamilyFirstKinds) {
        EXPECT_EQ(firstKinds.count(first), 1u) << first;
        // The first kind stands for its family here; later kinds of the family aren't tested for
        // the trait.
        EXPECT_TRUE(HasBit(first, TraitGhost)) << first;
    }
    EXPECT_EQ(MonsterHouseKindTable[2].count, 8);
    EXPECT_EQ(MonsterHouseKindTable[9].count, 1);
}

}  // namespace
