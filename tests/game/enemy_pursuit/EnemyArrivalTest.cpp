// Enemies arriving during play on a built floor: the dungeon's spawn interval, the bodyguards after
// a theft, and the enemies' refresh at each new turn of the heroine.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "common/EnemyFamilies.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"
#include "heroine/Trap.h"
#include "presentation/MenuAction.h"
#include "support/TempFolder.h"

namespace {

// SetUp writes this kind into the first slot of the floor's kind list, and the tests expect
// interval arrivals and summoned enemies to be of it.
constexpr int kListedKind = 1;
constexpr int kHeroineHp = 999;
constexpr int kScrollCategory = 9;
constexpr int kSummonScroll = 29;

const std::vector<std::string> kHall = {
    "############",
    "#rrrrrrrrrr#",
    "#rrr@rrrrrr#",
    "#rrrrrrrrrr#",
    "############",
};

// The tests drive a whole game world turn by turn or frame by frame and read the results from the
// global managers. Each starts its own floor, since SetUp only prepares the spawn data and the
// strength of the two kinds that can arrive.
class EnemyArrivalTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The kind and its weight are written before BuildSpawnTable, so the table is built with
        // them in place.
        world.Floor().Floor().enemyKinds[0] = kListedKind;
        world.Floor().Floor().enemyWeightLevels[0] = 6;
        g_pEnemySec->BuildSpawnTable();
        // An attack of 1 against her 999 hit points lets the heroine wait through twelve turns
        // with the arrivals around her.
        for (int kind : {kListedKind, kBodyguardKind}) {
            EnemyParam& param = g_pEnemy->kindParams[kind];
            param.hitPoints = 30;
            param.attack = 1;
        }
    }

    static CCharacter& H() { return *g_pCharacter; }

    void StartFloor()
    {
        world.StartOnGeneratedFloor(21, 4);
        // The hit points are raised after the floor has started, and in this order: the cap, the
        // maximum, then the current points.
        H().hpCap = 999;
        H().SetMaxHP(kHeroineHp, true);
        H().AddHP(kHeroineHp, true);
    }

    // One wait of the heroine and everything after it, until she can act again.
    void WaitOneTurn()
    {
        H().Wait();
        // A count of 600 means that the frame limit ran out before she could act again.
        ASSERT_LT(world.RunUntilCommand(600), 600);
        world.Run(1);
    }

    static std::set<EnemyData*> Enemies()
    {
        // Enemies are told apart by address, so comparing two of these sets, taken before and
        // after a turn, gives the arrivals.
        std::set<EnemyData*> enemies;
        for (EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
            enemies.insert(enemy);
        }
        return enemies;
    }

    // As a member it is built before SetUp runs, which can therefore already write to its floor.
    HeroineTestWorld world;
};

}  // namespace

TEST_F(EnemyArrivalTest, NewEnemiesArriveOnlyOnTheirTurns)
{
    struct Case {
        const char* name;
        int interval;
        bool thief;
        // A turn counts as due when the floor turn divides by this: with 4, floor turn 8 is due
        // and 9 is not.
        int kind, every;
    };
    const Case cases[] = {
        {"the dungeon's spawn interval", 4, false, kListedKind, 4},
        {"bodyguards every second turn after a theft", 0, true, kBodyguardKind, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the floor starts. The theft case uses 0 because it accepts bodyguards only,
        // and an enemy of the listed kind would fail it.
        world.Floor().Basic().autoSpawnTurns = c.interval;
        StartFloor();
        H().thief = c.thief ? 1 : 0;
        int arrived = 0;
        for (int turn = 0; turn < 12; ++turn) {
            const std::set<EnemyData*> before = Enemies();
            WaitOneTurn();
            // Read after the wait, so it speaks of the turn count that the wait has led to.
            const bool due = H().floorTurns % c.every == 0;
            for (EnemyData* enemy : Enemies()) {
                if (before.count(enemy) != 0) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "floor turn " << H().floorTurns);
                // This catches an arrival on a wrong turn; a due turn without one is left to the
                // count after the loop.
                EXPECT_TRUE(due);
                EXPECT_EQ(enemy->kind, c.kind);
                EXPECT_NE(g_pMap->TileAt(enemy->x, enemy->y), TileWater);
                // The lookup by cell and the enemy's own coordinates must agree from its first
                // turn on.
                EXPECT_EQ(g_pEnemy->GetEnemyAt(enemy->x, enemy->y), enemy);
                ++arrived;
            }
        }
        // Twelve successive turns hold three multiples of 4 or six of 2. One due turn may pass
        // without an arrival, so 2 and 5 are enough.
        EXPECT_GE(arrived, 12 / c.every - 1);
        H().thief = 0;
    }
}

