// The floor's spawn lists by weight, the themed monster houses and the floor's special enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "EnemyKindsTestWorld.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyKindTables.h"
#include "enemy/EnemySec.h"
#include "enemy/MonsterHouseTables.h"
#include "frame/Globals.h"
#include "frame/Random.h"

namespace {

// Fills the floor's enemy slots by hand, has the enemy section build its cumulative weight lists
// from them, and checks which kinds the pick calls hand out for the floor, for themed houses and
// for the special enemy. Slot changes reach the lists through BuildSpawnTable, so it runs after
// each refill and before the first pick. The picks draw from the global generator, so the tests
// reseed it and replay the draws on a copy, or repeat a pick until the spread of results shows.
struct Slot {
    int kind;
    int weightIndex;
};

class SpawnTablesTest : public ::testing::Test {
protected:
    CEnemySec& Sec() { return *g_pEnemySec; }
    FloorSettings& Floor() { return world.Floor().Floor(); }

    // The floor's sixteen slots: the given ones first, the rest empty.
    void SetSlots(std::initializer_list<Slot> slots)
    {
        // The index runs on from the first loop into the second, so a list must not hold more than
        // kFloorEnemySlots entries.
        int i = 0;
        for (const Slot& slot : slots) {
            Floor().enemyKinds[i] = slot.kind;
            Floor().enemyWeightLevels[i] = slot.weightIndex;
            ++i;
        }
        // Emptying the rest keeps slots of an earlier call in the same test from staying in the
        // lists.
        for (; i < kFloorEnemySlots; ++i) {
            Floor().enemyKinds[i] = kEmptyEnemySlotKind;
            Floor().enemyWeightLevels[i] = 0;
        }
        Sec().BuildSpawnTable();
    }

    // The 16-bit draws a call made, counted on a twin of the generator.
    template <typename Call>
    int DrawsOf(Call call)
    {
        // The copy is taken before the call, so both generators start from the same state.
        CRandom twin = *g_pRandom;
        call();
        // One draw after the call marks where the generator stands. After a call that drew once,
        // this is the twin's second value, and the loop matches it at draws == 1. The measuring
        // itself moves the global generator one draw further.
        const int next = g_pRandom->Next16();
        for (int draws = 0; draws < 8; ++draws) {
            if (twin.Next16() == next) {
                return draws;
            }
        }
        // More than seven draws, or a generator in some other state, gives -1, which matches no
        // expected count.
        return -1;
    }

