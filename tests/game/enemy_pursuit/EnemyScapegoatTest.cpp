// The scapegoat that draws the other enemies, and enemies moved or taken off the floor by the
// heroine's doings.
#include <gtest/gtest.h>

#include "support/EnemyTestWorld.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"

namespace {

constexpr DWORD Bit(int bit)
{
    return 1u << bit;
}

constexpr int kGoatX = 20;
constexpr int kGoatY = 20;

// The enemies stand on an open floor, where they see far unless MakeCorridor takes their cell out
// of its room. The tests set the target budgets by hand or through the manager and read back who
// is aimed at what.
class EnemyScapegoatTest : public ::testing::Test {
protected:
    // Her cell (5, 5) is what the chase targets are compared with once enemies turn to her.
    EnemyScapegoatTest() { EnemyTestWorld::PutHeroine(5, 5); }
    // The heroine is global, and the landing test changes her state, so it is put back for the
    // tests that follow.
    ~EnemyScapegoatTest() override { g_pCharacter->actionState = StateCommand; }

    // Corridor cells see only the 3 x 3 block around them.
    static void MakeCorridor(int x, int y) { g_pMap->roomIds[CellIndex(x, y)] = CMap::kNoRoom; }

    EnemyTestWorld world;
};

}  // namespace

// Targeting and turning are checked apart, because keepTarget stops only the first and noTurn only
// the second. An enemy that cannot see the scapegoat, sleeps, or is the scapegoat does neither.
TEST_F(EnemyScapegoatTest, AnEnemyThatSeesTheScapegoatAimsAtIt)
{
    struct Case {
        const char* name;
        int x, y;
        bool corridor;
        DWORD conditions, goatConditions;
        bool trueSight, isGoat;
        bool keepTarget, noTurn;
        bool targets, turns;
    };
    const Case cases[] = {
        {"sees it", 25, 20, false, 0, 0, false, false, false, false, true, true},
        {"keeping its target", 25, 20, false, 0, 0, false, false, true, false, false, true},
        {"without turning", 25, 20, false, 0, 0, false, false, false, true, true, false},
        {"out of sight in a corridor", 30, 30, true, 0, 0, false, false, false, false, false, false},
        {"the scapegoat unseen", 25, 20, false, 0, Bit(ConditionInvisible), false, false, false, false, false, false},
        {"the unseen scapegoat, true sight", 25, 20, false, 0, Bit(ConditionInvisible), true, false, false, false,
         true, true},
        {"asleep", 25, 20, false, Bit(ConditionAsleep), 0, false, false, false, false, false, false},
        {"the scapegoat itself", kGoatX, kGoatY, false, 0, 0, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        EnemyData* goat = EnemyTestWorld::Make(0, kGoatX, kGoatY);
        // The condition and the pointer are set directly, so nothing reacts before the call to
        // AimAtScapegoat.
        goat->conditions = Bit(ConditionScapegoat) | c.goatConditions;
        g_pEnemy->scapegoat = goat;
        if (c.corridor) {
            // The corridor enemy at (30, 30) is ten cells from the scapegoat, far outside the
            // block it can see.
            MakeCorridor(c.x, c.y);
        }
        EnemyData* enemy = c.isGoat ? goat : EnemyTestWorld::Make(0, c.x, c.y);
        // Added rather than assigned, so that in the last case the scapegoat keeps its own
        // condition bit.
        enemy->conditions |= c.conditions;
        enemy->trueSight = c.trueSight ? 1 : 0;
        // Nonzero budgets make it visible whether aiming at the scapegoat drops the other pursuits
        // or leaves them alone.
        enemy->followBudget = enemy->huntBudget = 3;
        const int facing = enemy->facing;
        g_pEnemy->AimAtScapegoat(enemy, c.keepTarget, c.noTurn);
        if (c.targets) {
            EXPECT_EQ(enemy->scapegoatX, kGoatX);
            EXPECT_EQ(enemy->scapegoatY, kGoatY);
            // The budget is the distance plus 10: from (25, 20) to (20, 20) that is 5 + 10 = 15.
            EXPECT_EQ(enemy->scapegoatBudget, g_pEnemy->Distance(c.x, c.y, kGoatX, kGoatY) + 10);
            EXPECT_EQ(enemy->followBudget + enemy->huntBudget, 0);
        } else {
            EXPECT_EQ(enemy->scapegoatBudget, 0);
            EXPECT_EQ(enemy->followBudget, 3);
        }
        EXPECT_EQ(enemy->facing, c.turns ? g_pEnemy->DirectionTo(c.x, c.y, kGoatX, kGoatY) : facing);
    }
}

TEST_F(EnemyScapegoatTest, AScapegoatsStepDrawsThoseThatSeeEitherCell)
{
    // The scapegoat steps right, from (20, 20) to (21, 20).
    MakeCorridor(19, 21);
    // (19, 21) touches the old cell but is two columns from the new one; (22, 21) is the reverse.
    // (30, 30) is far from both.
    MakeCorridor(22, 21);
    MakeCorridor(30, 30);
    // It has the condition from the start, but the first call below must still do nothing, because
    // the manager's scapegoat pointer is what counts.
    EnemyData* goat = EnemyTestWorld::Make(0, kGoatX, kGoatY);
    goat->conditions = Bit(ConditionScapegoat);
    EnemyData* inRoom = EnemyTestWorld::Make(0, 28, 25);
    EnemyData* seesOld = EnemyTestWorld::Make(0, 19, 21);
    EnemyData* seesNew = EnemyTestWorld::Make(0, 22, 21);
    EnemyData* seesNeither = EnemyTestWorld::Make(0, 30, 30);
    g_pEnemy->AttractToScapegoat(kGoatX, kGoatY, kGoatX + 1, kGoatY);  // no scapegoat yet: nothing
    EXPECT_EQ(inRoom->scapegoatBudget, 0);

    g_pEnemy->scapegoat = goat;
    // Only the coordinates are passed; the scapegoat itself stays on (20, 20). The targets at (21,
    // 20) therefore come from the arguments and not from its position.
    g_pEnemy->AttractToScapegoat(kGoatX, kGoatY, kGoatX + 1, kGoatY);
    for (const EnemyData* drawn : {inRoom, seesOld, seesNew}) {
        EXPECT_EQ(drawn->scapegoatX, kGoatX + 1);
        EXPECT_EQ(drawn->scapegoatY, kGoatY);
        // For the enemy in the room, 7 columns and 5 rows away from the new cell, the longer side
        // counts: 7 + 10 = 17.
        EXPECT_EQ(drawn->scapegoatBudget, g_pEnemy->Distance(drawn->x, drawn->y, kGoatX + 1, kGoatY) + 10);
    }
    EXPECT_EQ(seesNeither->scapegoatBudget, 0);
    EXPECT_EQ(goat->scapegoatBudget, 0);

    // Clearing a scapegoat target aims at the scapegoat again, where it is seen, without turning.
    const int facing = inRoom->facing;
    g_pEnemy->ClearScapegoatTarget(inRoom);
    EXPECT_EQ(inRoom->scapegoatX, kGoatX);
    // The target is now the scapegoat's real cell, 8 columns and 5 rows away, so the distance is
    // 8.
    EXPECT_EQ(inRoom->scapegoatBudget, 8 + 10);
    EXPECT_EQ(inRoom->facing, facing);
    // A leftover budget, so that clearing it can be told from never having had one. This enemy
    // sees no scapegoat and gets no new target.
    seesNeither->scapegoatBudget = 7;
    g_pEnemy->ClearScapegoatTarget(seesNeither);
    EXPECT_EQ(seesNeither->scapegoatBudget, 0);
}

TEST_F(EnemyScapegoatTest, TheOthersTurnOnAScapegoatAndBackToTheHeroineWhenItIsGone)
{
    EnemyData* other = EnemyTestWorld::Make(0, 25, 20);
    EnemyData* goat = EnemyTestWorld::Make(0, kGoatX, kGoatY);
    // Here the condition goes through GiveCondition, which must both record the scapegoat and draw
    // the others in the same call. The other enemy is made first so that it is there to react.
    ASSERT_TRUE(g_pEnemy->GiveCondition(goat, ConditionScapegoat, 10, false, false));
    ASSERT_EQ(g_pEnemy->scapegoat, goat);
    EXPECT_EQ(other->scapegoatBudget, 5 + 10);
    EXPECT_EQ(other->facing, g_pEnemy->DirectionTo(25, 20, kGoatX, kGoatY));

    // Removing the scapegoat must clear the pointer to it, end the others' pursuit and send those
    // that see the heroine after her.
    g_pEnemy->Remove(goat);
    EXPECT_EQ(g_pEnemy->scapegoat, nullptr);
    EXPECT_EQ(other->scapegoatBudget, 0);
    EXPECT_EQ(other->chaseX, 5);
    EXPECT_EQ(other->chaseY, 5);
    EXPECT_EQ(other->facing, g_pEnemy->DirectionTo(25, 20, 5, 5));
}

// An enemy that cannot stand on the new cell is taken off the floor, not left on its old one; the
// old cell must be empty in every case. Force overrides the wall.
TEST_F(EnemyScapegoatTest, ARelocatedEnemyMovesOrIsRemovedWhereItCannotStand)
{
    struct Case {
        const char* name;
        BYTE tile;
        bool swims, forced;
        bool moved;
    };
    const Case cases[] = {
        {"onto floor", TileFloor, false, false, true},
        {"into a wall", TileWall, false, false, false},
        {"into a wall, forced", TileWall, false, true, true},
        {"into water", TileWater, false, false, false},
        {"into water, swimming", TileWater, true, false, true},
    };
    constexpr int kFromX = 10, kFromY = 12, kToX = 14, kToY = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        EnemyTestWorld::SetTile(kToX, kToY, c.tile);
        EnemyData* enemy = EnemyTestWorld::Make(0, kFromX, kFromY);
        enemy->crossesWater = c.swims ? 1 : 0;
        // The watcher rampages towards the cell the enemy is about to leave. Its budget must fall
        // to 0 whether the enemy moves or is removed.
        EnemyData* watcher = EnemyTestWorld::Make(0, 30, 20);
        watcher->conditions = Bit(ConditionRampage);
        watcher->rampageX = kFromX;
        watcher->rampageY = kFromY;
        watcher->rampageBudget = 9;

        g_pEnemy->Relocate(enemy, kToX, kToY, c.forced);
        EXPECT_EQ(watcher->rampageBudget, 0);
        EXPECT_EQ(g_pEnemy->GetEnemyAt(kFromX, kFromY), nullptr);
        EXPECT_EQ(g_pEnemy->GetEnemyAt(kToX, kToY), c.moved ? enemy : nullptr);
        // The watcher stays in the count, so 2 means that the enemy was moved and 1 that it was
        // removed.
        EXPECT_EQ(g_pEnemy->enemyCount, c.moved ? 2 : 1);
        if (c.moved) {
            EXPECT_EQ(enemy->chaseX, 5);  // it sees her from its new cell
            // From (14, 12) to (5, 5) the longer side is 9, which gives a budget of 19.
            EXPECT_EQ(enemy->chaseBudget, g_pEnemy->Distance(kToX, kToY, 5, 5) + 10);
        }
        // Reset deals with the enemies, not the tiles, so the cell is turned back to floor here.
        EnemyTestWorld::SetTile(kToX, kToY, TileFloor);
    }
}

