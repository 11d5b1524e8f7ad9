// The heroine's poses cut from other parts' sheets: eating from the trap sheet, reading from the
// effects' sheet.
#include <gtest/gtest.h>

#include <utility>

#include "support/HeroineTestWorld.h"
#include "frame/Globals.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "heroine/Scroll.h"
#include "heroine/Trap.h"
#include "presentation/Effect.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

class HeroinePoseTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(W::kSmallRoom);
    }

    void TearDown() override
    {
        g_pEffect->altPieceTexture = nullptr;
        heroine.actionState = StateCommand;
        TempFolderTest::TearDown();
    }

    // The sheet cell (column, row) of the last sprite quad, in 64-pixel cells of a sheet of that size.
    std::pair<int, int> QuadCell(const CTexture& sheet) const
    {
        return {static_cast<int>(heroine.spriteQuad[0].u * static_cast<float>(sheet.GetWidth()) + 0.5f) / 64,
                static_cast<int>(heroine.spriteQuad[0].v * static_cast<float>(sheet.GetHeight()) + 0.5f) / 64};
    }

    HeroineTestWorld world;
    CCharacter& heroine = *g_pCharacter;
};

TEST_F(HeroinePoseTest, EatingAndReadingTakeTheirPoses)
{
    heroine.actionState = StateEating;
    heroine.eatingStep = EatingStep::Chewing;
    EXPECT_EQ(heroine.GetPose(), 11);
    heroine.eatingStep = EatingStep::RiceBallExtra;
    EXPECT_EQ(heroine.GetPose(), 0);

    heroine.actionState = StateScroll;
    g_pScroll->step = ScrollStep::ReadingSplash;
    g_pScroll->frame = 15;
    EXPECT_EQ(heroine.GetPose(), 16);
    g_pScroll->frame = 16;
    EXPECT_EQ(heroine.GetPose(), 17);
    g_pScroll->step = ScrollStep::PlusRaised;
    g_pScroll->value = ItemShield;
    EXPECT_EQ(heroine.GetPose(), 19);
    g_pScroll->step = ScrollStep::ClosingWait;
    EXPECT_EQ(heroine.GetPose(), 0);
}

// Eating shows one frame for 16 frames, then two that alternate every 8 frames.
TEST_F(HeroinePoseTest, TheEatingSpriteComesFromTheTrapSheet)
{
    const CTexture* sheet = g_pTrap->GetSheet();
    ASSERT_NE(sheet, nullptr);
    const std::pair<int, int> expected[] = {{4, 3}, {4, 3}, {5, 3}, {6, 3}, {5, 3}};
    const int frames[] = {0, 15, 16, 24, 32};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(frames[i]);
        heroine.eatingFrame = frames[i];
        heroine.SetSpriteQuad(11, 100.0f, 100.0f, 0.5f, 255);
        EXPECT_EQ(QuadCell(*sheet), expected[i]);
    }
}

// The reading poses are cells of the effects' sheet; without it nothing is drawn.
TEST_F(HeroinePoseTest, TheReadingSpritesComeFromTheEffectsSheet)
{
    const CTexture* sheet = g_pTrap->GetSheet();  // any loaded sheet stands in for the effects' one
    ASSERT_NE(sheet, nullptr);
    g_pEffect->altPieceTexture = nullptr;
    heroine.spriteQuad[0].u = -1.0f;
    heroine.SetSpriteQuad(16, 100.0f, 100.0f, 0.5f, 255);
    EXPECT_EQ(heroine.spriteQuad[0].u, -1.0f) << "no effects' sheet yet";
    g_pEffect->altPieceTexture = sheet->GetTexture();
    const std::pair<int, int> expected[] = {{3, 0}, {3, 1}, {2, 3}, {3, 3}};
    for (int kind = 16; kind <= 19; ++kind) {
        SCOPED_TRACE(kind);
        heroine.SetSpriteQuad(kind, 100.0f, 100.0f, 0.5f, 255);
        EXPECT_EQ(QuadCell(*sheet), expected[kind - 16]);
    }
}

}  // namespace
