// Shopkeepers at their posts: where they are placed, the step back onto the post, the facing they keep
// and what provoking them does.
#include <gtest/gtest.h>

#include <climits>

#include "support/EnemyTestWorld.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

namespace {

// Lays a small shop with two guard posts over the test floor and calls the enemy manager's post
// routines directly, without running turns. The shop goes into the global map and the debt into
// the global heroine, so the destructor takes both back. A test either lets SpawnPostGuards fill
// the posts or places a keeper by hand with KeeperOfPost, then asks for its step, its facing or
// its reaction. Directions count counter-clockwise from 0 for up: 2 is left, 4 down and 6 right.
constexpr int kShopkeeper = 8;

class ShopkeeperTest : public ::testing::Test {
protected:
    ShopkeeperTest()
    {
        CMap& map = *g_pMap;
        map.hasShop = true;
        map.shopRect = {10, 10, 16, 14};
        // Beside the door at (16, 12) while nothing is owed, in the doorway while she owes.
        map.guardPosts[0] = {15, 11, 4, 15, 12, 2};
        // A post holds two cells, each with its own facing: here (11, 13) facing up while nothing
        // is owed, and (10, 12) facing right while there is a debt.
        map.guardPosts[1] = {11, 13, 0, 10, 12, 6};
        map.guardPostCount = 2;
        g_pCharacter->debt = 0;
    }
    ~ShopkeeperTest() override
    {
        // The map and the heroine are globals rather than members of the fixture, so a shop or a
        // debt left here could leak into the next test.
        g_pMap->hasShop = false;
        g_pMap->guardPostCount = 0;
        g_pCharacter->debt = 0;
    }

    // Ties the keeper to a post by index alone. The cell may lie off the post and the index may
    // exceed guardPostCount; the cases below need both.
    static EnemyData* KeeperOfPost(int post, int x, int y)
    {
        EnemyData* keeper = EnemyTestWorld::Make(kShopkeeper, x, y);
        keeper->guardPost = static_cast<signed char>(post);
        return keeper;
    }

    EnemyTestWorld world;
};

TEST_F(ShopkeeperTest, EachPostGetsAnAwakeKeeperUnlessItsPlaceIsTaken)
{
    EnemyTestWorld::Make(0, 11, 13);  // stands on the second post's place
    g_pEnemy->SpawnPostGuards();

    EnemyData* keeper = g_pEnemy->GetEnemyAt(15, 11);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->kind, kShopkeeper);
    EXPECT_EQ(keeper->guardPost, 0);
    EXPECT_EQ(keeper->facing, 4);
    EXPECT_EQ(keeper->asleep, 0);
    EXPECT_EQ(g_pEnemy->GetEnemyAt(11, 13)->kind, 0);
    // The occupant and one keeper: the taken post gets no keeper at all, not one on a cell nearby.
    EXPECT_EQ(g_pEnemy->enemyCount, 2);
    EXPECT_EQ(g_pEnemy->peacefulCount, 1);
}

// The place is beside the door while she owes nothing and the doorway while she owes the shop.
TEST_F(ShopkeeperTest, AKeeperStepsBackOnlyFromOneCellAway)
{
    struct Case {
        const char* name;
        int post, x, y, debt;
        bool steps;
        int direction;
    };
    // The debt decides which cell is wanted. From (14, 12) the step is 7, up-right to (15, 11),
    // with no debt, but 6, right to (15, 12), with a debt of 50. Index 3 is refused because the
    // floor has two posts.
    const Case cases[] = {
        {"one cell below its place", 0, 15, 12, 0, true, 0},
        {"one cell diagonally", 0, 14, 12, 0, true, 7},
        {"two cells away", 0, 15, 13, 0, false, 0},
        {"on its place", 0, 15, 11, 0, false, 0},
        {"one cell from the doorway while she owes", 0, 14, 12, 50, true, 6},
        {"on its place while she owes", 0, 15, 11, 50, true, 4},
        {"a post the floor does not have", 3, 15, 12, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's keeper, which could otherwise stand on a cell this case
        // needs.
        g_pEnemy->Reset();
        g_pCharacter->debt = c.debt;
        EnemyData* keeper = KeeperOfPost(c.post, c.x, c.y);
        int direction = -1;
        EXPECT_EQ(g_pEnemy->GuardStepToPost(keeper, &direction), c.steps);
        if (c.steps) {
            EXPECT_EQ(direction, c.direction);
        }
    }
}

TEST_F(ShopkeeperTest, AKeeperOnItsPlaceTakesThePlacesFacing)
{
    struct Case {
        const char* name;
        int x, y, debt, facing;
    };
    const Case cases[] = {
        {"beside the door", 15, 11, 0, 4},
        {"in the doorway while she owes", 15, 12, 7, 2},
        {"in the doorway while she owes nothing", 15, 12, 0, 1},
        {"off its place", 14, 11, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        g_pCharacter->debt = c.debt;
        EnemyData* keeper = KeeperOfPost(0, c.x, c.y);
        // Post 0 faces 4 or 2, so a 1 afterwards shows that the facing was left alone.
        keeper->facing = 1;
        g_pEnemy->FaceAtPost(keeper);
        EXPECT_EQ(keeper->facing, c.facing);
    }
}

TEST_F(ShopkeeperTest, KeepersInTheShopTurnToTheHeroine)
{
    EnemyTestWorld::PutHeroine(12, 12);
    EnemyData* inside = KeeperOfPost(0, 15, 11);
    EnemyData* outside = KeeperOfPost(1, 17, 12);
    EnemyData* other = EnemyTestWorld::Make(0, 13, 13);
    g_pEnemy->FaceShopkeepers();
    // From (15, 11) to (12, 12) is three columns left and one row down; the signs of the gaps are
    // enough to give 3, down-left. Turning would have given the other two 2 and 1, so their 0
    // means untouched.
    EXPECT_EQ(inside->facing, 3);
    EXPECT_EQ(outside->facing, 0);
    EXPECT_EQ(other->facing, 0);
}

TEST_F(ShopkeeperTest, ProvokingMakesAKeeperAFastFoeForGood)
{
    EnemyTestWorld::PutHeroine(12, 12);
    EnemyData* keeper = KeeperOfPost(0, 15, 11);
    EnemyData* slime = EnemyTestWorld::Make(0, 13, 13);
    keeper->peaceful = 1;  // the mode of the phase that is under way
    ASSERT_EQ(g_pEnemy->peacefulCount, 1);

    g_pEnemy->ProvokeAll();
    EXPECT_FALSE(g_pEnemy->HasTrait(keeper, TraitPeaceful));
    EXPECT_EQ(keeper->speedClass, speed_class::Fast);
    EXPECT_EQ(keeper->conditionTurns[ConditionFast], INT_MAX);
    EXPECT_EQ(g_pEnemy->peacefulCount, 0);
    EXPECT_TRUE(g_pEnemy->CanNotice(keeper, false));
    EXPECT_GT(keeper->chaseBudget, 0);
    EXPECT_EQ(keeper->chaseX, 12);
    EXPECT_EQ(keeper->chaseY, 12);
    EXPECT_EQ(keeper->facing, 3);
    EXPECT_EQ(slime->speedClass, speed_class::Normal);

    // A second provocation finds nothing left to undo.
    g_pEnemy->Provoke(keeper);
    EXPECT_EQ(g_pEnemy->peacefulCount, 0);
    g_pEnemy->Remove(keeper);
    // A provoked keeper has already left the peaceful count, so removing it must not take the
    // count below zero.
    EXPECT_EQ(g_pEnemy->peacefulCount, 0);
}

}  // namespace
