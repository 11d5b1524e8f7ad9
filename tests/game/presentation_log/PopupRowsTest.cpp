/*
 * Tests two parts of the message window that Update and UpdatePrompt advance frame by frame: the
 * popup rows and the yes/no prompt. Rows are added first, then each Update makes textures or moves
 * the panel through sliding in, holding and sliding out, until the rows are cleared. The frame
 * counts in the tests are exact, so a phase that gets one frame longer or shorter fails them. One
 * test also takes the row textures through a real device reset.
 */
#include <gtest/gtest.h>

#include "support/HeroineTestWorld.h"
#include "KeyScript.h"
#include "LogTestSupport.h"
#include "frame/Config.h"
#include "frame/Initialize.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"
#include "scenes/Replay.h"
#include "headless/FakeEngine.h"
#include "support/TempFolder.h"

namespace {

// Decide and cancel are bits of the keys argument, while kUp belongs to the separate directions
// argument. Decide and up are both 1, so swapping the two arguments compiles and presses the wrong
// thing.
constexpr int kDecide = 1 << 0;
constexpr int kCancel = 1 << 1;
constexpr int kUp = 1;

class PopupRowsTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(HeroineTestWorld::kSmallRoom);
        g_pMessageWindow->Reset(false, false);
    }

    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            g_pMessageWindow->Update();
        }
    }

    // One frame of the prompt with the keys held.
    bool PromptFrame(int keys, int directions, YesNo* answer)
    {
        // The input has to be in place before UpdatePrompt reads it. The return value says whether
        // the prompt was answered in this frame.
        PressForOneFrame(world.Keys(), keys, directions);
        return g_pMessageWindow->UpdatePrompt(answer);
    }

    // Asks for both the made flag and a texture, so a row marked as made without a texture does
    // not pass. Set 0 holds the name textures, which are ready first.
    static bool AllMade(int set, int rows)
    {
        for (int row = 0; row < rows; ++row) {
            if (!g_pMessageWindow->rowMade[set][row] || g_pMessageWindow->rowTextures[set][row] == nullptr) {
                return false;
            }
        }
        return true;
    }

    HeroineTestWorld world;
    CMessageWindow& log = *g_pMessageWindow;
};

TEST_F(PopupRowsTest, RowsRenderSlideInHoldFlipAndSlideOut)
{
    for (int kind = 0; kind < 3; ++kind) {
        log.AddPopupRow(kind, 1, false);
    }
    // With three rows the height is 68 plus 32 for each of the other two, 132 in all.
    EXPECT_EQ(log.panelHeight, 2 * 32 + 68);
    Frames(3);  // one name texture a frame
    ASSERT_TRUE(AllMade(0, 3));
    Frames(1);
    EXPECT_EQ(log.rowPhase, PopupRowPhase::SlidingIn);
    // Holding starts at frame 43: three for the textures, one to begin the slide, 38 more sliding,
    // and one to end it. The second texture set must be complete before that.
    Frames(38);
    EXPECT_EQ(log.rowPhase, PopupRowPhase::SlidingIn);
    EXPECT_TRUE(AllMade(1, 3));
    Frames(1);
    EXPECT_EQ(log.rowPhase, PopupRowPhase::Holding);
    EXPECT_EQ(log.slideX, 0.0f);
    // The hold lasts 178 frames for three rows, so 177 must not be enough. Sliding out takes 39
    // more and ends with the rows removed and their textures released.
    Frames(177);
    EXPECT_EQ(log.rowPhase, PopupRowPhase::Holding);
    Frames(1);  // 3 x 20 + 118 frames held
    EXPECT_EQ(log.rowPhase, PopupRowPhase::SlidingOut);
    Frames(39);
    EXPECT_EQ(log.rowCount, 0);
    EXPECT_EQ(log.rowTextures[0][0], nullptr);
}

