// A whole fight driven by scripted keys: the heroine walks down a corridor into a room where a
// monster sleeps, wakes it, leads it back into the corridor and fights it there until it dies.
// The same seeds and keys give the same fight frame for frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

// Room A (x 1..5) and room B (x 13..18) joined by a corridor in row 2; she starts at B's door.
const std::vector<std::string> kTwoRooms = {
    "######################",
    "#rrrrr#######rrrrrr###",
    "#rrrrr.......@rrrrr###",
    "#rrrrr#######rrrrrr###",
    "######################",
};

constexpr int kSleeperKind = 0;
constexpr int kFrameLimit = 600;

class EnemyChaseEndToEndTest : public TempFolderTest {
protected:
    // One line a frame: her cell and hit points, then each enemy's cell, drawn position, state, hit
    // points and last blow.
    static std::string Snapshot()
    {
        const CCharacter& heroine = *g_pCharacter;
        std::ostringstream line;
        line << heroine.cellX << ',' << heroine.cellY << " hp " << heroine.hp << " |";
        for (EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
            line << ' ' << enemy->x << ',' << enemy->y << " @" << enemy->pixelX << ',' << enemy->pixelY << " s"
                 << enemy->actionState << " hp" << enemy->hp << " b" << enemy->lastBlowResult << '/'
                 << enemy->lastBlowDamage;
        }
        return line.str();
    }

    // Presses the keys for one frame and runs until she can act again, a line a frame.
    void Press(int keys, int directions)
    {
        world.Hold(keys, directions, 1);
        trace.push_back(Snapshot());
        for (int frame = 0; frame < kFrameLimit && g_pCharacter->actionState != StateCommand; ++frame) {
            world.Run(1);
            trace.push_back(Snapshot());
        }
        ASSERT_EQ(g_pCharacter->actionState, StateCommand);
    }

    std::vector<std::string> PlayFight()
    {
        trace.clear();
        world.StartOnEmptyMap(kTwoRooms);
        W::ClearEnemyGrid();
        g_pEnemy->Reset();
        g_pEnemy->kindParams[kSleeperKind].wakeOnRoomEntry = 100;
        EnemyData* sleeper =
            g_pEnemy->Create(kSleeperKind, 1, 1, WakeAsleep, {.resetTargets = true, .facingGiven = true, .facing = 4});
        sleeper->hp = sleeper->maxHp = 4;
        sleeper->attack = 2;
        sleeper->evasion = 0;
        for (int step = 0; step < 8; ++step) {  // down the corridor into room A
            Press(0, W::kLeft);
        }
        for (int step = 0; step < 3; ++step) {  // back into the corridor, the monster behind her
            Press(0, W::kRight);
        }
        world.Hold(W::kTurn, W::kLeft, 2);
        world.Hold(0, 0, 1);
        for (int blow = 0; blow < 16 && g_pEnemy->enemyCount > 0; ++blow) {
            Press(W::kAttack, 0);
        }
        return trace;
    }

    HeroineTestWorld world;
    std::vector<std::string> trace;
};

TEST_F(EnemyChaseEndToEndTest, AWokenMonsterChasesHerIntoTheCorridorFightsAndDiesTheSameWayEveryTime)
{
    const std::vector<std::string> first = PlayFight();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(g_pEnemy->enemyCount, 0);  // killed by her blows
    EXPECT_LT(g_pCharacter->hp, g_pCharacter->maxHp);

    const auto lineWith = [&](const std::string& text) {
        return std::find_if(first.begin(), first.end(),
                            [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_NE(lineWith(" s1 "), first.end());          // it walked
    EXPECT_NE(lineWith(" 6,2 @"), first.end());        // into the corridor's first cell
    EXPECT_NE(lineWith(" s4 "), first.end());          // it attacked her
    EXPECT_NE(lineWith(" b1/"), first.end());          // and hit her

    const std::vector<std::string> second = PlayFight();
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(second[i], first[i]) << "frame " << i;
    }
}

}  // namespace
