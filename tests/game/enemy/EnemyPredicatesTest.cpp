// What the game asks about an enemy, and the small changes of its targets, facing and place.
#include <gtest/gtest.h>

#include "support/EnemyTestWorld.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/TileKind.h"

namespace {

// Drives the global enemy manager through its yes-or-no questions and its small edits of a record,
// and compares answers or fields with worked values. Questions that read the record alone get a
// zeroed EnemyData on the stack; tests that involve the grid take an enemy from
// EnemyTestWorld::Make, which already stands on its cell. Traits and conditions are bit masks, so
// Bit turns a trait or condition number into the mask that a row stores. Grid, map and attack
// directions are shared state behind g_pEnemy and g_pMap, so within a test the order of the steps
// matters.
constexpr DWORD Bit(int bit)
{
    // The one is unsigned so that bit 31 is well defined too; a number outside 0 to 31 would be
    // undefined behaviour. Bit(8) gives 0x100.
    return 1u << bit;
}

class EnemyPredicatesTest : public ::testing::Test {
protected:
    // The tests do not name this member; it is here because gtest builds a new fixture object for
    // each test, so the world is constructed before the body and destroyed after it.
    EnemyTestWorld world;
};

}  // namespace

TEST_F(EnemyPredicatesTest, TraitPredicatesAndSealing)
{
    struct Case {
        const char* name;
        DWORD traits;
        DWORD conditions;
        // The expected answers stand in the order in which the loop asks for them.
        bool undead, weakToFire, floating, setsOffTraps, takesStaffBolt, cutsCorners;
    };
    // Sealing switches off undead, weak to fire, ignoring staffs and cutting corners, but not
    // floating. Frozen also stops a staff bolt, and being immune keeps an undead from counting as
    // undead and from setting off traps.
    const Case cases[] = {
        {"plain", 0, 0, false, false, false, true, true, false},
        {"undead", Bit(TraitUndead), 0, true, false, false, true, true, false},
        {"sealed undead", Bit(TraitUndead), Bit(ConditionSealed), false, false, false, true, true, false},
        {"invulnerable undead", Bit(TraitUndead), Bit(ConditionInvulnerable), false, false, false, true, true, false},
        {"frozen undead", Bit(TraitUndead), Bit(ConditionFrozen), false, false, false, true, false, false},
        {"immune undead", Bit(TraitUndead) | Bit(TraitImmune), 0, false, false, false, false, true, false},
        {"weak to fire", Bit(TraitWeakToFire), 0, false, true, false, true, true, false},
        {"sealed weak to fire", Bit(TraitWeakToFire), Bit(ConditionSealed), false, false, false, true, true, false},
        {"floating, sealed or not", Bit(TraitFloats), Bit(ConditionSealed), false, false, true, false, true, false},
        {"staffs pass it by", Bit(TraitIgnoresStaffs), 0, false, false, false, true, false, false},
        {"sealing lets staffs work", Bit(TraitIgnoresStaffs), Bit(ConditionSealed), false, false, false, true, true,
         false},
        {"cuts corners", Bit(8), 0, false, false, false, true, true, true},
        {"sealed, it keeps to corners", Bit(8), Bit(ConditionSealed), false, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A zeroed record for each row leaves the two masks as the only difference between rows.
        EnemyData enemy{};
        enemy.traits = c.traits;
        enemy.conditions = c.conditions;
        EXPECT_EQ(g_pEnemy->IsUndead(&enemy), c.undead);
        EXPECT_EQ(g_pEnemy->IsWeakToFire(&enemy), c.weakToFire);
        EXPECT_EQ(g_pEnemy->IsFloating(&enemy), c.floating);
        EXPECT_EQ(g_pEnemy->CanSetOffTraps(&enemy), c.setsOffTraps);
        EXPECT_EQ(g_pEnemy->CanTakeStaffBolt(&enemy), c.takesStaffBolt);
        EXPECT_EQ(g_pEnemy->CutsCorners(&enemy), c.cutsCorners);
    }
}

// Walls and water need the crossing byte and no seal; heated floor is never bad ground.
TEST_F(EnemyPredicatesTest, BadTilesByCrossingAbility)
{
    struct Case {
        const char* name;
        BYTE tile;
        BYTE water, walls;
        DWORD conditions;
        bool bad;
    };
    // The two abilities do not stand in for each other: a wall crosser on water is still on bad
    // ground. An obstacle counts as a wall for the crosser, while a blocking tile is bad even with
    // both bytes set.
    const Case cases[] = {
        {"floor", TileFloor, 0, 0, 0, false},
        {"heated floor", TileHeatedFloor, 0, 0, 0, false},
        {"wall", TileWall, 0, 0, 0, true},
        {"wall for a wall crosser", TileWall, 0, 1, 0, false},
        {"wall for a sealed wall crosser", TileWall, 0, 1, Bit(ConditionSealed), true},
        {"obstacle for a wall crosser", TileObstacle, 0, 1, 0, false},
        {"water", TileWater, 0, 0, 0, true},
        {"water for a swimmer", TileWater, 1, 0, 0, false},
        {"water for a wall crosser", TileWater, 0, 1, 0, true},
        {"a blocking tile stops everyone", TileBlocking, 1, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tile belongs to the shared map, so each row writes the same cell again before it
        // asks.
        EnemyTestWorld::SetTile(9, 9, c.tile);
        EnemyData enemy{};
        // The record's own coordinates pick the tile; the enemy need not be on the grid.
        enemy.x = enemy.y = 9;
        enemy.crossesWater = c.water;
        enemy.crossesWalls = c.walls;
        enemy.conditions = c.conditions;
        EXPECT_EQ(g_pEnemy->IsOnBadTile(&enemy), c.bad);
    }
}

TEST_F(EnemyPredicatesTest, FreeRoamingAndEscaping)
{
    EnemyData enemy{};
    enemy.crossesWalls = 1;
    EXPECT_TRUE(g_pEnemy->MovesFreely(&enemy));
    // Blindness alone ends free movement, though the crossing byte is still set.
    enemy.conditions = Bit(ConditionBlind);
    EXPECT_FALSE(g_pEnemy->MovesFreely(&enemy));
    // A new record drops both the blindness and the wall crossing, so the next answers rest on
    // water crossing and floating.
    enemy = EnemyData{};
    enemy.crossesWater = 1;
    enemy.traits = Bit(TraitFloats);
    EXPECT_FALSE(g_pEnemy->MovesFreely(&enemy));
    // The same record changes its answer through the map's flag: once walls count as water,
    // crossing water is enough.
    g_pMap->wallsBecameWater = true;
    EXPECT_TRUE(g_pEnemy->MovesFreely(&enemy));

    enemy.escaping = 1;
    EXPECT_TRUE(g_pEnemy->IsEscaping(&enemy));
    // Each of these conditions alone suspends the escape while the escaping byte stays 1. The
    // assignment replaces the whole mask, so they are tried one at a time.
    for (int condition : {5, 6, 7, 8, 13, 15}) {
        enemy.conditions = Bit(condition);
        EXPECT_FALSE(g_pEnemy->IsEscaping(&enemy)) << condition;
    }
    // The sleep condition is not one of those that suspend an escape.
    enemy.conditions = Bit(ConditionAsleep);
    EXPECT_TRUE(g_pEnemy->IsEscaping(&enemy));
}

// An enemy half way through a double step is on the grid at a cell that is not its own.
TEST_F(EnemyPredicatesTest, OwnCellsOnTheGrid)
{
    EnemyData* enemy = EnemyTestWorld::Make(0, 10, 10);
    EXPECT_TRUE(g_pEnemy->IsOnOwnCell(10, 10));
    EXPECT_TRUE(g_pEnemy->IsOnOwnGridCell(enemy));
    // The grid is indexed by x, then y. The same pointer now stands on two cells, but the record
    // still says 10, 10, so 11, 10 is not its own cell; the empty 12, 10 is refused as well.
    g_pEnemy->grid[11][10] = enemy;
    EXPECT_FALSE(g_pEnemy->IsOnOwnCell(11, 10));
    EXPECT_FALSE(g_pEnemy->IsOnOwnCell(12, 10));
    // Being found on the neighbouring cell does not help once its own cell no longer points to it.
    g_pEnemy->grid[10][10] = nullptr;
    EXPECT_FALSE(g_pEnemy->IsOnOwnGridCell(enemy));
    g_pEnemy->grid[11][10] = nullptr;

    EXPECT_EQ(g_pEnemy->ScaleForFragile(enemy, 6), 6);
    enemy->conditions = Bit(ConditionFragile);
    // Fragile multiplies the amount by four: 6 becomes 24.
    EXPECT_EQ(g_pEnemy->ScaleForFragile(enemy, 6), 24);
}

TEST_F(EnemyPredicatesTest, PlacingAnEnemyMovesItOnTheGrid)
{
    EnemyData* enemy = EnemyTestWorld::Make(0, 10, 10);
    g_pEnemy->PlaceAt(enemy, 14, 3);
    EXPECT_EQ(g_pEnemy->GetEnemyAt(10, 10), nullptr);
    EXPECT_EQ(g_pEnemy->GetEnemyAt(14, 3), enemy);
    // The previous cell is set to the new one as well, so the record keeps no trace of a step from
    // 10, 10.
    EXPECT_EQ(enemy->previousX, 14);
    // A cell is 64 pixels wide and high: column 14 gives 14 * 64 = 896, and row 3 gives 3 * 64 =
    // 192.
    EXPECT_EQ(enemy->pixelX, 896.0f);
    EXPECT_EQ(enemy->stepStartY, 192.0f);
}

// After the heroine's effects move an enemy, every running walk budget is measured again from its
// new cell; the room-exit budget only when it stands in the room of that exit.
TEST_F(EnemyPredicatesTest, TargetsAreMeasuredAgainFromTheNewCell)
{
    EnemyData* enemy = EnemyTestWorld::Make(0, 10, 10);
    // The small starting budgets differ from the expected results, so a budget that was left alone
    // would show up.
    enemy->chaseBudget = 1;
    enemy->chaseX = 20;
    enemy->chaseY = 14;
    // Zero means that this walk is not running, and measuring again must not start it.
    enemy->scapegoatBudget = 0;
    enemy->trailBudget = 3;
    enemy->trailX = 10;
    enemy->trailY = 2;
    enemy->roomExitBudget = 2;
    enemy->roomExitX = 4;
    enemy->roomExitY = 10;
    // The exit's room has to match the room id of the enemy's cell for this budget to be measured
    // again.
    enemy->roomExitRoom = 0;
    // These three budgets are not measured again but dropped to zero, and the three target flags
    // below are cleared with them.
    enemy->rampageBudget = enemy->followBudget = enemy->huntBudget = 7;
    enemy->flightTargetSet = enemy->escapeTargetSet = enemy->catFlightTargetSet = 1;
    g_pEnemy->RecalcTargets(enemy);
    EXPECT_EQ(enemy->chaseBudget, 20);
    EXPECT_EQ(enemy->scapegoatBudget, 0);
    EXPECT_EQ(enemy->trailBudget, 18);
    EXPECT_EQ(enemy->roomExitBudget, 18);
    EXPECT_EQ(enemy->rampageBudget + enemy->followBudget + enemy->huntBudget, 0);
    EXPECT_EQ(enemy->flightTargetSet + enemy->escapeTargetSet + enemy->catFlightTargetSet, 0);

    g_pMap->roomIds[CellIndex(10, 10)] = CMap::kNoRoom;
    // The first call left 18 here, so the budget is put back to 2 to tell a kept value from a new
    // one.
    enemy->roomExitBudget = 2;
    g_pEnemy->RecalcTargets(enemy);
    EXPECT_EQ(enemy->roomExitBudget, 2) << "out of the exit's room it keeps its budget";
}

// Only an enemy able to turn takes the new facing: not one asleep, paralysed, frozen or otherwise
// unable to notice; being peaceful or rampaging does not stop it.
TEST_F(EnemyPredicatesTest, OnlyAnEnemyAbleToTurnTakesTheFacing)
{
    struct Case {
        const char* name;
        DWORD conditions, traits;
        bool asleep, escaping;
        bool turns;
    };
    // Sleep comes in two forms, the condition bit and the record's own asleep byte, and either one
    // stops the turn.
    const Case cases[] = {
        {"awake", 0, 0, false, false, true},
        {"peaceful", 0, Bit(TraitPeaceful), false, false, true},
        {"rampaging", Bit(ConditionRampage), 0, false, false, true},
        {"asleep", Bit(ConditionAsleep), 0, false, false, false},
        {"paralysed", Bit(ConditionParalysed), 0, false, false, false},
        {"frozen", Bit(ConditionFrozen), 0, false, false, false},
        {"confused", Bit(ConditionConfused), 0, false, false, false},
        {"blind", Bit(ConditionBlind), 0, false, false, false},
        {"frightened", Bit(ConditionUnrecognisable), 0, false, false, false},
        {"the scapegoat", Bit(ConditionScapegoat), 0, false, false, false},
        {"not woken", 0, 0, true, false, false},
        {"escaping after a theft", 0, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyData enemy{};
        // The starting facing differs from the requested 5, so a refused turn can be told from one
        // that was made.
        enemy.facing = 2;
        enemy.conditions = c.conditions;
        enemy.traits = c.traits;
        enemy.asleep = c.asleep ? 1 : 0;
        enemy.escaping = c.escaping ? 1 : 0;
        g_pEnemy->TurnTo(&enemy, 5);
        EXPECT_EQ(enemy.facing, c.turns ? 5 : 2);
    }
}

// While a trap holds its facing, a turn waits; the hold ends when the trap lets go of it on its own
// cell.
TEST_F(EnemyPredicatesTest, FacingHeldByATrap)
{
    EnemyData* enemy = EnemyTestWorld::Make(0, 10, 10);
    // With no hold the facing changes at once.
    g_pEnemy->SetFacingTrapAware(enemy, 3);
    EXPECT_EQ(enemy->facing, 3);
    enemy->trapHoldsFacing = 1;
    // Under the hold the new facing goes into trapSavedFacing and a waiting flag is raised, while
    // the visible facing stays 3.
    g_pEnemy->SetFacingTrapAware(enemy, 6);
    EXPECT_EQ(enemy->facing, 3);
    EXPECT_EQ(enemy->trapSavedFacing, 6);
    EXPECT_EQ(enemy->facingChangeWaiting, 1);
    g_pEnemy->ClearPendingFacing(enemy);
    EXPECT_EQ(enemy->facingChangeWaiting, 0);

    // Taking the enemy off its cell makes AfterTrap leave the hold in place; the second call, with
    // the cell restored, releases it.
    g_pEnemy->grid[10][10] = nullptr;
    g_pEnemy->AfterTrap(enemy);
    EXPECT_EQ(enemy->trapHoldsFacing, 1) << "not on its own cell";
    g_pEnemy->grid[10][10] = enemy;
    g_pEnemy->AfterTrap(enemy);
    EXPECT_EQ(enemy->trapHoldsFacing, 0);
}

TEST_F(EnemyPredicatesTest, DirectionsTheHeroineWasAttackedFrom)
{
    // With nothing noted the answer is -1, which cannot be mistaken for a facing.
    EXPECT_EQ(g_pEnemy->GetLastAttackDirection(), -1);
    g_pEnemy->NoteAttackDirection(2);
    g_pEnemy->NoteAttackDirection(5);
    EXPECT_EQ(g_pEnemy->GetLastAttackDirection(), 5);
    // An earlier direction is still remembered after a later one has become the last.
    EXPECT_TRUE(g_pEnemy->WasAttackedFrom(2));
    EXPECT_FALSE(g_pEnemy->WasAttackedFrom(3));
    g_pEnemy->ClearAttackDirections();
    EXPECT_EQ(g_pEnemy->GetLastAttackDirection(), -1);
    EXPECT_FALSE(g_pEnemy->WasAttackedFrom(5));
}

// A pack kind finds an ally of its own kind lying helpless next to it, unless a wall corner
// blocks the blow.
TEST_F(EnemyPredicatesTest, HelplessAlliesOfTheSameKind)
{
    EnemyData* rouser = EnemyTestWorld::Make(134, 10, 10);
    EnemyData* ally = EnemyTestWorld::Make(134, 11, 11);
    // The stranger sleeps right beside the rouser from the start, so the first search also shows
    // that another kind is passed over.
    EnemyData* stranger = EnemyTestWorld::Make(135, 9, 10);
    rouser->rousesAllies = 1;
    stranger->asleep = 1;
    int direction = -1;
    EXPECT_FALSE(g_pEnemy->FindHelplessAlly(rouser, &direction)) << "the ally is awake and well";

    ally->conditions = Bit(ConditionParalysed);
    EXPECT_TRUE(g_pEnemy->FindHelplessAlly(rouser, &direction));
    // Direction 5 leads from 10, 10 to 11, 11, one cell up in both coordinates.
    EXPECT_EQ(direction, 5);
    EXPECT_FALSE(g_pEnemy->IsHelplessSameKind(rouser, stranger));
    // The ally is paralysed and of its own kind, yet an enemy does not count as its own ally.
    EXPECT_FALSE(g_pEnemy->IsHelplessSameKind(ally, ally));

    // The cell 11, 10 touches the diagonal between the two, so a wall there makes the corner.
    EnemyTestWorld::SetTile(11, 10, TileWall);
    EXPECT_FALSE(g_pEnemy->FindHelplessAlly(rouser, &direction)) << "a wall corner blocks the blow";
    rouser->traits = Bit(8);
    EXPECT_TRUE(g_pEnemy->FindHelplessAlly(rouser, &direction)) << "unless it cuts corners";

    // The seal takes away the corner cutting while the wall still stands, so the ally is out of
    // reach again.
    rouser->conditions = Bit(ConditionSealed);
    EXPECT_FALSE(g_pEnemy->FindHelplessAlly(rouser, &direction));

    ally->conditions = Bit(ConditionParalysed) | Bit(ConditionFast);
    // With false the call changes nothing; with true it lifts the paralysis and leaves Fast, which
    // is no helpless state, in the mask.
    g_pEnemy->CureRousable(ally, false);
    EXPECT_EQ(ally->conditions, Bit(ConditionParalysed) | Bit(ConditionFast));
    g_pEnemy->CureRousable(ally, true);
    EXPECT_EQ(ally->conditions, Bit(ConditionFast));
}
