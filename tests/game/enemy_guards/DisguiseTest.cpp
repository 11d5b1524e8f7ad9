// Disguisers: the kind they take at creation and when the heroine sees it or their own.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/EnemyTestWorld.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyKindTables.h"
#include "enemy/EnemySec.h"
#include "enemy/MonsterHouseTables.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

namespace {

constexpr int kDisguiser = 102;
constexpr int kListedKind = 40;
// The value of themedHouseKind that makes a themed house a spirit house.
constexpr int kSpiritHouse = 2;

class DisguiseTest : public ::testing::Test {
protected:
    // The world member is built before this body runs and destroyed after the destructor's body,
    // so ClearFloor can use the globals both times. Clearing at both ends keeps state from passing
    // between tests.
    DisguiseTest() { ClearFloor(); }
    ~DisguiseTest() override { ClearFloor(); }

    // Resets the spawn list, the themed house and the heroine's flags, but not the enemies; the
    // tests call Reset for those.
    static void ClearFloor()
    {
        CEnemySec& sec = *g_pEnemySec;
        sec.disguiseCount = 0;
        sec.disguiseTotalWeight = 0;
        g_pMap->isThemedMonsterHouse = false;
        g_pMap->themedHouseKind = 0;
        g_pCharacter->floorRevealed = 0;
        g_pCharacter->conditions = 0;
    }

    // The floor's spawn list without its disguisers holds one kind.
    static void ListOneKind(int kind)
    {
        CEnemySec& sec = *g_pEnemySec;
        sec.disguiseKinds[0] = kind;
        // A weight of 1 in a total of 1 leaves a weighted pick nothing else to choose. Count and
        // total must match the arrays.
        sec.disguiseWeights[0] = 1;
        sec.disguiseCount = 1;
        sec.disguiseTotalWeight = 1;
    }

    static bool IsSpirit(int kind)
    {
        // Goes from the kind to its family and on to that family's first kind, so the later kinds
        // of a spirit family are recognised too.
        const int first = FamilyFirstKindTable[EnemyFamilyTable[kind]];
        return std::find(SpiritFamilyFirstKinds.begin(), SpiritFamilyFirstKinds.end(), first) !=
               SpiritFamilyFirstKinds.end();
    }

    EnemyTestWorld world;
};

TEST_F(DisguiseTest, ADisguiserTakesASpiritInASpiritHouseElseAKindTheFloorSpawns)
{
    struct Case {
        const char* name;
        bool listed, inHouse;
        int houseType;  // -1: no themed house
        int expected;   // -1: a spirit
    };
    const Case cases[] = {
        {"the floor spawns only disguisers", false, false, -1, kDisguiser},
        {"the floor spawns another kind", true, false, -1, kListedKind},
        {"in a spirit house", true, true, kSpiritHouse, -1},
        {"in a spirit house with nothing listed", false, true, kSpiritHouse, -1},
        {"outside the spirit house", true, false, kSpiritHouse, kListedKind},
        {"in a dragon house", true, true, 0, kListedKind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        ClearFloor();
        if (c.listed) {
            ListOneKind(kListedKind);
        }
        // Without a house the -1 becomes kind 0, which is also the dragon house, so only the flag
        // tells the two apart.
        g_pMap->isThemedMonsterHouse = c.houseType >= 0;
        g_pMap->themedHouseKind = std::max(c.houseType, 0);
        // The disguise is chosen during creation, so the spawn list and the house must be set up
        // before this call.
        EnemyData* enemy = g_pEnemy->Create(kDisguiser, 10, 10, WakeAwake,
                                            {.facingGiven = true, .facing = 0, .inMonsterHouse = c.inHouse});
        ASSERT_NE(enemy, nullptr);
        // Holds even where nothing else is listed and the disguiser takes its own kind, 102.
        EXPECT_EQ(enemy->disguised, 1);
        if (c.expected < 0) {
            // Any spirit will do, so the family is checked rather than one fixed kind.
            EXPECT_TRUE(IsSpirit(enemy->disguiseKind)) << enemy->disguiseKind;
        } else {
            EXPECT_EQ(enemy->disguiseKind, c.expected);
        }
    }
}

TEST_F(DisguiseTest, TheDisguiseShowsUntilSealedSeenThroughOrEnded)
{
    struct Case {
        const char* name;
        bool sealed, clearSight, unrecognisable, ended;
        // The two differ only while she cannot tell enemies apart: the shown kind becomes 0, but
        // the display kind stays the disguise, 40.
        int shownKind, displayKind;
    };
    const Case cases[] = {
        {"disguised", false, false, false, false, kListedKind, kListedKind},
        {"sealed", true, false, false, false, kDisguiser, kDisguiser},
        {"seen through by clear sight", false, true, false, false, kDisguiser, kDisguiser},
        {"while she cannot tell enemies apart", false, false, true, false, 0, kListedKind},
        {"after the disguise ended", false, false, false, true, kDisguiser, kDisguiser},
    };
    // Listed once before the loop, so the disguiser made in each case takes kind 40.
    ListOneKind(kListedKind);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        EnemyData* enemy = EnemyTestWorld::Make(kDisguiser, 10, 10);
        if (c.sealed) {
            g_pEnemy->SetCondition(enemy, ConditionSealed, 5);
        }
        // Both heroine fields are assigned in every case, so no case inherits them from the one
        // before.
        g_pCharacter->floorRevealed = c.clearSight ? 1 : 0;
        g_pCharacter->conditions = c.unrecognisable ? 1u << ConditionUnrecognisable : 0;
        if (c.ended) {
            g_pEnemy->EndDisguise(enemy);
        }
        EXPECT_EQ(g_pEnemy->GetShownKind(enemy), c.shownKind);
        EXPECT_EQ(g_pEnemy->GetDisplayKind(enemy), c.displayKind);
        // Clear sight and her condition pass; an ended disguise never comes back.
        g_pCharacter->floorRevealed = 0;
        g_pCharacter->conditions = 0;
        // With her own flags cleared only the seal and the ended disguise still count: the clear
        // sight case shows its disguise again, the sealed one does not.
        EXPECT_EQ(g_pEnemy->IsDisguiseShown(enemy), !c.sealed && !c.ended);
    }
}

}  // namespace
