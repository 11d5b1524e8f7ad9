// The enemy phase around the moves: how far enemies get for each action of a slowed, normal or fast
// heroine, the flags the acting enemies raise, going on after an enemy destroyed itself, and the
// actions a mimic gets when it reveals itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyFloorTest.h"
#include "support/HeroineTestWorld.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

// Drives the enemy phase in two ways. The first two tests go through the game loop: the heroine
// waits, the world runs frame by frame, and the outcome is read from the walker or from her own
// state. The other two call the enemy object directly, with the list, choices or speed points set
// up by hand. Start lays out the map, so it comes before any enemy is placed.
class EnemyTurnTest : public EnemyFloorTest {
protected:
    // With an attack of 3.
    static EnemyData* Place(int x, int y, int facing)
    {
        // The qualified name matters: this Place hides the inherited one, and a bare call would
        // recurse without end.
        EnemyData* enemy = EnemyFloorTest::Place(x, y, facing);
        enemy->attack = 3;
        return enemy;
    }

    void WaitOneTurn(SpeedClass heroineSpeedClass)
    {
        H().speedClass = heroineSpeedClass;
        H().Wait();
        // Reaching the 600 frame limit counts as a failure. A failed ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_LT(world.RunUntilCommand(600), 600);
    }
};

TEST_F(EnemyTurnTest, ASlowedHeroineGivesTheEnemiesTwoPhasesAndAFastOneHalfAPhase)
{
    struct Case {
        SpeedClass heroineSpeedClass;
        int cellsInTwoActions;
    };
    // Two actions are needed because a fast heroine gives half a phase per action: one cell in two
    // actions, against two for normal and four for slowed.
    for (const Case& c : {Case{speed_class::Slowed, 4}, Case{speed_class::Normal, 2}, Case{speed_class::Fast, 1}}) {
        SCOPED_TRACE(::testing::Message() << "heroine speed class " << c.heroineSpeedClass);
        Start({"#####################", "#..............#r@r##", "#####################"});
        EnemyData* walker = Place(2, 1, 6);
        for (int action = 0; action < 2; ++action) {
            WaitOneTurn(c.heroineSpeedClass);
        }
        EXPECT_EQ(walker->x, 2 + c.cellsInTwoActions);
    }
}

TEST_F(EnemyTurnTest, ActingEnemiesRaiseHerStopMark)
{
    Start(W::kSmallRoom);
    Place(H().cellX + 1, H().cellY, 2);
    H().Wait();
    int frames = 0;
    // Stops on the first frame of the enemy actions, so the mark is read while they are still
    // under way.
    while (H().actionState != StateEnemyActions && frames++ < 100) {
        world.Run(1);
    }
    ASSERT_EQ(H().actionState, StateEnemyActions);
    EXPECT_EQ(H().stopMark, 1);
}

TEST_F(EnemyTurnTest, AfterASelfDestructTheRecordBeforeItActsAndTheOneAfterDoesNotActAgain)
{
    Start(W::kSmallRoom);
    const int x = H().cellX;
    const int y = H().cellY;
    // Each new enemy goes to the head of the list. The blast around the middle one reaches neither
    // the heroine nor the other two.
    EnemyData* tail = Place(x - 3, y + 1, 2);
    EnemyData* middle = Place(x + 3, y - 1, 6);
    EnemyData* head = Place(x - 1, y, 2);
    // The checks below depend on this order: the phase works from the tail towards the head, so
    // head is next after middle.
    ASSERT_EQ(E().listHead, head);
    ASSERT_EQ(head->next, middle);
    ASSERT_EQ(middle->next, tail);
    for (EnemyData* enemy : {head, middle, tail}) {
        enemy->chosenAction = EnemyChoiceAttack;
    }
    tail->actionsThisPhase = 1;  // it acted before the middle one
    g_pEnemySec->StartSelfDestruct(middle);
    E().actingEnemy = middle;
    bool phaseOver = false;
    // Ends as soon as the turn passes on; after that middle is compared as a pointer but no longer
    // read.
    for (int frame = 0; frame < 600 && E().actingEnemy == middle; ++frame) {
        phaseOver = E().UpdateActing();
    }
    EXPECT_FALSE(phaseOver);
    EXPECT_EQ(E().enemyCount, 2);
    EXPECT_EQ(head->next, tail);
    EXPECT_EQ(E().actingEnemy, head);
    EXPECT_EQ(head->actionsThisPhase, 1);
    // Still the 1 set by hand: a walk begun again from the tail would have raised it, since tail
    // also has an attack chosen.
    EXPECT_EQ(tail->actionsThisPhase, 1);
    EXPECT_EQ(tail->actionState, EnemyIdle);
}

TEST_F(EnemyTurnTest, ARevealedMimicGetsTheActionsOfOnePhaseAtOnce)
{
    Start(W::kSmallRoom);
    struct Case {
        SpeedClass speedClass;
        int points;
        bool scapegoat;
        int choice;
        int spent;
        int left;
    };
    // Spent and left add up to the points given. A slowed mimic with 2 points cannot afford the
    // attack, so it keeps both and chooses to move.
    const Case cases[] = {
        {speed_class::Normal, 2, false, EnemyChoiceAttack, 2, 0},
        {speed_class::Fast, 2, false, EnemyChoiceAttack, 2, 0},
        {speed_class::Fast, 1, false, EnemyChoiceAttack, 1, 0},
        {speed_class::Slowed, 2, false, EnemyChoiceMove, 0, 2},
        {speed_class::Normal, 2, true, EnemyChoiceStrikeScapegoat, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "class " << c.speedClass << ", points " << c.points
                                          << (c.scapegoat ? ", scapegoat" : ""));
        EnemyData* goat = c.scapegoat ? Place(1, 1, 0) : nullptr;
        E().scapegoat = goat;
        EnemyData* mimic = Place(H().cellX + 1, H().cellY, 2);
        mimic->speedClass = c.speedClass;
        E().PrepareActionsOnReveal(mimic, c.points);
        EXPECT_EQ(mimic->chosenAction, c.choice);
        EXPECT_EQ(mimic->speedPointsSpent, c.spent);
        EXPECT_EQ(mimic->speedPoints, c.left);
        EXPECT_EQ(mimic->drawnToScapegoat, c.scapegoat ? 1 : 0);
        // Cleared before the goat is removed, so that it does not point to a removed enemy.
        E().scapegoat = nullptr;
        E().Remove(mimic);
        if (goat != nullptr) {
            E().Remove(goat);
        }
    }
}

}  // namespace
