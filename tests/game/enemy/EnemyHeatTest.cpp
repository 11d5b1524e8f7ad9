// Heated floor: the sequence at the end of the heroine's turn, one shown victim at a time with the
// silent damage outside her near view, and the check after an action inside the phase; the frame
// numbers of both and the heroine's credit for the kills.
#include <gtest/gtest.h>

#include "support/EnemyTestWorld.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"
#include "heroine/Item.h"

namespace {

class EnemyHeatTest : public ::testing::Test {
protected:
    EnemyHeatTest()
    {
        g_pMap->litCells = {15, 6, 26, 15};  // her near view
        g_pCharacter->hp = 30;
        g_pCharacter->level = 1;
        g_pCharacter->levelCap = 99;
        EnemyTestWorld::PutHeroine(20, 10);
    }

    // Updates the end-of-turn sequence until it is over; the number of frames it took.
    static int FramesUntilOver(int limit = 200)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            if (g_pEnemy->UpdateHeatDamage()) {
                return frame;
            }
        }
        return -1;
    }

    static EnemyData* OnHeat(int x, int y, int hp, int hits)
    {
        EnemyTestWorld::SetTile(x, y, TileHeatedFloor);
        EnemyData* enemy = EnemyTestWorld::Make(0, x, y, 23);
        enemy->hp = hp;
        enemy->heatHitsThisPhase = hits;
        return enemy;
    }

    EnemyTestWorld world;
};

}  // namespace

TEST_F(EnemyHeatTest, HitsCountOnlyOnHeatedFloor)
{
    EnemyData* heated = OnHeat(21, 10, 23, 0);
    EnemyData* cool = EnemyTestWorld::Make(0, 22, 10);
    g_pEnemy->CountHeatHit(heated);
    g_pEnemy->CountHeatHit(heated);
    g_pEnemy->CountHeatHit(cool);
    EXPECT_EQ(heated->heatHitsThisPhase, 2);
    EXPECT_EQ(cool->heatHitsThisPhase, 0);
}

// A victim in view is shown hurt for 16 frames and then goes idle; out of view the damage is
// silent and needs no frames.
TEST_F(EnemyHeatTest, AShownVictimIsHurtForSixteenFramesAndSilentOnesAtOnce)
{
    EnemyData* far = OnHeat(40, 10, 23, 2);   // acts last: hurt silently, more hits
    EnemyData* near = OnHeat(24, 13, 23, 1);  // inside the near view
    ASSERT_TRUE(g_pEnemy->StartHeatDamage());
    EXPECT_EQ(g_pEnemy->heatVictim, near);
    EXPECT_EQ(near->actionState, EnemyHurtByHeat);
    EXPECT_EQ(near->hp, 18);
    EXPECT_EQ(far->hp, 23) << "not reached yet";

    EXPECT_EQ(FramesUntilOver(), 16);
    EXPECT_EQ(near->actionState, EnemyIdle);
    EXPECT_EQ(far->hp, 13);
    EXPECT_EQ(far->heatHitsThisPhase, 0);
    EXPECT_EQ(g_pEnemy->heatVictim, nullptr);
    EXPECT_EQ(g_pEnemy->enemyCount, 2);
}

// Killed out of view it still becomes the shown victim: its drop on frame 18 and its removal once
// the defeat wait (10 with experience) has passed after that.
TEST_F(EnemyHeatTest, ADeathOutOfViewIsCreditedAndRemovedAfterTheDefeatWait)
{
    g_pEnemy->kindParams[0].experience = 6;
    EnemyData* victim = OnHeat(40, 10, 3, 1);
    const int exp = g_pCharacter->exp;
    ASSERT_TRUE(g_pEnemy->StartHeatDamage());
    EXPECT_EQ(g_pEnemy->heatVictim, victim);
    EXPECT_EQ(victim->actionState, EnemyKilledByHeat);
    EXPECT_EQ(g_pCharacter->exp, exp + 6);
    EXPECT_EQ(g_pEnemy->levelUpWaits[0], 10);

    EXPECT_EQ(FramesUntilOver(), 28);
    EXPECT_EQ(g_pEnemy->enemyCount, 0);
    EXPECT_EQ(g_pEnemy->GetEnemyAt(40, 10), nullptr);
}

