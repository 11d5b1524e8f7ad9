// Screenshots of every effect on the software device, kept beside the build for a person to look
// at; each test checks that the effect changed the picture where it should be.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EffectTestWorld.h"
#include "frame/DrawSortObject.h"
#include "frame/GameMain.h"
#include "frame/Map.h"
#include "frame/Shader.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ItemData.h"
#include "platform/d3d9.h"
#include "support/BackBufferPixel.h"
#include "support/DungeonFrame.h"
#include "support/GoldenScreen.h"

namespace {

// Tests take a baseline of the bare scene first, then start an effect, hold it at a chosen moment
// and count the pixels that differ from the baseline inside the area where the effect belongs. The
// scene has to stay the same between the two pictures, or the count would measure something else.
class EffectScreenshotTest : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        if (!world.Floor().Game().engine.HasGameData()) {
            GTEST_SKIP() << "the game data has not been built";
        }
        // Taken before a test starts an effect and after the skip, since the scene can't be drawn
        // without the game data.
        m_baseline = Frame();
    }

    // The dungeon scene alone.
    static std::vector<DWORD> Frame()
    {
        // The callback adds nothing of its own; effects that are running are drawn with the scene,
        // which is why the same call serves for the baseline and for most of the later shots.
        return RenderDungeonFrame([] {});
    }

    // Writes the picture that was rendered last, so it has to follow the frame it is meant to
    // keep. A failed assertion leaves this helper but not the test that called it.
    void Save(const char* name)
    {
        ASSERT_TRUE(world.Floor().Game().SaveScreenshot((m_folder / name).string().c_str()));
    }

    // The screen area of a cell.
    static ScreenArea CellArea(int x, int y, int margin = 0)
    {
        // Cells are 64 pixels wide and the camera is subtracted to get screen positions. The
        // margin is added on all four sides: 16 gives a square of 64 + 2 * 16 = 96 pixels.
        const int sx = x * 64 - static_cast<int>(g_pMap->snappedCameraX);
        const int sy = y * 64 - static_cast<int>(g_pMap->snappedCameraY);
        return {sx - margin, sy - margin, sx + 64 + margin, sy + 64 + margin};
    }

    // The answers of the steps are ignored, so callers pick a count that leaves the effect still
    // running.
    static void Advance(bool (CEffect::*move)(), int frames)
    {
        for (int i = 0; i < frames; ++i) {
            (g_pEffect->*move)();
        }
    }

    const std::filesystem::path m_folder = ScreenshotFolder();
    std::vector<DWORD> m_baseline;
};

TEST_F(EffectScreenshotTest, Popups)
{
    CEffect& effect = *g_pEffect;
    struct Placed {
        int kind, value, x, y, frame;
    };
    // The rising sprite takes slot 0, where the draw sort looks for it.
    const Placed placed[] = {{PopupRisingSprite, 0, 2, 2, 20}, {PopupGrowingIcon, 0, 4, 2, 9},
                             {PopupGrowingIcon, 3, 8, 2, 9},   {PopupRings, 0, 6, 4, 12},
                             {PopupFlippingSprite, 0, 9, 4, 12}, {PopupFallingSprite, 0, 3, 5, 52}};
    for (const Placed& p : placed) {
        effect.AddPopup(p.kind, p.value, p.x, p.y);
    }
    // Slot i is taken to hold placed[i], which relies on the popups having been added in table
    // order to empty slots, and on the table having an entry for each slot.
    for (int i = 0; i < CEffect::kPopupSlots; ++i) {
        // The frame is set directly instead of played, so popups of different lengths can all be
        // caught in mid-animation in one picture.
        effect.popups[i].frame = placed[i].frame;
    }
    const std::vector<DWORD> shot = Frame();
    Save("effects-popups.png");
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.kind);
        EXPECT_GT(CountChangedPixels(m_baseline, shot, CellArea(p.x, p.y, 16)), 200);
    }

    // The open-close sprite and the icon over a revealed mimic.
    effect.Reset();
    effect.AddPopup(PopupOpenClose, 0, 4, 2);
    effect.popups[0].frame = 6;
    // Its own cell is given as (0, 0) because the icon is placed from the item list's reveal
    // entries; the change is looked for at (8, 4), the cell entered below.
    effect.AddPopup(PopupMimicReveal, 0, 0, 0);
    effect.popups[1].frame = 9;
    g_pItem->revealCount = 1;
    g_pItem->revealX[0] = 8;
    g_pItem->revealY[0] = 4;
    g_pItem->revealLit[0] = 1;
    const std::vector<DWORD> second = Frame();
    Save("effects-popups-2.png");
    // The reveal list belongs to the items, so resetting the effects wouldn't empty it.
    g_pItem->revealCount = 0;
    EXPECT_GT(CountChangedPixels(m_baseline, second, CellArea(4, 2)), 200);
    EXPECT_GT(CountChangedPixels(m_baseline, second, CellArea(8, 4, 8)), 200);
}

