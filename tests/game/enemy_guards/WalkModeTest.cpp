// The walks of some kinds: trackers on the heroine's trail, kinds that keep to their room, kinds that
// head for the stairs, and the order in which the special walks are tried.
#include <gtest/gtest.h>

#include "support/EnemyTestWorld.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"

namespace {

// Places a monster on a floor whose cells belong to room 0, sets out what could draw it, and asks
// the walk choosers where it would go. The lures are the heroine's trail record, a mouse, another
// pack monster and the stairs. Trail ages are measured against her stepStamp, which the fixture
// fixes at 200. A trail once taken up is kept in the enemy as a target cell and a budget, so later
// calls go on with it until the cell is reached. Tests that change tiles or room ids put them back
// themselves, because the fixture's destructor does not.
constexpr int kTracker30 = 82;       // follows a trail no older than 30 steps
constexpr int kTrackerForever = 85;  // any age
constexpr int kRoomBound = 22;
constexpr int kStairWalker = 130;
constexpr int kPackKind = 134;
constexpr int kCat = 9;
constexpr int kMouse = 14;

// One chooser's answer. The direction starts at -1 because 0 is a real direction, up.
struct Walk {
    bool answered = false;
    int direction = -1;
    int x = 0;
    int y = 0;
    bool targeted = false;
};

class WalkModeTest : public ::testing::Test {
protected:
    WalkModeTest()
    {
        CCharacter& heroine = *g_pCharacter;
        // The present step, from which ages are counted: a stretch stamped 170 is 30 steps old.
        heroine.stepStamp = 200;
        // A stretch counts when its stamp is later than this mark, so -1 stands for no warp at
        // all.
        heroine.trailMark = -1;
        // Entry 0 belongs to room 0, where the walkers stand. A zeroed record is how these tests
        // say there is no trail.
        heroine.roomTrail[0] = {};
        heroine.conditions = 0;
        EnemyTestWorld::PutHeroine(40, 30);
    }
    ~WalkModeTest() override
    {
        g_pCharacter->conditions = 0;
        g_pCharacter->roomTrail[0] = {};
        // The scapegoat points at an enemy made by the test, so it must not stay set for the next
        // one.
        g_pEnemy->scapegoat = nullptr;
    }

    // The room's trail record: she left the room (or stepped on in it) at the stamp, to the cell.
    static void LayTrail(int stamp, int x, int y)
    {
        // Stamps have to fit 16 bits and coordinates 8, or the casts cut them. A second call
        // replaces the first, as the room has a single record.
        g_pCharacter->roomTrail[0] = {static_cast<WORD>(stamp), static_cast<BYTE>(x), static_cast<BYTE>(y)};
    }

    // The chooser is a pointer to a CEnemy member, so one helper can drive FollowTrail,
    // ChooseSpecialWalk and WalkToStairs, which all take the same arguments.
    template <typename Chooser>
    static Walk Ask(EnemyData* enemy, Chooser chooser)
    {
        Walk walk;
        walk.answered = (g_pEnemy->*chooser)(enemy, &walk.direction, &walk.x, &walk.y, &walk.targeted);
        return walk;
    }