TEST_F(EnemyArrivalTest, HerNewTurnShowsEveryEnemyAgainAndClearsLastTurnsFlags)
{
    world.Floor().Basic().autoSpawnTurns = 1;
    StartFloor();
    WaitOneTurn();
    // Without an enemy both loops below would pass without checking anything; the interval of 1 is
    // there to bring one in the first wait.
    ASSERT_NE(g_pEnemy->listHead, nullptr);
    for (EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
        // Each value is set by hand to the opposite of what the new turn should leave, so a
        // refresh that skipped one would show.
        g_pEnemy->SetShown(enemy, false);
        enemy->inFront = enemy->popupsOutsideLight = 1;
        enemy->specialMark = 2;
    }
    WaitOneTurn();
    for (const EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
        EXPECT_EQ(enemy->shown, 1);
        EXPECT_EQ(enemy->inFront + enemy->popupsOutsideLight + enemy->specialMark, 0);
    }
}

TEST_F(EnemyArrivalTest, SummonTrapsAndScrollsBringEnemiesThatFadeIn)
{
    struct Case {
        const char* name;
        bool scroll;
        int centreX, centreY;  // the trap under her, or the stairs for the scroll
    };
    const Case cases[] = {
        {"a summon trap under her", false, 4, 2},
        {"a summon scroll, around the stairs", true, 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.StartOnEmptyMap(kHall);
        // The cell grid and the enemy list are both emptied, so the second case does not meet the
        // three enemies of the first.
        HeroineTestWorld::ClearEnemyGrid();
        g_pEnemy->Reset();
        if (c.scroll) {
            // The stairs are four cells from her at (4, 2), so enemies placed around her instead
            // would fail the distance check.
            g_pMap->stairsX = c.centreX;
            g_pMap->stairsY = c.centreY;
            const ItemData scroll = HeroineTestWorld::MakeKnownItem(kScrollCategory, kSummonScroll);
            H().AddItem(&scroll);
            MenuAction read{};
            read.action = MenuActionReadScroll;
            H().ReadScroll(read);
        } else {
            g_pTrap->SetCell(c.centreX, c.centreY, TrapSummon, true, false);
            H().TreadTrapUnderfoot();
        }
        EnemyData* summoned[3] = {};
        bool fadingSeen = false;
        for (int frame = 0; frame < 600 && H().actionState != StateCommand; ++frame) {
            world.Run(1);
            // The summoned enemies are copied as soon as all three are there, because summonCount
            // must be back at 0 by the end. The copies let their final alpha be checked.
            if (summoned[0] == nullptr && g_pEnemy->summonCount == 3) {
                std::copy(g_pEnemy->summoned, g_pEnemy->summoned + 3, summoned);
                for (const EnemyData* enemy : summoned) {
                    EXPECT_EQ(enemy->kind, kListedKind);
                    EXPECT_EQ(g_pEnemy->Distance(enemy->x, enemy->y, c.centreX, c.centreY), 1);
                }
            }
            // One frame with alpha strictly between 0 and 255 is enough; an enemy that appeared at
            // full strength would never give one.
            fadingSeen = fadingSeen || (summoned[0] != nullptr && summoned[0]->alpha > 0 && summoned[0]->alpha < 255);
        }
        ASSERT_NE(summoned[0], nullptr);
        EXPECT_TRUE(fadingSeen);
        EXPECT_EQ(g_pEnemy->summonCount, 0);
        for (const EnemyData* enemy : summoned) {
            EXPECT_EQ(enemy->alpha, 255);
        }
    }
}
