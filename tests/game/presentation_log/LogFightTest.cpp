/*
 * Plays real attacks through the fake keys and then reads the message window's history. The enemy
 * is put on the grid by hand, so the test owns it and the grid must be cleared before it goes.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "support/HeroineTestWorld.h"
#include "LogTestSupport.h"
#include "enemy/Enemy.h"
#include "heroine/Character.h"
#include "support/TempFolder.h"

namespace {

// The heroine strikes an enemy standing beside her; the blow is told in the log and kept in the
// history under the enemy's name.
class LogFightTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(HeroineTestWorld::kSmallRoom);
        g_pMessageWindow->Reset(false, false);
    }

    void TearDown() override
    {
        HeroineTestWorld::ClearEnemyGrid();
        TempFolderTest::TearDown();
    }

    HeroineTestWorld world;
    // The grid keeps plain pointers to these enemies; a deque doesn't move its elements when more
    // are added at the end.
    std::deque<EnemyData> enemies;
};

TEST_F(LogFightTest, BlowsAtAnEnemyWriteBattleLinesWithItsName)
{
    CCharacter& heroine = *g_pCharacter;
    EnemyData& enemy = enemies.emplace_back(EnemyOfKind(5));
    enemy.x = heroine.cellX;
    enemy.y = heroine.cellY + 1;
    // Hit points high enough for the enemy to outlast four blows.
    enemy.hp = enemy.maxHp = 500;
    g_pEnemy->grid[enemy.x][enemy.y] = &enemy;
    for (int blow = 0; blow < 4; ++blow) {
        world.Hold(HeroineTestWorld::kAttack, HeroineTestWorld::kDown, 1);
        // A frame without keys, so the next round's attack is a fresh press and not a held key.
        world.Hold(0, 0, 1);
        world.RunUntilCommand(200);
    }
    const std::vector<std::u16string> history = HistoryTexts();
    ASSERT_FALSE(history.empty());
    for (const std::u16string& line : history) {
        // Narrowing the text is just for the failure message.
        SCOPED_TRACE(std::string(line.begin(), line.end()));
        // Searching backwards from position 0 can match nowhere but at the start, so this tests
        // that the line begins with the name.
        EXPECT_EQ(line.rfind(u"ぶひぞう", 0), 0u);
    }
    EXPECT_GE(history.size(), 4u);
}

}  // namespace
