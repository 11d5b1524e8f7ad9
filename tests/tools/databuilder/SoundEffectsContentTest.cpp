// The 77 synthesised sound effects: WAVE images in the form the engine reads, loaded and played
// by the engine's effect object from the pack, audible, short and clean.
#include "ContentPack.h"

#include "Vemo.h"
#include "common/LittleEndian.h"
#include "platform/dsound.h"
#include "platform/testing.h"
#include "sound/SoundEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const ContentEntry& EffectEntry(int effect)
{
    return BuiltContent().at(kFirstSoundEffectEntry + effect);
}

struct Samples {
    std::vector<int> values;
    int peak = 0;
    double rms = 0.0;
};

// The samples of a mono 16-bit image whose header has been checked.
Samples ReadSamples(const std::vector<std::uint8_t>& image)
{
    Samples samples;
    double sum = 0.0;
    for (std::size_t at = 44; at + 1 < image.size(); at += 2) {
        const int value = static_cast<std::int16_t>(LoadLE16(&image[at]));
        samples.values.push_back(value);
        samples.peak = std::max(samples.peak, std::abs(value));
        sum += static_cast<double>(value) * value;
    }
    samples.rms = samples.values.empty() ? 0.0 : std::sqrt(sum / samples.values.size());
    return samples;
}

TEST(SoundEffectsContentTest, EveryEffectIsAPlainPcmWave)
{
    for (int effect = 0; effect < kSoundEffectCount; ++effect) {
        SCOPED_TRACE(SoundEffectUse(effect));
        const ContentEntry& entry = EffectEntry(effect);
        const std::vector<std::uint8_t>& image = entry.bytes;
        EXPECT_TRUE(entry.partial);  // sound entries are read partially scrambled
        ASSERT_GT(image.size(), 44u);
        EXPECT_EQ(std::memcmp(image.data(), "RIFF", 4), 0);
        EXPECT_EQ(LoadLE32(&image[4]), image.size() - 8);
        EXPECT_EQ(std::memcmp(&image[8], "WAVE", 4), 0);
        EXPECT_EQ(std::memcmp(&image[12], "fmt ", 4), 0);
        EXPECT_EQ(LoadLE32(&image[16]), 16u);
        EXPECT_EQ(LoadLE16(&image[20]), WAVE_FORMAT_PCM);
        EXPECT_EQ(LoadLE16(&image[22]), 1);
        EXPECT_EQ(LoadLE32(&image[24]), kSoundEffectRate);
        EXPECT_EQ(LoadLE32(&image[28]), kSoundEffectRate * 2);
        EXPECT_EQ(LoadLE16(&image[32]), 2);
        EXPECT_EQ(LoadLE16(&image[34]), 16);
        EXPECT_EQ(std::memcmp(&image[36], "data", 4), 0);
        EXPECT_EQ(LoadLE32(&image[40]), image.size() - 44);
    }
}

// Short, audible, well below clipping, and starting and ending near silence so that no click
// sounds when an effect starts or stops.
TEST(SoundEffectsContentTest, EveryEffectIsShortAudibleAndClean)
{
    for (int effect = 0; effect < kSoundEffectCount; ++effect) {
        SCOPED_TRACE(SoundEffectUse(effect));
        const Samples samples = ReadSamples(EffectEntry(effect).bytes);
        ASSERT_FALSE(samples.values.empty());
        EXPECT_LE(samples.values.size(), kSoundEffectRate * 12 / 10);
        EXPECT_LE(samples.peak, 32767 * 85 / 100);
        EXPECT_GE(samples.peak, 32767 / 5);
        EXPECT_GE(samples.rms, 600.0);
        EXPECT_LE(std::abs(samples.values.front()), 32767 / 50);
        EXPECT_LE(std::abs(samples.values.back()), 32767 / 100);
    }
}

TEST(SoundEffectsContentTest, EffectsAreTheSameEveryBuild)
{
    for (int effect : {0, 33, 76}) {
        EXPECT_EQ(SoundEffectWave(effect), EffectEntry(effect).bytes);
    }
}

// The engine's effect object reads all 77 from the pack as the game loads them and plays each.
class SoundEffectsEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformSetManualSoundMixing(true);
        m_sounds = CreateSoundStatic();
        ASSERT_EQ(m_sounds->Initialize(kSoundEffectCount, 0, 150, true), S_OK);
    }
    void TearDown() override
    {
        m_sounds->Release();
        PlatformSetManualSoundMixing(false);
    }

    CContentPack m_pack;
    Vemo::CSoundStatic* m_sounds = nullptr;
};

TEST_F(SoundEffectsEngineTest, TheEngineLoadsAndPlaysEveryEffect)
{
    for (int effect = 0; effect < kSoundEffectCount; ++effect) {
        ASSERT_TRUE(m_sounds->Load(effect, kFirstSoundEffectEntry + effect, false, false, true)) << effect;
    }
    ASSERT_TRUE(m_sounds->SetVolume(10));
    for (int effect = 0; effect < kSoundEffectCount; ++effect) {
        SCOPED_TRACE(SoundEffectUse(effect));
        m_sounds->Play(effect);
        std::vector<std::int16_t> out(2 * 8192);
        int loudest = 0;
        for (int block = 0; block < 8; ++block) {
            PlatformMixSound(out.data(), out.size() / 2);
            for (std::int16_t value : out) {
                loudest = std::max(loudest, std::abs(static_cast<int>(value)));
            }
        }
        EXPECT_GT(loudest, 1000);
        EXPECT_LT(loudest, 32767);
        m_sounds->Stop(effect);
        PlatformMixSound(out.data(), out.size() / 2);
    }
}

}  // namespace
