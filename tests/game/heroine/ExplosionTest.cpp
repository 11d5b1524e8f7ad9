// The 3 by 3 explosion: thrown bombs end to end, what the blast clears, and the damage it does to the
// heroine by kind.
#include <gtest/gtest.h>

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

constexpr int kLeft = 2;
constexpr int kRight = 6;
constexpr int kActionLimit = 2000;

// A long room with a wall cell at (7, 2); the heroine stands at (2, 2).
const std::vector<std::string> kRoomWithPillar = {
    "################",
    "#rrrrrrrrrrrrrr#",
    "#r@rrrr#rrrrrrr#",
    "#rrrrrrrrrrrrrr#",
    "################",
};

class ExplosionTest : public TempFolderTest {
protected:
    void TearDown() override
    {
        g_pEnemy->grid[6][2] = nullptr;
        TempFolderTest::TearDown();
    }

    CCharacter& Heroine() { return *g_pCharacter; }

    void Start(const std::vector<std::string>& rows)
    {
        world.StartOnEmptyMap(rows);
    }

    void Drop(int x, int y)
    {
        const ItemData item = HeroineTestWorld::MakeKnownItem(ItemShield, 1);
        ASSERT_TRUE(g_pItem->DropAt(x, y, &item, false, false));
    }

    static void SeedNextThrowRoll(bool hit)
    {
        for (DWORD seed = 1;; ++seed) {
            g_pRandom->Seed(seed, 77);
            CRandom copy = *g_pRandom;
            if (((copy.Next16() >> 13) != 0) == hit) {
                return;
            }
        }
    }

    // Runs the explosion to its end; the frames it took and how many of them showed her hurt.
    void RunExplosion(int* frames, int* hurtFrames)
    {
        *frames = *hurtFrames = 0;
        while (*frames < 500) {
            const bool done = Heroine().UpdateExplosion();
            ++*frames;
            *hurtFrames += Heroine().IsBlastActive();
            if (done) {
                return;
            }
        }
    }

    static BYTE Tile(int x, int y) { return g_pMap->tileKinds[CellIndex(x, y)]; }

    HeroineTestWorld world;
    EnemyData enemy{};
};

// A bomb thrown at the pillar, or at an enemy standing before it: the blast at the cell before the
// pillar clears the 3 by 3 block around it and nothing one cell further.
TEST_F(ExplosionTest, AThrownBombExplodesBeforeAWallOrAtAnEnemyItHitsButNotWhenCursedOrMissing)
{
    struct Case {
        const char* name;
        bool cursed, enemyThere, rollsHit;
        bool explodes;
    };
    const Case cases[] = {
        {"at the wall", false, false, true, true},
        {"cursed: it only falls", true, false, true, false},
        {"hits the enemy", false, true, true, true},
        {"misses the enemy: it falls", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kRoomWithPillar);
        ItemData bombs = HeroineTestWorld::MakeKnownItem(ItemBombs, 0, 3);
        bombs.cursed = c.cursed;
        Heroine().AddItem(&bombs);
        Drop(5, 1);  // inside the block around (6, 2)
        Drop(4, 2);  // one cell further
        g_pEnemy->grid[6][2] = nullptr;
        if (c.enemyThere) {
            enemy = EnemyData{};
            enemy.x = 6;
            enemy.y = 2;
            enemy.hp = enemy.maxHp = 10;
            g_pEnemy->grid[6][2] = &enemy;
        }
        SeedNextThrowRoll(c.rollsHit);
        const int hp = Heroine().hp;
        Heroine().facing = kRight;
        Heroine().Throw(0, false);
        world.RunUntilCommand(kActionLimit);
        ASSERT_EQ(Heroine().actionState, StateCommand);
        EXPECT_EQ(Heroine().items[0].count, 2);
        EXPECT_EQ(Heroine().hp, hp) << "she stood outside the block";
        EXPECT_EQ(Tile(7, 2), c.explodes ? TileBrokenWall : TileWall);
        EXPECT_EQ(g_pItem->GetFloorItem(5, 1) == nullptr, c.explodes);
        EXPECT_NE(g_pItem->GetFloorItem(4, 2), nullptr);
        EXPECT_EQ(Tile(6, 0), TileWall) << "the room's wall lies outside the block";
        const ItemData* fallen = g_pItem->GetFloorItem(6, 2);
        EXPECT_EQ(fallen != nullptr && fallen->category == ItemBombs, !c.explodes);
    }
}

