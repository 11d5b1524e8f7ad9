/*
 * Plays packed wave data through Vemo::CSound and checks the mixed output frame by frame. Playback
 * is split between the test, which pulls frames from a manual mixer, and the bank threads, which
 * refill a small ring buffer in real time, so the helpers alternate mixing with short real sleeps.
 * Open must run first in a test, since it writes the pack and creates the sound object that the
 * other helpers use. Entries hold raw samples without a wave header; their format is the one given
 * to Initialize.
 */
#include <chrono>
#include <thread>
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

// 16-bit stereo frames: left value, right -value.
Bytes Frames(const std::vector<int>& values)
{
    // Two 16-bit samples make a frame of 4 bytes. The opposite sign on the right makes swapped
    // channels visible, as the tests read the left one.
    Bytes bytes(values.size() * 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        StoreLE16(&bytes[i * 4], static_cast<std::uint16_t>(values[i]));
        StoreLE16(&bytes[i * 4 + 2], static_cast<std::uint16_t>(-values[i]));
    }
    return bytes;
}

// Counts from 1 to 1000 and starts again, so no value is 0. WaitForSound can then recognise the
// first frame, and a lost, repeated or misplaced frame shifts the numbers.
std::vector<int> Ramp(std::size_t frames)
{
    std::vector<int> values(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        values[i] = static_cast<int>(i % 1000) + 1;
    }
    return values;
}

std::vector<int> Constant(std::size_t frames, int value)
{
    return std::vector<int>(frames, value);
}

constexpr unsigned kBufferBytes = 4096;
// 4096 bytes give quarters of 1024 bytes, which are 256 stereo frames of 4 bytes.
constexpr std::size_t kQuarterFrames = kBufferBytes / 4 / 4;  // 16-bit stereo

// Wave streams on the manually driven mixer. The bank threads refill the buffer after each
// notification, so the test mixes a quarter at a time and gives them time in between.
class SoundTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        PlatformSetManualSoundMixing(true);
        PlatformSetClock(&m_clock);
    }

    void TearDown() override
    {
        // The sound is created by Open and not by SetUp, so it is still null when a test fails
        // before that point.
        if (m_sound != nullptr) {
            m_sound->Release();
        }
        DestroyPackDirectory();
        PlatformSetClock(nullptr);
        PlatformSetManualSoundMixing(false);
        TempFolderTest::TearDown();
    }

    void Open(const std::vector<Bytes>& entries, unsigned short channels = 2, unsigned short bits = 16)
    {
        CPackWriter writer;
        for (const Bytes& entry : entries) {
            writer.Add(entry, PackScrambleMode::Partial);
        }
        ASSERT_TRUE(writer.Write("Pack.dat"));
        ASSERT_TRUE(CreatePackDirectory(1));
        ASSERT_EQ(OpenPackDirectory("Pack.dat", 0), PackOpenError::None);
        m_sound = CreateSound();
        ASSERT_EQ(m_sound->Initialize(1, 0, kBufferBytes, 150, true, channels, 44100, bits), S_OK);
        ASSERT_TRUE(m_sound->SetVolume(10));
    }

    static int MixFrame()
    {
        std::int16_t frame[2] = {};
        PlatformMixSound(frame, 1);
        return frame[0];
    }

    // Sleeps in real time: the bank threads are real threads, and moving the fake clock would give
    // them no time to refill the buffer.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

    // Mixes single frames until one is not 0 (the bank has started), at most 5 s.
    static int WaitForSound()
    {
        // The frame that ends the wait has been consumed, so it is returned for the caller to
        // count as the first of the entry. After 2500 attempts without sound the result is 0.
        for (int attempt = 0; attempt < 2500; ++attempt) {
            const int value = MixFrame();
            if (value != 0) {
                return value;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return 0;
    }

    // The left channel of quarters of output, each followed by time for the bank thread.
    static std::vector<int> MixQuarters(int quarters)
    {
        std::vector<int> left;
        for (int q = 0; q < quarters; ++q) {
            // Mixing more than a quarter at a stretch could overtake the bank thread and replay
            // old data, hence the pause after each one.
            std::vector<std::int16_t> out(kQuarterFrames * 2);
            PlatformMixSound(out.data(), kQuarterFrames);
            for (std::size_t i = 0; i < kQuarterFrames; ++i) {
                left.push_back(out[2 * i]);
            }
            Settle();
        }
        return left;
    }

    // Plays entry on channel 0 and records its output until well after its end.
    std::vector<int> PlayAndRecord(int entry, int quarters)
    {
        m_sound->Play(0, entry);
        // The result has 1 + quarters x 256 frames: the one found by waiting, then the quarters.
        // With 10 quarters that is 2561, well past the longest entry of 1297 frames.
        std::vector<int> out = {WaitForSound()};
        Settle();
        const std::vector<int> rest = MixQuarters(quarters);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }

    static DWORD Now(void* context) { return *static_cast<DWORD*>(context); }
    static void Advance(void* context, DWORD ms) { *static_cast<DWORD*>(context) += ms; }

    Vemo::CSound* m_sound = nullptr;
    DWORD m_now = 0;
    PlatformClock m_clock{&Now, &Advance, &m_now};
};

struct EntryCase {
    const char* name;
    std::size_t frames;
};

TEST_F(SoundTest, EntryPlaysOnceThenItsBankStops)
{
    // The lengths are 100, 700, 768 and 1297 frames against a buffer of 1024. They cover an end
    // inside a quarter, an end exactly on a boundary and a wrap around the whole buffer.
    const EntryCase cases[] = {
        {"shorter than a quarter", 100},
        {"over two quarters", 700},
        {"exactly three quarters", 3 * kQuarterFrames},
        {"longer than the buffer", 5 * kQuarterFrames + 17},
    };
    std::vector<Bytes> entries;
    for (const EntryCase& c : cases) {
        entries.push_back(Frames(Ramp(c.frames)));
    }
    Open(entries);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::vector<int> out = PlayAndRecord(static_cast<int>(i), 10);
        std::vector<int> expected = Ramp(cases[i].frames);
        // A stopped bank stays silent; one that ran on would loop back into old quarters.
        expected.resize(out.size(), 0);
        EXPECT_EQ(out, expected);
    }
}

