/*
 * Drives Vemo::CSoundStatic through a mixer that advances only when a test asks for frames, so the
 * output can be predicted sample by sample. A test builds a wave in memory whose samples all hold
 * one value, stores it in a pack or as a loose file, loads it into a sound slot and compares the
 * mixed left channel with that value. Since the samples are equal, the level also counts the
 * voices that sound together. The mixing mode, the clock and the pack directory outlive a single
 * object, so they are set before the sounds are created and undone after their release.
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PackDirectory.h"
#include "SoundDevice.h"
#include "Vemo.h"
#include "common/LittleEndian.h"
#include "packwriter/PackWriter.h"
#include "platform/dsound.h"
#include "platform/testing.h"
#include "platform/time.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The offset is taken before the resize and the address after it, because growing the vector can
// move its storage.
void Append32(Bytes& bytes, std::uint32_t value)
{
    const std::size_t at = bytes.size();
    bytes.resize(at + 4);
    StoreLE32(&bytes[at], value);
}

// Copies exactly four characters of id, so shorter names need trailing spaces, as in "fmt ". The
// size field counts the body alone, and the next chunk follows directly: a 7-byte body takes 15
// bytes in all.
void AppendChunk(Bytes& bytes, const char* id, const Bytes& body)
{
    bytes.insert(bytes.end(), id, id + 4);
    Append32(bytes, static_cast<std::uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
}

// A 16-bit mono wave file at 44100 Hz holding frames samples of value, with extra chunks before
// the samples.
Bytes Wave(std::int16_t value, std::size_t frames, const std::vector<std::pair<const char*, Bytes>>& before = {})
{
    // Without extra chunks the finished file has fixed offsets: RIFF at 0, WAVE at 8, the fmt
    // header at 12 with its size at 16, the format at 20, the data header at 36 with its size at
    // 40, and the samples from 44. BadWaves patches these offsets directly, so a change of layout
    // here must be carried over there.
    Bytes format(16);
    StoreLE16(&format[0], WAVE_FORMAT_PCM);
    StoreLE16(&format[2], 1);
    StoreLE32(&format[4], 44100);
    // Bytes per second: 44100 frames of 2 bytes each. The 2 in the next field is that frame size.
    StoreLE32(&format[8], 88200);
    StoreLE16(&format[12], 2);
    StoreLE16(&format[14], 16);
    Bytes samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        StoreLE16(&samples[i * 2], static_cast<std::uint16_t>(value));
    }
    Bytes body = {'W', 'A', 'V', 'E'};
    AppendChunk(body, "fmt ", format);
    for (const auto& chunk : before) {
        AppendChunk(body, chunk.first, chunk.second);
    }
    AppendChunk(body, "data", samples);
    Bytes file;
    AppendChunk(file, "RIFF", body);
    return file;
}

// 64 frames are 128 bytes of samples, short enough to mix to the end within a test. Eight voices
// of 1000 add up to 8000, which still fits a 16-bit sample, so sums stay exact.
constexpr std::size_t kFrames = 64;
constexpr std::int16_t kValue = 1000;
constexpr int kEntry = 0;

// Effects on the manually driven mixer, read from a pack in a temporary folder; sleeping only
// moves a fake clock.
class SoundStaticTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        PlatformSetManualSoundMixing(true);
        PlatformSetClock(&m_clock);
        m_sounds = CreateSoundStatic();
        // Slots 0 to 3 can be used afterwards; the tests load into slot 3 and expect slot 4 to be
        // refused.
        ASSERT_EQ(m_sounds->Initialize(4, 0, 150, true), S_OK);
    }

    // Undoes SetUp in reverse. The clock is reset here because the platform holds a pointer to
    // m_clock, a member that dies with the fixture.
    void TearDown() override
    {
        m_sounds->Release();
        DestroyPackDirectory();
        PlatformSetClock(nullptr);
        PlatformSetManualSoundMixing(false);
        TempFolderTest::TearDown();
    }

    // Entries are numbered in the order given, from 0. A failing ASSERT leaves only this helper,
    // not the test that called it.
    void WritePack(const std::vector<Bytes>& entries)
    {
        CPackWriter writer;
        for (const Bytes& entry : entries) {
            writer.Add(entry, PackScrambleMode::Partial);
        }
        ASSERT_TRUE(writer.Write("Pack.dat"));
        ASSERT_TRUE(CreatePackDirectory(1));
        ASSERT_EQ(OpenPackDirectory("Pack.dat", 0), PackOpenError::None);
    }

    void LoadFromPack(int sound, bool loop = false)
    {
        WritePack({Wave(kValue, kFrames)});
        ASSERT_TRUE(m_sounds->Load(sound, kEntry, false, loop, true));
    }

    // The left channel of the next frames of output.
    static std::vector<int> Mix(std::size_t frames)
    {
        // The output interleaves left and right, so each frame takes two values. Mixing also moves
        // playback on: a Mix(1) used as a check consumes one frame of every playing voice.
        std::vector<std::int16_t> out(frames * 2);
        PlatformMixSound(out.data(), frames);
        std::vector<int> left(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            left[i] = out[2 * i];
        }
        return left;
    }

    // The expected sum of voices equal samples at an attenuation in hundredths of a decibel. For
    // -2000 the factor is 10^-1, so 1000 becomes 100; for 0 it stays 1000.
    static int Level(int attenuation, int voices = 1)
    {
        return static_cast<int>(std::lround(kValue * voices * std::pow(10.0, attenuation / 2000.0)));
    }

    static DWORD Now(void* context) { return *static_cast<DWORD*>(context); }
    static void Advance(void* context, DWORD ms) { *static_cast<DWORD*>(context) += ms; }

    Vemo::CSoundStatic* m_sounds = nullptr;
    DWORD m_now = 0;
    // Both callbacks get &m_now as their context, so reading and advancing the clock work on this
    // fixture's own counter.
    PlatformClock m_clock{&Now, &Advance, &m_now};
};

TEST_F(SoundStaticTest, PlayedEffectSoundsItsSamplesAtTheVolumeLevel)
{
    LoadFromPack(0);
    // Until a volume level is set, every buffer refuses the volume and nothing sounds.
    m_sounds->Play(0);
    EXPECT_EQ(Mix(1)[0], 0);

    for (int level : {10, 5, 1}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(m_sounds->SetVolume(level));
        m_sounds->Play(0);
        // One frame more than the effect holds, so the voice has ended before the next level is
        // tried and the passes don't add up.
        const std::vector<int> out = Mix(kFrames + 1);
        EXPECT_NEAR(out[0], Level(VolumeLevelTable[level]), 1);
        EXPECT_NEAR(out[kFrames - 1], Level(VolumeLevelTable[level]), 1);
        EXPECT_EQ(out[kFrames], 0);  // a one-shot stops at its end
    }

    // Level 0 is accepted and silent, while 11 lies beyond the highest level and is refused.
    ASSERT_TRUE(m_sounds->SetVolume(0));
    m_sounds->Play(0);
    EXPECT_EQ(Mix(1)[0], 0);
    EXPECT_FALSE(m_sounds->SetVolume(11));
}

TEST_F(SoundStaticTest, EightVoicesSoundAtOnceAndANinthOneShotIsDropped)
{
    LoadFromPack(0);
    m_sounds->SetVolume(10);
    for (int play = 0; play < 9; ++play) {
        m_sounds->Play(0);
    }
    // Nine plays give 8000 and not 9000. The exact comparison also relies on level 10 leaving
    // samples unattenuated.
    EXPECT_EQ(Mix(1)[0], 8 * kValue);

    // Voices that ended are reused once Play sees their stop events, one per call.
    Mix(kFrames);
    // The check took the first frame and the mix of 64 covers the remaining 63, so the eight
    // voices have all run out by now. Nine plays again give eight voices, which shows that each of
    // the first eight calls found one to reuse.
    for (int play = 0; play < 9; ++play) {
        m_sounds->Play(0);
    }
    EXPECT_EQ(Mix(1)[0], 8 * kValue);
}

TEST_F(SoundStaticTest, LoopingEffectWithEveryVoiceBusyStartsOverOnVoiceZero)
{
    LoadFromPack(0, true);
    m_sounds->SetVolume(10);
    for (int play = 0; play < 8; ++play) {
        m_sounds->Play(0);
    }
    // 96 frames are one and a half passes of the loop; a one-shot would have gone silent after 64.
    Mix(kFrames * 3 / 2);  // the loops keep going
    EXPECT_EQ(Mix(1)[0], 8 * kValue);

    // Unlike a ninth one-shot, this call changes what is heard: the level falls from 8000 to 1000,
    // so the other seven voices stop and a single one is left.
    m_sounds->Play(0);
    EXPECT_EQ(Mix(1)[0], kValue);
}

TEST_F(SoundStaticTest, StopSilencesEveryVoiceAndPlayReclaimsThemOneAtATime)
{
    LoadFromPack(0, true);
    m_sounds->SetVolume(10);
    for (int play = 0; play < 3; ++play) {
        m_sounds->Play(0);
    }
    m_sounds->Stop(0);
    EXPECT_EQ(Mix(1)[0], 0);
    // One play after the stop must give one voice. A level of 3000 here would mean that the
    // stopped voices had come back with it.
    m_sounds->Play(0);
    EXPECT_EQ(Mix(1)[0], kValue);
    m_sounds->Play(0);
    m_sounds->Play(0);
    EXPECT_EQ(Mix(1)[0], 3 * kValue);
}

TEST_F(SoundStaticTest, FadeOutTakesItsStepsAndStopsTheVoice)
{
    LoadFromPack(0, true);
    m_sounds->SetVolume(10);
    m_sounds->Play(0);
    m_sounds->FadeOut(0);
    // The state is checked before each update, so a fade that finishes in fewer than eight steps
    // fails as well as one that takes more.
    for (int update = 1; update <= 8; ++update) {
        EXPECT_TRUE(m_sounds->IsAnyFading());
        m_sounds->UpdateFades();
    }
    EXPECT_FALSE(m_sounds->IsAnyFading());
    EXPECT_EQ(Mix(1)[0], 0);
}

TEST_F(SoundStaticTest, VolumeChangeLeavesFadeOutsAndFadeInReversesThemFromTheReachedStep)
{
    LoadFromPack(0, true);
    m_sounds->SetVolume(10);
    m_sounds->Play(0);
    m_sounds->FadeOut(0);
    for (int update = 0; update < 3; ++update) {
        m_sounds->UpdateFades();
    }
    // Volumes are attenuations with 0 as the loudest, so a fade under way reads as a negative
    // number.
    LONG reached = 0;
    ASSERT_TRUE(m_sounds->GetVolume(0, &reached));
    EXPECT_LT(reached, 0);

    // The new level applies to idle voices, not to the one fading out.
    ASSERT_TRUE(m_sounds->SetVolume(5));
    LONG volume = 0;
    m_sounds->GetVolume(0, &volume);
    EXPECT_EQ(volume, reached);

    // Turned around after 3 of 8 steps, the fade-in starts at step 5 and ends at the level
    // after 3 updates.
    m_sounds->FadeIn(0);
    for (int update = 0; update < 3; ++update) {
        EXPECT_TRUE(m_sounds->IsAnyFading());
        m_sounds->UpdateFades();
    }
    EXPECT_FALSE(m_sounds->IsAnyFading());
    m_sounds->GetVolume(0, &volume);
    EXPECT_EQ(volume, VolumeLevelTable[5]);
    EXPECT_NEAR(Mix(1)[0], Level(VolumeLevelTable[5]), 1);
}

TEST_F(SoundStaticTest, FadeInOfAStoppedEffectStartsFromSilence)
{
    LoadFromPack(0, true);
    m_sounds->SetVolume(10);
    // No Play comes first: FadeIn has to start the voice itself, at the minimum volume, and reach
    // the full level after eight updates.
    m_sounds->FadeIn(0);
    LONG volume = 0;
    m_sounds->GetVolume(0, &volume);
    EXPECT_EQ(volume, DSBVOLUME_MIN);
    for (int update = 0; update < 8; ++update) {
        m_sounds->UpdateFades();
    }
    EXPECT_EQ(Mix(1)[0], kValue);
}

TEST_F(SoundStaticTest, PauseAllStopsVoicesAndResumesThemWhereTheyWere)
{
    LoadFromPack(0);
    m_sounds->SetVolume(10);
    m_sounds->Play(0);
    Mix(10);
    // The argument tells whether sounds should run: false pauses them and true resumes them.
    m_sounds->PauseAll(false);
    EXPECT_EQ(Mix(kFrames)[0], 0);
    m_sounds->PauseAll(true);
    // 54 frames were left.
    const std::vector<int> out = Mix(kFrames);
    // Ten of 64 frames were played before the pause, so indices 0 to 53 still sound. Had the voice
    // started over, index 54 would sound too.
    EXPECT_EQ(out[53], kValue);
    EXPECT_EQ(out[54], 0);
}

TEST_F(SoundStaticTest, LostBuffersGetTheirSamplesBackFromTheirSource)
{
    LoadFromPack(0);
    m_sounds->SetVolume(10);

    // Noticed by the restore of the frame loop.
    PlatformLoseSoundBuffers();
    m_sounds->RestoreLostBuffers();
    m_sounds->Play(0);
    EXPECT_EQ(Mix(1)[0], kValue);

    // Noticed by Play, which plays after reloading.
    Mix(kFrames);
    // RestoreLostBuffers isn't called this time, so Play alone has to notice the loss. The mix
    // before it lets the earlier voice end, so a single voice is expected.
    PlatformLoseSoundBuffers();
    m_sounds->Play(0);
    EXPECT_EQ(Mix(1)[0], kValue);
}

TEST_F(SoundStaticTest, UnloadedOrUnknownEffectsDoNothing)
{
    m_sounds->SetVolume(10);
    // Slot 1 exists but was never loaded; -1 and 4 lie just outside the range on either side.
    for (int sound : {1, -1, 4}) {
        m_sounds->Play(sound);
        m_sounds->Resume(sound);
        m_sounds->FadeIn(sound);
        m_sounds->FadeOut(sound);
        m_sounds->Stop(sound);
        LONG volume = 0;
        EXPECT_FALSE(m_sounds->GetVolume(sound, &volume));
    }
    EXPECT_FALSE(m_sounds->Load(4, kEntry, false, false, true));
    EXPECT_FALSE(m_sounds->IsAnyFading());
    EXPECT_EQ(Mix(1)[0], 0);
}

// A wave file with one change; every case must be refused cleanly.
struct BadWave {
    const char* name;
    // Changes the bytes in place and may shorten them. It is given an intact file made by Wave
    // without extra chunks.
    std::function<void(Bytes&)> spoil;
};

const std::vector<BadWave>& BadWaves()
{
    // Built once, so the returned reference stays valid and the order is stable; the pack test
    // uses a case's index as its entry number. The oversized data case claims 129 bytes where 128
    // exist, and cutting at 40 leaves the data id without its size.
    static const std::vector<BadWave> cases = {
        {"no RIFF", [](Bytes& w) { w[0] = 'X'; }},
        {"no WAVE", [](Bytes& w) { w[8] = 'X'; }},
        {"no fmt", [](Bytes& w) { w[12] = 'X'; }},
        {"format chunk of 20 bytes", [](Bytes& w) { StoreLE32(&w[16], 20); }},
        {"format chunk of 15 bytes", [](Bytes& w) { StoreLE32(&w[16], 15); }},
        {"format chunk past the end", [](Bytes& w) { w.resize(30); }},
        {"cut in the header", [](Bytes& w) { w.resize(19); }},
        {"empty", [](Bytes& w) { w.clear(); }},
        {"no data chunk", [](Bytes& w) { std::memcpy(&w[36], "date", 4); }},
        {"data larger than the file", [](Bytes& w) { StoreLE32(&w[40], kFrames * 2 + 1); }},
        {"data size near 4 GiB", [](Bytes& w) { StoreLE32(&w[40], 0xFFFFFFF0u); }},
        {"cut inside a chunk header", [](Bytes& w) { w.resize(40); }},
        {"chunk size that wraps the offset", [](Bytes& w) { std::memcpy(&w[36], "LIST", 4);
                                                            // A reader that adds this size to the body's offset
                                                            // 44 in 32-bit arithmetic gets 40, which lies before
                                                            // the body, so it would step backwards instead of
                                                            // past the end.
                                                            StoreLE32(&w[40], 0xFFFFFFFCu); }},
        {"no samples", [](Bytes& w) { StoreLE32(&w[40], 0); w.resize(44); }},
    };
    return cases;
}

TEST_F(SoundStaticTest, CorruptLooseWaveFilesAreRefused)
{
    std::filesystem::create_directory("Sound");
    for (const BadWave& bad : BadWaves()) {
        SCOPED_TRACE(bad.name);
        Bytes wave = Wave(kValue, kFrames);
        bad.spoil(wave);
        // The file name is the slot number in three digits. Each case overwrites the same file, so
        // a refusal must come from the bytes just written.
        WriteFile("Sound/002.wav", std::string(wave.begin(), wave.end()));
        EXPECT_FALSE(m_sounds->Load(2, kEntry, true, false, true));
    }
    // A file that isn't there is refused in the same way as a damaged one.
    std::filesystem::remove("Sound/002.wav");
    EXPECT_FALSE(m_sounds->Load(2, kEntry, true, false, true));
}

TEST_F(SoundStaticTest, CorruptPackEntriesAreRefused)
{
    std::vector<Bytes> entries;
    for (const BadWave& bad : BadWaves()) {
        Bytes wave = Wave(kValue, kFrames);
        bad.spoil(wave);
        entries.push_back(wave);
    }
    WritePack(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string name = BadWaves()[i].name;
        // Pack entries are not checked for the header's ids.
        const bool trusted = name == "no RIFF" || name == "no WAVE" || name == "no fmt";
        EXPECT_EQ(m_sounds->Load(1, static_cast<int>(i), false, false, true), trusted) << name;
    }
    // The index equals the number of entries, so it is the first one past the end.
    EXPECT_FALSE(m_sounds->Load(1, static_cast<int>(entries.size()), false, false, true));
}

TEST_F(SoundStaticTest, LooseFileSkipsChunksBeforeTheSamples)
{
    std::filesystem::create_directory("Sound");
    // The odd size of the first chunk puts the next header at an odd offset, so the walk over the
    // chunks is tested with a step of 15 bytes.
    const Bytes wave = Wave(kValue, kFrames, {{"LIST", Bytes(7, 'x')}, {"fact", Bytes(4, 0)}});
    WriteFile("Sound/003.wav", std::string(wave.begin(), wave.end()));
    // No pack is opened in this test and entry 999 doesn't exist, so the samples can come only
    // from the loose file.
    ASSERT_TRUE(m_sounds->Load(3, 999, true, false, true));
    m_sounds->SetVolume(10);
    m_sounds->Play(3);
    EXPECT_EQ(Mix(1)[0], kValue);
}

}  // namespace
