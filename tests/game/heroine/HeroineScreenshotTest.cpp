#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Enemy.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "platform/d3d9.h"
#include "support/BackBufferPixel.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

// Screenshots of the heroine walking on a generated floor, kept beside the build for a person to
// look at; the test itself checks that her sprite and the status line are drawn.
class HeroineScreenshotTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_folder = std::filesystem::path(QUILL_GAME_DIR).parent_path() / "tests" / "screenshots";
        std::filesystem::create_directories(m_folder);
    }

    std::string Shot(const char* name) const { return (m_folder / name).string(); }

    static DWORD PixelAt(int x, int y) { return BackBufferPixel(x, y); }

    static int DistinctColoursIn(int left, int top, int right, int bottom)
    {
        std::vector<DWORD> seen;
        for (int y = top; y < bottom; y += 2) {
            for (int x = left; x < right; x += 2) {
                const DWORD pixel = PixelAt(x, y);
                if (std::find(seen.begin(), seen.end(), pixel) == seen.end()) {
                    seen.push_back(pixel);
                }
            }
        }
        return static_cast<int>(seen.size());
    }

    HeroineTestWorld world;
    std::filesystem::path m_folder;
};

TEST_F(HeroineScreenshotTest, SheWalksOnAGeneratedFloorWithTheCameraFollowing)
{
    if (!world.Floor().Game().engine.HasGameData()) {
        GTEST_SKIP() << "the game data has not been built";
    }
    world.StartOnGeneratedFloor(20261217, 7);
    g_pGameMain->Render();
    ASSERT_TRUE(world.Floor().Game().SaveScreenshot(Shot("heroine-start.png").c_str()));
    // Her sprite stands at the fixed screen position and is more than a flat floor.
    EXPECT_GT(DistinctColoursIn(288, 208, 352, 272), 6);
    // The status line is drawn along the top.
    EXPECT_GT(DistinctColoursIn(0, 0, 640, 32), 2);

    const int startX = g_pCharacter->cellX;
    for (int direction : {W::kRight, W::kDown, W::kLeft, W::kUp}) {
        world.Hold(0, direction, 20);
        world.RunUntilCommand(200);
        if (g_pCharacter->cellX != startX) {
            break;
        }
    }
    g_pGameMain->Render();
    ASSERT_TRUE(world.Floor().Game().SaveScreenshot(Shot("heroine-walked.png").c_str()));
    EXPECT_GT(DistinctColoursIn(288, 208, 352, 272), 6);
}

// The place swap staff: while she fades out and back in, the enemy she changes places with fades
// with her. The shots show the swap half way out and half way back in.
TEST_F(HeroineScreenshotTest, ThePlaceSwapPartnerFadesWithHer)
{
    if (!world.Floor().Game().engine.HasGameData()) {
        GTEST_SKIP() << "the game data has not been built";
    }
    world.StartOnEmptyMap({"###########", "#rrrrrrrrr#", "#rr@rrrrrr#", "#rrrrrrrrr#", "###########"});
    W::ClearEnemyGrid();
    g_pEnemy->Reset();
    CCharacter& heroine = *g_pCharacter;
    EnemyData* partner =
        g_pEnemy->Create(0, heroine.cellX + 3, heroine.cellY, WakeAwake, {.facingGiven = true, .facing = 2});
    ASSERT_NE(partner, nullptr);
    ItemData staff{};
    staff.category = ItemStaff;
    staff.kind = 16;  // place swap
    staff.count = staff.usesLow = staff.usesHigh = 3;
    heroine.AddItem(&staff);
    heroine.UpdateEquipment();
    heroine.facing = 6;
    heroine.WaveStaff(0, false);

    // Each shot is compared with the same frame drawn with the partner's fade byte cleared: only the
    // partner's pixels may differ.
    auto shotAt = [&](SwapPhase phase, const char* name) {
        for (int frame = 0; frame < 600 && !(heroine.swapPhase == phase && heroine.spriteAlpha == 0.5f); ++frame) {
            world.Run(1);
        }
        ASSERT_EQ(heroine.swapPhase, phase);
        ASSERT_EQ(heroine.spriteAlpha, 0.5f);
        EXPECT_EQ(partner->fadeScaled, 1);
        g_pGameMain->Render();
        ASSERT_TRUE(world.Floor().Game().SaveScreenshot(Shot(name).c_str()));
        std::vector<DWORD> faded;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                faded.push_back(PixelAt(x, y));
            }
        }
        partner->fadeScaled = 0;
        g_pGameMain->Render();
        partner->fadeScaled = 1;
        int changed = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                changed += faded[static_cast<size_t>(y * 640 + x)] != PixelAt(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(changed, 200) << name;
    };
    shotAt(SwapPhase::FadingOut, "swap-fading-out.png");
    shotAt(SwapPhase::FadingIn, "swap-fading-in.png");
    world.RunUntilCommand(600);
    EXPECT_EQ(heroine.swapActive, 0);
}

}  // namespace