// In the blast she loses half her HP (a big explosion seven eighths), at least 1, and shows the hurt
// for 16 frames.
TEST_F(ExplosionTest, TheBlastHurtsHerByKindAtLeastOneAndShowsTheHurt)
{
    struct Case {
        const char* name;
        int kind, hp;
        int expectedHp, cause;
    };
    const Case cases[] = {
        {"explosion", ExplosionPlain, 40, 20, DamageExplosion},
        {"big explosion", ExplosionBig, 40, 5, DamageBigExplosion},
        {"explosion at 1 HP", ExplosionPlain, 1, 0, DamageExplosion},
        {"big explosion at 1 HP", ExplosionBig, 1, 0, DamageBigExplosion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kRoomWithPillar);
        Heroine().SetMaxHP(40, true);
        Heroine().SetHP(c.hp, true);
        Heroine().BeginAction(true);
        const CRandom before = *g_pRandom;
        EXPECT_FALSE(
            Heroine().StartExplosion(Heroine().cellX, Heroine().cellY, nullptr, c.kind, nullptr, {.silent = true}));
        int frames = 0;
        int hurtFrames = 0;
        RunExplosion(&frames, &hurtFrames);
        EXPECT_EQ(Heroine().hp, c.expectedHp);
        EXPECT_EQ(Heroine().lastDamageCause, c.cause);
        EXPECT_EQ(frames, 36 + 16) << "shown, then the wait of a blast that destroyed nobody";
        EXPECT_EQ(hurtFrames, 16);
        CRandom after = *g_pRandom;
        CRandom replay = before;
        EXPECT_EQ(after.Next16(), replay.Next16()) << "an explosion draws nothing";
    }
}

TEST_F(ExplosionTest, ABombAtHerFeetAtOneHpKillsHer)
{
    Start(kRoomWithPillar);
    Heroine().MoveTo(1, 2, {.trailMark = true, .keepEnemy = true, .quiet = true});
    const ItemData bomb = HeroineTestWorld::MakeKnownItem(ItemBombs, 0, 1);
    Heroine().AddItem(&bomb);
    Heroine().SetHP(1, true);
    Heroine().facing = kLeft;
    Heroine().Throw(0, false);
    for (int i = 0; i < kActionLimit && Heroine().actionState == StateProjectile; ++i) {
        world.Run(1);
    }
    EXPECT_EQ(Heroine().hp, 0);
    EXPECT_EQ(Heroine().actionState, StateDying);
    EXPECT_EQ(Heroine().itemCount, 0);
}

// Out of her sight the blast comes after a short pause, or at once when asked; a blast that hits
// nobody reports that it is over.
TEST_F(ExplosionTest, AnUnseenExplosionBreaksWallsAtOnceWhenImmediateOrAfterAPause)
{
    Start(kRoomWithPillar);
    EXPECT_TRUE(
        Heroine().StartExplosion(40, 20, nullptr, ExplosionPlain, nullptr, {.silent = true, .immediate = true}));
    for (int x = 39; x <= 41; ++x) {
        for (int y = 19; y <= 21; ++y) {
            EXPECT_EQ(Tile(x, y), TileBrokenWall) << x << "," << y;
        }
    }
    EXPECT_EQ(Tile(42, 20), TileWall);
    EXPECT_FALSE(Heroine().StartExplosion(30, 20, nullptr, ExplosionPlain, nullptr, {.silent = true}));
    EXPECT_EQ(Tile(30, 20), TileWall);
    int frames = 0;
    int hurtFrames = 0;
    RunExplosion(&frames, &hurtFrames);
    EXPECT_EQ(frames, 18);
    EXPECT_EQ(Tile(30, 20), TileBrokenWall);
}

}  // namespace