TEST_F(EffectScreenshotTest, EachFlight)
{
    struct Flight {
        const char* file;
        int type, category, toX, toY, direction, moves;
    };
    const Flight flights[] = {
        {"effects-flight-0-item.png", FlightStraight, ItemShield, 11, 3, 6, 12},
        {"effects-flight-0-arrow.png", FlightStraight, ItemArrows, 11, 1, 7, 8},
        {"effects-flight-1-hop.png", FlightHop, ItemWeapon, 8, 5, 5, 8},
        {"effects-flight-2-spin.png", FlightSpin, 0, 0, 0, 0, 24},
        {"effects-flight-3-shot.png", FlightShot, ItemStaff, 2, 3, 2, 10},
        {"effects-flight-4-pointer.png", FlightPointer, ItemStaff, 6, 1, 0, 4},
        {"effects-flight-5-icon.png", FlightFixedIcon, 0, 2, 5, 3, 9},
        {"effects-flight-6-arc.png", FlightArc, 0, 11, 3, 6, 20},
    };
    for (const Flight& f : flights) {
        SCOPED_TRACE(f.file);
        ASSERT_TRUE(g_pEffect->StartFlying(f.type, f.category, kHeroX, kHeroY, f.toX, f.toY, f.direction, {}, 1));
        Advance(&CEffect::MoveFlying, f.moves);
        // Guards the move counts in the table: a flight that had already ended would leave nothing
        // to photograph.
        ASSERT_TRUE(g_pEffect->flyingActive);
        const int x = static_cast<int>(g_pEffect->flyingX - g_pMap->snappedCameraX);
        const int y = static_cast<int>(g_pEffect->flyingY - g_pMap->snappedCameraY);
        const std::vector<DWORD> shot = Frame();
        Save(f.file);
        // The area is the 64-pixel sprite at the flight's position with 24 pixels to the left,
        // right and below and 32 above, room for sprites that turn or stand off their cell.
        EXPECT_GT(CountChangedPixels(m_baseline, shot, {x - 24, y - 32, x + 88, y + 88}), 60);
        // Ends this flight before the next begins, so each picture differs from the baseline by
        // one flight.
        g_pEffect->Reset();
    }
}

TEST_F(EffectScreenshotTest, ConditionMarks)
{
    // The marks are drawn straight from the callback, without giving anyone the conditions. Nine
    // fit in a row: condition 12 goes to column 3 of row 1, at x = 20 + 70 * 3 = 230 and y = 120 +
    // 180 = 300.
    const std::vector<DWORD> shot = RenderDungeonFrame([] {
        for (int condition = 0; condition < 17; ++condition) {
            // Gives each mark its own moment of the animation; condition 12 is drawn at 40 + 7 *
            // 12 = 124.
            g_pEffect->animCounter = 40 + 7 * static_cast<unsigned int>(condition);
            const float x = static_cast<float>(20 + 70 * (condition % 9));
            const float y = static_cast<float>(120 + 180 * (condition / 9));
            // The mask has a single bit set, so one mark is drawn per call. The last argument is
            // true for the second row, which covers both of its values.
            g_pEffect->DrawCondition(x, y, 0.3f, 1u << condition, 1, condition >= 9);
        }
    });
    Save("effects-conditions.png");
    for (int condition = 0; condition < 17; ++condition) {
        SCOPED_TRACE(condition);
        const int x = 20 + 70 * (condition % 9) + 8;
        // The mark stands above the y it was drawn with: condition 12, drawn at y = 300, is looked
        // for from 252 to 300.
        const int y = 120 + 180 * (condition / 9) - 48;
        EXPECT_GT(CountChangedPixels(m_baseline, shot, {x, y, x + 48, y + 48}), 30);
    }
}

