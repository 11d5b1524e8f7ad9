/*
 * Exercises the sound-effect player CPlaySE at two levels. The first tests hand it a recording
 * double through g_pSoundStatic and compare the load, volume and play calls that arrive there; the
 * later ones load generated wave files through the engine library and read mixed samples back. In
 * both, requests are made between BeginFrame and NextFrame, with PlayDeferred near the end, and
 * their order matters because an earlier request in a frame can silence a later one. The tests
 * share g_pSoundStatic and g_config.SoundVol, so the fixtures set both before each test and
 * restore the volume afterwards.
 */
#include "frame/PlaySE.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Vemo.h"
#include "common/PackEntries.h"
#include "frame/Config.h"
#include "frame/Globals.h"
#include "platform/dsound.h"
#include "platform/library.h"
#include "platform/testing.h"
#include "platform/time.h"
#include "headless/FakeEngine.h"
#include "support/TempFolder.h"

namespace {

// Records what the player asks of the effects.
class RecordingSoundStatic : public FakeSoundStatic {
public:
    struct LoadCall {
        int sound;
        int entry;
        bool fromLooseFile;
    };

    // The call is recorded before its result is decided, so a failing load is counted too.
    bool Load(int sound, int entry, bool fromLooseFile, bool loop, bool createVoices) override
    {
        EXPECT_FALSE(loop);
        EXPECT_TRUE(createVoices);
        loads.push_back({sound, entry, fromLooseFile});
        return sound != failingSound;
    }
    bool SetVolume(int level) override
    {
        // Refused levels are recorded as well, which lets a test tell a refused call from one that
        // was not made.
        volumes.push_back(level);
        return volumeWorks;
    }

    std::vector<LoadCall> loads;
    std::vector<int> volumes;
    // Effects are numbered from 0, so -1 makes no load fail.
    int failingSound = -1;
    bool volumeWorks = true;
};

class PlaySETest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_savedVolume = g_config.SoundVol;
        g_pSoundStatic = &m_sounds;
        g_config.SoundVol = 7;
    }
    void TearDown() override
    {
        g_config.SoundVol = m_savedVolume;
        TempFolderTest::TearDown();
    }

    // Declared first, so it is constructed before the sounds and the player and destroyed after
    // them.
    FakeEngine m_engine;  // error object and the other globals
    RecordingSoundStatic m_sounds;
    CPlaySE m_player;
    int m_savedVolume = 0;
};

TEST_F(PlaySETest, LooseFilesReplaceOnlyTheirOwnEffects)
{
    std::filesystem::create_directory("Sound");
    WriteFile("Sound/007.wav", "RIFF");
    ASSERT_TRUE(m_player.Load());

    // Asserted rather than expected, because the loop below indexes loads up to this count.
    ASSERT_EQ(m_sounds.loads.size(), static_cast<std::size_t>(kSoundEffectCount));
    for (int n = 0; n < kSoundEffectCount; ++n) {
        EXPECT_EQ(m_sounds.loads[n].sound, n);
        EXPECT_EQ(m_sounds.loads[n].entry, kFirstSoundEffectEntry + n);
        EXPECT_EQ(m_sounds.loads[n].fromLooseFile, n == 7) << n;
    }
    // Load applies the configured level exactly once, after which nothing else touches the volume.
    EXPECT_EQ(m_sounds.volumes, std::vector<int>{7});
}

TEST_F(PlaySETest, AFailedEffectFailsTheLoadAtOnce)
{
    m_sounds.failingSound = 3;
    EXPECT_FALSE(m_player.Load());
    // Effects 0, 1 and 2 load and effect 3 fails, which makes four calls; loading stops there and
    // the volume is not applied.
    EXPECT_EQ(m_sounds.loads.size(), 4u);
    EXPECT_TRUE(m_sounds.volumes.empty());
}

TEST_F(PlaySETest, RefusedVolumeIsAWarning)
{
    m_sounds.volumeWorks = false;
    EXPECT_TRUE(m_player.Load());
    m_player.SetVolume(3);
    EXPECT_EQ(g_config.SoundVol, 7);
    // One warning comes from Load applying level 7 and one from SetVolume(3). Both are 3, so the
    // number identifies the warning and not the level.
    EXPECT_EQ(m_engine.error.warnings, (std::vector<int>{3, 3}));

    m_sounds.volumeWorks = true;
    // The refused 3 was not stored, so the same level still counts as a change and is sent again.
    m_player.SetVolume(3);
    EXPECT_EQ(g_config.SoundVol, 3);
    // The current level again makes no call at all.
    m_player.SetVolume(3);
    EXPECT_EQ(m_sounds.volumes, (std::vector<int>{7, 3, 3}));
}

