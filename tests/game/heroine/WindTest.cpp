// The wind of the floor's turn limit: the two warnings before it and the wind that ends the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "presentation/EndCause.h"
#include "headless/FakeEngine.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

constexpr int kWindSound = 63;
// The cases set floorTurns to this value minus the turns left, so SetUp stops a test at once if
// the map gives the heroine another limit.
constexpr int kLimit = 1000;

class WindTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(W::kSmallRoom);
        ASSERT_EQ(Heroine().turnLimit, kLimit);
    }

    CCharacter& Heroine() { return *g_pCharacter; }

    // Returned by reference, so that clear() empties the engine's own list and a sound found
    // afterwards belongs to the case being run.
    std::vector<int>& Played() { return world.Floor().Game().engine.sounds.played; }

    HeroineTestWorld world;
};

// What the command state does with the turns left before the limit and the warnings already given.
TEST_F(WindTest, TheWarningsAndTheWindByTurnsLeft)
{
    struct Case {
        const char* name;
        int turnsLeft;
        bool warned200, warned100;
        int state;
        WindMode mode;
        bool warned200After, warned100After;
    };
    // A warning is due at its threshold or anywhere below it, as the 150 row shows. At 100 turns
    // without the first warning both flags are set together, so the 200 warning does not follow
    // late. At 0 turns the wind blows whatever the flags say, and it leaves them as they were.
    const Case cases[] = {
        {"201 turns left", 201, false, false, StateCommand, WindMode::Warning, false, false},
        {"200 turns left", 200, false, false, StateWind, WindMode::Warning, true, false},
        {"200 turns left, warned", 200, true, false, StateCommand, WindMode::Warning, true, false},
        {"150 turns left", 150, false, false, StateWind, WindMode::Warning, true, false},
        {"100 turns left without the first warning", 100, false, false, StateWind, WindMode::Warning, true, true},
        {"100 turns left after the first warning", 100, true, false, StateWind, WindMode::Warning, true, true},
        {"99 turns left, both warned", 99, true, true, StateCommand, WindMode::Warning, true, true},
        {"the limit without warnings", 0, false, false, StateWind, WindMode::BlownAway, false, false},
        {"the limit", 0, true, true, StateWind, WindMode::BlownAway, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCharacter& h = Heroine();
        h.actionState = StateCommand;
        // floorTurns counts up: with 200 turns left it is 1000 - 200 = 800.
        h.floorTurns = kLimit - c.turnsLeft;
        h.windWarning200 = c.warned200;
        h.windWarning100 = c.warned100;
        Played().clear();
        world.Hold(0, 0, 1);
        EXPECT_EQ(h.actionState, c.state);
        EXPECT_EQ(h.windWarning200, c.warned200After);
        EXPECT_EQ(h.windWarning100, c.warned100After);
        // windMode is compared only when the wind state was entered, since the same heroine serves
        // all cases and may still hold the mode of an earlier one.
        if (c.state == StateWind) {
            EXPECT_EQ(h.windMode, c.mode);
            EXPECT_NE(std::find(Played().begin(), Played().end(), kWindSound), Played().end());
        }
    }
}

TEST_F(WindTest, AWarningHoldsTheHeroineFor90Frames)
{
    CCharacter& h = Heroine();
    h.floorTurns = kLimit - 200;
    world.Hold(0, 0, 1);
    ASSERT_EQ(h.actionState, StateWind);
    // Still held after 89 steps, released by the 90th. The turn counter must not have moved, so a
    // warning costs the heroine no turn.
    world.Run(89);
    EXPECT_EQ(h.actionState, StateWind);
    world.Run(1);
    EXPECT_EQ(h.actionState, StateCommand);
    EXPECT_EQ(h.floorTurns, kLimit - 200);
}

TEST_F(WindTest, TheWindCarriesHerOffAndEndsTheRun)
{
    CCharacter& h = Heroine();
    h.floorTurns = kLimit;
    world.Hold(0, 0, 1);
    ASSERT_EQ(h.actionState, StateWind);
    // The sprite goes on step 45 and the result state comes 120 steps later, on step 165. Both
    // borders are checked from each side, so a shift of one frame fails.
    world.Run(44);
    EXPECT_TRUE(h.spriteShown);
    world.Run(1);
    EXPECT_FALSE(h.spriteShown);
    world.Run(119);
    EXPECT_EQ(h.actionState, StateWind);
    world.Run(1);
    ASSERT_EQ(h.actionState, StateResult);
    EXPECT_EQ(h.resultCause, EndCauseWind);
    EXPECT_TRUE(h.resultShowsFloor);
    EXPECT_FALSE(h.resultStanding);
    EXPECT_FALSE(h.resultJingle);
}

}  // namespace