TEST_F(SoundTest, NewEntryStartsOnTheOtherBankWhileTheOldOneFadesOut)
{
    // The constants 1000 and 50 tell the banks apart in the sum: 1000 is the old one alone, 1050
    // both and 50 the new one alone.
    Open({Frames(Constant(8 * kQuarterFrames, 1000)), Frames(Constant(8 * kQuarterFrames, 50))});
    m_sound->Play(0, 0);
    ASSERT_EQ(WaitForSound(), 1000);
    Settle();

    m_sound->Play(0, 1);
    int mixed = 0;
    // The new bank starts on its own thread, so the test mixes single frames until both are heard
    // before it takes the first fade step.
    for (int attempt = 0; attempt < 2500 && mixed != 1050; ++attempt) {
        mixed = MixFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(mixed, 1050);

    for (int update = 1; update <= 8; ++update) {
        EXPECT_TRUE(m_sound->IsAnyFading());
        m_sound->UpdateFade();
        if (update == 4) {
            EXPECT_NEAR(MixFrame(), 500 + 50, 1);  // halfway in amplitude
        }
    }
    EXPECT_FALSE(m_sound->IsAnyFading());
    EXPECT_EQ(MixFrame(), 50);
    // Starts at 1 so that the expected 0 has to be written by the call. It is the volume of the
    // new entry, not of the faded one.
    LONG volume = 1;
    ASSERT_TRUE(m_sound->GetVolume(0, &volume));
    EXPECT_EQ(volume, 0);
}

TEST_F(SoundTest, EntryBeyondThePackStartsNothing)
{
    Open({Frames(Ramp(100))});
    m_sound->Play(0, 1);
    // Waits about 50 ms in all, so that a bank started by mistake would have time to be heard.
    for (int attempt = 0; attempt < 25; ++attempt) {
        EXPECT_EQ(MixFrame(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The channel still plays the next entry, on its other bank.
    m_sound->Play(0, 0);
    EXPECT_EQ(WaitForSound(), 1);
}

TEST_F(SoundTest, EightBitDataIsPaddedWith128)
{
    Open({Bytes(100, 0xC0)}, 1, 8);
    m_sound->Play(0, 0);
    // Unsigned 8-bit samples are centred on 128, so 0xC0 (192) becomes (192 - 128) x 256 = 16384.
    // Padding with 0 would come out as -32768 instead of silence.
    EXPECT_EQ(WaitForSound(), 16384);
    Settle();
    const std::vector<int> out = MixQuarters(6);  // quarters of 8-bit mono are 4 times as long
    // 99 because WaitForSound already took the first of the 100 frames.
    std::vector<int> expected(99, 16384);
    expected.resize(out.size(), 0);
    EXPECT_EQ(out, expected);
}

}  // namespace