    EnemyKindsTestWorld world;
};

TEST_F(SpawnTablesTest, TheListsAddUpTheWeightsAndTheSecondLeavesTheDisguisersOut)
{
    // Weight index 7 stands for a weight of 10, 5 for 5 and 0 for none. Kind 7 is therefore left
    // out, and the sums run 10, 10 + 5 = 15, 15 + 5 = 20. Kind 40 fills two slots and keeps two
    // entries; they are not merged.
    SetSlots({{40, 7}, {102, 5}, {7, 0}, {40, 5}});
    EXPECT_EQ(Sec().spawnCount, 3);
    EXPECT_EQ(std::vector<int>(Sec().spawnKinds, Sec().spawnKinds + 3), (std::vector<int>{40, 102, 40}));
    EXPECT_EQ(std::vector<int>(Sec().spawnWeights, Sec().spawnWeights + 3), (std::vector<int>{10, 15, 20}));
    EXPECT_EQ(Sec().spawnTotalWeight, 20);
    // Kind 102 is a disguiser, so the second list holds the two entries of kind 40 and sums them
    // afresh: 10, then 15.
    EXPECT_EQ(Sec().disguiseCount, 2);
    EXPECT_EQ(std::vector<int>(Sec().disguiseKinds, Sec().disguiseKinds + 2), (std::vector<int>{40, 40}));
    EXPECT_EQ(std::vector<int>(Sec().disguiseWeights, Sec().disguiseWeights + 2), (std::vector<int>{10, 15}));
    EXPECT_EQ(Sec().disguiseTotalWeight, 15);
}

// r = Range(0, total) picks the first entry whose cumulative weight lies above r.
TEST_F(SpawnTablesTest, TheSpawnChoiceFollowsTheWeights)
{
    SetSlots({{40, 7}, {102, 5}, {41, 1}, {40, 5}});
    // Indexed by kind, so the array has to be longer than the highest kind in the slots, here 102.
    int counts[178] = {};
    for (DWORD seed = 1; seed <= 200; ++seed) {
        g_pRandom->Seed(seed, 3);
        CRandom twin = *g_pRandom;
        // The weights 10, 5, 1 and 5 add up to 21, and r lies in 0..20. For example, r = 12 passes
        // the first sum 10 and stops at 15, which is kind 102; only r = 15 gives kind 41.
        const int r = twin.Range(0, 21);
        const int expected = r < 10 ? 40 : r < 15 ? 102 : r < 16 ? 41 : 40;
        int kind = -1;
        // A pick costs exactly one draw; a second one would shift every later random result on the
        // floor.
        EXPECT_EQ(DrawsOf([&] { EXPECT_TRUE(Sec().PickSpawnKind(&kind)); }), 1);
        EXPECT_EQ(kind, expected) << "seed " << seed;
        ++counts[kind];
    }
    // Kind 41 has one chance in 21, so 200 seeds are enough to meet it. Kind 40 holds 15 of the 21
    // shares against 5 for kind 102.
    EXPECT_GT(counts[41], 0);
    EXPECT_GT(counts[40], counts[102]);
    // Pinned: a replay of this floor depends on exactly these picks.
    g_pRandom->Seed(1, 3);
    // The ten picks follow one another without a reseed, so one extra draw in any of them would
    // change those after it.
    int kinds[10];
    for (int& kind : kinds) {
        Sec().PickSpawnKind(&kind);
    }
    EXPECT_EQ(std::vector<int>(kinds, kinds + 10), (std::vector<int>{40, 40, 40, 40, 40, 40, 102, 40, 40, 40}));
}

TEST_F(SpawnTablesTest, AFloorWithoutWeightsHasEmptyListsAndPicksWithoutADraw)
{
    SetSlots({{40, 0}, {41, 0}});
    EXPECT_EQ(Sec().spawnTotalWeight, 0);
    // A value other than 0, to show that a failed pick overwrites the caller's kind with 0.
    int kind = 55;
    EXPECT_EQ(DrawsOf([&] { EXPECT_FALSE(Sec().PickSpawnKind(&kind)); }), 0);
    EXPECT_EQ(kind, 0);
    kind = 104;
    EXPECT_EQ(DrawsOf([&] { Sec().PickDisguiseListKind(&kind); }), 0);
    EXPECT_EQ(kind, 104) << "a disguiser keeps its own kind";
}

TEST_F(SpawnTablesTest, AFloorOfDisguisersOnlyHasNoDisguises)
{
    // Both kinds are disguisers, so the second list is empty and kind 103 comes back unchanged.
    SetSlots({{102, 8}, {105, 3}});
    EXPECT_EQ(Sec().disguiseTotalWeight, 0);
    int kind = 103;
    Sec().PickDisguiseListKind(&kind);
    EXPECT_EQ(kind, 103);
    // Kind 60 is now the sole entry of the second list, so the draw cannot matter.
    SetSlots({{102, 8}, {60, 3}});
    Sec().PickDisguiseListKind(&kind);
    EXPECT_EQ(kind, 60);
}

TEST_F(SpawnTablesTest, AThemedHouseTakesFourToSixOfItsFamilies)
{
    struct Case {
        int type;
        int least, most;
        int familiesOf;  // the type whose families it draws from
    };
    // Types 9 and 8 give a fixed number of families, one and two. Types 12 and -1 draw from the
    // families of type 0.
    const Case cases[] = {{9, 1, 1, 9}, {8, 2, 2, 8}, {2, 4, 6, 2}, {1, 4, 6, 1}, {12, 4, 5, 0}, {-1, 4, 5, 0}};
    for (const Case& c : cases) {
        for (DWORD seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " seed " << seed);
            g_pRandom->Seed(seed, 9);
            Sec().BuildHouseKinds(c.type);
            ASSERT_GE(Sec().houseKindCount, c.least);
            ASSERT_LE(Sec().houseKindCount, c.most);
            // Only the first count entries of firstKinds belong to the type.
            const HouseFamilies& house = MonsterHouseKindTable[c.familiesOf];
            const std::set<int> allowed(house.firstKinds.begin(), house.firstKinds.begin() + house.count);
            // A set drops duplicates, so its size equals houseKindCount only if no family was
            // taken twice.
            const std::set<int> taken(Sec().houseKinds, Sec().houseKinds + Sec().houseKindCount);
            EXPECT_EQ(taken.size(), static_cast<size_t>(Sec().houseKindCount)) << "no family twice";
            for (int kind : taken) {
                EXPECT_EQ(allowed.count(kind), 1u) << kind;
            }
        }
    }
    Sec().ClearHouseKinds();
    int kind = 5;
    EXPECT_FALSE(Sec().PickThemedHouseKind(&kind));
    EXPECT_EQ(kind, 0);
}

