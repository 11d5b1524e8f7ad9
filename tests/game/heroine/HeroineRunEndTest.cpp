#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "frame/Globals.h"
#include "frame/PlayBGM.h"
#include "heroine/Character.h"
#include "presentation/EndCause.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "scenes/ReplayCommand.h"
#include "headless/FakeEngine.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

constexpr int kCancel = W::kDash;  // ActionKey 1

class HeroineRunEndTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(W::kSmallRoom);
        Heroine().itemCount = 0;
        Heroine().UpdateEquipment();
    }

    CCharacter& Heroine() { return *g_pCharacter; }

    // Presses the keys for one frame and releases them for one.
    void Press(int keys)
    {
        world.Hold(keys, 0, 1);
        world.Hold(0, 0, 1);
    }

    // Runs frames until the result sequence reaches the step (at most limit frames).
    void RunToStep(int step, int limit)
    {
        for (int i = 0; i < limit && Heroine().resultStep != step; ++i) {
            world.Hold(0, 0, 1);
        }
        ASSERT_EQ(Heroine().resultStep, step);
    }

    HeroineTestWorld world;
};

TEST_F(HeroineRunEndTest, StarvingEndsTheRunFallenAndTheQuestionsFollowTheSheet)
{
    CCharacter& h = Heroine();
    h.belly = 0;
    h.hp = 3;
    int waits = 0;
    while (h.actionState != StateDying && waits < 10) {
        world.Hold(W::kStep, 0, 1);
        world.RunUntilCommand(30);
        ++waits;
    }
    EXPECT_EQ(waits, 3);  // one hit point a turn
    EXPECT_EQ(h.lastDamageCause, DamageStarvation);
    world.Hold(0, 0, 60);
    ASSERT_EQ(h.actionState, StateResult);
    EXPECT_EQ(h.resultCause, EndCauseHunger);
    EXPECT_TRUE(h.resultShowsFloor);
    EXPECT_FALSE(h.resultStanding);

    RunToStep(1, 40);
    EXPECT_TRUE(h.IsResultPending());
    Press(W::kAttack);
    EXPECT_EQ(h.resultStep, 3);
    RunToStep(4, 40);
    EXPECT_FALSE(h.resultShowsFloor);
    Press(kCancel);  // no score: straight to the replay question
    EXPECT_EQ(h.resultStep, 6);
    Press(kCancel);  // the backup replay is written all the same
    EXPECT_EQ(h.resultStep, 8);
    world.Hold(0, W::kDown, 1);
    Press(W::kAttack);
    EXPECT_EQ(h.resultStep, 9);
    world.Hold(0, 0, 70);
    EXPECT_EQ(h.resultStep, 9);
}

TEST_F(HeroineRunEndTest, GivingUpEndsTheRunStandingAndCountsTheTurn)
{
    CCharacter& h = Heroine();
    const int turns = h.floorTurns;
    h.GiveUp();
    EXPECT_EQ(h.floorTurns, turns + 1);
    ASSERT_EQ(h.actionState, StateResult);
    EXPECT_EQ(h.resultCause, EndCauseGaveUp);
    EXPECT_TRUE(h.resultStanding);
    EXPECT_TRUE(h.resultShowsFloor);
    EXPECT_TRUE(h.IsResultStarting());
    RunToStep(1, 40);
}

// During playback the replay drives the heroine, so the test polls the keys and runs her result
// step itself, frame by frame.
TEST_F(HeroineRunEndTest, InPlaybackTheSheetHandsOverToTheReplayWithoutQuestions)
{
    CCharacter& h = Heroine();
    h.GiveUp();
    g_gameMode = GAMEMODE_REPLAY;
    g_pReplay->playingBack = true;
    auto frame = [&](int keys) {
        FakeKeyInput& input = world.Keys();
        input.script.resize(static_cast<std::size_t>(input.updates) + 1);
        input.script[static_cast<std::size_t>(input.updates)] = {keys, 0};
        input.Update();
        h.UpdateResult();
    };
    for (int i = 0; i < 30; ++i) {
        frame(0);
    }
    ASSERT_EQ(h.resultStep, 1);
    frame(kCancel);
    EXPECT_EQ(h.resultStep, 2);
    for (int i = 0; i < 5; ++i) {
        frame(i % 2 ? W::kAttack : 0);
    }
    EXPECT_EQ(h.resultStep, 2);

    // A demo shows the sheet for 240 frames whatever is pressed.
    g_pReplay->demoPlayback = true;
    h.SetResultStep(1);
    for (int i = 1; i < 240; ++i) {
        frame(i % 2 ? W::kAttack : 0);
    }
    EXPECT_EQ(h.resultStep, 1);
    frame(0);
    EXPECT_EQ(h.resultStep, 2);
    g_pReplay->demoPlayback = false;
    g_pReplay->pauseState = ReplayPlaying;
    g_pPlayBGM->Enable();
    g_gameMode = GAMEMODE_DUNGEON;
    g_pReplay->playingBack = false;
}

}  // namespace