TEST_F(PopupRowsTest, ANinthRowIsIgnoredAndARowAfterThePanelMovedStartsANewPanel)
{
    // Nine calls, of which the last is dropped. The remainder keeps the kind between 0 and 4 while
    // the value runs on.
    for (int i = 0; i < 9; ++i) {
        log.AddPopupRow(i % 5, i, true);
    }
    EXPECT_EQ(log.rowCount, 8);
    EXPECT_EQ(log.panelPosition, PopupPanel::Higher);
    // A single Update is enough to close the panel to new rows. The next row discards the eight
    // old ones and becomes row 0.
    Frames(1);
    log.AddPopupRow(0, 2, false);
    EXPECT_EQ(log.rowCount, 1);
    EXPECT_EQ(log.panelPosition, PopupPanel::Upper);
    EXPECT_EQ(log.rowValue[0], 2);
}

TEST_F(PopupRowsTest, NoRowIsAddedWhileAnimationsAreSkipped)
{
    g_pCharacter->skipAnimation = 1;
    log.AddPopupRow(0, 1, false);
    g_pCharacter->skipAnimation = 0;
    EXPECT_EQ(log.rowCount, 0);
}

TEST_F(PopupRowsTest, RowTexturesSurviveADeviceResetThroughTheGamesLostDevicePath)
{
    Vemo::CGraphic* graphic = world.Floor().Game().engine.Graphic();
    // The reset needs a real Direct3D device. With the fake one in place there is nothing to
    // refuse it, so the test is skipped.
    if (graphic == nullptr || g_pDevice == &world.Floor().Game().engine.device) {
        GTEST_SKIP() << "no software device";
    }
    log.AddPopupRow(2, 0, false);
    log.AddPopupRow(4, 3, false);
    // Two frames for the two name textures, one to start sliding, and two for the second set. That
    // stops early in the slide, which the phase check at the end relies on.
    Frames(2 + 1 + 2);
    ASSERT_TRUE(AllMade(0, 2));
    ASSERT_TRUE(AllMade(1, 2));
    // The device refuses to reset while the row textures live in its memory.
    const int window = g_config.Window;
    g_config.Window = 1;
    EXPECT_TRUE(FAILED(graphic->ResetDevice(1)));
    // The global is set only around the call, so that the game's own reset path works on this
    // device. No Update runs between that reset and the checks, so the textures must have been
    // remade within ResetDevice.
    g_pGraphic = graphic;
    EXPECT_TRUE(g_initialize.ResetDevice());
    g_pGraphic = nullptr;
    g_config.Window = window;
    EXPECT_TRUE(AllMade(0, 2));
    EXPECT_TRUE(AllMade(1, 2));
    EXPECT_EQ(log.rowPhase, PopupRowPhase::SlidingIn);  // the animation goes on where it was
    log.ClearPopupRows();
}

TEST_F(PopupRowsTest, ThePromptTogglesAnswersCancelMeansNoAndPlaybackAnswersAfter30Frames)
{
    YesNo answer = YesNo::Yes;
    log.OpenPrompt(YesNo::Yes);
    EXPECT_FALSE(PromptFrame(0, kUp, &answer));
    EXPECT_EQ(log.promptChoice, YesNo::No);
    EXPECT_FALSE(PromptFrame(0, 0, &answer));
    EXPECT_FALSE(PromptFrame(0, kUp, &answer));
    EXPECT_EQ(log.promptChoice, YesNo::Yes);
    EXPECT_TRUE(PromptFrame(kCancel, 0, &answer));
    EXPECT_EQ(answer, YesNo::No);  // whatever the cursor shows
    EXPECT_FALSE(PromptFrame(0, 0, &answer));
    // Decide still gives Yes after the cancel, so cancelling answers No without moving the cursor.
    EXPECT_TRUE(PromptFrame(kDecide, 0, &answer));
    EXPECT_EQ(answer, YesNo::Yes);

    g_pReplay->playingBack = true;
    log.OpenPrompt(YesNo::No);
    int frames = 0;
    // Decide is held in each frame, yet the prompt must ignore it during playback. The answering
    // frame ends the loop uncounted, so an answer on the 30th call leaves frames at 29. The limit
    // of 100 keeps a prompt that never answers from hanging the test.
    while (!PromptFrame(kDecide, 0, &answer) && frames < 100) {
        ++frames;
    }
    g_pReplay->playingBack = false;
    EXPECT_EQ(frames + 1, 30);
    EXPECT_EQ(answer, YesNo::No);
}

}  // namespace
