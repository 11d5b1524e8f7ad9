// Enemy sprites on the software device: every family in every pose it uses lands in its own 64-pixel
// square and shows a picture of its own; mirrored facings, the frozen look, the light and the dark,
// invisibility and the minimap dots. Screenshots of every family are kept beside the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "EnemyDrawWorld.h"
#include "common/EnemySpriteLayout.h"
#include "enemy/Condition.h"
#include "enemy/EnemyKindTables.h"
#include "enemy/EnemyPose.h"
#include "frame/DrawSortObject.h"
#include "frame/GameMain.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/Shader.h"
#include "platform/d3d9.h"
#include "scenes/Score.h"
#include "support/BackBufferPixel.h"

namespace {

// The alpha byte matters only to the clear; pixels read back are compared with the low 24 bits,
// 0x203040. A sprite pixel of exactly this colour counts as not drawn.
constexpr DWORD kBackground = 0xFF203040;
constexpr int kSpriteX = 288;  // where a sprite is drawn alone
constexpr int kSpriteY = 208;
constexpr int kMargin = 16;
// 64 + 2 * 16 = 96 pixels a side, so the sprite's own square covers columns and rows 16 to 79. The
// border is there to catch pixels that land outside the square.
constexpr int kRegion = 64 + 2 * kMargin;

struct Image {
    std::vector<DWORD> pixels;  // kRegion x kRegion around the sprite's square

    // Coordinates count from the region's top left corner, row by row, and must lie in 0 to 95;
    // the sprite's square starts at (16, 16).
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y * kRegion + x)]; }
};

// Counts pixels that are not exactly equal. The loop runs over the size of a, so both images must
// come from the same region size, as those from DrawAlone do.
int Differing(const Image& a, const Image& b)
{
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        n += a.pixels[i] != b.pixels[i] ? 1 : 0;
    }
    return n;
}

class EnemySpriteTest : public EnemyDrawTest {
protected:
    void SetUp() override
    {
        EnemyDrawTest::SetUp();
        // The base set-up must run first, since the world is asked here. A skip during SetUp keeps
        // the test body from running at all.
        if (!world.Floor().Game().engine.HasGameData()) {
            GTEST_SKIP() << "the game data has not been built";
        }
    }

    static void BeginFrame()
    {
        // The texture is unbound on the device directly below, so the remembered texture and
        // vertex format are reset too; otherwise a draw could take its state for already set and
        // leave it out.
        g_currentFVF = 0xFFFFFFFF;
        g_currentTexture = nullptr;
        g_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        g_pDevice->BeginScene();
        g_pDevice->SetTexture(0, nullptr);
        // Ordinary alpha blending: a texel with zero alpha leaves the background colour untouched,
        // which is what lets the tests tell drawn pixels from empty ones.
        g_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        g_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        g_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }

    // The enemy alone in the pose, in full light, at the fixed spot.
    static Image DrawAlone(EnemyData* enemy, int pose)
    {
        BeginFrame();
        g_pEnemy->Draw(enemy, pose, kSpriteX, kSpriteY, 0.5f, 0xFFFFFFFF, true);
        g_pDevice->EndScene();
        return {ReadBackBuffer(kSpriteX - kMargin, kSpriteY - kMargin, kSpriteX - kMargin + kRegion,
                               kSpriteY - kMargin + kRegion)};
    }

    // A rendered frame of the dungeon scene as the game draws it.
    static std::vector<DWORD> Scene()
    {
        // The draw list is built before rendering, so that enemies placed or changed since the
        // last call are in the frame.
        g_pDrawSort->SetDrawList();
        g_pGameMain->Render();
        return ReadBackBuffer(0, 0, 640, 480);
    }

