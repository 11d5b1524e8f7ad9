// Packs of one kind: forming them, following the record ahead, leaving and breaking them up, and a
// stuck pack turning about.
#include <gtest/gtest.h>

#include <vector>

#include "support/EnemyTestWorld.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"

namespace {

constexpr int kPackKind = 134;
constexpr int kOtherPackKind = 135;

class PackTest : public ::testing::Test {
protected:
    PackTest() { EnemyTestWorld::PutHeroine(50, 30); }

    static EnemyData* Pack(int x, int y) { return EnemyTestWorld::Make(kPackKind, x, y); }

    static std::vector<EnemyData*> List()
    {
        std::vector<EnemyData*> records;
        for (EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
            records.push_back(enemy);
        }
        return records;
    }

    // A corridor along row 20 from x 5 to 30, walls above and below; or the room floor back again.
    static void CarveCorridor(bool carve = true)
    {
        for (int x = 1; x < 40; ++x) {
            for (int y = 19; y <= 21; ++y) {
                const bool open = !carve || (y == 20 && x >= 5 && x <= 30);
                EnemyTestWorld::SetTile(x, y, open ? TileFloor : TileWall);
                g_pMap->roomIds[CellIndex(x, y)] = carve ? CMap::kNoRoom : 0;
            }
        }
    }