TEST_F(EffectScreenshotTest, ScatterOfATripAndFadingItems)
{
    CCharacter& heroine = *g_pCharacter;
    const int categories[] = {ItemWeapon, ItemShield, ItemArrows, 6, 9};
    const int targets[][2] = {{4, 1}, {8, 1}, {9, 4}, {3, 5}, {5, 5}};
    for (int i = 0; i < 5; ++i) {
        const ItemData item = HeroineTestWorld::MakeKnownItem(categories[i], 1);
        heroine.AddItem(&item);
    }
    for (int i = 0; i < 5; ++i) {
        heroine.scatter[i] = {i, targets[i][0], targets[i][1]};
    }
    heroine.scatterCount = 5;
    g_pEffect->StartScatter(0, kHeroX, kHeroY, 0, 0);
    // Eight of the trip's twelve steps put the items two thirds of the way out: the one bound
    // three cells west has gone 192 * 8 / 12 = 128 pixels.
    Advance(&CEffect::MoveScatter, 8);
    const std::vector<DWORD> trip = Frame();
    Save("effects-scatter-trip.png");
    const int x = static_cast<int>(heroine.cellX * 64 - g_pMap->snappedCameraX);
    const int y = static_cast<int>(heroine.cellY * 64 - g_pMap->snappedCameraY);
    // Reaches three cells to either side of her, as far as the targets go, with the width of a
    // cell added on the right.
    EXPECT_GT(CountChangedPixels(m_baseline, trip, {x - 192, y - 160, x + 256, y + 192}), 1000);
    heroine.scatterCount = 0;

    g_pEffect->Reset();
    g_pEffect->StartScatter(1, 2, 2, ItemWeapon, 1);
    // The second start joins the first item and restarts the fade they share, so the two updates
    // leave both equally faded.
    g_pEffect->StartScatter(1, 10, 4, ItemBombs, 0);
    g_pEffect->Update();
    g_pEffect->Update();
    const std::vector<DWORD> fade = Frame();
    Save("effects-scatter-fade.png");
    EXPECT_GT(CountChangedPixels(m_baseline, fade, CellArea(2, 2)), 200);
    EXPECT_GT(CountChangedPixels(m_baseline, fade, CellArea(10, 4)), 200);
}

TEST_F(EffectScreenshotTest, SplashThroughThePixelProgramAndWithout)
{
    // Without the pixel program both shots below would take the plain path, and their comparison
    // would have nothing to tell apart.
    ASSERT_TRUE(g_pShader->IsEffect2Usable()) << "the software device runs the pixel program";
    const ScreenArea around{0, 0, 640, 480};
    // Starts the splash afresh and runs it to the given frame, so the two ways of drawing are
    // compared at the same moment.
    auto splashAt = [](int frame) {
        g_pEffect->StartSplash(0, kHeroX, kHeroY - 1, 32, 56, 0);
        Advance(&CEffect::MoveSplash, frame);
    };
    splashAt(40);
    const std::vector<DWORD> shader = Frame();
    Save("effects-splash-shader.png");
    // Forces the plain path for one shot; the flag is put back afterwards so that the last picture
    // uses the pixel program again.
    g_pShader->effect2Usable = false;
    splashAt(40);
    const std::vector<DWORD> plain = Frame();
    Save("effects-splash-plain.png");
    g_pShader->effect2Usable = true;
    const ScreenArea splash = CellArea(kHeroX, kHeroY - 1, 32);
    EXPECT_GT(CountChangedPixels(m_baseline, shader, splash), 500);
    EXPECT_GT(CountChangedPixels(m_baseline, plain, splash), 500);
    EXPECT_GT(CountChangedPixels(shader, plain, around), 200) << "the reveal differs from the plain fade";
    // Near the end of the 128 steps of this type. This picture is just saved; no pixels are
    // counted.
    splashAt(110);
    Frame();
    Save("effects-splash-fading.png");
}

TEST_F(EffectScreenshotTest, SparklesOverTheHeroine)
{
    g_pEffect->StartSparkle(0, true);
    // The sparkles rise from frames 0, 8, 16 and 24, so 22 moves catch three of them under way and
    // the fourth not yet begun.
    Advance(&CEffect::MoveSparkle, 22);
    const std::vector<DWORD> shot = Frame();
    Save("effects-sparkles.png");
    EXPECT_GT(CountChangedPixels(m_baseline, shot, CellArea(kHeroX, kHeroY, 8)), 100);
}

TEST_F(EffectScreenshotTest, TheSlideOfAnItem)
{
    // The slide has to show even with the effects switched off.
    g_pEffect->SetEnable(false);
    g_pEffect->StartSlide(3, nullptr, ItemShield, 0xFFFFFFFF, 4, 4);
    Advance(&CEffect::MoveSlide, 3);
    const std::vector<DWORD> shot = Frame();
    Save("effects-slide.png");
    // After three moves the item is still on its way, so the margin of 80 widens the search to 224
    // pixels square around the cell.
    EXPECT_GT(CountChangedPixels(m_baseline, shot, CellArea(4, 4, 80)), 200);
}

}  // namespace