    // Counts the differing pixels of one map cell between two full 640 by 480 frames. The cell is
    // moved by the camera and clipped to the screen, so a cell wholly off the screen gives 0, the
    // same as an unchanged one.
    static int ChangedInCell(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int cellX, int cellY)
    {
        const int x0 = cellX * 64 - static_cast<int>(g_pMap->snappedCameraX);
        const int y0 = cellY * 64 - static_cast<int>(g_pMap->snappedCameraY);
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y0 + 64, 480); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x0 + 64, 640); ++x) {
                n += a[static_cast<size_t>(y * 640 + x)] != b[static_cast<size_t>(y * 640 + x)] ? 1 : 0;
            }
        }
        return n;
    }

    static void SetWalkFrame(int frame)
    {
        // Turns a wanted frame into a step of the walk cycle: frame 0 is step 1 (tick 12), frame 1
        // is step 0 (tick 0) and frame 2 is step 3 (tick 36). Frame must be 0 to 2.
        constexpr int kIndexOfFrame[3] = {1, 0, 3};  // walk frames run 1, 0, 1, 2
        Heroine().tick = 12 * kIndexOfFrame[frame];  // a normal-speed enemy steps every 12 ticks
    }

    static std::filesystem::path ScreenshotFolder()
    {
        const auto folder = std::filesystem::path(QUILL_GAME_DIR).parent_path() / "tests" / "screenshots" / "enemies";
        // Creates missing parent folders as well and accepts a folder that is already there, so
        // each caller can ask for the path without preparing it.
        std::filesystem::create_directories(folder);
        return folder;
    }
};

// The permanently invisible family shows only to true sight.
void SeeEveryFamily()
{
    g_pCharacter->trueSight = 1;
}

// One picture to check: the pose handed to Draw and the walk frame set through the heroine's tick
// beforehand.
struct PoseShot {
    const char* name;
    int pose;
    int walkFrame;
};

// Only the walk entries vary the frame; the other poses use frame 1, which puts the tick at 0.
constexpr PoseShot kPoses[] = {
    {"still", EnemyPoseStill, 1},         {"walk frame 0", EnemyPoseWalk, 0},   {"walk frame 2", EnemyPoseWalk, 2},
    {"hurt", EnemyPoseHurt, 1},           {"dying", EnemyPoseDying, 1},         {"held", EnemyPoseHeld, 1},
    {"attack wind-up", EnemyPoseAttackWindUp, 1}, {"attack strike", EnemyPoseAttackStrike, 1},
    {"special wind-up", EnemyPoseSpecialWindUp, 1}, {"special strike", EnemyPoseSpecialStrike, 1},
    {"asleep", EnemyPoseAsleep, 1},
};

// Each picture of each family is drawn, and whole inside its 64-pixel square (2 pixels of walking bob
// aside): a blank cell, a wrong cell or a quad out of place fails.
TEST_F(EnemySpriteTest, EveryFamilyDrawsEachPoseInsideItsSquare)
{
    SeeEveryFamily();
    for (int family = 0; family < kEnemyFamilyCount; ++family) {
        // The cell only gives the enemy a place on the floor; DrawAlone chooses the screen
        // position itself. The enemy is removed at the end of each pass so that the next family
        // can use the same cell.
        EnemyData* enemy = Place(FamilyFirstKindTable[family], 4, 2);
        for (const PoseShot& shot : kPoses) {
            for (int facing = 0; facing < kEnemyFacingCount; ++facing) {
                SCOPED_TRACE(::testing::Message() << "family " << family << ", " << shot.name << ", facing " << facing);
                enemy->facing = facing;
                SetWalkFrame(shot.walkFrame);
                const Image image = DrawAlone(enemy, shot.pose);
                int drawn = 0;
                int outside = 0;
                for (int y = 0; y < kRegion; ++y) {
                    for (int x = 0; x < kRegion; ++x) {
                        if (image.At(x, y) == (kBackground & 0xFFFFFF)) {
                            continue;
                        }
                        ++drawn;
                        // The allowance is vertical only: rows 14 to 81 are accepted, but columns
                        // must stay within 16 to 79.
                        const bool inside =
                            x >= kMargin && x < kMargin + 64 && y >= kMargin - 2 && y < kMargin + 64 + 2;
                        outside += inside ? 0 : 1;
                    }
                }
                EXPECT_GT(drawn, 100);  // the slimmest family, the wands, covers about 180 pixels
                EXPECT_EQ(outside, 0);
            }
        }
        g_pEnemy->Remove(enemy);
    }
}

// Standing, hurt, striking and sleeping are different pictures in every family.
TEST_F(EnemySpriteTest, EachFamilyHasDistinctPicturesForItsPoses)
{
    SeeEveryFamily();
    const int poses[] = {EnemyPoseStill, EnemyPoseHurt, EnemyPoseAttackStrike, EnemyPoseAsleep};
    for (int family = 0; family < kEnemyFamilyCount; ++family) {
        EnemyData* enemy = Place(FamilyFirstKindTable[family], 4, 2);
        std::vector<Image> images;
        for (const int pose : poses) {
            images.push_back(DrawAlone(enemy, pose));
        }
        for (size_t a = 0; a < images.size(); ++a) {
            // Starting b after a compares each pair once: four poses give six comparisons.
            for (size_t b = a + 1; b < images.size(); ++b) {
                EXPECT_GT(Differing(images[a], images[b]), 40)
                    << "family " << family << ": poses " << poses[a] << " and " << poses[b];
            }
        }
        g_pEnemy->Remove(enemy);
    }
}

