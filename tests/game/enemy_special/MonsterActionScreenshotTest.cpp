/*
 * Plays five special enemy actions against a heroine on a small empty map and checks that each one
 * visibly changes the picture near her. For each case the map, the enemy and her health are set up
 * afresh, and a reference picture is taken before her turn. She then waits, which gives the enemy
 * its turn, and the frames that follow are rendered and compared with the reference. The frame
 * with the best score ends up in the case's PNG, while the largest raw difference decides whether
 * the test passes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "common/MonsterActions.h"
#include "enemy/Enemy.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "presentation/Effect.h"
#include "support/BackBufferPixel.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

constexpr int kKind = 2;

// Screenshots of special actions in the middle of their animation, kept beside the build for a
// person to look at; the test checks that the action changes the picture around the heroine.
class SpecialActionScreenshotTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_folder = std::filesystem::path(QUILL_GAME_DIR).parent_path() / "tests" / "screenshots";
        std::filesystem::create_directories(m_folder);
    }

    std::string Shot(const std::string& name) const { return (m_folder / name).string(); }

    // The pixels of the floor around her, above the message log.
    static std::vector<DWORD> AroundHer()
    {
        std::vector<DWORD> pixels;
        // Every second pixel both ways is enough: 135 rows of 256 samples, 34560 in all.
        for (int y = 80; y < 350; y += 2) {
            for (int x = 96; x < 608; x += 2) {
                pixels.push_back(BackBufferPixel(x, y));
            }
        }
        return pixels;
    }

    // Both lists come from AroundHer, so index i is the same screen point in each; a difference in
    // colour counts however small it is.
    static int Differences(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            n += a[i] != b[i] ? 1 : 0;
        }
        return n;
    }

    HeroineTestWorld world;
    std::filesystem::path m_folder;
};

TEST_F(SpecialActionScreenshotTest, ShotsLobsAndSpellsAreDrawnAroundHer)
{
    if (!world.Floor().Game().engine.HasGameData()) {
        GTEST_SKIP() << "the game data has not been built";
    }
    struct Case {
        const char* file;
        int action;
        int param;
        int dx, dy;
    };
    const Case cases[] = {
        {"special-arrow.png", SpecialArrow, 0, 3, 0},
        {"special-cannonball.png", SpecialCannonball, 2, 3, 0},
        {"special-apple.png", SpecialApple, 0, 3, -1},
        {"special-falling-sword.png", SpecialFallingSword, 2, 2, 0},
        {"special-weakening.png", SpecialWeakenBlow, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        world.StartOnEmptyMap(W::kSmallRoom);
        W::ClearEnemyGrid();
        g_pEnemy->Reset();
        CCharacter& heroine = *g_pCharacter;
        heroine.hpCap = 999;
        // A pool of 500 against an attack of 5 keeps her standing while the frames are taken.
        heroine.SetMaxHP(500, true);
        heroine.AddHP(500, true);
        EnemyParam& p = g_pEnemy->kindParams[kKind];
        p = EnemyParam{};
        p.hitPoints = 60;
        p.attack = 5;
        p.specialAction = c.action;
        p.specialParam = c.param;
        p.specialRange = 9;
        p.specialHpHigh = 100;
        // With 100 for all three chances, the action does not hang on where the enemy stands
        // relative to her.
        p.specialChanceInReach = p.specialChanceInSight = p.specialChanceOutOfSight = 100;
        EnemyData* enemy = g_pEnemy->Create(kKind, heroine.cellX + c.dx, heroine.cellY + c.dy, WakeAwake,
                                            {.facingGiven = true, .facing = 0});
        enemy->asleep = 0;
        enemy->facing = g_pEnemy->DirectionTo(enemy->x, enemy->y, heroine.cellX, heroine.cellY);
        g_pGameMain->Render();
        // Taken after the enemy is placed and turned, so that its mere presence does not count as
        // a change.
        const std::vector<DWORD> before = AroundHer();

        // The frame of the action that changes the picture most, a frame with its flight in the
        // middle of the way before any other.
        heroine.Wait();
        int most = 0;
        int best = 0;
        int flightFrames = 0;
        for (int frame = 0; frame < 120 && heroine.actionState != StateCommand; ++frame) {
            world.Run(1);
            g_pGameMain->Render();
            const int differences = Differences(before, AroundHer());
            // Counts the frames of a flight in a row and starts again from 0 when nothing flies.
            flightFrames = g_pEffect->flyingActive != 0 ? flightFrames + 1 : 0;
            // The bonus exceeds the 34560 differences possible, so the sixth flight frame with 300
            // differences (100300) beats a flightless one with 20000. The final check uses most,
            // which leaves the bonus out.
            const int score = differences + (flightFrames == 6 ? 100000 : 0);
            most = std::max(most, differences);
            // A better frame overwrites the file, and of equal frames the earliest stays.
            if (score > best) {
                best = score;
                ASSERT_TRUE(world.Floor().Game().SaveScreenshot(Shot(c.file).c_str()));
            }
        }
        EXPECT_GT(most, 50);
    }
}

}  // namespace
