// Tests of blow-back (the heroine or an enemy carried in a straight line into walls, water and other
// creatures) and of the place swap, driven frame by frame through their own update operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ItemData.h"
#include "heroine/Trap.h"
#include "support/TempFolder.h"

namespace {

constexpr int kLeft = 2;
constexpr int kRight = 6;
constexpr int kFrameLimit = 400;

// A corridor from x 2 to x 9 on row 3 between walls; the heroine stands at (5, 3).
const std::vector<std::string> kCorridor = {
    "##############",
    "##############",
    "##############",
    "##...@....####",
    "##############",
    "##############",
};
constexpr int kHeroX = 5;
constexpr int kRow = 3;

class BlowBackTest : public TempFolderTest {
protected:
    void TearDown() override
    {
        HeroineTestWorld::ClearEnemyGrid();
        TempFolderTest::TearDown();
    }

    CCharacter& Heroine() { return *g_pCharacter; }

    void Start(const std::vector<std::string>& rows)
    {
        world.StartOnEmptyMap(rows);
        CCharacter& h = Heroine();
        h.maxHp = h.hpCap = 100;
        h.AddHP(100, true);
    }

    EnemyData* PlaceEnemy(int x, int y = kRow)
    {
        EnemyData& enemy = enemies[enemyCount++];
        enemy = EnemyData{};
        enemy.x = x;
        enemy.y = y;
        enemy.pixelX = static_cast<float>(x * 64);
        enemy.pixelY = static_cast<float>(y * 64);
        enemy.hp = enemy.maxHp = 20;
        g_pEnemy->grid[x][y] = &enemy;
        return &enemy;
    }

    // Runs the blow-back to its end; its last result and the frames it took.
    int RunBlowback(int* frames, int* trapX = nullptr, int* trapY = nullptr, BYTE* onTrap = nullptr)
    {
        int x = 0;
        int y = 0;
        BYTE trap = 0;
        for (int i = 1; i <= kFrameLimit; ++i) {
            const int result = Heroine().UpdateBlowback(&x, &y, &trap);
            if (result != 1) {
                *frames = i;
                if (trapX != nullptr) {
                    *trapX = x;
                    *trapY = y;
                    *onTrap = trap;
                }
                return result;
            }
        }
        *frames = kFrameLimit;
        return -1;
    }

    HeroineTestWorld world;
    EnemyData enemies[4] = {};
    int enemyCount = 0;
};

// An enemy blown along the corridor: where it lands, whether it bumped a wall, which creature it
// ran into and which way it faces afterwards.
TEST_F(BlowBackTest, EnemyFlightEndsAtWallsWaterAndCreatures)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int enemyX;
        int otherX;  // another enemy in the way, 0 none
        int distance;
        int direction;
        bool pull;
        int landX;
        int facing;
        int hp;  // a wall bump costs it 5
    };
    const Case cases[] = {
        {"a push of 5 stops at the corridor's end", kCorridor, 8, 0, 5, kRight, false, 9, kLeft, 15},
        {"a push of 2 in the open", kCorridor, 6, 0, 2, kRight, false, 8, kLeft, 20},
        {"it flies over water and stays there", HeroineTestWorld::WithCell(HeroineTestWorld::WithCell(kCorridor, 8, 3, '~'), 9, 3, '~'), 7, 0, 5, kRight,
         false, 9, kLeft, 15},
        {"another enemy stops it", kCorridor, 6, 9, 5, kRight, false, 8, kLeft, 20},
        {"the heroine stops it", kCorridor, 9, 0, 5, kLeft, false, 6, kRight, 20},
        {"a pull leaves it facing the flight", kCorridor, 9, 0, 5, kLeft, true, 6, kLeft, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemyCount = 0;
        Start(c.rows);
        EnemyData* enemy = PlaceEnemy(c.enemyX);
        if (c.otherX != 0) {
            PlaceEnemy(c.otherX);
        }
        CCharacter& h = Heroine();
        h.StartBlowback(enemy, 5, c.distance, c.direction, 0, 0, c.pull);
        EXPECT_EQ(h.flier, enemy);
        EXPECT_EQ(enemy->inFront, 1);
        int frames = 0;
        EXPECT_EQ(RunBlowback(&frames), 0);
        EXPECT_EQ(enemy->pixelX, static_cast<float>(c.landX * 64));
        EXPECT_EQ(enemy->pixelY, static_cast<float>(kRow * 64));
        EXPECT_EQ(h.flightX, c.landX);
        EXPECT_EQ(enemy->facing, c.facing);
        EXPECT_EQ(enemy->inFront, 0);
        EXPECT_EQ(enemy->hp, c.hp);
        EXPECT_EQ(h.cellX, kHeroX);
        for (auto& column : g_pEnemy->grid) {
            for (EnemyData*& cell : column) {
                cell = nullptr;
            }
        }
    }
}