// Mirrored layouts draw the right-hand facings as the left-hand pictures flipped; sleep is never flipped.
TEST_F(EnemySpriteTest, MirroredLayoutsFlipTheLeftFacingsAndNeverTheSleeper)
{
    SeeEveryFamily();
    for (int family = 0; family < kEnemyFamilyCount; ++family) {
        const int layout = EnemyFamilySpriteLayout(family);
        EnemyData* enemy = Place(FamilyFirstKindTable[family], 4, 2);
        enemy->facing = 0;
        // Facings 0 and 6 must give the identical sleeping picture, with no tolerance, in mirrored
        // and unmirrored layouts alike.
        const Image sleeping = DrawAlone(enemy, EnemyPoseAsleep);
        enemy->facing = 6;
        EXPECT_EQ(Differing(sleeping, DrawAlone(enemy, EnemyPoseAsleep)), 0) << "family " << family;
        if (EnemySpriteLayoutRecord(layout).mirrored != 0) {
            for (const int pose : {EnemyPoseStill, EnemyPoseHurt, EnemyPoseAttackStrike}) {
                // Facing 2 is the left-hand picture and facing 6 its right-hand counterpart.
                enemy->facing = 2;
                const Image left = DrawAlone(enemy, pose);
                enemy->facing = 6;
                const Image right = DrawAlone(enemy, pose);
                int mismatched = 0;
                for (int y = 0; y < kRegion; ++y) {
                    for (int x = kMargin; x < kMargin + 64; ++x) {
                        // Reflects the column within the sprite's square: the two columns always
                        // add up to 95, so 16 is compared with 79 and 47 with 48.
                        mismatched += left.At(x, y) != right.At(2 * kMargin + 63 - x, y) ? 1 : 0;
                    }
                }
                // A few edge pixels may differ: fewer than 64 of the 96 * 64 = 6144 compared.
                EXPECT_LT(mismatched, 64) << "family " << family << ", pose " << pose;
            }
        }
        g_pEnemy->Remove(enemy);
    }
}

TEST_F(EnemySpriteTest, AHeroineWhoCannotTellEnemiesApartSeesTheFirstKindEverywhere)
{
    EnemyData* first = Place(0, 4, 2);
    EnemyData* other = Place(90, 5, 2);
    const Image firstImage = DrawAlone(first, EnemyPoseStill);
    // The two kinds must first look different, or the equality below would prove nothing about the
    // condition.
    EXPECT_GT(Differing(firstImage, DrawAlone(other, EnemyPoseStill)), 100);
    // Conditions are bits numbered by the condition constant; the bit is added so that others she
    // has are kept.
    Heroine().conditions |= 1u << ConditionUnrecognisable;
    EXPECT_EQ(Differing(firstImage, DrawAlone(other, EnemyPoseStill)), 0);
}

TEST_F(EnemySpriteTest, FrozenEnemiesLookIcy)
{
    if (!g_pShader->IsEffect1Usable()) {
        GTEST_SKIP() << "no pixel programs";
    }
    EnemyData* enemy = Place(1, 4, 2);  // a red kind
    enemy->conditions = 1u << ConditionFrozen;
    const Image image = DrawAlone(enemy, EnemyPoseStill);
    int icy = 0;
    int drawn = 0;
    for (const DWORD p : image.pixels) {
        if (p == (kBackground & 0xFFFFFF)) {
            continue;
        }
        ++drawn;
        // Pixels are 0xRRGGBB, so this asks for blue at least as strong as red: 0x4060C0 passes
        // and 0xC06040 does not. The final check wants it of every drawn pixel.
        icy += (p & 0xFF) >= (p >> 16 & 0xFF) ? 1 : 0;
    }
    EXPECT_GT(drawn, 200);
    EXPECT_EQ(icy, drawn);
}

