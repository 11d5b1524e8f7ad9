/*
 * Runs the frame loop on a fake clock and a fake engine, so that timing, fades and device loss can
 * be checked to the millisecond without real waiting. The loop's own sleeps move the clock, and
 * the hook on the key update records each frame's time and posts the quit message that ends the
 * run. Tests steer the loop through the global flags and the fake engine's counters, which the
 * fixture sets up afresh.
 */
#include "frame/FrameLoop.h"

#include <vector>

#include <gtest/gtest.h>

#include "common/ZeroFilled.h"
#include "frame/Config.h"
#include "frame/Globals.h"
#include "frame/PlayBGM.h"
#include "platform/testing.h"
#include "platform/time.h"
#include "headless/FakeEngine.h"

namespace {

// A clock that only moves when the loop sleeps.
struct FakeClock {
    DWORD now;
    int sleeps = 0;
};

DWORD FakeNow(void* context) { return static_cast<FakeClock*>(context)->now; }
void FakeSleep(void* context, DWORD ms)
{
    auto* clock = static_cast<FakeClock*>(context);
    clock->now += ms;
    ++clock->sleeps;
}

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_platformClock = PlatformClock{FakeNow, FakeSleep, &m_clock};
        PlatformSetClock(&m_platformClock);
        g_isActive = true;
        g_isDeviceLost = false;
        // The settings differ on purpose: with the window inactive, music keeps playing and sound
        // effects do not. Both inactive-window tests depend on this.
        g_config.AP_BGM = true;
        g_config.AP_Sound = false;
        m_engine.keys.onUpdate = [this](int update) {
            m_frameTimes.push_back(g_nowMs);
            if (update == m_quitAfter) {
                PostQuitMessage(7);
            }
        };
    }

    void TearDown() override
    {
        // The platform must let go of the clock here, since it points into a fixture that is about
        // to be destroyed.
        PlatformSetClock(nullptr);
        g_isActive = true;
        g_isDeviceLost = false;
    }

    WPARAM Run()
    {
        FrameClock frames;
        return RunFrameLoop(nullptr, nullptr, frames);
    }

    FakeClock m_clock{1000};
    PlatformClock m_platformClock{};
    FakeEngine m_engine;
    std::vector<DWORD> m_frameTimes;
    int m_quitAfter = 4;
};

// Four frames have three gaps of 16 ms, each slept in steps of 1 ms, which makes 48 sleeps. The 7
// is the exit code posted by the hook.
TEST_F(FrameLoopTest, FramesRunEvery16MsAndTheLoopSleepsAMillisecondAtATimeBetweenThem)
{
    EXPECT_EQ(Run(), 7u);
    EXPECT_EQ(m_frameTimes, (std::vector<DWORD>{1000, 1016, 1032, 1048}));
    EXPECT_EQ(m_clock.sleeps, 3 * 16);
    EXPECT_EQ(m_engine.music.fadeUpdates, 4);
    EXPECT_EQ(m_engine.sounds.fadeUpdates, 4);
}

// The timer reaches zero 8 ms after the first frame, and the next frame comes a full 16 ms after
// that. Plain unsigned addition would have put it at 8 instead.
TEST_F(FrameLoopTest, AWrappedTimerRestartsTheIntervalFromZero)
{
    m_clock.now = 0xFFFFFFF8u;
    m_quitAfter = 2;
    Run();
    EXPECT_EQ(m_frameTimes, (std::vector<DWORD>{0xFFFFFFF8u, 16u}));
}

TEST_F(FrameLoopTest, AnErrorReportedInAFrameEndsTheLoopAfterThatPass)
{
    // Replaces the fixture's hook, so no quit message is posted and only the reported error can
    // end the loop.
    m_engine.keys.onUpdate = [](int update) {
        if (update == 2) {
            g_pError->Report("Test", 1, Vemo::ErrorLoad);
        }
    };
    Run();
    EXPECT_EQ(m_engine.keys.updates, 2);
}

TEST_F(FrameLoopTest, InactiveWindowStepsKeptMusicFadesWithoutUpdatingTheGame)
{
    g_isActive = false;
    m_engine.music.fadeStepsLeft = 3;
    Run();  // once nothing fades any more the loop waits for a message, which cannot come here
    EXPECT_EQ(m_engine.keys.updates, 0);
    EXPECT_EQ(m_engine.music.fadeUpdates, 3);
    EXPECT_EQ(m_engine.sounds.fadeUpdates, 3);
}

// Here only effects are fading, and AP_Sound is off, so no fade is stepped at all. In the music
// test above the effects are stepped as well, because the kept music is still fading.
TEST_F(FrameLoopTest, InactiveWindowLeavesEffectFadesAloneUnlessTheyKeepPlaying)
{
    g_isActive = false;
    m_engine.sounds.fadeStepsLeft = 3;
    Run();
    EXPECT_EQ(m_engine.sounds.fadeUpdates, 0);
}

TEST_F(FrameLoopTest, ALostDeviceSkipsFramesUntilItCanBeUsedAgain)
{
    g_isDeviceLost = true;
    // One answer is used up per pass: the passes at 1000 and 1016 are skipped, and the frame runs
    // at 1032.
    m_engine.device.cooperativeLevels = {D3DERR_DEVICELOST, D3DERR_DEVICELOST, D3D_OK};
    m_quitAfter = 1;
    Run();
    EXPECT_EQ(m_engine.device.cooperativeTests, 3);
    EXPECT_FALSE(g_isDeviceLost);
    EXPECT_EQ(m_frameTimes, (std::vector<DWORD>{1032}));
    EXPECT_EQ(m_engine.music.fadeUpdates, 3);  // two skipped frames and the one that ran
}

TEST_F(FrameLoopTest, ADeviceThatCannotBeResetWithoutTheGameObjectEndsTheLoop)
{
    g_isDeviceLost = true;
    m_engine.device.cooperativeLevels = {D3DERR_DEVICENOTRESET};
    Run();
    EXPECT_EQ(m_engine.keys.updates, 0);
    EXPECT_TRUE(g_isDeviceLost);
}

// Both fades are stepped on every pass until the longer one is done, so the music gets 4 updates
// although it needs only 2.
TEST_F(FrameLoopTest, ExitFadeStepsBothFadesUntilNothingFades)
{
    g_pPlayBGM = CreateZeroFilled<CPlayBGM>();
    m_engine.music.fadeStepsLeft = 2;
    m_engine.sounds.fadeStepsLeft = 4;
    FrameClock frames;
    FadeOutAudio(frames);
    EXPECT_EQ(m_engine.sounds.fadeOutAlls, 1);
    EXPECT_EQ(m_engine.sounds.fadeUpdates, 4);
    EXPECT_EQ(m_engine.music.fadeUpdates, 4);
    DestroyZeroFilled(g_pPlayBGM);
    g_pPlayBGM = nullptr;
}

}  // namespace
