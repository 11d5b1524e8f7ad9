// End-to-end tests of waving staffs: where the bolt stops and whether it comes back, what it hit,
// the uses spent, what each kind does to the heroine, to an enemy or to the floor, and refusals.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ItemData.h"
#include "heroine/Trap.h"
#include "support/TempFolder.h"

namespace {

constexpr int kUp = 0;
constexpr int kLeft = 2;
constexpr int kRight = 6;
constexpr int kUpRight = 7;
constexpr int kActionLimit = 2000;
constexpr int kUses = 5;

// A room with an obstacle at its right end; the heroine stands at (5, 3). Walls at x 1 and y 1.
const std::vector<std::string> kHall = {
    "##############",
    "##############",
    "##rrrrrrrrrr##",
    "##rrr@rrrrro##",
    "##rrrrrrrrrr##",
    "##############",
    "##############",
};
constexpr int kHeroX = 5;
constexpr int kHeroY = 3;

constexpr DWORD Bit(int n) { return 1u << n; }

struct EnemyPlacement {
    int x;
    DWORD traits;
    DWORD conditions;
};

class StaffTest : public TempFolderTest {
protected:
    void TearDown() override
    {
        HeroineTestWorld::ClearEnemyGrid();
        TempFolderTest::TearDown();
    }

    CCharacter& Heroine() { return *g_pCharacter; }

    // The hand-made floor without anything of the generated one, every staff kind unknown, and a
    // staff of the kind as her only item.
    void Start(const std::vector<std::string>& rows, int kind, int uses = kUses, bool cursed = false)
    {
        world.StartOnEmptyMap(rows);
        std::memset(g_pItem->known[IdentRowStaff], 0, sizeof g_pItem->known[IdentRowStaff]);
        std::memset(g_pItem->deduction[IdentRowStaff], 0, sizeof g_pItem->deduction[IdentRowStaff]);
        CCharacter& h = Heroine();
        ItemData staff{};
        staff.category = ItemStaff;
        staff.kind = kind;
        staff.count = uses;
        staff.usesLow = staff.usesHigh = uses;
        staff.cursed = cursed;
        h.AddItem(&staff);
        h.UpdateEquipment();
        h.maxHp = h.hpCap = 300;
        h.AddHP(300, true);
    }

    EnemyData* PlaceEnemy(const EnemyPlacement& placement, int hp = 30)
    {
        EnemyData& enemy = enemies[enemyCount++];
        enemy = EnemyData{};
        enemy.x = placement.x;
        enemy.y = kHeroY;
        enemy.pixelX = static_cast<float>(placement.x * 64);
        enemy.pixelY = static_cast<float>(kHeroY * 64);
        enemy.hp = hp;
        enemy.maxHp = 80;
        enemy.traits = placement.traits;
        enemy.conditions = placement.conditions;
        g_pEnemy->grid[placement.x][kHeroY] = &enemy;
        return &enemy;
    }

    // Waves the staff of slot 0 (or the one underfoot) in the direction and runs until she can act
    // again; the upkeep of this turn regenerates no HP.
    void Wave(int direction, bool fromFloor = false)
    {
        Heroine().facing = direction;
        Heroine().noRegenThisTurn = 1;
        Heroine().WaveStaff(0, fromFloor);
        world.RunUntilCommand(kActionLimit);
        ASSERT_EQ(Heroine().actionState, StateCommand);
    }

    static bool Known(int kind) { return g_pItem->known[IdentRowStaff][kind] != 0; }