// Through the draw sort: an enemy in the lit room is drawn, one in the dark corridor only while the
// heroine sees the whole floor, and then in grey.
TEST_F(EnemySpriteTest, EnemiesInTheDarkShowOnlyWhenTheWholeFloorIsSeen)
{
    // The floor without enemies is the baseline for all the comparisons below, so it has to be
    // rendered before anything is placed.
    const std::vector<DWORD> empty = Scene();
    Place(1, 4, 2);
    Place(1, kDarkX, kDarkY);
    const std::vector<DWORD> shot = Scene();
    EXPECT_GT(ChangedInCell(empty, shot, 4, 2), 200);
    // Zero would also come from a cell off the screen; the check with the whole floor seen, which
    // needs over 200 changed pixels in this same cell, rules that out.
    EXPECT_EQ(ChangedInCell(empty, shot, kDarkX, kDarkY), 0);

    Heroine().floorVisible = 1;
    const std::vector<DWORD> whole = Scene();
    EXPECT_TRUE(world.Floor().Game().SaveScreenshot((ScreenshotFolder() / "lit-and-dark.png").string().c_str()));
    EXPECT_GT(ChangedInCell(empty, whole, kDarkX, kDarkY), 200);
    const int x0 = kDarkX * 64 - static_cast<int>(g_pMap->snappedCameraX);
    const int y0 = kDarkY * 64 - static_cast<int>(g_pMap->snappedCameraY);
    for (int y = y0; y < y0 + 64; ++y) {
        for (int x = x0; x < std::min(x0 + 64, 640); ++x) {
            const DWORD p = whole[static_cast<size_t>(y * 640 + x)];
            if (p != empty[static_cast<size_t>(y * 640 + x)]) {
                // The brightest channel may reach 0x81, about half of full: 0x808080 passes,
                // 0x828282 fails. The assertion stops at the first bad pixel instead of reporting
                // thousands.
                ASSERT_LE(std::max({p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF}), 0x81u) << x << ", " << y;
            }
        }
    }
}

TEST_F(EnemySpriteTest, InvisibleEnemiesNeedTrueSightAndShowFaint)
{
    const std::vector<DWORD> empty = Scene();
    EnemyData* enemy = Place(1, 4, 2);
    const std::vector<DWORD> plain = Scene();
    enemy->conditions = 1u << ConditionInvisible;
    EXPECT_FALSE(g_pEnemy->IsOnScreen(enemy, 100.0f, 100.0f));
    EXPECT_EQ(ChangedInCell(empty, Scene(), 4, 2), 0);
    Heroine().trueSight = 1;
    const std::vector<DWORD> faint = Scene();
    EXPECT_GT(ChangedInCell(empty, faint, 4, 2), 200);
    // Compared with both frames: differing from the empty one shows that she is drawn an enemy at
    // all, differing from the plain one that it does not have its normal look.
    EXPECT_GT(ChangedInCell(plain, faint, 4, 2), 200);
}