// A death in view: 16 frames hurt, then the death with its wait; a level-up of the heroine adds
// 40 frames before the victim goes. The walk then goes on with the next record.
TEST_F(EnemyHeatTest, ADeathInViewWithTheHeroinesLevelUp)
{
    g_pEnemy->kindParams[0].experience = 1000000;
    EnemyData* later = OnHeat(25, 10, 23, 1);
    EnemyData* victim = OnHeat(21, 10, 4, 1);
    ASSERT_TRUE(g_pEnemy->StartHeatDamage());
    EXPECT_EQ(g_pEnemy->heatVictim, victim);
    int frames = 0;
    while (victim->actionState == EnemyHurtByHeat && frames < 100) {
        g_pEnemy->UpdateHeatDamage();
        ++frames;
    }
    EXPECT_EQ(frames, 16);
    EXPECT_EQ(victim->actionState, EnemyKilledByHeat);
    EXPECT_EQ(g_pEnemy->heatLevelUpPending, 1);
    while (victim->actionState == EnemyKilledByHeat && frames < 100) {
        g_pEnemy->UpdateHeatDamage();
        ++frames;
    }
    EXPECT_EQ(frames, 16 + 28);
    EXPECT_EQ(victim->actionState, EnemyHeatKillerLevelUp);
    while (g_pEnemy->heatVictim == victim && frames < 200) {
        g_pEnemy->UpdateHeatDamage();
        ++frames;
    }
    EXPECT_EQ(frames, 16 + 28 + 40);
    EXPECT_EQ(g_pEnemy->heatVictim, later);
    EXPECT_EQ(later->actionState, EnemyHurtByHeat);
    EXPECT_EQ(g_pEnemy->enemyCount, 1);
}