    HeroineTestWorld world;
    EnemyData enemies[4] = {};
    int enemyCount = 0;
};

// The bolt of a rebounding staff (kind 0, confusion): where it stops, whether it came back and what
// it hit, with the use spent either way and the kind known only when the effect showed.
TEST_F(StaffTest, BoltPathStopsReboundsAndFindsItsTarget)
{
    struct Case {
        const char* name;
        int direction;
        std::vector<EnemyPlacement> enemies;
        int stopX, stopY;
        bool rebounded;
        StaffHit hit;
        int targetIndex;   // the enemy hit, -1 none
        bool identified;
    };
    const Case cases[] = {
        {"a plain wall does not send it back", kLeft, {}, 1, 3, false, StaffHit::Nothing, -1, false},
        {"an obstacle sends it back onto her", kRight, {}, kHeroX, kHeroY, true, StaffHit::Heroine, -1, true},
        {"an enemy stops it", kRight, {{8, 0, 0}}, 8, 3, false, StaffHit::Enemy, 0, true},
        {"an enemy of trait 20 lets it pass", kRight, {{7, Bit(20), 0}, {9, 0, 0}}, 9, 3, false, StaffHit::Enemy, 1,
         true},
        {"an enemy of trait 21 sends it back", kRight, {{8, Bit(21), 0}}, kHeroX, kHeroY, true, StaffHit::Heroine, -1,
         true},
        {"a staff-proof enemy takes nothing", kRight, {{8, Bit(TraitIgnoresStaffs), 0}}, 8, 3, false, StaffHit::Enemy,
         0, false},
        {"a frozen enemy takes nothing", kRight, {{8, 0, Bit(ConditionFrozen)}}, 8, 3, false, StaffHit::Enemy, 0,
         false},
        {"a diagonal bolt stops at the wall", kUpRight, {}, 7, 1, false, StaffHit::Nothing, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemyCount = 0;
        Start(kHall, 0);
        std::vector<EnemyData*> placed;
        for (const EnemyPlacement& placement : c.enemies) {
            placed.push_back(PlaceEnemy(placement));
        }
        const int turns = Heroine().floorTurns;
        Wave(c.direction);
        const CCharacter& h = Heroine();
        EXPECT_EQ(h.boltStopX, c.stopX);
        EXPECT_EQ(h.boltStopY, c.stopY);
        EXPECT_EQ(h.rebounded != 0, c.rebounded);
        EXPECT_EQ(h.staffHit, c.hit);
        EXPECT_EQ(h.staffTarget, c.targetIndex < 0 ? nullptr : placed[c.targetIndex]);
        EXPECT_EQ(Known(0), c.identified);
        EXPECT_EQ(h.items[0].count, kUses - 1);
        EXPECT_EQ(h.floorTurns, turns + 1);
        for (auto& column : g_pEnemy->grid) {
            for (EnemyData*& cell : column) {
                cell = nullptr;
            }
        }
    }
}

// A bolt that hit nothing records what it showed: a straight one at a wall tells that the staff is
// not the digging kind and not a kind that shows nothing; a diagonal one records nothing.
TEST_F(StaffTest, MissedBoltRecordsItsObservations)
{
    Start(kHall, 1);
    Wave(kLeft);
    EXPECT_EQ(g_pItem->deduction[IdentRowStaff][1][23], 1);
    EXPECT_EQ(g_pItem->deduction[IdentRowStaff][1][15], 1);

    Start(kHall, 1);
    Wave(kUpRight);
    EXPECT_EQ(g_pItem->deduction[IdentRowStaff][1][23], 0);
    EXPECT_EQ(g_pItem->deduction[IdentRowStaff][1][15], 0);
}

// The fire bolt never comes back: it stops at the obstacle and hits nothing, yet the kind is known.
TEST_F(StaffTest, DamageBoltNeverRebounds)
{
    Start(kHall, 10);
    Wave(kRight);
    EXPECT_EQ(Heroine().boltStopX, 11);
    EXPECT_EQ(Heroine().rebounded, 0);
    EXPECT_EQ(Heroine().staffHit, StaffHit::Nothing);
    EXPECT_TRUE(Known(10));
    EXPECT_EQ(Heroine().items[0].count, kUses - 1);
}

// What the rebounded bolt of each kind does to the heroine herself.
TEST_F(StaffTest, EffectOnTheHeroineByKind)
{
    struct Case {
        const char* name;
        int kind;
        int hp;
        int hpAfter;  // -1 not checked
        int cellXAfter;
        bool identified;
        int condition;  // -1 none
        int conditionTurns;
    };
    const Case cases[] = {
        {"healing adds 200", 21, 50, 250, kHeroX, true, -1, 0},
        {"healing at full HP", 21, 300, 300, kHeroX, true, -1, 0},
        {"halving 7 gives 3", 22, 7, 3, kHeroX, true, -1, 0},
        {"halving keeps 1", 22, 1, 1, kHeroX, true, -1, 0},
        {"haste", 25, 100, -1, kHeroX, true, ConditionFast, 20},
        {"invisibility", 26, 100, -1, kHeroX, true, ConditionInvisible, 30},
        {"HP swap has no effect on her", 17, 100, 100, kHeroX, false, -1, 0},
        {"place swap has no effect on her", 16, 100, 100, kHeroX, false, -1, 0},
        {"level down has no effect on her", 24, 100, 100, kHeroX, false, -1, 0},
        {"leap has no effect on her", 15, 100, 100, kHeroX, false, -1, 0},
        {"the pull carries her back along the bolt's way", 14, 100, 100, 10, true, -1, 0},
        {"the push throws her into the wall behind her", 13, 100, 95, 2, true, -1, 0},
        {"the digging bolt hurts her by 10", 23, 100, 90, kHeroX, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kHall, c.kind);
        Heroine().AddHP(c.hp, true);
        Wave(kRight);
        const CCharacter& h = Heroine();
        EXPECT_EQ(h.staffHit, StaffHit::Heroine);
        if (c.hpAfter >= 0) {
            EXPECT_EQ(h.hp, c.hpAfter);
        }
        EXPECT_EQ(h.cellX, c.cellXAfter);
        EXPECT_EQ(h.cellY, kHeroY);
        EXPECT_EQ(Known(c.kind), c.identified);
        if (c.condition >= 0) {
            EXPECT_TRUE(h.HasCondition(c.condition));
            EXPECT_EQ(h.conditionTurns[c.condition], c.conditionTurns);
        }
    }
}

// What each kind does when it hits an enemy, as far as the heroine's side shows it.
TEST_F(StaffTest, EffectOnAnEnemyByKind)
{
    struct Case {
        const char* name;
        int kind;
        int hp;
        int hpAfter;
        int cellXAfter;
        bool identified;
        int enemyHp = 30;  // enough to outlive the bolt
    };
    const Case cases[] = {
        {"place swap", 16, 100, 100, 8, true},
        {"HP swap gives her the enemy's HP", 17, 100, 30, kHeroX, true},
        {"drain at full HP does nothing", 18, 300, 300, kHeroX, false},
        {"drain below full HP takes what she lacks", 18, 100, 300, kHeroX, true, 999},
        {"wound at full HP does nothing", 19, 300, 300, kHeroX, false},
        {"level down refused", 24, 100, 100, kHeroX, false},
        {"level up of the family's first kind", 27, 100, 100, kHeroX, true},
        {"halving", 22, 100, 100, kHeroX, true},
        {"a condition", 6, 100, 100, kHeroX, true},
        {"the fire bolt", 10, 100, 100, kHeroX, true, 500},
        {"the leap has no effect on it", 15, 100, 100, kHeroX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemyCount = 0;
        Start(kHall, c.kind);
        Heroine().AddHP(c.hp, true);
        EnemyData* enemy = PlaceEnemy({8, 0, 0}, c.enemyHp);
        enemy->maxHp = std::max(enemy->maxHp, c.enemyHp);
        Wave(kRight);
        const CCharacter& h = Heroine();
        EXPECT_EQ(h.staffTarget, enemy);
        EXPECT_EQ(h.hp, c.hpAfter);
        EXPECT_EQ(h.cellX, c.cellXAfter);
        EXPECT_EQ(Known(c.kind), c.identified);
        EXPECT_EQ(h.items[0].count, kUses - 1);
        g_pEnemy->grid[8][kHeroY] = nullptr;
    }
}

// The heated-floor and wall staffs lay three cells ahead of her: an enemy's cell is skipped for a
// wall tile, water turns to floor on the first cell and ends the line, a wall ends it.
TEST_F(StaffTest, TileLineLaysItsCells)
{
    struct Case {
        const char* name;
        int kind;
        std::vector<std::string> rows;
        int direction;
        int enemyX;  // 0 none
        std::vector<std::pair<int, BYTE>> cellsAlongRow;  // x on row 3 (or y on column 5 going up)
    };
    const Case cases[] = {
        {"heated floor", 11, kHall, kRight, 0,
         {{6, TileHeatedFloor}, {7, TileHeatedFloor}, {8, TileHeatedFloor}, {9, TileFloor}}},
        {"wall tiles skip the enemy", 12, kHall, kRight, 7,
         {{6, TileBlocking}, {7, TileFloor}, {8, TileBlocking}, {9, TileFloor}}},
        {"heated floor dries water and stops", 11, HeroineTestWorld::WithCell(HeroineTestWorld::WithCell(kHall, 6, 3, '~'), 7, 3, '~'), kRight, 0,
         {{6, TileDrainedWater}, {7, TileWater}}},
        {"wall tiles refuse water", 12, HeroineTestWorld::WithCell(kHall, 6, 3, '~'), kRight, 0, {{6, TileWater}, {7,
         TileFloor}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemyCount = 0;
        Start(c.rows, c.kind);
        if (c.enemyX != 0) {
            PlaceEnemy({c.enemyX, 0, 0});
        }
        Wave(c.direction);
        for (const auto& [x, kind] : c.cellsAlongRow) {
            EXPECT_EQ(g_pMap->TileAt(x, kHeroY), kind) << "x " << x;
        }
        if (c.enemyX != 0) {
            g_pEnemy->grid[c.enemyX][kHeroY] = nullptr;
        }
    }
    Start(kHall, 11);
    Wave(kUp);
    EXPECT_EQ(g_pMap->TileAt(kHeroX, 2), TileHeatedFloor);
    EXPECT_EQ(Heroine().items[0].count, kUses - 1);
}

// A straight digging bolt at a wall digs; a diagonal one is a missed bolt that digs nothing.
TEST_F(StaffTest, DiggingBoltDigsOnlyAStraightWall)
{
    Start(kHall, 23);
    Wave(kLeft);
    EXPECT_TRUE(Known(23));
    EXPECT_NE(g_pMap->TileAt(1, kHeroY), TileWall);

    Start(kHall, 23);
    Wave(kUpRight);
    EXPECT_FALSE(Known(23));
    EXPECT_EQ(g_pMap->TileAt(7, 1), TileWall);
    EXPECT_EQ(Heroine().items[0].count, kUses - 1);
}

// Staffs that do not fly: an empty one swings, counts the turn and shows its uses; a cursed one
// shows its curse; anything else is refused with the turn counted.
TEST_F(StaffTest, EmptyCursedAndWrongItems)
{
    Start(kHall, 0, 0);
    int turns = Heroine().floorTurns;
    Wave(kRight);
    EXPECT_EQ(Heroine().floorTurns, turns + 1);
    EXPECT_EQ(Heroine().items[0].count, 0);
    EXPECT_EQ(Heroine().items[0].valuesKnown, 1);
    EXPECT_FALSE(Known(0));

    Start(kHall, 0, kUses, true);
    turns = Heroine().floorTurns;
    Wave(kRight);
    EXPECT_EQ(Heroine().floorTurns, turns + 1);
    EXPECT_EQ(Heroine().items[0].count, kUses);
    EXPECT_EQ(Heroine().items[0].curseKnown, 1);

    Start(kHall, 0);
    Heroine().items[0].category = ItemScroll;
    turns = Heroine().floorTurns;
    Wave(kRight);
    EXPECT_EQ(Heroine().floorTurns, turns + 1);
    EXPECT_EQ(Heroine().items[0].count, kUses);
}

// A staff lying under her is waved from the floor: hidden during the swing, its use spent there.
TEST_F(StaffTest, StaffUnderfootIsWavedFromTheFloor)
{
    Start(kHall, 0);
    ItemData staff = Heroine().items[0];
    Heroine().itemCount = 0;
    ASSERT_TRUE(g_pItem->DropAt(kHeroX, kHeroY, &staff, false, false));
    Heroine().facing = kLeft;
    Heroine().WaveStaff(0, true);
    world.Run(3);
    ItemData* lying = g_pItem->GetFloorItem(kHeroX, kHeroY);
    ASSERT_NE(lying, nullptr);
    EXPECT_EQ(lying->hidden, 1);
    world.RunUntilCommand(kActionLimit);
    EXPECT_EQ(lying->hidden, 0);
    EXPECT_EQ(lying->count, kUses - 1);
    EXPECT_EQ(Heroine().itemCount, 0);
}

// A thrown staff that hits an enemy applies its kind's variant of the effect there.
TEST_F(StaffTest, ThrownStaffByKind)
{
    struct Case {
        const char* name;
        int kind;
        bool identified;
        int cellXAfter;
        int excludedKind;  // a kind the throw rules out for the staff, -1 none
    };
    const Case cases[] = {
        {"place swap", 16, true, 8, -1},
        {"halving", 22, true, kHeroX, -1},
        {"a condition", 6, true, kHeroX, -1},
        {"haste", 25, true, kHeroX, -1},
        {"level down refused", 24, false, kHeroX, 0},
        {"drain at full HP", 18, false, kHeroX, 15},
        {"heated floor hits without damage", 11, false, kHeroX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemyCount = 0;
        Start(kHall, c.kind);
        PlaceEnemy({8, 0, 0});
        // The throw's hit roll: a 16-bit draw whose top three bits are not all 0.
        for (DWORD seed = 1;; ++seed) {
            g_pRandom->Seed(seed, 77);
            CRandom copy = *g_pRandom;
            if ((copy.Next16() >> 13) != 0) {
                break;
            }
        }
        Heroine().facing = kRight;
        Heroine().Throw(0, false);
        world.RunUntilCommand(kActionLimit);
        ASSERT_EQ(Heroine().actionState, StateCommand);
        EXPECT_EQ(Heroine().projectileTarget, &enemies[0]);
        EXPECT_EQ(Known(c.kind), c.identified);
        EXPECT_EQ(Heroine().cellX, c.cellXAfter);
        if (c.excludedKind >= 0) {
            EXPECT_EQ(g_pItem->deduction[IdentRowStaff][c.kind][c.excludedKind], 1);
        }
        g_pEnemy->grid[8][kHeroY] = nullptr;
    }
}

// A target left without HP by the staff's strike or by the blow-back's landing goes into its dying
// state, and the action still ends.
TEST_F(StaffTest, TargetWithoutHpIsDefeated)
{
    for (const int kind : {10, 13}) {
        SCOPED_TRACE(kind);
        enemyCount = 0;
        Start(kHall, kind);
        EnemyData* enemy = PlaceEnemy({8, 0, 0}, 0);
        Wave(kRight);
        EXPECT_EQ(Heroine().staffTarget, nullptr);
        EXPECT_EQ(enemy->actionState, EnemyKilledByStaff);
        g_pEnemy->grid[8][kHeroY] = nullptr;
    }
}

}  // namespace