TEST_F(EnemySpriteTest, TheScreenAndTheLightDecideWhatTheDrawSortKeeps)
{
    EnemyData* enemy = Place(1, 4, 2);
    const PixelRect& light = g_pMap->litRects[0];
    struct Case {
        float x, y;
        bool kept;
    };
    // The position is the top left corner of a 64-pixel square, and touching edges do not count as
    // overlap. At 63 pixels left of the light one column still reaches in; at 64 none does. The
    // right edge x1 is already outside, while y1 - 1 is still inside.
    const Case cases[] = {
        {light.x0, light.y0, true},
        {light.x0 - 63.0f, light.y0, true},
        {light.x0 - 64.0f, light.y0, false},
        {light.x1, light.y0, false},
        {light.x0, light.y1 - 1.0f, true},
        {-64.0f, light.y0, false},
        {640.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(g_pEnemy->IsOnScreen(enemy, c.x, c.y), c.kept);
    }
    // Seeing the whole floor lifts the limit of the light but not that of the screen.
    Heroine().floorVisible = 1;
    EXPECT_TRUE(g_pEnemy->IsOnScreen(enemy, light.x1 + 10.0f, 10.0f));
    EXPECT_FALSE(g_pEnemy->IsOnScreen(enemy, 640.0f, 10.0f));
    // The cleared flag wins over everything else: the point lies in the light and the whole floor
    // is still seen.
    enemy->shown = 0;
    EXPECT_FALSE(g_pEnemy->IsOnScreen(enemy, light.x0, light.y0));
}

// The minimap with its marks, as the dungeon scene draws them over everything else.
TEST_F(EnemySpriteTest, MinimapDotsMarkTheEnemiesInHerLight)
{
    g_pScore->playSettings[PlaySetting::MiniMapInPlay] = 1;
    ASSERT_TRUE(Heroine().IsMiniMapOn());
    ASSERT_NE(g_pMiniMap->texture, nullptr);
    g_pMiniMap->Reveal(0, 0, 16, 7);
    g_pMiniMap->Refresh(0, 0, 16, 7, false, true);
    auto minimap = [](bool force) {
        BeginFrame();
        g_pMiniMap->Draw(false);
        // The marks are drawn after the map so that they lie on top of it.
        g_pEnemy->DrawMiniMapMarks(force);
        g_pDevice->EndScene();
    };
    auto dotArea = [](int cellX, int cellY) {
        // A map cell takes 8 by 8 minimap pixels, so cell (4, 4) starts 32 pixels right of and
        // below the origin.
        const int x = static_cast<int>(g_pMiniMap->originX) + 8 * cellX;
        const int y = static_cast<int>(g_pMiniMap->originY) + 8 * cellY;
        return ReadBackBuffer(x, y, x + 8, y + 8);
    };
    minimap(false);
    // Taken with the map drawn but no enemies placed, so a later change in these areas can only
    // come from a mark.
    const std::vector<DWORD> litBefore = dotArea(4, 4);
    const std::vector<DWORD> darkBefore = dotArea(kDarkX, kDarkY);
    Place(1, 4, 4);
    Place(1, kDarkX, kDarkY);
    minimap(false);
    EXPECT_TRUE(world.Floor().Game().SaveScreenshot((ScreenshotFolder() / "minimap.png").string().c_str()));
    EXPECT_NE(dotArea(4, 4), litBefore);
    EXPECT_EQ(dotArea(kDarkX, kDarkY), darkBefore);
    g_pScore->playSettings[PlaySetting::MiniMapInPlay] = 0;  // the minimap is off: no dots unless forced
    // One 8 by 8 dot area of bare background. With the setting off neither map nor mark may touch
    // it, so whatever appears in the forced frame is the mark.
    const std::vector<DWORD> nothing(64, kBackground & 0xFFFFFF);
    minimap(false);
    EXPECT_EQ(dotArea(4, 4), nothing);
    minimap(true);
    EXPECT_NE(dotArea(4, 4), nothing);
}

// One screenshot a family: rows of still, walking, hurt, striking and special frames by facing, then
// sleeping, dying, held and the wind-ups; for a person to look at.
TEST_F(EnemySpriteTest, ScreenshotsOfEveryFamily)
{
    SeeEveryFamily();
    const std::filesystem::path folder = ScreenshotFolder();
    // Each pair is a pose and its walk frame.
    const int rows[5][2] = {{EnemyPoseStill, 1}, {EnemyPoseWalk, 0}, {EnemyPoseHurt, 1},
                            {EnemyPoseAttackStrike, 1}, {EnemyPoseSpecialStrike, 1}};
    // Indexed by column in place of facing, so kEnemyFacingCount must not exceed 8. The whole row
    // uses facing 4 and walk frame 2; the last two entries merely fill it up.
    const int lastRow[8] = {EnemyPoseAsleep,        EnemyPoseDying,         EnemyPoseHeld, EnemyPoseAttackWindUp,
                            EnemyPoseSpecialWindUp, EnemyPoseWalk,          EnemyPoseStill, EnemyPoseStill};
    for (int family = 0; family < kEnemyFamilyCount; ++family) {
        EnemyData* enemy = Place(FamilyFirstKindTable[family], 4, 2);
        BeginFrame();
        for (int row = 0; row < 6; ++row) {
            for (int facing = 0; facing < kEnemyFacingCount; ++facing) {
                enemy->facing = row < 5 ? facing : 4;
                const int pose = row < 5 ? rows[row][0] : lastRow[facing];
                SetWalkFrame(row < 5 ? rows[row][1] : 2);
                // An 80-pixel grid leaves 16 pixels between sprites. The eighth column spans 568
                // to 632 and the sixth row 408 to 472, so the sheet fits a 640 by 480 screen.
                g_pEnemy->Draw(enemy, pose, static_cast<float>(8 + 80 * facing), static_cast<float>(8 + 80 * row),
                               0.5f, 0xFFFFFFFF, true);
            }
        }
        g_pDevice->EndScene();
        char name[32];
        std::snprintf(name, sizeof(name), "family-%02d.png", family);
        EXPECT_TRUE(world.Floor().Game().SaveScreenshot((folder / name).string().c_str()));
        g_pEnemy->Remove(enemy);
    }
}

}  // namespace