TEST_F(PlaySETest, EachEffectPlaysAtMostOnceAFrame)
{
    m_player.BeginFrame();
    m_player.Play(SoundDecide, true);
    m_player.Play(SoundDecide, true);
    m_player.Play(SoundCancel, true);
    m_player.NextFrame();
    m_player.BeginFrame();
    m_player.Play(SoundDecide, true);
    // The second SoundDecide of the first frame is dropped, while SoundCancel is tracked
    // separately. After NextFrame and BeginFrame effect 0 may sound again.
    EXPECT_EQ(m_sounds.played, (std::vector<int>{0, 1, 0}));
}

TEST_F(PlaySETest, OnlyTheLastDeferredRequestSoundsAtTheEndOfTheFrame)
{
    m_player.BeginFrame();
    m_player.Play(SoundMenuOpenClose, false);
    m_player.Play(SoundRefused, false);
    EXPECT_TRUE(m_sounds.played.empty());
    m_player.Play(SoundMenuOpenClose, true);  // already asked for in this frame
    m_player.PlayDeferred();
    // SoundRefused (4) replaced SoundMenuOpenClose as the deferred request. The replaced effect
    // stays marked for this frame, so even its immediate request makes no sound.
    EXPECT_EQ(m_sounds.played, std::vector<int>{4});

    // A new frame forgets an unplayed request.
    m_player.NextFrame();
    m_player.BeginFrame();
    m_player.Play(SoundNameKey, false);
    m_player.NextFrame();
    m_player.BeginFrame();
    m_player.PlayDeferred();
    EXPECT_EQ(m_sounds.played, std::vector<int>{4});
}

TEST_F(PlaySETest, MutedRequestsAreDroppedWithoutMarkingTheEffect)
{
    m_player.BeginFrame();
    m_player.Mute();
    m_player.Play(SoundCursor, true);
    m_player.Play(SoundMenuOpenClose, false);
    m_player.PlayDeferred();
    EXPECT_TRUE(m_sounds.played.empty());
    // No NextFrame comes between the muted request and this BeginFrame, yet the cursor sounds
    // again afterwards.
    m_player.BeginFrame();
    m_player.Play(SoundCursor, true);
    EXPECT_EQ(m_sounds.played, std::vector<int>{2});
}

TEST_F(PlaySETest, UnknownEffectNumbersAreIgnored)
{
    m_player.BeginFrame();
    // Valid numbers run from 0 to kSoundEffectCount - 1, so these are the nearest values outside
    // on both sides. The upper one is also tried as a deferred request.
    m_player.Play(static_cast<SoundEffect>(-1), true);
    m_player.Play(static_cast<SoundEffect>(kSoundEffectCount), true);
    m_player.Play(static_cast<SoundEffect>(kSoundEffectCount), false);
    m_player.PlayDeferred();
    EXPECT_TRUE(m_sounds.played.empty());
}

// --- Through the engine library and the mixer --------------------------------------------------

std::string Wave(std::int16_t value, std::size_t frames)
{
    // Wave files store numbers lowest byte first, whatever the byte order of the host.
    auto put32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            s.push_back(static_cast<char>(v >> (8 * i)));
        }
    };
    auto put16 = [](std::string& s, std::uint16_t v) {
        s.push_back(static_cast<char>(v));
        s.push_back(static_cast<char>(v >> 8));
    };
    std::string wave = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. With 32 frames of 2 bytes the field is 100.
    put32(wave, static_cast<std::uint32_t>(36 + frames * 2));
    wave += "WAVEfmt ";
    put32(wave, 16);
    put16(wave, WAVE_FORMAT_PCM);
    put16(wave, 1);
    put32(wave, 44100);
    // Bytes per second: 44100 mono frames of 2 bytes each.
    put32(wave, 88200);
    put16(wave, 2);
    put16(wave, 16);
    wave += "data";
    put32(wave, static_cast<std::uint32_t>(frames * 2));
    for (std::size_t i = 0; i < frames; ++i) {
        put16(wave, static_cast<std::uint16_t>(value));
    }
    return wave;
}