TEST_F(SpawnTablesTest, TheThemedHouseLevelPlacesTheKindsWithinTheirFamilies)
{
    struct Case {
        int level;
        int lowest, highest;
    };
    // The level bounds the offset from a family's first kind: level 0 allows only the first, level
    // 4 the second to the fourth, level 6 only the fourth.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {4, 1, 3}, {6, 3, 3}};
    g_pRandom->Seed(4, 4);
    // One build serves all four cases, because the level takes effect when a kind is picked.
    Sec().BuildHouseKinds(2);
    const std::set<int> families(Sec().houseKinds, Sec().houseKinds + Sec().houseKindCount);
    for (const Case& c : cases) {
        Floor().themedHouseEnemyLevel = static_cast<BYTE>(c.level);
        std::set<int> offsets;
        // Enough picks for every allowed offset to turn up, which the size check after the loop
        // needs.
        for (int i = 0; i < 200; ++i) {
            int kind = -1;
            ASSERT_TRUE(Sec().PickThemedHouseKind(&kind));
            const int first = FamilyFirstKindTable[EnemyFamilyTable[kind]];
            EXPECT_EQ(families.count(first), 1u) << kind;
            offsets.insert(kind - first);
            // Spirits follow the same level, so their offsets go into the same set.
            const int spirit = Sec().PickSpiritKind();
            const int spiritFirst = FamilyFirstKindTable[EnemyFamilyTable[spirit]];
            EXPECT_NE(std::find(SpiritFamilyFirstKinds.begin(), SpiritFamilyFirstKinds.end(), spiritFirst),
                      SpiritFamilyFirstKinds.end());
            offsets.insert(spirit - spiritFirst);
        }
        EXPECT_EQ(*offsets.begin(), c.lowest) << "level " << c.level;
        EXPECT_EQ(*offsets.rbegin(), c.highest) << "level " << c.level;
        // Without gaps the size equals the span: level 4 gives offsets 1, 2 and 3, so 3 - 1 + 1 =
        // 3.
        EXPECT_EQ(static_cast<int>(offsets.size()), c.highest - c.lowest + 1) << "level " << c.level;
    }
}

TEST_F(SpawnTablesTest, TheHouseKindComesFromTheThemeOrFromTheFloor)
{
    SetSlots({{70, 4}});
    // Type 9 has a single family and level 6 takes its fourth kind, so kind 121 is certain: 118 +
    // 3.
    Sec().BuildHouseKinds(9);
    Floor().themedHouseEnemyLevel = 6;
    int kind = -1;
    EXPECT_TRUE(g_pEnemy->PickHouseKind(&kind, true));
    EXPECT_EQ(kind, 121);
    EXPECT_TRUE(g_pEnemy->PickHouseKind(&kind, false));
    EXPECT_EQ(kind, 70);
}

