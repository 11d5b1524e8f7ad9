// Popups: the six slots, when a popup is refused, its life and its drawing at a cell.
#include <gtest/gtest.h>

#include "EffectTestWorld.h"
#include "frame/Map.h"
#include "heroine/Character.h"

namespace {

class EffectPopupTest : public EffectTest {
protected:
    static int ActiveSlots()
    {
        int n = 0;
        for (const EffectPopup& popup : g_pEffect->popups) {
            n += popup.active;
        }
        return n;
    }
};

TEST_F(EffectPopupTest, SixSlotsFillInOrderAndASeventhPopupIsDropped)
{
    CEffect& effect = *g_pEffect;
    for (int i = 0; i < CEffect::kPopupSlots; ++i) {
        effect.AddPopup(PopupGrowingIcon, i % 4, kHeroX, kHeroY);
    }
    effect.AddPopup(PopupRings, 0, 1, 1);
    EXPECT_EQ(effect.popupCount, 6);
    EXPECT_EQ(ActiveSlots(), 6);
    for (const EffectPopup& popup : effect.popups) {
        EXPECT_EQ(popup.kind, PopupGrowingIcon);
    }
    // A freed slot is taken again, lowest first.
    effect.popups[2].active = 0;
    --effect.popupCount;
    effect.AddPopup(PopupRings, 0, 1, 1);
    EXPECT_EQ(effect.popups[2].kind, PopupRings);
    EXPECT_EQ(effect.popups[2].frame, 0);
}

TEST_F(EffectPopupTest, NoPopupStartsWhileAnimationsAreSkippedOrEffectsAreOff)
{
    g_pCharacter->skipAnimation = 1;
    g_pEffect->AddPopup(PopupGrowingIcon, 0, kHeroX, kHeroY);
    g_pCharacter->skipAnimation = 0;
    g_pEffect->SetEnable(false);
    g_pEffect->AddPopup(PopupGrowingIcon, 0, kHeroX, kHeroY);
    EXPECT_EQ(g_pEffect->popupCount, 0);
    EXPECT_EQ(ActiveSlots(), 0);
}

TEST_F(EffectPopupTest, EachKindLivesItsFramesAndDisabledPopupsAgeUnseen)
{
    const int lifetimes[PopupKindCount] = {20, 36, 48, 48, 16, 20, 75};
    for (int kind = 0; kind < PopupKindCount; ++kind) {
        SCOPED_TRACE(kind);
        g_pEffect->Reset();
        g_pEffect->AddPopup(kind, 0, kHeroX, kHeroY);
        g_pEffect->SetEnable(false);
        for (int frame = 1; frame < lifetimes[kind]; ++frame) {
            g_pEffect->Update();
        }
        EXPECT_EQ(g_pEffect->popupCount, 1);
        EXPECT_FALSE(Draws([] { g_pEffect->Draw(); })) << "hidden while effects are off";
        g_pEffect->Update();
        EXPECT_EQ(g_pEffect->popupCount, 0);
        EXPECT_EQ(ActiveSlots(), 0);
    }
}

TEST_F(EffectPopupTest, ResetEndsRunningPopups)
{
    g_pEffect->AddPopup(PopupRings, 0, kHeroX, kHeroY);
    g_pEffect->AddPopup(PopupFallingSprite, 0, kHeroX, kHeroY);
    g_pEffect->Update();
    g_pEffect->Reset();
    EXPECT_EQ(g_pEffect->popupCount, 0);
    EXPECT_EQ(ActiveSlots(), 0);
}

// The icon grows by 5 pixels a side each frame up to 40 and fades out from frame 10.
TEST_F(EffectPopupTest, TheGrowingIconsSizeAndAlphaByFrame)
{
    struct Case {
        int frame;
        float half;
        DWORD alpha;
    };
    const Case cases[] = {{1, 5, 255}, {7, 35, 255}, {8, 40, 255}, {9, 40, 255}, {10, 40, 255}, {19, 40, 30}};
    g_pEffect->AddPopup(PopupGrowingIcon, 2, kHeroX, kHeroY);
    const float centreX = static_cast<float>(kHeroX * 64) - g_pMap->snappedCameraX + 32;
    const float centreY = static_cast<float>(kHeroY * 64) - g_pMap->snappedCameraY + 32;
    int frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        for (; frame < c.frame; ++frame) {
            g_pEffect->Update();
        }
        ASSERT_TRUE(Draws([] { g_pEffect->Draw(); }));
        const SpriteVertex* quad = g_pEffect->quad;
        EXPECT_FLOAT_EQ(quad[0].x, centreX - c.half - 0.5f);
        EXPECT_FLOAT_EQ(quad[3].y, centreY + c.half - 0.5f);
        EXPECT_EQ(AlphaOf(quad[0]), c.alpha);
        EXPECT_FLOAT_EQ(quad[0].u, g_pEffect->popupIconCells[2].u[0]);
    }
}

TEST_F(EffectPopupTest, RingsAreDrawnOnlyWhereTheyMeetTheLight)
{
    auto drawsAt = [](int x, int y) {
        g_pEffect->Reset();
        g_pEffect->AddPopup(PopupRings, 0, x, y);
        for (int i = 0; i < 10; ++i) {
            g_pEffect->Update();
        }
        return Draws([] { g_pEffect->Draw(); });
    };
    EXPECT_TRUE(drawsAt(kHeroX, kHeroY));
    EXPECT_FALSE(drawsAt(kDarkX, kDarkY));
    // Across the light's right edge: the ring at the room's last column is cut, not dropped.
    EXPECT_TRUE(drawsAt(12, kHeroY));
}

// The rising sprite (drawn by the draw sort): it grows 8 pixels a frame from the cell's bottom;
// above 48 pixels an upright lower part joins the upper one.
TEST_F(EffectPopupTest, TheRisingSpriteGrowsFromTheCellsBottom)
{
    g_pEffect->AddPopup(PopupRisingSprite, 0, kHeroX, kHeroY);
    for (int i = 0; i < 3; ++i) {
        g_pEffect->Update();
    }
    EXPECT_FALSE(Draws([] { g_pEffect->Draw(); })) << "left to the draw sort";
    const float x = static_cast<float>(kHeroX * 64) - g_pMap->snappedCameraX;
    const float y = static_cast<float>(kHeroY * 64) - g_pMap->snappedCameraY;
    g_pEffect->DrawPopupRise(0, 0.5f);
    EXPECT_FLOAT_EQ(g_pEffect->quad[0].y, y + 64 - 24 - 0.5f);
    EXPECT_FLOAT_EQ(g_pEffect->quad[2].y, y + 64 - 0.5f);
    for (int i = 0; i < 7; ++i) {
        g_pEffect->Update();
    }
    // Frame 10: the lower part, the last drawn, is the sprite's bottom 16 rows, unskewed.
    g_pEffect->DrawPopupRise(0, 0.5f);
    EXPECT_FLOAT_EQ(g_pEffect->quad[0].y, y + 48 - 0.5f);
    EXPECT_FLOAT_EQ(g_pEffect->quad[0].x, x - 0.5f);
    EXPECT_FLOAT_EQ(g_pEffect->quad[2].x, x - 0.5f);
    EXPECT_FALSE(Draws([] { g_pEffect->DrawPopupRise(1, 0.5f); })) << "no rising sprite in slot 1";
}

}  // namespace