constexpr std::size_t kEffectFrames = 32;

// Effect n holds the value 100 × (n + 1), so the output tells which effects sound.
class PlaySEMixedTest : public PlaySETest {
protected:
    void SetUp() override
    {
        PlaySETest::SetUp();
        PlatformSetManualSoundMixing(true);
        PlatformSetClock(&m_clock);
        std::filesystem::create_directory("Sound");
        for (int n = 0; n < kSoundEffectCount; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "Sound/%03d.wav", n);
            WriteFile(name, Wave(static_cast<std::int16_t>(100 * (n + 1)), kEffectFrames));
        }
        m_library = LoadLibraryA(QUILL_GAME_DIR "/Data/Vemo.dll");
        // A failed assertion leaves SetUp early, which is why TearDown tests both pointers for
        // null.
        ASSERT_NE(m_library, nullptr);
        auto create = GetProcAddressAs<Vemo::CreateSoundStaticFn>(m_library, "CreateSoundStatic");
        ASSERT_NE(create, nullptr);
        m_engineSounds = create();
        ASSERT_EQ(m_engineSounds->Initialize(kSoundEffectCount, 0, 150, true), S_OK);
        // Replaces the recording double that the base SetUp installed; Load must come after this
        // to reach the engine's sounds.
        g_pSoundStatic = m_engineSounds;
        g_config.SoundVol = 5;
        ASSERT_TRUE(m_player.Load());
    }
    void TearDown() override
    {
        // The object's code lives in the library, so it is released before the library is
        // unloaded.
        if (m_engineSounds != nullptr) {
            m_engineSounds->Release();
        }
        g_pSoundStatic = &m_sounds;
        if (m_library != nullptr) {
            FreeLibrary(m_library);
        }
        // The clock is a member of this fixture and must not stay installed after it is destroyed.
        PlatformSetClock(nullptr);
        PlatformSetManualSoundMixing(false);
        PlaySETest::TearDown();
    }

    static int Mixed()
    {
        std::int16_t frame[2] = {};
        PlatformMixSound(frame, 1);
        return frame[0];
    }

    // Attenuation of 602 hundredths of a decibel is a factor of about 0.5, so a sum of 800 is
    // expected as about 400.
    static int AtLevel5(int value) { return static_cast<int>(std::lround(value * std::pow(10.0, -602 / 2000.0))); }

    static DWORD Now(void* context) { return *static_cast<DWORD*>(context); }
    static void Advance(void* context, DWORD ms) { *static_cast<DWORD*>(context) += ms; }

    HMODULE m_library = nullptr;
    Vemo::CSoundStatic* m_engineSounds = nullptr;
    DWORD m_now = 0;
    PlatformClock m_clock{&Now, &Advance, &m_now};
};

TEST_F(PlaySEMixedTest, EffectSoundsOnceAFrameAtTheEffectVolume)
{
    m_player.BeginFrame();
    m_player.Play(SoundCursor, true);
    m_player.Play(SoundCursor, true);
    m_player.Play(SoundRefused, true);
    EXPECT_NEAR(Mixed(), AtLevel5(300 + 500), 1);
    m_player.NextFrame();

    m_player.BeginFrame();
    m_player.Play(SoundCursor, true);
    // The cursor and refused effects of the first frame are still sounding, so the new cursor
    // voice adds to them: 300 + 500 + 300 gives about 550 at this level.
    EXPECT_NEAR(Mixed(), AtLevel5(300 + 500 + 300), 1);
}

TEST_F(PlaySEMixedTest, DeferredEffectSoundsOnlyAtTheEndOfTheFrame)
{
    m_player.BeginFrame();
    m_player.Play(SoundDecide, false);
    m_player.Play(SoundEnemyMiss, false);
    EXPECT_EQ(Mixed(), 0);
    m_player.PlayDeferred();
    m_player.NextFrame();
    // SoundEnemyMiss alone contributes 1000. Had the replaced SoundDecide sounded too, the sum
    // would be 1100.
    EXPECT_NEAR(Mixed(), AtLevel5(1000), 1);
}

}  // namespace