    EnemyTestWorld world;
};

TEST_F(WalkModeTest, ATrackerTakesUpOnlyAFreshEnterableStretchOfHerTrail)
{
    struct Case {
        const char* name;
        int kind, stamp, warpMark, lastFollowed;
        bool blocked;  // the cell she moved to is a wall now
        bool follows;
    };
    // Both limits are tested at their edge. 200 - 170 = 30 is still fresh and 200 - 169 = 31 is
    // not; a stamp equal to the warp mark of 150 is refused and 151 is taken.
    const Case cases[] = {
        {"laid 30 steps ago, limit 30", kTracker30, 170, -1, 0, false, true},
        {"laid 31 steps ago, limit 30", kTracker30, 169, -1, 0, false, false},
        {"laid 190 steps ago, no limit", kTrackerForever, 10, -1, 0, false, true},
        {"laid at her last warp", kTrackerForever, 150, 150, 0, false, false},
        {"laid just after her last warp", kTrackerForever, 151, 150, 0, false, true},
        {"already followed", kTrackerForever, 180, -1, 180, false, false},
        {"to a cell it cannot enter", kTrackerForever, 180, -1, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        g_pCharacter->trailMark = c.warpMark;
        LayTrail(c.stamp, 14, 10);
        EnemyTestWorld::SetTile(14, 10, c.blocked ? TileWall : TileFloor);
        EnemyData* tracker = EnemyTestWorld::Make(c.kind, 10, 10);
        tracker->lastTrailStamp = c.lastFollowed;
        // A room exit the tracker was already heading for: taking up the trail must cancel it,
        // while a refusal must leave the 5 as it is.
        tracker->roomExitBudget = 5;
        g_pEnemy->UpdateTrailTarget(tracker);
        EXPECT_EQ(tracker->trailBudget > 0, c.follows);
        if (c.follows) {
            EXPECT_EQ(tracker->trailBudget, 14);
            // The remembered stamp keeps the same stretch from being taken up twice, as in the
            // case where both are 180.
            EXPECT_EQ(tracker->lastTrailStamp, c.stamp);
            EXPECT_EQ(tracker->trailX, 14);
            EXPECT_EQ(tracker->trailY, 10);
            EXPECT_EQ(tracker->roomExitBudget, 0);
        } else {
            EXPECT_EQ(tracker->roomExitBudget, 5);
        }
        EnemyTestWorld::SetTile(14, 10, TileFloor);
    }
}

TEST_F(WalkModeTest, AWarpBreaksTheTrailLaidBeforeIt)
{
    EnemyData* tracker = EnemyTestWorld::Make(kTrackerForever, 10, 10);
    LayTrail(199, 14, 10);
    // The move has to raise the warp mark to exactly 199, one below the current step: the stretch
    // stamped 199 is then refused, while one stamped 200 below is accepted. The tracker has no age
    // limit, so age cannot be the reason for the refusal.
    g_pCharacter->MoveTo(40, 31, {.trailMark = true, .keepEnemy = true, .quiet = true});
    g_pEnemy->UpdateTrailTarget(tracker);
    EXPECT_EQ(tracker->trailBudget, 0);

    LayTrail(200, 14, 10);  // her first step after the warp
    g_pEnemy->UpdateTrailTarget(tracker);
    EXPECT_GT(tracker->trailBudget, 0);
}

TEST_F(WalkModeTest, ATrackerWalksItsStretchToTheEndBeforeLookingAgain)
{
    EnemyData* tracker = EnemyTestWorld::Make(kTracker30, 10, 10);
    LayTrail(190, 13, 13);
    // FollowTrail looks for a stretch by itself when none is under way; UpdateTrailTarget need not
    // be called first.
    const Walk first = Ask(tracker, &CEnemy::FollowTrail);
    EXPECT_TRUE(first.answered);
    EXPECT_TRUE(first.targeted);
    EXPECT_EQ(first.direction, 5);
    EXPECT_EQ(first.x, 13);
    EXPECT_EQ(tracker->trailBudget, 12);

    LayTrail(195, 5, 5);  // a newer stretch waits until this one is walked
    g_pEnemy->PlaceAt(tracker, 12, 12);
    // At (12, 12) the end of the stretch is still one cell off, so this call must leave the target
    // alone.
    g_pEnemy->ClearReachedTrail(tracker);
    EXPECT_EQ(Ask(tracker, &CEnemy::FollowTrail).x, 13);
    g_pEnemy->PlaceAt(tracker, 13, 13);
    // Standing on the target cell ends the stretch. Without this the tracker would keep its old
    // target and ignore the newer record.
    g_pEnemy->ClearReachedTrail(tracker);
    EXPECT_EQ(tracker->trailBudget, 0);
    const Walk next = Ask(tracker, &CEnemy::FollowTrail);
    EXPECT_EQ(next.x, 5);
    EXPECT_EQ(next.direction, 1);

    g_pCharacter->roomTrail[0] = {};
    // The budget has to go along with the record, since what is left of it would keep the tracker
    // on the stretch it has.
    tracker->trailBudget = 0;
    EXPECT_FALSE(Ask(tracker, &CEnemy::FollowTrail).answered);
}

// The first special walk that answers decides: hunting, then the trail, then the pack.
TEST_F(WalkModeTest, TheSpecialWalksAreTriedInTurnAndNotAtAllWhileSealed)
{
    struct Case {
        const char* name;
        int kind;
        bool sealed, trail, mouse, packMate;
        bool answered;
        int x;  // the cell it heads for
    };
    // The lures lie in different columns, mouse 12, trail 14 and pack mate 20, so x alone tells
    // which walk answered. The plain monster has all three around it and still takes none, which
    // shows that the kind opens a walk and not the lure.
    const Case cases[] = {
        {"a tracker on a trail", kTrackerForever, false, true, false, false, true, 14},
        {"a sealed tracker on a trail", kTrackerForever, true, true, false, false, false, 0},
        {"a tracker without a trail", kTrackerForever, false, false, false, false, false, 0},
        {"a cat that sees a mouse", kCat, false, true, true, false, true, 12},
        {"a pack monster near another", kPackKind, false, true, false, true, true, 20},
        {"a plain monster", 0, false, true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        // The record sits in the heroine, not in the enemy list, so it is cleared separately from
        // the enemies.
        g_pCharacter->roomTrail[0] = {};
        if (c.trail) {
            LayTrail(190, 14, 10);
        }
        if (c.mouse) {
            EnemyTestWorld::Make(kMouse, 12, 12);
        }
        if (c.packMate) {
            EnemyTestWorld::Make(kPackKind, 20, 10);
        }
        EnemyData* walker = EnemyTestWorld::Make(c.kind, 10, 10);
        walker->sealed = c.sealed ? 1 : 0;
        const Walk walk = Ask(walker, &CEnemy::ChooseSpecialWalk);
        EXPECT_EQ(walk.answered, c.answered);
        if (c.answered) {
            EXPECT_EQ(walk.x, c.x);
        }
    }
}

// A room-bound kind and a monster making for the stairs stay out of the corridors.
TEST_F(WalkModeTest, SomeMonstersNeverStepOutIntoACorridor)
{
    struct Case {
        const char* name;
        int kind;
        int condition;  // -1 none
        bool toStairs;
        int direction;
        bool allowed;
    };
    // From (30, 10), direction 6 leads to the corridor cell (31, 10), 4 to (30, 11) in the room
    // and 0 to the wall at (30, 9). Confusion or fright lifts the room-bound rule, whereas making
    // for the stairs binds even a plain kind.
    const Case cases[] = {
        {"room-bound, into the corridor", kRoomBound, -1, false, 6, false},
        {"room-bound, along the room", kRoomBound, -1, false, 4, true},
        {"room-bound but confused", kRoomBound, ConditionConfused, false, 6, true},
        {"room-bound but frightened", kRoomBound, ConditionUnrecognisable, false, 6, true},
        {"plain, into the corridor", 0, -1, false, 6, true},
        {"making for the stairs, into the corridor", 0, -1, true, 6, false},
        {"plain, into the wall", 0, -1, false, 0, false},
    };
    EnemyTestWorld::SetTile(30, 9, TileWall);
    // What makes a corridor here is the missing room id; the tile itself is left as it was.
    g_pMap->roomIds[CellIndex(31, 10)] = CMap::kNoRoom;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        EnemyData* walker = EnemyTestWorld::Make(c.kind, 30, 10);
        if (c.condition >= 0) {
            g_pEnemy->SetCondition(walker, c.condition, 5);
        }
        walker->headingForStairs = c.toStairs ? 1 : 0;
        EXPECT_EQ(g_pEnemy->CanStepFrom(walker, 30, 10, c.direction, false, false), c.allowed);
    }
    EnemyTestWorld::SetTile(30, 9, TileFloor);
    g_pMap->roomIds[CellIndex(31, 10)] = 0;
}

TEST_F(WalkModeTest, AStairWalkerMakesForTheStairsWhenNothingItWouldChaseIsInSight)
{
    struct Case {
        const char* name;
        bool inCorridor, heroineInvisible, trueSight, paralysed, confused, scapegoat;
        bool wants;
    };
    // The walker needs the stairs in sight and nothing to chase that it can notice. A scapegoat
    // takes the heroine's place in that check: in the last case she is visible, yet the invisible
    // scapegoat makes the walker turn to the stairs.
    const Case cases[] = {
        {"she is in sight", false, false, false, false, false, false, false},
        {"she is invisible", false, true, false, false, false, false, true},
        {"she is invisible to a true-sighted one", false, true, true, false, false, false, false},
        {"it cannot notice her", false, false, false, true, false, false, true},
        {"it is confused", false, false, false, false, true, false, false},
        {"the stairs out of its sight", true, false, false, false, false, false, false},
        {"an invisible scapegoat in sight", false, false, false, false, false, true, true},
    };
    g_pMap->stairsX = 20;
    g_pMap->stairsY = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        // Cleared along with the enemies, because it would otherwise still point at the goat of an
        // earlier case.
        g_pEnemy->scapegoat = nullptr;
        // Taking the walker's own cell out of the room is enough to put the stairs out of its
        // sight.
        g_pMap->roomIds[CellIndex(10, 10)] = c.inCorridor ? CMap::kNoRoom : 0;
        g_pCharacter->conditions = c.heroineInvisible ? 1u << ConditionInvisible : 0;
        EnemyData* walker = EnemyTestWorld::Make(kStairWalker, 10, 10);
        walker->trueSight = c.trueSight ? 1 : 0;
        if (c.paralysed) {
            g_pEnemy->SetCondition(walker, ConditionParalysed, 5);
        }
        if (c.confused) {
            g_pEnemy->SetCondition(walker, ConditionConfused, 5);
        }
        if (c.scapegoat) {
            EnemyData* goat = EnemyTestWorld::Make(0, 15, 15);
            g_pEnemy->SetCondition(goat, ConditionInvisible, 5);
            g_pEnemy->scapegoat = goat;
        }
        EXPECT_EQ(g_pEnemy->WantsStairs(walker), c.wants);
    }
    g_pMap->roomIds[CellIndex(10, 10)] = 0;
}

TEST_F(WalkModeTest, AStairWalkerDropsItsOtherTargetsAndStopsOnTheStairs)
{
    g_pMap->stairsX = 20;
    g_pMap->stairsY = 10;
    EnemyData* walker = EnemyTestWorld::Make(kStairWalker, 10, 10);
    // Each kind of target gets a budget to lose, so the zero sum below shows that all four were
    // dropped.
    walker->chaseBudget = walker->trailBudget = walker->roomExitBudget = walker->huntBudget = 3;
    const Walk walk = Ask(walker, &CEnemy::WalkToStairs);
    EXPECT_TRUE(walk.answered);
    // Unlike FollowTrail, this walk answers without marking its cell as targeted.
    EXPECT_FALSE(walk.targeted);
    EXPECT_EQ(walk.direction, 6);
    EXPECT_EQ(walk.x, 20);
    EXPECT_EQ(walker->headingForStairs, 1);
    EXPECT_EQ(walker->chaseBudget + walker->trailBudget + walker->roomExitBudget + walker->huntBudget, 0);

    // On the stairs there is no step left to give, so the walk must decline instead of answering
    // with a direction.
    g_pEnemy->PlaceAt(walker, 20, 10);
    EXPECT_FALSE(Ask(walker, &CEnemy::WalkToStairs).answered);
}

}  // namespace
