// What the heroine sees of the enemies: the cells in her sight, the enemy on a cell, and whether any
// enemy worth stopping for stands in a rectangle.
#include <gtest/gtest.h>

#include "support/EnemyTestWorld.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

namespace {

constexpr DWORD Bit(int bit)
{
    return 1u << bit;
}

// The heroine stands at (10, 10) inside two nested rectangles, the lit cells and the larger
// screen. The tests change her conditions and sight between queries.
class EnemySightTest : public ::testing::Test {
protected:
    EnemySightTest()
    {
        EnemyTestWorld::PutHeroine(10, 10);
        // Left and top belong to a rectangle, right and bottom do not: column 12 is lit and 13 is
        // not, and column 15 is already off the screen.
        g_pMap->litCells = {8, 8, 13, 13};
        g_pMap->visibleCells = {5, 6, 15, 14};
    }
    ~EnemySightTest() override
    {
        CCharacter& heroine = *g_pCharacter;
        // She is global, so blindness or extra sight left over would change what later tests see.
        heroine.conditions = 0;
        heroine.floorVisible = heroine.trueSight = 0;
    }

    EnemyTestWorld world;
};

}  // namespace

// Floor sight widens the area from the lit cells to the screen, and blindness overrides both.
TEST_F(EnemySightTest, SheSeesTheLitCellsOrTheScreenWithFloorSightAndNothingWhileBlind)
{
    struct Case {
        const char* name;
        bool blind, floorSight;
        int x, y;
        bool seen;
    };
    const Case cases[] = {
        {"lit cell", false, false, 12, 12, true},
        {"beyond the lit rectangle", false, false, 13, 12, false},
        {"on screen but unlit", false, false, 6, 7, false},
        {"floor sight: on screen", false, true, 6, 7, true},
        {"floor sight: off screen", false, true, 15, 7, false},
        {"blind: lit cell", true, false, 10, 10, false},
        {"blind with floor sight", true, true, 6, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pCharacter->conditions = c.blind ? Bit(ConditionBlind) : 0;
        g_pCharacter->floorVisible = c.floorSight ? 1 : 0;
        EXPECT_EQ(g_pEnemy->IsCellVisible(c.x, c.y), c.seen);
    }
}

TEST_F(EnemySightTest, AnEnemyOnACellIsSeenUnlessSheIsBlindOrItIsInvisibleToHer)
{
    // Both enemies stand in the light through all the cases, so only her state and the queried
    // cell change.
    EnemyData* plain = EnemyTestWorld::Make(0, 11, 10);
    EnemyData* invisible = EnemyTestWorld::Make(0, 12, 10);
    invisible->conditions = Bit(ConditionInvisible);
    struct Case {
        const char* name;
        bool blind, trueSight;
        int x, y;
        bool seen;
    };
    const Case cases[] = {
        {"plain enemy", false, false, plain->x, plain->y, true},
        {"empty cell", false, false, 13, 10, false},
        {"invisible enemy", false, false, invisible->x, invisible->y, false},
        {"invisible enemy, true sight", false, true, invisible->x, invisible->y, true},
        {"blind", true, true, plain->x, plain->y, false},
        {"left of the grid", false, false, -1, 10, false},
        {"right of the grid", false, false, kMapWidth, 10, false},
        {"below the grid", false, false, 10, kMapHeight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the blind case she has true sight as well, which must not make up for blindness.
        g_pCharacter->conditions = c.blind ? Bit(ConditionBlind) : 0;
        g_pCharacter->trueSight = c.trueSight ? 1 : 0;
        // Cells outside the grid are valid questions and must give false.
        EXPECT_EQ(g_pEnemy->IsVisibleAt(c.x, c.y), c.seen);
    }
}

// Light plays no part here: an enemy at (15, 15) counts although that cell is neither lit nor on
// the screen.
TEST_F(EnemySightTest, OnlyVisibleEnemiesThatAreNotPeacefulCountInARectangle)
{
    // The far edges are exclusive again, so column 15 is inside and 16 is outside.
    const CellRect room{5, 5, 16, 16};
    struct Case {
        const char* name;
        int x, y;
        DWORD conditions, traits;
        // The asleep flag and the asleep condition are two different things. Only the flag can
        // make an enemy not count.
        bool asleep;
        bool counts, countsNearOnly;
    };
    const Case cases[] = {
        {"awake, far", 15, 15, 0, 0, false, true, true},
        {"outside the rectangle", 16, 15, 0, 0, false, false, false},
        {"peaceful", 12, 12, 0, Bit(TraitPeaceful), false, false, false},
        {"invisible", 12, 12, Bit(ConditionInvisible), 0, false, false, false},
        {"not woken, far", 15, 15, 0, 0, true, true, false},
        {"not woken, next to her", 11, 11, 0, 0, true, true, true},
        {"asleep by condition, far", 15, 15, Bit(ConditionAsleep), 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        EnemyData* enemy = EnemyTestWorld::Make(0, c.x, c.y);
        enemy->conditions = c.conditions;
        enemy->traits = c.traits;
        enemy->asleep = c.asleep ? 1 : 0;
        EXPECT_EQ(g_pEnemy->IsAnyInRect(room, false), c.counts);
        // With true, an enemy that has not woken counts only next to her: (11, 11) is one cell
        // away and counts, (15, 15) is five away and does not. One asleep by condition still
        // counts at that distance.
        EXPECT_EQ(g_pEnemy->IsAnyInRect(room, true), c.countsNearOnly);
    }
}