TEST_F(EnemyScapegoatTest, ARelocatedScapegoatDrawsTheOthersToItsNewCell)
{
    EnemyData* other = EnemyTestWorld::Make(0, 30, 20);
    EnemyData* goat = EnemyTestWorld::Make(0, kGoatX, kGoatY);
    g_pEnemy->GiveCondition(goat, ConditionScapegoat, 10, false, false);
    // The other enemy was facing left, towards (20, 20). The new cell lies on the opposite side,
    // so a target or facing left from before would fail below.
    g_pEnemy->Relocate(goat, 40, 30, true);
    EXPECT_EQ(other->scapegoatX, 40);
    EXPECT_EQ(other->scapegoatY, 30);
    EXPECT_EQ(other->facing, g_pEnemy->DirectionTo(30, 20, 40, 30));
}

// A peaceful enemy stays, and so does the acting one, but only while the heroine is in the state
// of waiting for the enemies' actions. The last case shows that acting alone does not protect it.
TEST_F(EnemyScapegoatTest, HerLandingRemovesTheEnemyThereUnlessItMustStay)
{
    struct Case {
        const char* name;
        bool peaceful, acting;
        HeroineActionState heroineState;
        bool removed;
    };
    const Case cases[] = {
        {"plain", false, false, StateCommand, true},
        {"peaceful", true, false, StateCommand, false},
        {"acting while she waits for the enemies", false, true, StateEnemyActions, false},
        {"acting, but she does not wait", false, true, StateCommand, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        EnemyData* enemy = EnemyTestWorld::Make(0, 12, 12);
        enemy->traits = c.peaceful ? Bit(TraitPeaceful) : 0;
        g_pEnemy->actingEnemy = c.acting ? enemy : nullptr;
        g_pCharacter->actionState = c.heroineState;
        g_pEnemy->RemoveAt(12, 12);
        EXPECT_EQ(g_pEnemy->GetEnemyAt(12, 12) == nullptr, c.removed);
        // With nobody on the cell, the call has only to return.
        g_pEnemy->RemoveAt(13, 12);  // an empty cell
    }
    // The last case leaves this pointing at an enemy it has removed, and later tests share the
    // manager.
    g_pEnemy->actingEnemy = nullptr;
}