// Inside the phase: once per action, 20 frames of warning, then the hit and 16 frames hurt.
TEST_F(EnemyHeatTest, AHitInThePhaseWarnsForTwentyFramesThenHurtsForSixteen)
{
    EnemyData* enemy = OnHeat(22, 10, 23, 0);
    EnemyData* acting = enemy;
    ASSERT_EQ(g_pEnemy->CheckHeatInPhase(&acting), 1);
    EXPECT_EQ(enemy->actionState, EnemyAboutToBeHeated);
    int frames = 0;
    while (enemy->actionState == EnemyAboutToBeHeated && frames < 100) {
        EXPECT_EQ(g_pEnemy->UpdateDeathInPhase(&acting), 0);
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(enemy->hp, 18);
    EXPECT_EQ(enemy->heatHitsThisPhase, 0);
    int result = 0;
    while (result == 0 && frames < 100) {
        result = g_pEnemy->UpdateDeathInPhase(&acting);
        ++frames;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(frames, 36);
    EXPECT_EQ(enemy->actionState, EnemyIdle);
    EXPECT_EQ(g_pEnemy->CheckHeatInPhase(&acting), 0) << "checked once per action";

    EnemyData* cool = EnemyTestWorld::Make(0, 23, 10);
    EXPECT_EQ(g_pEnemy->CheckHeatInPhase(&cool), 0);
    g_pCharacter->hp = 0;
    enemy->heatChecked = 0;
    EXPECT_EQ(g_pEnemy->CheckHeatInPhase(&acting), 0) << "nothing once the heroine has fallen";
}

// Out of view a hit in the phase that kills starts the death at once; the enemy is removed after
// the defeat wait and the phase goes on from the record before it.
TEST_F(EnemyHeatTest, ASilentDeathInThePhaseHandsBackTheRecordBeforeIt)
{
    EnemyData* before = EnemyTestWorld::Make(0, 45, 12);
    EnemyData* enemy = OnHeat(45, 10, 2, 0);
    EXPECT_EQ(enemy->previous, nullptr);
    EXPECT_EQ(before->previous, enemy);
    EnemyData* acting = before;
    g_pMap->tileKinds[CellIndex(45, 12)] = TileHeatedFloor;
    before->hp = 4;  // one hit takes (20 + 4) / 5
    ASSERT_EQ(g_pEnemy->CheckHeatInPhase(&acting), 1);
    EXPECT_EQ(before->actionState, EnemyKilledByHeatInPhase);
    int result = 0;
    int frames = 0;
    while (result == 0 && frames < 100) {
        result = g_pEnemy->UpdateDeathInPhase(&acting);
        ++frames;
    }
    EXPECT_EQ(result, 2);
    EXPECT_EQ(frames, 23) << "5 frames of defeat wait without experience, after frame 18";
    EXPECT_EQ(acting, enemy);
    EXPECT_EQ(g_pEnemy->enemyCount, 1);
}

// A victim carrying an item drops it in view: the item flies to its cell, and only when it has
// landed does the death go on, both at the end of her turn and inside the phase.
TEST_F(EnemyHeatTest, AHeatedDeathWaitsForItsDropToLandAndThenEnds)
{
    constexpr int kRiceBallCategory = 6;
    struct Case {
        const char* name;
        bool inPhase;
    };
    const Case cases[] = {{"at the end of her turn", false}, {"inside the phase", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyData* victim = OnHeat(22, 10, 1, c.inPhase ? 0 : 1);
        victim->carriesItem = 1;
        g_pItem->InitItem(&victim->carriedItem, kRiceBallCategory, 0, {.rebuildName = true}, 0, nullptr);
        const int floorItems = g_pItem->floorItemCount;
        EnemyData* acting = victim;
        ASSERT_TRUE(c.inPhase ? g_pEnemy->CheckHeatInPhase(&acting) == 1 : g_pEnemy->StartHeatDamage());
        bool flew = false;
        bool over = false;
        for (int frame = 0; frame < 400 && !over; ++frame) {
            over = c.inPhase ? g_pEnemy->UpdateDeathInPhase(&acting) == 2 : g_pEnemy->UpdateHeatDamage();
            flew = flew || g_pEnemy->dropPending != 0;
        }
        EXPECT_TRUE(flew) << "the drop is seen flying";
        ASSERT_TRUE(over) << "the death never ended";
        EXPECT_EQ(g_pEnemy->dropPending, 0);
        EXPECT_EQ(g_pEnemy->enemyCount, 0);
        EXPECT_EQ(g_pItem->floorItemCount, floorItems + 1);
        const ItemData* dropped = g_pItem->GetFloorItem(g_pEnemy->dropX, g_pEnemy->dropY);
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(dropped->category, kRiceBallCategory);
    }
}

// Seeing the whole floor, her near view is the 11 x 9 block around her; else the lit rectangle.
TEST_F(EnemyHeatTest, TheHeroinesNearView)
{
    struct Case {
        int x, y;
        bool wholeFloor;
        bool near;
    };
    const Case cases[] = {
        {25, 14, true, true}, {15, 6, true, true},   {26, 10, true, false}, {20, 15, true, false},
        {25, 14, false, true}, {26, 10, false, false}, {30, 10, true, false},
    };
    for (const Case& c : cases) {
        g_pCharacter->floorVisible = c.wholeFloor ? 1 : 0;
        EnemyData enemy{};
        enemy.x = c.x;
        enemy.y = c.y;
        EXPECT_EQ(g_pEnemy->IsNearHeroineView(&enemy), c.near) << c.x << ", " << c.y << (c.wholeFloor ? " whole" : "");
    }
}
