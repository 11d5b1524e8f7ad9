// The cats and the mice, as far as they go on without seeing each other: a cat keeps hunting the
// cell it last saw a mouse on while its budget lasts, and a mouse keeps running for the exit it
// chose while it stays in that room.
#include <gtest/gtest.h>

#include "EnemyKindsTestWorld.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"

namespace {

class CatAndMouseTest : public ::testing::Test {
protected:
    CEnemy& Enemies() { return *g_pEnemy; }

    EnemyKindsTestWorld world;
};

TEST_F(CatAndMouseTest, ACatHuntsTheRememberedCellWhileItsBudgetLasts)
{
    EnemyData& cat = world.MakeEnemy(10, 5, 5);
    cat.mouseX = 9;
    cat.mouseY = 7;
    cat.huntBudget = 2;
    int x = 0;
    int y = 0;
    EXPECT_TRUE(Enemies().HuntMouse(&cat, &x, &y));
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 7);
    EXPECT_TRUE(Enemies().HuntMouse(&cat, &x, &y));
    EXPECT_EQ(cat.huntBudget, 0);
    EXPECT_FALSE(Enemies().HuntMouse(&cat, &x, &y));
    cat.huntBudget = 5;
    cat.conditions = 1u << ConditionSealed;
    EXPECT_FALSE(Enemies().HuntMouse(&cat, &x, &y)) << "a sealed cat does not hunt";
    EnemyData& dog = world.MakeEnemy(40, 6, 5);
    dog.huntBudget = 5;
    EXPECT_FALSE(Enemies().HuntMouse(&dog, &x, &y)) << "only cats hunt";
}

TEST_F(CatAndMouseTest, ACatWithoutAMouseBesideItStrikesNothing)
{
    EnemyData& cat = world.MakeEnemy(9, 5, 5);
    EXPECT_FALSE(Enemies().WantsToStrikeMouse(&cat));
    EXPECT_FALSE(Enemies().StrikeMouse(&cat));
    EXPECT_EQ(cat.chosenAction, EnemyChoiceMove);
}

TEST_F(CatAndMouseTest, AMouseKeepsToItsExitOnlyInsideTheRoomItChoseItIn)
{
    world.MakeRoom(3, 2, 2, 12, 10);
    EnemyData& mouse = world.MakeEnemy(15, 4, 4);
    mouse.catFlightTargetSet = 1;
    mouse.catFlightX = 12;
    mouse.catFlightY = 6;
    mouse.catFlightRoom = 3;
    int direction = -1;
    int x = 0;
    int y = 0;
    bool targeted = false;
    EXPECT_TRUE(Enemies().FleeCat(&mouse, &direction, &x, &y, &targeted));
    EXPECT_EQ(direction, 5) << "down-right, towards the exit";
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 6);
    EXPECT_TRUE(targeted);
    mouse.catFlightRoom = 4;
    EXPECT_FALSE(Enemies().FleeCat(&mouse, &direction, &x, &y, &targeted)) << "no cat in sight";
    EXPECT_EQ(mouse.catFlightTargetSet, 0);
    EnemyData& cat = world.MakeEnemy(9, 6, 4);
    cat.catFlightTargetSet = 1;
    EXPECT_FALSE(Enemies().FleeCat(&cat, &direction, &x, &y, &targeted)) << "only mice flee cats";
}

}  // namespace
