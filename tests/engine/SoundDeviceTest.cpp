#include "SoundDevice.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/time.h"

namespace {

TEST(SoundDeviceTest, VolumeLevelsAreTwentyDecibelsPerDecadeOfAmplitude)
{
    EXPECT_EQ(VolumeLevelTable[0], DSBVOLUME_MIN);
    for (int level = 1; level < kVolumeLevelCount; ++level) {
        EXPECT_EQ(VolumeLevelTable[level], std::lround(2000.0 * std::log10(level / 10.0))) << level;
    }
    EXPECT_EQ(VolumeLevelTable[5], -602);
}

// Above full amplitude the attenuation goes above 0; only silence bounds it.
TEST(SoundDeviceTest, AttenuationOfAnAmplitudeIsTruncatedAndNoQuieterThanSilence)
{
    const struct {
        double amplitude;
        int attenuation;
    } cases[] = {
        {1.0, 0},   {0.5, -602},          {0.1, -2000},   {0.00001, -10000},  {0.70794578, -300},
        {1.5, 352}, {0.0, DSBVOLUME_MIN}, {1e-9, -10000}, {-1.0, DSBVOLUME_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AttenuationOfAmplitude(c.amplitude), c.attenuation) << c.amplitude;
    }
    EXPECT_DOUBLE_EQ(AmplitudeOfAttenuation(-2000), 0.1);
}

// The volumes a fade sets, one per update, until it ends.
std::vector<int> RunFade(FadeState& fade, bool* stopped)
{
    std::vector<int> volumes;
    *stopped = false;
    while (fade.mode != FADE_NONE && volumes.size() < 1000) {
        const FadeStepResult step = StepFade(fade);
        volumes.push_back(step.attenuation);
        *stopped = step.stop;
    }
    return volumes;
}

TEST(SoundDeviceTest, FadesStepLinearlyInAmplitude)
{
    FadeState fade{};
    bool stopped = false;
    // 150 ms: 8 steps from level 10 to silence, stopping at the end.
    BeginFade(fade, 0, DSBVOLUME_MIN, 150 / kFadeStepMs, 0, FADE_OUT_AND_STOP);
    EXPECT_EQ(fade.endAmplitude, 0.00001);
    const std::vector<int> out = RunFade(fade, &stopped);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[3], AttenuationOfAmplitude(1.0 + 4.0 / 8.0 * (0.00001 - 1.0)));
    EXPECT_EQ(out[3], -602);
    EXPECT_EQ(out.back(), DSBVOLUME_MIN);
    EXPECT_TRUE(stopped);

    // A fade shorter than one step ends on its first update, at its target, without a stop.
    BeginFade(fade, DSBVOLUME_MIN, -602, 10 / kFadeStepMs, 0, FADE_TO_LEVEL);
    EXPECT_EQ(RunFade(fade, &stopped), std::vector<int>{-602});
    EXPECT_FALSE(stopped);

    // A fade from above full volume sets full volume until its amplitude comes below 1, and a
    // target above full volume ends at full volume.
    BeginFade(fade, 352, 260, 4, 0, FADE_TO_LEVEL);
    EXPECT_EQ(RunFade(fade, &stopped), (std::vector<int>{0, 0, 0, 0}));

    // A fade turned around at step 5 of 8 takes the remaining 3 updates.
    BeginFade(fade, -1000, 0, 8, 5, FADE_TO_LEVEL);
    EXPECT_EQ(RunFade(fade, &stopped).size(), 3u);
}

// Sleeping (the 200 ms pause before the device goes) only moves a fake clock.
class SoundDeviceUsersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformSetManualSoundMixing(true);
        PlatformSetClock(&m_clock);
    }
    void TearDown() override
    {
        PlatformSetClock(nullptr);
        PlatformSetManualSoundMixing(false);
    }

    static DWORD Now(void* context) { return *static_cast<DWORD*>(context); }
    static void Advance(void* context, DWORD ms) { *static_cast<DWORD*>(context) += ms; }

    DWORD m_now = 0;
    PlatformClock m_clock{&Now, &Advance, &m_now};
};

TEST_F(SoundDeviceUsersTest, UsersShareOneDeviceUntilTheLastLeaves)
{
    AddSoundDeviceUser();
    AddSoundDeviceUser();
    ASSERT_EQ(CreateSoundDevice(), S_OK);
    IDirectSound8* device = g_soundDevice.device;
    ASSERT_EQ(CreateSoundDevice(), S_OK);
    EXPECT_EQ(g_soundDevice.device, device);
    EXPECT_NE(g_soundDevice.primaryBuffer, nullptr);
    EXPECT_NE(g_soundDevice.legacyDevice, nullptr);

    ASSERT_EQ(CreateKeepAliveBuffer(), S_OK);
    IDirectSoundBuffer8* keepAlive = g_soundDevice.keepAliveBuffer;
    ASSERT_EQ(CreateKeepAliveBuffer(), S_OK);
    EXPECT_EQ(g_soundDevice.keepAliveBuffer, keepAlive);
    DWORD status = 0;
    keepAlive->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    ReleaseSoundDevice();
    EXPECT_EQ(g_soundDevice.device, device);
    EXPECT_EQ(m_now, 0u);
    ReleaseSoundDevice();
    EXPECT_EQ(m_now, 200u);
    EXPECT_EQ(g_soundDevice.device, nullptr);
    EXPECT_EQ(g_soundDevice.keepAliveBuffer, nullptr);
    EXPECT_EQ(g_soundDevice.primaryBuffer, nullptr);
    EXPECT_EQ(g_soundDevice.legacyDevice, nullptr);
    EXPECT_EQ(g_soundDevice.userCount, 0);
}

TEST_F(SoundDeviceUsersTest, LastUserThatNeverMadeADeviceReleasesNothing)
{
    AddSoundDeviceUser();
    ReleaseSoundDevice();
    EXPECT_EQ(g_soundDevice.device, nullptr);
    EXPECT_EQ(g_soundDevice.userCount, 0);
}

TEST_F(SoundDeviceUsersTest, FillSoundBufferSetsEveryByte)
{
    AddSoundDeviceUser();
    ASSERT_EQ(CreateSoundDevice(), S_OK);
    ASSERT_EQ(CreateKeepAliveBuffer(), S_OK);
    ASSERT_EQ(FillSoundBuffer(g_soundDevice.keepAliveBuffer, 0x5A), S_OK);
    void* region = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(g_soundDevice.keepAliveBuffer->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(bytes, 0x40000u);
    const auto* data = static_cast<const BYTE*>(region);
    EXPECT_EQ(std::count(data, data + bytes, 0x5A), static_cast<std::ptrdiff_t>(bytes));
    g_soundDevice.keepAliveBuffer->Unlock(region, bytes, nullptr, 0);
    ReleaseSoundDevice();
}

}  // namespace
