#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HeroineTestWorld.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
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

}  // namespace