// The heroine blown along the corridor: her landing cell and the collision damage of a wall.
TEST_F(BlowBackTest, HeroineFlightIntoWallsAndCreatures)
{
    struct Case {
        const char* name;
        int enemyX;  // 0 none
        int distance;
        int direction;
        int damage;
        int landX;
        int hpAfter;
    };
    const Case cases[] = {
        {"a push of 5 stops at the corridor's end with damage", 0, 5, kRight, 5, 9, 95},
        {"the collision damage is the caller's", 0, 5, kLeft, 7, 2, 93},
        {"a short flight in the open", 0, 2, kRight, 5, 7, 100},
        {"an enemy in the way stops her without damage", 8, 5, kRight, 5, 7, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemyCount = 0;
        Start(kCorridor);
        if (c.enemyX != 0) {
            PlaceEnemy(c.enemyX);
        }
        CCharacter& h = Heroine();
        h.StartBlowback(nullptr, c.damage, c.distance, c.direction, 1, 0, 0);
        int frames = 0;
        EXPECT_EQ(RunBlowback(&frames), 0);
        EXPECT_EQ(h.cellX, c.landX);
        EXPECT_EQ(h.cellY, kRow);
        EXPECT_EQ(h.pixelX, static_cast<float>(c.landX * 64));
        EXPECT_EQ(h.hp, c.hpAfter);
        EXPECT_EQ(h.heroineFlies, 0);
        for (auto& column : g_pEnemy->grid) {
            for (EnemyData*& cell : column) {
                cell = nullptr;
            }
        }
    }
}

// Her unmovable shield keeps her in place when the blow-back is guarded; an unguarded one moves her.
TEST_F(BlowBackTest, UnmovableShieldGuardsOnlyWhenAsked)
{
    Start(kCorridor);
    CCharacter& h = Heroine();
    h.shieldSeals = 1u << 8;
    h.StartBlowback(nullptr, 5, 3, kRight, 1, 1, 0);
    int frames = 0;
    EXPECT_EQ(RunBlowback(&frames), 0);
    EXPECT_EQ(frames, 18);
    EXPECT_EQ(h.cellX, kHeroX);

    h.StartBlowback(nullptr, 5, 3, kRight, 1, 0, 0);
    EXPECT_EQ(RunBlowback(&frames), 0);
    EXPECT_EQ(h.cellX, kHeroX + 3);
}

// A blow-back of the heroine that ends on a trap removes it without springing it; a blown enemy
// hands its trap cell back to the caller.
TEST_F(BlowBackTest, LandingOnATrap)
{
    Start(kCorridor);
    CCharacter& h = Heroine();
    g_pTrap->SetCell(7, kRow, 5, false, false);
    h.StartBlowback(nullptr, 5, 2, kRight, 1, 0, 0);
    int frames = 0;
    RunBlowback(&frames);
    EXPECT_EQ(h.cellX, 7);
    EXPECT_EQ(g_pTrap->GetKind(7, kRow), 0);

    EnemyData* enemy = PlaceEnemy(4);
    g_pTrap->SetCell(2, kRow, 5, false, false);
    h.StartBlowback(enemy, 5, 5, kLeft, 0, 0, 0);
    int trapX = 0;
    int trapY = 0;
    BYTE onTrap = 0;
    EXPECT_EQ(RunBlowback(&frames, &trapX, &trapY, &onTrap), 0);
    EXPECT_EQ(onTrap, 1);
    EXPECT_EQ(trapX, 2);
    EXPECT_EQ(trapY, kRow);
}

// The bump path: towards the bump point by the slide table, back in sixteen whole-pixel parts
// raised by the hop, then the origin.
TEST_F(BlowBackTest, BumpPathFrameByFrame)
{
    Start(kCorridor);
    CCharacter& h = Heroine();
    h.flightDirection = kRight;
    h.bumpOriginX = 320.0f;
    h.bumpOriginY = 192.0f;
    h.bumpPointX = 384.0f;
    h.bumpPointY = 192.0f;
    struct Case {
        int frame;
        float x, y;
    };
    const Case cases[] = {{0, 320, 192},  {1, 329, 192},  {6, 375, 192},  {7, 384, 192},  {8, 380, 189},
                          {15, 352, 168}, {16, 348, 171}, {22, 324, 189}, {23, 320, 192}, {26, 320, 192}};
    for (const Case& c : cases) {
        float x = 0.0f;
        float y = 0.0f;
        h.GetBumpOffset(c.frame, &x, &y);
        EXPECT_EQ(x, c.x) << "frame " << c.frame;
        EXPECT_EQ(y, c.y) << "frame " << c.frame;
    }
}

// The place swap: the heroine fades out, the screen goes black, she takes the enemy's cell, then
// everything fades back; 114 frames in all.
TEST_F(BlowBackTest, PlaceSwapFadesAndMovesHer)
{
    Start(kCorridor);
    CCharacter& h = Heroine();
    EnemyData* enemy = PlaceEnemy(9);
    h.StartSwap(enemy);
    EXPECT_EQ(enemy->inFront, 1);
    EXPECT_EQ(enemy->fadeScaled, 1);  // its alpha follows hers
    EXPECT_EQ(h.farSwap, 1);  // outside any room and 4 cells apart
    int frame = 0;
    bool ended = false;
    while (!ended && frame < kFrameLimit) {
        ended = h.UpdateSwap();
        ++frame;
        if (frame == 16) {
            EXPECT_EQ(h.spriteAlpha, 0.5f);
        }
        if (frame == 40) {
            EXPECT_EQ(h.fadeAlpha, 128);
            EXPECT_EQ(h.cellX, kHeroX);
        }
        if (frame == 48) {
            EXPECT_EQ(h.cellX, 9);
            EXPECT_EQ(h.fadeAlpha, 255);
        }
        if (frame == 49) {
            EXPECT_EQ(h.fadeAlpha, 240);
        }
    }
    EXPECT_EQ(frame, 114);
    EXPECT_EQ(h.cellX, 9);
    EXPECT_EQ(h.spriteAlpha, 1.0f);
    EXPECT_EQ(h.swapActive, 0);
    EXPECT_EQ(h.fadeActive, 0);
    EXPECT_EQ(enemy->inFront, 0);

    h.StartSwap(nullptr);
    frame = 0;
    while (!h.UpdateSwap()) {
        ++frame;
    }
    EXPECT_EQ(frame + 1, 18);
}

// Landing on heated floor hurts her with the floor's damage while she shows the hurt pose.
TEST_F(BlowBackTest, HeroineLandingOnHeatedFloor)
{
    Start(kCorridor);
    g_pMap->tileKinds[CellIndex(7, kRow)] = TileHeatedFloor;
    CCharacter& h = Heroine();
    h.terrainDamagedThisAction = 0;
    h.StartBlowback(nullptr, 5, 2, kRight, 1, 0, 0);
    int x = 0;
    int y = 0;
    BYTE onTrap = 0;
    int frames = 0;
    while (h.UpdateBlowback(&x, &y, &onTrap) == 1 && h.flightPhase != 5) {
        ++frames;
    }
    ASSERT_EQ(h.flightPhase, 5);
    EXPECT_EQ(h.cellX, 7);
    EXPECT_EQ(h.hp, 80);  // (100 + 4) / 5
    EXPECT_TRUE(h.IsBlowbackMoving());
    RunBlowback(&frames);
    EXPECT_EQ(frames, 16);
}

}  // namespace