TEST_F(SpawnTablesTest, TheSpecialEnemyRate)
{
    SetSlots({{40, 4}});
    Floor().specialEnemy = 1;
    int placed = 0;
    for (DWORD seed = 1; seed <= 100; ++seed) {
        g_pRandom->Seed(seed, 5);
        int kind = 0;
        // Level 0 never places the special enemy and level 5 always does; level 2 leaves it to
        // chance, so that one is counted over the seeds.
        Floor().specialEnemyLevel = 0;
        EXPECT_FALSE(Sec().PickSpecialEnemy(&kind));
        Floor().specialEnemyLevel = 5;
        EXPECT_TRUE(Sec().PickSpecialEnemy(&kind));
        Floor().specialEnemyLevel = 2;
        placed += Sec().PickSpecialEnemy(&kind) ? 1 : 0;
    }
    EXPECT_GT(placed, 5);
    EXPECT_LT(placed, 40);
}

TEST_F(SpawnTablesTest, TheSpecialEnemyByMode)
{
    struct Case {
        const char* name;
        std::vector<Slot> slots;
        int mode;
        bool placed;
        std::set<int> kinds;  // empty: any first kind plus the mode
    };
    const std::vector<Slot> empty;
    // Modes 0 to 3 take some family's kind at that offset. Modes 4 and 5 raise a listed kind by
    // one or two but stop at the family's fourth: 14 becomes 15, while 16 + 2 would be 18 and
    // stays at 17. Mode 6 takes a kind whose slot has no weight, such as 50 or 60, and fails if
    // there is none.
    const Case cases[] = {
        {"a family at level 1", {}, 0, true, {}},
        {"a family at level 4", {}, 3, true, {}},
        {"a listed kind one level up", {{14, 4}}, 4, true, {15}},
        {"the top of its family stays", {{17, 4}}, 4, true, {17}},
        {"two levels up from the third stop at the fourth", {{16, 4}}, 5, true, {17}},
        {"two levels up", {{22, 4}}, 5, true, {24}},
        {"no listed kind", {}, 5, false, {}},
        {"an unlisted kind", {{40, 4}, {50, 0}, {60, 0}}, 6, true, {50, 60}},
        {"no unlisted kind", {{40, 4}}, 6, false, {}},
        {"an unknown mode keeps the kind passed in", {}, 9, true, {77}},
    };
    // At level 5 the chance always succeeds, so the result depends on the mode alone.
    Floor().specialEnemyLevel = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written out here because SetSlots takes an initializer list, which a vector cannot
        // become.
        for (int i = 0; i < kFloorEnemySlots; ++i) {
            const bool given = i < static_cast<int>(c.slots.size());
            Floor().enemyKinds[i] = given ? c.slots[i].kind : kEmptyEnemySlotKind;
            Floor().enemyWeightLevels[i] = given ? c.slots[i].weightIndex : 0;
        }
        Sec().BuildSpawnTable();
        Floor().specialEnemy = c.mode;
        for (DWORD seed = 1; seed <= 10; ++seed) {
            g_pRandom->Seed(seed, 6);
            // Kind 77 stands in no slot, so finding it afterwards means the pick wrote nothing, as
            // with the unknown mode, which still reports success.
            int kind = 77;
            ASSERT_EQ(Sec().PickSpecialEnemy(&kind), c.placed);
            if (!c.placed) {
                continue;
            }
            if (c.kinds.empty()) {
                EXPECT_EQ(kind, FamilyFirstKindTable[EnemyFamilyTable[kind]] + c.mode) << kind;
            } else {
                EXPECT_EQ(c.kinds.count(kind), 1u) << kind;
            }
        }
    }
}

}  // namespace
