// The flying object and the slide: when a flight is seen, how each type moves and ends, the
// passing tests, and the slide's course.
#include <gtest/gtest.h>

#include "EffectTestWorld.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "heroine/ItemData.h"

namespace {

constexpr int kRight = 6;
constexpr int kLeft = 2;
// Bounds the wait, so a flight that never ends gives -1 and a failed check instead of a hanging
// test.
constexpr int kFrameLimit = 400;

class EffectFlightTest : public EffectTest {
protected:
    // Moves the flight until it reports its end; the number of moves.
    static int MovesUntilDone()
    {
        // The move that reports the end is counted too, so a flight ending on its first move gives
        // 1.
        for (int moves = 1; moves <= kFrameLimit; ++moves) {
            if (g_pEffect->MoveFlying()) {
                return moves;
            }
        }
        return -1;
    }
};

TEST_F(EffectFlightTest, AFlightWithBothEndsAndItsPathInTheDarkIsNotStarted)
{
    // Within the dark corridor, westward but short of the light.
    EXPECT_FALSE(g_pEffect->StartFlying(FlightStraight, ItemWeapon, 18, 3, 15, 3, kLeft, {.pathCheck = true}, 0));
    EXPECT_FALSE(g_pEffect->StartFlying(FlightStraight, ItemWeapon, 18, 3, 15, 3, kLeft, {}, 0));
    EXPECT_FALSE(g_pEffect->flyingActive);
    EXPECT_FALSE(Draws([] { g_pEffect->Draw(); }));
    EXPECT_TRUE(g_pEffect->MoveFlying()) << "nothing to wait for";
    // The same path reaching into the light is seen with the path check.
    EXPECT_TRUE(g_pEffect->StartFlying(FlightStraight, ItemWeapon, 18, 3, 8, 3, kLeft, {.pathCheck = true}, 0));
}

TEST_F(EffectFlightTest, AnOffScreenForcedFlightStartsEvenWithEffectsOffButIsNotDrawn)
{
    g_pEffect->SetEnable(false);
    // Without the force flag a flight is refused while effects are off; the next call differs by
    // setting it.
    EXPECT_FALSE(g_pEffect->StartFlying(FlightStraight, ItemArrows, kHeroX, kHeroY, 9, 3, kRight, {}, 0));
    // Start and target are the same cell here, so the distance flown comes from the off-screen
    // flag, which puts the target at the screen edge in the given direction.
    ASSERT_TRUE(g_pEffect->StartFlying(FlightStraight, ItemArrows, kHeroX, kHeroY, kHeroX, kHeroY, kRight,
                                       {.offScreen = true, .pathCheck = true, .force = true}, 0));
    EXPECT_FALSE(Draws([] { g_pEffect->Draw(); }));
    // It flies to just past the screen's right edge.
    EXPECT_FLOAT_EQ(g_pEffect->targetX, g_pMap->snappedCameraX + 640);
    EXPECT_GT(MovesUntilDone(), 5);
}

TEST_F(EffectFlightTest, AStraightFlightLeavingTheLightJumpsToItsTargetAndEnds)
{
    ASSERT_TRUE(g_pEffect->StartFlying(FlightStraight, ItemWeapon, kHeroX, kHeroY, kDarkX, kDarkY, kRight, {}, 0));
    // 64 pixels every 5 frames, until the box has left the lit cells.
    const float litRight = static_cast<float>(g_pMap->litCells.x1 * 64);
    // Starts at 1 because the move that returns true ends the loop without being counted in its
    // body.
    int moves = 1;
    while (!g_pEffect->MoveFlying()) {
        ++moves;
        ASSERT_LT(g_pEffect->flyingX, litRight) << "still in the light while flying";
    }
    // One cell of 64 pixels takes five moves, so the count is the number of cells from the heroine
    // to the light's edge times five. The rest of the way to the target costs no moves.
    EXPECT_EQ(moves, static_cast<int>(litRight - kHeroX * 64) / 64 * 5);
    EXPECT_FLOAT_EQ(g_pEffect->flyingX, kDarkX * 64.0f);
}

TEST_F(EffectFlightTest, AWallStopEndsTheFlight26PixelsShortOfTheWall)
{
    ASSERT_TRUE(
        g_pEffect->StartFlying(FlightPointer, ItemStaff, kHeroX, kHeroY, 0, kHeroY, kLeft, {.wallStop = true}, 0));
    // The target cell is column 0, whose left edge is at pixel 0; flying left, the stop lies 26
    // pixels before that edge, at 0 + 26.
    EXPECT_FLOAT_EQ(g_pEffect->targetX, 26.0f);
    MovesUntilDone();
    // Only an upper bound is checked, as the last step may carry the object past its target.
    EXPECT_LE(g_pEffect->flyingX, 26.0f);
}

TEST_F(EffectFlightTest, AHopEndsAfterSixteenMovesAndPeaksAtFrameEight)
{
    ASSERT_TRUE(g_pEffect->StartFlying(FlightHop, ItemWeapon, kHeroX, kHeroY, 8, 5, kRight, {}, 0));
    EXPECT_TRUE(g_pEffect->IsSortedFlying());
    for (int i = 0; i < 8; ++i) {
        ASSERT_FALSE(g_pEffect->MoveFlying());
    }
    EXPECT_FLOAT_EQ(g_pEffect->flyingX, 6 * 64 + 64.0f);  // half-way: (8 - 6) x 64 / 16 x 8
    ASSERT_TRUE(Draws([] { g_pEffect->DrawSortedFlying(0.5f); }));
    const float y = g_pEffect->flyingY - g_pMap->snappedCameraY;
    // The hop's lift is added when drawing: flyingY stays the ground position, and the quad stands
    // 24 pixels above it at the peak. The 0.5 is the half-pixel shift of the quad's corners.
    EXPECT_FLOAT_EQ(g_pEffect->quad[0].y, y - 24 - 0.5f);
    // Eight moves were made above, so eight more make the sixteen.
    EXPECT_EQ(MovesUntilDone(), 8);
    EXPECT_FALSE(g_pEffect->IsSortedFlying());
}

TEST_F(EffectFlightTest, AnArcsLengthAndHeightGoByItsCellDistance)
{
    struct Case {
        int distance;
        int duration;
        float height;
    };
    // The height is 48 pixels a cell, held between 144 and 720: four cells give 4 x 48 = 192,
    // while 17 cells give the same 720 as 15. The duration has no such floor at three cells, but
    // it too stops growing by 15.
    const Case cases[] = {{0, 18, 144}, {3, 26, 144}, {4, 30, 192}, {10, 50, 480}, {15, 60, 720}, {17, 60, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ASSERT_TRUE(g_pEffect->StartFlying(FlightArc, 0, 2, kHeroY, 2 + c.distance, kHeroY, kRight, {}, 0));
        EXPECT_EQ(g_pEffect->arcDuration, c.duration);
        EXPECT_FLOAT_EQ(g_pEffect->arcHeight, c.height);
    }
    // Both ends lit: no frame is skipped; the top of the arc is reached half-way.
    ASSERT_TRUE(g_pEffect->StartFlying(FlightArc, 0, 2, kHeroY, 10, kHeroY, kRight, {}, 0));
    ASSERT_TRUE(g_pEffect->bothEndsLit);
    for (int i = 0; i < 23; ++i) {
        ASSERT_FALSE(g_pEffect->MoveFlying());
    }
    // Eight cells give a height of 8 x 48 = 384. Unlike the hop, the arc carries its height in
    // flyingY itself, and 23 moves are half of its 46.
    EXPECT_FLOAT_EQ(g_pEffect->flyingY, kHeroY * 64.0f - 384);
    EXPECT_EQ(MovesUntilDone(), 23);
}

TEST_F(EffectFlightTest, AnArcFromTheDarkSkipsAheadToWhereItComesIntoView)
{
    ASSERT_TRUE(g_pEffect->StartFlying(FlightArc, 0, kDarkX, kDarkY, kHeroX, kHeroY, kLeft, {}, 0));
    ASSERT_FALSE(g_pEffect->bothEndsLit);
    g_pEffect->MoveFlying();
    // One call normally advances one frame. Here the first call runs on through the frames that
    // would be unseen, until the 64 by 64 box at the flight's position meets the light.
    EXPECT_GT(g_pEffect->flightFrame, 1);
    EXPECT_TRUE(g_pEffect->IsScreenRectLit(g_pEffect->flyingX - g_pMap->snappedCameraX,
                                           g_pEffect->flyingY - g_pMap->snappedCameraY, 64, 64));
}

TEST_F(EffectFlightTest, TheTrapArrowStartsAtTheEdgeOfTheLight)
{
    // From the corridor's end toward the heroine, with the path check: the start moves to x = R.
    ASSERT_TRUE(
        g_pEffect->StartFlying(FlightStraight, ItemArrows, 19, kHeroY, kHeroX, kHeroY, kLeft, {.pathCheck = true}, 0));
    // The light's right edge lies at x1 * 64, and only the start's x is moved there; the row stays
    // that of the corridor.
    EXPECT_FLOAT_EQ(g_pEffect->flyingX, static_cast<float>(g_pMap->litCells.x1 * 64));
    EXPECT_FLOAT_EQ(g_pEffect->flyingY, kHeroY * 64.0f);
}

TEST_F(EffectFlightTest, TheSpinCarriesHerOffTheRightOfTheScreen)
{
    // The target cell and direction are passed as zeros, yet the flight leaves to the right: the
    // spin sets its own course.
    ASSERT_TRUE(g_pEffect->StartFlying(FlightSpin, 0, kHeroX, kHeroY, 0, 0, 0, {}, 0));
    const int moves = MovesUntilDone();
    EXPECT_GT(moves, 52);
    // The end lies 32 pixels beyond the 640-pixel screen width, half a cell further.
    EXPECT_GE(g_pEffect->flyingX - g_pMap->snappedCameraX, 672.0f);
}

TEST_F(EffectFlightTest, FlightsAndSlidesEndAtOnceWhileAnimationsAreSkipped)
{
    ASSERT_TRUE(g_pEffect->StartFlying(FlightStraight, ItemWeapon, kHeroX, kHeroY, 10, kHeroY, kRight, {}, 0));
    g_pEffect->StartSlide(1, nullptr, 0, 0xFFFFFFFF, kHeroX, kHeroY);
    // Set only after both have started, so this shows that running movements are cut short, not
    // that new ones are refused.
    g_pCharacter->skipAnimation = 1;
    EXPECT_TRUE(g_pEffect->MoveFlying());
    EXPECT_TRUE(g_pEffect->MoveSlide());
    // The flag belongs to the global character, so it is cleared once both ends are reported. The
    // checks below show that ending early also resets the state of the flight and the slide.
    g_pCharacter->skipAnimation = 0;
    EXPECT_FALSE(g_pEffect->flyingActive);
    EXPECT_EQ(g_pEffect->slideMode, 0);
}

TEST_F(EffectFlightTest, ShotsAndItemsPassOnlyOverCellsOfTheirLine)
{
    ASSERT_TRUE(g_pEffect->StartFlying(FlightShot, ItemStaff, kHeroX, kHeroY, 11, kHeroY, kRight, {}, 0));
    const float x = g_pEffect->flyingX;
    const float y = g_pEffect->flyingY;
    // The shot has not moved yet, so x is its start. Boxes 64 pixels wide and 40 apart overlap by
    // 24; at 64 apart they share only an edge, which does not count.
    EXPECT_TRUE(g_pEffect->IsShotPassing(x + 40, y, kHeroX + 1, kHeroY));
    EXPECT_FALSE(g_pEffect->IsShotPassing(x + 64, y, kHeroX + 1, kHeroY)) << "boxes only touching";
    EXPECT_FALSE(g_pEffect->IsShotPassing(x + 40, y, kHeroX + 1, kHeroY + 1)) << "off the line";
    // The boxes overlap as much as in the first check, but the cell lies before the start, so
    // overlap alone is not enough.
    EXPECT_FALSE(g_pEffect->IsShotPassing(x - 40, y, kHeroX - 1, kHeroY)) << "behind the start";
    EXPECT_FALSE(g_pEffect->IsItemPassing(x + 40, y, kHeroX + 1, kHeroY)) << "a shot is no item";
}

TEST_F(EffectFlightTest, TheSlideDropsInForSeventeenFramesOrRisesOffTheTop)
{
    g_pEffect->StartSlide(4, nullptr, 0, 0xFFFFFFFF, kHeroX, kHeroY);
    EXPECT_FLOAT_EQ(g_pEffect->slideY, -64.0f);
    int moves = 1;
    while (!g_pEffect->MoveSlide()) {
        ++moves;
    }
    EXPECT_EQ(moves, 17);
    // From -64 to 208 is 272 pixels, which over 17 moves averages 16 a move.
    EXPECT_FLOAT_EQ(g_pEffect->slideY, 208.0f);

    g_pEffect->StartSlide(3, nullptr, ItemWeapon, 0xFFFFFFFF, kHeroX, kHeroY);
    const float startY = g_pEffect->slideY;
    moves = 1;
    while (!g_pEffect->MoveSlide()) {
        ++moves;
    }
    EXPECT_LT(g_pEffect->slideY, -64.0f);
    // A step is 24 pixels and the slide ends only once it is above -64, so it overshoots by at
    // most one step, to -88.
    EXPECT_GE(g_pEffect->slideY, -64.0f - 24);
    // The extra move is needed even when the distance divides evenly: from 176, ten moves of 24
    // reach exactly -64, which is not yet past it, so the eleventh ends the slide.
    EXPECT_EQ(moves, static_cast<int>((startY + 64) / 24) + 1);
}

TEST_F(EffectFlightTest, TheSlideIsDrawnEvenWithEffectsOff)
{
    // Switching effects off refuses unforced flights, but a slide still starts and is drawn by the
    // general Draw call.
    g_pEffect->SetEnable(false);
    g_pEffect->StartSlide(3, nullptr, ItemWeapon, 0xFFFFFFFF, kHeroX, kHeroY);
    EXPECT_TRUE(Draws([] { g_pEffect->Draw(); }));
}

}  // namespace