    EnemyTestWorld world;
};

TEST_F(PackTest, ThreeNeighboursFormOnePackLedByTheFirstInListOrder)
{
    EnemyData* d = Pack(11, 11);
    EnemyData* c = Pack(10, 11);
    EnemyData* b = Pack(11, 10);
    EnemyData* a = Pack(10, 10);  // the head of the list
    g_pEnemy->UpdatePacks();

    EXPECT_EQ(a->packLeader, nullptr);
    EXPECT_EQ(a->firstFollower, b);  // the neighbours are looked at row by row
    EXPECT_EQ(a->secondFollower, c);
    EXPECT_EQ(b->packLeader, a);
    EXPECT_EQ(c->packLeader, a);
    EXPECT_EQ(d->packLeader, nullptr);
    EXPECT_EQ(d->firstFollower, nullptr);
    // Followers go right behind the leader, the newer first; each follows the record before it.
    EXPECT_EQ(List(), (std::vector<EnemyData*>{a, c, b, d}));
    EXPECT_EQ(c->followBudget, 11);
    EXPECT_EQ(c->leaderX, 10);
    EXPECT_EQ(c->leaderY, 10);
    EXPECT_EQ(b->followBudget, 11);
    EXPECT_EQ(b->leaderX, 10);
    EXPECT_EQ(b->leaderY, 11);
}

TEST_F(PackTest, APackFormsOnlyInARoomOfAwakeUnhurriedMonstersOfOneKind)
{
    struct Case {
        const char* name;
        bool corridor;
        int otherKind;
        int condition;  // given to the second monster; -1 none
        bool asleep;
        bool forms;
    };
    const Case cases[] = {
        {"two of a kind in a room", false, kPackKind, -1, false, true},
        {"in a corridor", true, kPackKind, -1, false, false},
        {"of two kinds", false, kOtherPackKind, -1, false, false},
        {"one of them fast", false, kPackKind, ConditionFast, false, false},
        {"one of them confused", false, kPackKind, ConditionConfused, false, false},
        {"one of them asleep", false, kPackKind, -1, true, false},
        {"one of them slowed", false, kPackKind, ConditionSlowed, false, false},
        {"a kind that keeps apart", false, 0, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        if (c.corridor) {
            CarveCorridor();
        }
        const int y = c.corridor ? 20 : 10;
        EnemyData* second = EnemyTestWorld::Make(c.otherKind, 11, y);
        EnemyData* first = Pack(10, y);
        if (c.condition >= 0) {
            g_pEnemy->SetCondition(second, c.condition, 5);
        }
        second->asleep = c.asleep ? 1 : 0;
        g_pEnemy->UpdatePacks();
        EXPECT_EQ(first->firstFollower == second, c.forms);
        EXPECT_EQ(second->firstFollower, nullptr);
        CarveCorridor(false);
    }
}

TEST_F(PackTest, AFollowerKeepsUpWithItsLeaderAndLeavesItFromEightCellsOn)
{
    struct Case {
        int leaderX;
        bool follows;
    };
    for (const Case& c : {Case{17, true}, Case{18, false}}) {
        SCOPED_TRACE(c.leaderX);
        g_pEnemy->Reset();
        EnemyData* follower = Pack(10, 10);
        EnemyData* leader = Pack(c.leaderX, 10);
        leader->firstFollower = follower;
        follower->packLeader = leader;
        int direction = -1;
        int x = 0;
        int y = 0;
        bool targeted = false;
        const bool moved = g_pEnemy->FollowPack(follower, &direction, &x, &y, &targeted);
        EXPECT_EQ(follower->packLeader != nullptr, c.follows);
        EXPECT_EQ(leader->firstFollower != nullptr, c.follows);
        if (c.follows) {
            EXPECT_TRUE(moved);
            EXPECT_TRUE(targeted);
            EXPECT_EQ(direction, 6);
            EXPECT_EQ(x, c.leaderX);
        } else {
            // Free again, it makes for the nearest monster it could join: its old leader.
            EXPECT_TRUE(moved);
            EXPECT_FALSE(targeted);
            EXPECT_EQ(direction, 6);
        }
    }
}

TEST_F(PackTest, AFollowerWithABudgetWalksToTheStoredCellFirst)
{
    EnemyData* follower = Pack(10, 10);
    EnemyData* leader = Pack(12, 10);
    leader->firstFollower = follower;
    follower->packLeader = leader;
    follower->followBudget = 2;
    follower->leaderX = 10;
    follower->leaderY = 12;
    int direction = -1;
    int x = 0;
    int y = 0;
    bool targeted = false;
    ASSERT_TRUE(g_pEnemy->FollowPack(follower, &direction, &x, &y, &targeted));
    EXPECT_EQ(direction, 4);
    EXPECT_EQ(follower->followBudget, 1);
    EXPECT_EQ(y, 12);
    EXPECT_TRUE(targeted);
}

// What is left of a pack when one of its members is taken off the floor.
TEST_F(PackTest, RemovingAMemberLeavesTheRestLinkedSoundly)
{
    struct Case {
        const char* name;
        int removed;  // 0 the leader, 1 the first follower, 2 the second
        bool twoFollowers;
    };
    const Case cases[] = {
        {"the leader of two", 0, true},
        {"the first of two followers", 1, true},
        {"the second of two followers", 2, true},
        {"the leader of one", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        if (c.twoFollowers) {
            Pack(11, 11);
        }
        Pack(11, 10);
        Pack(10, 10);
        g_pEnemy->UpdatePacks();
        std::vector<EnemyData*> order = List();  // leader, then the followers in list order
        EnemyData* leader = order[0];
        ASSERT_NE(leader->firstFollower, nullptr);
        EnemyData* removed = c.removed == 0 ? leader
                             : c.removed == 1 ? leader->firstFollower
                                              : leader->secondFollower;
        g_pEnemy->Remove(removed);
        std::vector<EnemyData*> left = List();
        for (EnemyData* member : left) {
            for (EnemyData* link : {member->packLeader, member->firstFollower, member->secondFollower}) {
                EXPECT_NE(link, removed);
            }
        }
        if (c.removed == 0 && c.twoFollowers) {
            // The two in a row behind the old leader stay together, the nearer one leading.
            EXPECT_EQ(left[0]->packLeader, nullptr);
            EXPECT_EQ(left[0]->firstFollower, left[1]);
            EXPECT_EQ(left[1]->packLeader, left[0]);
        } else if (c.removed == 0) {
            EXPECT_EQ(left[0]->packLeader, nullptr);
        } else {
            EXPECT_EQ(leader->firstFollower, left[1]);
            EXPECT_EQ(leader->secondFollower, nullptr);
            EXPECT_EQ(left[1]->packLeader, leader);
        }
    }
}

TEST_F(PackTest, AFollowerThatStepsIntoACorridorWhileItsLeaderStaysInTheRoomLeaves)
{
    struct Case {
        const char* name;
        bool leaderInCorridor;
        bool leaves;
    };
    for (const Case& c : {Case{"leader in the room", false, true}, Case{"leader in the corridor too", true, false}}) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        g_pMap->roomIds[CellIndex(20, 10)] = CMap::kNoRoom;
        g_pMap->roomIds[CellIndex(21, 10)] = c.leaderInCorridor ? CMap::kNoRoom : 0;
        EnemyData* follower = Pack(20, 10);
        follower->previousX = 19;
        follower->previousY = 10;
        EnemyData* leader = Pack(21, 10);
        leader->firstFollower = follower;
        follower->packLeader = leader;
        g_pEnemy->LeavePackOnRoomExit(follower);
        EXPECT_EQ(follower->packLeader == nullptr, c.leaves);
        EXPECT_EQ(leader->firstFollower == nullptr, c.leaves);
        g_pMap->roomIds[CellIndex(20, 10)] = 0;
        g_pMap->roomIds[CellIndex(21, 10)] = 0;
    }
}

// A pack walking right along the corridor has run into its end: its last member leads it back.
TEST_F(PackTest, AStuckPackTurnsAboutBehindItsLastMember)
{
    CarveCorridor();
    EnemyData* last = Pack(28, 20);
    EnemyData* middle = Pack(29, 20);
    EnemyData* leader = Pack(30, 20);
    leader->firstFollower = last;
    leader->secondFollower = middle;
    middle->packLeader = last->packLeader = leader;
    for (EnemyData* member : {leader, middle, last}) {
        member->facing = 6;
    }
    ASSERT_EQ(List(), (std::vector<EnemyData*>{leader, middle, last}));
    EXPECT_TRUE(g_pEnemy->IsBlockedAhead(leader));
    last->facing = 2;
    EXPECT_FALSE(g_pEnemy->IsBlockedAhead(last));
    last->facing = 6;

    g_pEnemy->UpdatePacks();
    g_pEnemy->RecordPack(leader);
    g_pEnemy->RebuildPacks();
    EXPECT_EQ(List(), (std::vector<EnemyData*>{last, middle, leader}));
    EXPECT_EQ(last->packLeader, nullptr);
    EXPECT_EQ(last->firstFollower, leader);
    EXPECT_EQ(last->secondFollower, middle);
    EXPECT_EQ(middle->packLeader, last);
    EXPECT_EQ(leader->packLeader, last);
    EXPECT_EQ(last->turnAfterRegroup, 1);

    // At its next turn the new leader faces the way back; its followers then face it.
    last->speedPoints = 0;
    g_pEnemy->BeginTurnOf(last);
    EXPECT_EQ(last->facing, 2);
    EXPECT_EQ(last->turnAfterRegroup, 0);
    EXPECT_TRUE(g_pEnemy->IsNextNotBehind(middle));
    middle->facing = 2;
    EXPECT_FALSE(g_pEnemy->IsNextNotBehind(middle));
}

TEST_F(PackTest, APackThatBrokeUpOrWasReorderedIsNotTurnedAbout)
{
    struct Case {
        const char* name;
        bool separated;  // two other monsters between the leader and its follower
        bool leaderRemoved;
    };
    for (const Case& c : {Case{"separated", true, false}, Case{"leader removed", false, true}}) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        EnemyData* follower = Pack(12, 10);
        if (c.separated) {
            EnemyTestWorld::Make(0, 20, 20);
            EnemyTestWorld::Make(0, 22, 20);
        }
        EnemyData* leader = Pack(10, 10);
        leader->firstFollower = follower;
        follower->packLeader = leader;
        g_pEnemy->RecordPack(leader);
        if (c.leaderRemoved) {
            g_pEnemy->Remove(leader);
        }
        g_pEnemy->RebuildPacks();
        EXPECT_EQ(follower->firstFollower, nullptr);
        EXPECT_EQ(follower->turnAfterRegroup, 0);
    }
}

// Forty records make twenty packs of two; a leader recorded twice in a turn (two phases for a slowed
// heroine) fills a slot as well, and it turns about only once.
TEST_F(PackTest, AtMostTwentyStuckLeadersAreRecordedInATurn)
{
    std::vector<EnemyData*> leaders;
    for (int i = 0; i < 20; ++i) {
        EnemyData* leader = Pack(5 + 2 * i, 5);
        EnemyData* follower = Pack(5 + 2 * i, 6);
        leader->firstFollower = follower;
        follower->packLeader = leader;
        leaders.push_back(leader);
    }
    g_pEnemy->UpdatePacks();
    for (int i = 0; i < 19; ++i) {
        g_pEnemy->RecordPack(leaders[i]);
    }
    g_pEnemy->RecordPack(leaders[0]);
    g_pEnemy->RecordPack(leaders[19]);  // the 21st record
    EXPECT_EQ(g_pEnemy->packRecordCount, 20);
    g_pEnemy->RebuildPacks();
    for (int i : {0, 18}) {
        EXPECT_EQ(leaders[i]->packLeader, leaders[i]->previous);
        EXPECT_EQ(leaders[i]->previous->firstFollower, leaders[i]);
    }
    EXPECT_EQ(leaders[19]->packLeader, nullptr);
    EXPECT_NE(leaders[19]->firstFollower, nullptr);

    // The records last for one heroine action.
    g_pEnemy->UpdatePacks();
    EXPECT_EQ(g_pEnemy->packRecordCount, 0);
}

}  // namespace
