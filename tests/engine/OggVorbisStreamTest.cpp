// The music streams on the manually driven mixer: small Ogg Vorbis files encoded here, played
// through the stream threads, and the mixed output compared with a plain decode of the same file.
#include <vorbis/vorbisenc.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "OggVorbisDerived.h"
#include "Vemo.h"
#include "platform/dsound.h"
#include "platform/sync.h"
#include "platform/testing.h"
#include "platform/time.h"
#include "support/TempFolder.h"

namespace {

using Samples = std::vector<std::int16_t>;  // interleaved stereo

constexpr unsigned kRate = 44100;
constexpr unsigned kQuarterFrames = 4096;
constexpr unsigned kBufferBytes = kQuarterFrames * 4 * 4;
constexpr std::size_t kMaxReadFrames = 1024;  // one decoder read of 4096 bytes

// A rising tone, different on each side, so that no stretch of it repeats.
Samples Chirp(std::size_t frames)
{
    Samples samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        samples[2 * i] = static_cast<std::int16_t>(9000.0 * std::sin(2.0 * M_PI * (220.0 * t + 300.0 * t * t)) + 500.0);
        samples[2 * i + 1] = static_cast<std::int16_t>(7000.0 * std::sin(2.0 * M_PI * (330.0 * t + 120.0 * t * t)) + 500.0);
    }
    return samples;
}

void AppendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

std::string EncodeOgg(const Samples& samples, const std::vector<std::string>& comments)
{
    vorbis_info info;
    vorbis_info_init(&info);
    EXPECT_EQ(vorbis_encode_init_vbr(&info, 2, kRate, 0.5f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const std::string& text : comments) {
        vorbis_comment_add(&comment, text.c_str());
    }
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    std::string out;
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(out, page);
                }
            }
        }
    };
    const std::size_t frames = samples.size() / 2;
    for (std::size_t at = 0; at < frames; at += 1024) {
        const std::size_t count = std::min<std::size_t>(1024, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            buffer[0][i] = samples[2 * (at + i)] / 32768.0f;
            buffer[1][i] = samples[2 * (at + i) + 1] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The whole file decoded in one go: what every stream of it must play.
Samples DecodeOgg(const std::string& path)
{
    Samples samples;
    OggVorbis_File decoder;
    if (ov_fopen(path.c_str(), &decoder) != 0) {
        ADD_FAILURE() << "cannot decode " << path;
        return samples;
    }
    char buffer[4096];
    int bitstream = 0;
    long read = 0;
    while ((read = ov_read(&decoder, buffer, sizeof buffer, 0, 2, 1, &bitstream)) != 0) {
        if (read > 0) {
            const auto* values = reinterpret_cast<const std::int16_t*>(buffer);
            samples.insert(samples.end(), values, values + read / 2);
        }
    }
    ov_clear(&decoder);
    return samples;
}

Vemo::OggLoadParams Params(const std::string& path, std::uint64_t loopStart = 0, std::uint64_t loopEnd = 0,
                           signed char segments = 0)
{
    Vemo::OggLoadParams params{};
    std::strncpy(params.path, path.c_str(), sizeof params.path - 1);
    params.loopStart = loopStart;
    params.loopEnd = loopEnd;
    params.volumeFactor = 1.0;
    params.loopSegmentCount = segments;
    return params;
}

// A mixer output frame by frame, in step with a stream's thread: before the mixer enters a quarter,
// the thread has written it.
class Listener {
public:
    // base: the quarters the stream had written before its play (or load with prefill) began.
    Listener(COggVorbisDerived& ogg, int stream, unsigned base) : m_ogg(ogg), m_stream(stream), m_base(base) {}

    // Waits until the stream sounds (its first frame is not silent) and takes that frame.
    bool Start()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            std::int16_t frame[2] = {};
            PlatformMixSound(frame, 1);
            if (frame[0] != 0 || frame[1] != 0) {
                m_heard.assign(frame, frame + 2);
                m_frames = 1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Mixes frames more. Past lastWaitedQuarter the thread writes nothing more (the data has ended)
    // and is not waited for.
    void Listen(std::size_t frames, std::size_t lastWaitedQuarter = SIZE_MAX)
    {
        while (frames > 0) {
            const std::size_t quarter = m_frames / kQuarterFrames;
            if (quarter <= lastWaitedQuarter) {
                WaitForQuarter(quarter);
            }
            const std::size_t count = std::min(frames, kQuarterFrames - m_frames % kQuarterFrames);
            Samples out(count * 2);
            PlatformMixSound(out.data(), count);
            m_heard.insert(m_heard.end(), out.begin(), out.end());
            m_frames += count;
            frames -= count;
        }
    }

    // Waits until the thread has taken the notification of the quarter the mixer is in.
    void Settle() { WaitForQuarter(m_frames / kQuarterFrames + 1); }

    const Samples& Heard() const { return m_heard; }

private:
    // Quarters 0 and 1 are written before play starts; the notification at the start of quarter q
    // has the thread write one more. Before the mixer enters quarter q the thread has taken the
    // notification of quarter q - 1, as it would in the time a quarter takes to play.
    void WaitForQuarter(std::size_t quarter)
    {
        const unsigned needed = m_base + static_cast<unsigned>(quarter) + 2;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_ogg.QuartersWrittenForTest(m_stream) < needed && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_GE(m_ogg.QuartersWrittenForTest(m_stream), needed) << "quarter " << quarter << " was never written";
    }

    COggVorbisDerived& m_ogg;
    int m_stream;
    unsigned m_base;
    std::size_t m_frames = 0;
    Samples m_heard;
};

// Frames [from, from + count) of heard equal frames [source, source + count) of the decode.
::testing::AssertionResult PlaysFrames(const Samples& heard, std::size_t from, const Samples& decoded,
                                       std::size_t source, std::size_t count)
{
    if ((from + count) * 2 > heard.size() || (source + count) * 2 > decoded.size()) {
        return ::testing::AssertionFailure() << "range outside the samples";
    }
    for (std::size_t i = 0; i < count * 2; ++i) {
        if (heard[from * 2 + i] != decoded[source * 2 + i]) {
            return ::testing::AssertionFailure() << "heard frame " << from + i / 2 << " differs from decoded frame "
                                                 << source + i / 2;
        }
    }
    return ::testing::AssertionSuccess();
}

bool IsSilent(const Samples& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](std::int16_t value) { return value == 0; });
}

class OggVorbisStreamTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        PlatformSetManualSoundMixing(true);
        PlatformSetClock(&m_clock);
        m_ogg = static_cast<COggVorbisDerived*>(CreateOggVorbis());
        ASSERT_NE(m_ogg, nullptr);
        ASSERT_EQ(m_ogg->Initialize(2, kBufferBytes, true, true, 2, kRate), S_OK);
    }

    void TearDown() override
    {
        if (m_ogg != nullptr) {
            m_ogg->Release();
        }
        PlatformSetClock(nullptr);
        PlatformSetManualSoundMixing(false);
        TempFolderTest::TearDown();
    }

    // Writes a chirp of frames as path and returns its plain decode.
    Samples WriteChirp(const std::string& path, std::size_t frames, const std::vector<std::string>& comments = {})
    {
        std::ofstream(path, std::ios::binary) << EncodeOgg(Chirp(frames), comments);
        return DecodeOgg(path);
    }

    Listener ListenerFor(int stream) { return Listener(*m_ogg, stream, m_ogg->QuartersWrittenForTest(stream)); }

    // The stream's thread is idle once it answers the length.
    bool ThreadIdle(int stream) { return m_ogg->GetLengthMs(stream) > 0.0; }

    static DWORD Now(void* context) { return static_cast<std::atomic<DWORD>*>(context)->load(); }
    static void Advance(void* context, DWORD ms) { *static_cast<std::atomic<DWORD>*>(context) += ms; }

    COggVorbisDerived* m_ogg = nullptr;
    std::atomic<DWORD> m_now{0};
    PlatformClock m_clock{&Now, &Advance, &m_now};
};

// The loop segment of the file's comments plays over and over with no frame lost or repeated. The
// decoder read that crosses the loop end is used in full, so up to one read after each jump comes
// from beyond the loop end (where the music continues as it does at the loop start).
TEST_F(OggVorbisStreamTest, LoopsOnItsLoopPointsWithoutAGap)
{
    constexpr std::size_t kLoopStart = 22050;
    constexpr std::size_t kLoopLength = 44100;
    constexpr std::size_t kLoopEnd = kLoopStart + kLoopLength;
    const Samples decoded = WriteChirp("loop.ogg", 88200, {"LOOPSTART=22050", "LOOPLENGTH=44100"});
    std::uint64_t loopStart = 0;
    std::uint64_t loopEnd = 0;
    m_ogg->GetLoopPoints("loop.ogg", &loopStart, &loopEnd);
    ASSERT_EQ(loopStart, kLoopStart);
    ASSERT_EQ(loopEnd, kLoopEnd);

    const Vemo::OggLoadParams params = Params("loop.ogg", loopStart, loopEnd, 1);
    ASSERT_TRUE(m_ogg->SetVolume(0, 10));
    ASSERT_TRUE(m_ogg->Load(0, &params, false, false));
    Listener listener = ListenerFor(0);
    m_ogg->Play(0);
    ASSERT_TRUE(listener.Start());
    listener.Listen(kLoopEnd + 2 * kLoopLength + 1000);

    const Samples& heard = listener.Heard();
    ASSERT_TRUE(PlaysFrames(heard, 0, decoded, 0, kLoopEnd));
    for (std::size_t frame = kLoopEnd; frame < heard.size() / 2; ++frame) {
        const std::size_t inLoop = (frame - kLoopStart) % kLoopLength;
        const std::size_t source = kLoopStart + inLoop;
        const bool fromLoop = PlaysFrames(heard, frame, decoded, source, 1);
        const bool beyondEnd = inLoop < kMaxReadFrames && PlaysFrames(heard, frame, decoded, source + kLoopLength, 1);
        ASSERT_TRUE(fromLoop || beyondEnd) << "frame " << frame;
    }
}

// Loop points that cannot be played end the loop cleanly: the thread neither spins nor hangs.
TEST_F(OggVorbisStreamTest, UnplayableLoopPointsEndTheLoopCleanly)
{
    constexpr std::size_t kFrames = 44100;
    const Samples decoded = WriteChirp("short.ogg", kFrames);
    const std::size_t lastDataQuarter = kFrames / kQuarterFrames;
    struct Case {
        const char* name;
        Vemo::OggLoadParams params;
        int loopCount;
        std::size_t restartAt;  // 0: the stream plays once and stops
    };
    Vemo::OggLoadParams startPastTheEnd = Params("short.ogg");
    startPastTheEnd.startSample = 100000;
    const Case cases[] = {
        {"loop start past the end", Params("short.ogg", 100000, 0, 1), INT_MAX, 0},
        {"start sample past the end", startPastTheEnd, INT_MAX, 0},
        {"played once", Params("short.ogg"), 0, 0},
        {"loop end past the end", Params("short.ogg", 10000, 100000, 1), INT_MAX, 10000},
        {"loop start after the loop end", Params("short.ogg", 30000, 20000, 1), INT_MAX, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_ogg->SetVolume(0, 10));
        ASSERT_TRUE(m_ogg->Load(0, &c.params, false, false));
        m_ogg->SetLoopCount(0, c.loopCount);
        Listener listener = ListenerFor(0);
        m_ogg->Play(0);
        ASSERT_TRUE(listener.Start());
        if (c.restartAt == 0) {
            // Up to the first frame of the quarter after the data, where the end notification fires.
            listener.Listen((lastDataQuarter + 1) * kQuarterFrames, lastDataQuarter);
            EXPECT_TRUE(PlaysFrames(listener.Heard(), 0, decoded, 0, kFrames));
            EXPECT_TRUE(ThreadIdle(0));  // it stopped the buffer by itself
            listener.Listen(2 * kQuarterFrames, lastDataQuarter);
            const Samples& heard = listener.Heard();
            EXPECT_TRUE(IsSilent(Samples(heard.begin() + kFrames * 2, heard.end())));
            EXPECT_TRUE(m_ogg->IsPlaying(0));
        } else {
            listener.Listen(kFrames + 10000);
            EXPECT_TRUE(PlaysFrames(listener.Heard(), 0, decoded, 0, kFrames));
            EXPECT_TRUE(PlaysFrames(listener.Heard(), kFrames, decoded, c.restartAt, 10000));
        }
        m_ogg->Stop(0);
        ASSERT_TRUE(ThreadIdle(0));
    }
}

// Stop, pause, resume, a new load and release, all while the stream plays.
TEST_F(OggVorbisStreamTest, HandshakesSurviveStopPauseResumeLoadAndRelease)
{
    const Samples first = WriteChirp("first.ogg", 66150);
    const Samples second = WriteChirp("second.ogg", 30000);
    const Vemo::OggLoadParams firstParams = Params("first.ogg");
    ASSERT_TRUE(m_ogg->SetVolume(0, 10));
    ASSERT_TRUE(m_ogg->Load(0, &firstParams, false, false));
    {
        Listener listener = ListenerFor(0);
        m_ogg->Play(0);
        ASSERT_TRUE(listener.Start());
        listener.Listen(3 * kQuarterFrames);
        EXPECT_TRUE(PlaysFrames(listener.Heard(), 0, first, 0, 3 * kQuarterFrames));

        m_ogg->Stop(0);
        EXPECT_FALSE(m_ogg->IsPlaying(0));
        ASSERT_TRUE(ThreadIdle(0));
        Samples after(2 * kQuarterFrames * 2);
        PlatformMixSound(after.data(), 2 * kQuarterFrames);
        EXPECT_TRUE(IsSilent(after));
    }
    {
        // Played again, the stream starts over; paused and resumed, it goes on where it was.
        Listener listener = ListenerFor(0);
        m_ogg->Play(0);
        ASSERT_TRUE(listener.Start());
        listener.Listen(2 * kQuarterFrames + 100);
        listener.Settle();
        m_ogg->PauseAll(false);
        EXPECT_FALSE(m_ogg->IsPlaying(0));
        Samples paused(kQuarterFrames * 2);
        PlatformMixSound(paused.data(), kQuarterFrames);
        EXPECT_TRUE(IsSilent(paused));
        m_ogg->PauseAll(true);
        EXPECT_TRUE(m_ogg->IsPlaying(0));
        listener.Listen(3 * kQuarterFrames);
        EXPECT_TRUE(PlaysFrames(listener.Heard(), 0, first, 0, 5 * kQuarterFrames + 101));
    }
    {
        // A load while playing stops the old track; the new one plays from its start.
        const Vemo::OggLoadParams secondParams = Params("second.ogg");
        ASSERT_TRUE(m_ogg->Load(0, &secondParams, true, false));
        EXPECT_FALSE(m_ogg->IsPlaying(0));
        ASSERT_TRUE(ThreadIdle(0));  // the prefill is done
        Listener listener(*m_ogg, 0, m_ogg->QuartersWrittenForTest(0) - 2);
        m_ogg->Play(0);
        ASSERT_TRUE(listener.Start());
        listener.Listen(3 * kQuarterFrames);
        EXPECT_TRUE(PlaysFrames(listener.Heard(), 0, second, 0, 3 * kQuarterFrames));
    }
    const auto start = std::chrono::steady_clock::now();
    m_ogg->Release();
    m_ogg = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A file that does not open ends the stream's thread; the next load starts a new one.
TEST_F(OggVorbisStreamTest, AFailedLoadDoesNotBlockTheNextOne)
{
    const Samples decoded = WriteChirp("good.ogg", 20000);
    const Vemo::OggLoadParams missing = Params("missing.ogg");
    const Vemo::OggLoadParams good = Params("good.ogg");
    ASSERT_TRUE(m_ogg->SetVolume(1, 10));
    EXPECT_TRUE(m_ogg->Load(1, &missing, false, false));
    EXPECT_TRUE(m_ogg->Load(1, &good, false, false));
    Listener listener = ListenerFor(1);
    m_ogg->Play(1);
    ASSERT_TRUE(listener.Start());
    listener.Listen(kQuarterFrames);
    EXPECT_TRUE(PlaysFrames(listener.Heard(), 0, decoded, 0, kQuarterFrames));
}

// A track whose file is missing or is no Ogg Vorbis file ends its thread when the file is opened.
// Play, resume and seek of it answer at once with their failure instead of waiting 5 s for a
// thread that is gone, whether the track was loaded into a new thread or into the thread of an
// earlier track; the stream then plays its next track.
TEST_F(OggVorbisStreamTest, ATrackThatCannotBeOpenedFailsAtOnce)
{
    const Samples decoded = WriteChirp("good.ogg", 20000);
    WriteFile("garbage.ogg", std::string(8192, 'x'));
    struct Operation {
        const char* name;
        bool (*failed)(COggVorbisDerived& ogg);
    };
    const Operation operations[] = {
        {"play", [](COggVorbisDerived& ogg) { ogg.Play(0); return !ogg.IsPlaying(0); }},
        {"play or resume", [](COggVorbisDerived& ogg) { ogg.PlayOrResume(0); return !ogg.IsPlaying(0); }},
        {"seek", [](COggVorbisDerived& ogg) { return ogg.Seek(0, 0.0) != WAIT_OBJECT_0; }},
    };
    const Vemo::OggLoadParams good = Params("good.ogg");
    ASSERT_TRUE(m_ogg->SetVolume(0, 10));
    for (const char* path : {"missing.ogg", "garbage.ogg"}) {
        for (const bool afterAnotherTrack : {false, true}) {
            for (const Operation& operation : operations) {
                SCOPED_TRACE(std::string(path) + (afterAnotherTrack ? ", after another track, " : ", ") +
                             operation.name);
                if (afterAnotherTrack) {
                    ASSERT_TRUE(m_ogg->Load(0, &good, false, false));
                    ASSERT_TRUE(ThreadIdle(0));
                }
                const Vemo::OggLoadParams params = Params(path);
                m_ogg->Load(0, &params, false, false);
                const auto start = std::chrono::steady_clock::now();
                EXPECT_TRUE(operation.failed(*m_ogg));
                // Far below the 5 s a missed acknowledgement costs.
                EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
            }
        }
    }
    ASSERT_TRUE(m_ogg->Load(0, &good, false, false));
    Listener listener = ListenerFor(0);
    m_ogg->Play(0);
    ASSERT_TRUE(listener.Start());
    listener.Listen(kQuarterFrames);
    EXPECT_TRUE(PlaysFrames(listener.Heard(), 0, decoded, 0, kQuarterFrames));
}

TEST_F(OggVorbisStreamTest, SeekOfALoadedStreamStartsThereOnPlayOrResume)
{
    const Samples decoded = WriteChirp("seek.ogg", 66150);
    const Vemo::OggLoadParams params = Params("seek.ogg");
    ASSERT_TRUE(m_ogg->SetVolume(0, 10));
    ASSERT_TRUE(m_ogg->Load(0, &params, false, false));
    EXPECT_DOUBLE_EQ(m_ogg->GetLengthMs(0), 1500.0);
    Listener listener = ListenerFor(0);
    EXPECT_EQ(m_ogg->Seek(0, 500.0), WAIT_OBJECT_0);
    m_ogg->PlayOrResume(0);
    ASSERT_TRUE(listener.Start());
    listener.Listen(2 * kQuarterFrames);
    EXPECT_TRUE(PlaysFrames(listener.Heard(), 0, decoded, 22050, 2 * kQuarterFrames));
}

// The attenuation of an amplitude: 2000 x log10(amplitude), truncated toward zero.
int AttenuationOf(double amplitude)
{
    return static_cast<int>(std::trunc(-(std::log10(1.0 / amplitude) * 2000.0)));
}

// A fade moves linearly in amplitude, one step per UpdateFade; a fade-out ends in a stop even when
// the volume is set on the way, and a fade-out of a fading stream starts where that fade stands.
TEST_F(OggVorbisStreamTest, FadesStepOncePerUpdate)
{
    WriteChirp("fade.ogg", 44100);
    const Vemo::OggLoadParams params = Params("fade.ogg");
    ASSERT_TRUE(m_ogg->SetVolume(0, 10));
    ASSERT_TRUE(m_ogg->Load(0, &params, false, false));
    m_ogg->Play(0);

    ASSERT_EQ(m_ogg->Fade(0, 10, 5, 170, true), S_OK);
    const double half = std::pow(10.0, -602 / 2000.0);
    LONG volume = 0;
    for (int step = 1; step <= 10; ++step) {
        EXPECT_TRUE(m_ogg->IsFading(0));
        m_ogg->UpdateFade();
        ASSERT_TRUE(m_ogg->GetVolume(0, &volume));
        const int expected = step < 10 ? AttenuationOf(1.0 + step / 10.0 * (half - 1.0)) : -602;
        EXPECT_EQ(volume, expected) << "step " << step;
    }
    EXPECT_FALSE(m_ogg->IsFading(0));
    EXPECT_EQ(m_ogg->GetAttenuation(0), -602);  // the kept level

    ASSERT_EQ(m_ogg->Fade(0, 0, 10, 170, true), S_OK);
    for (int step = 1; step <= 4; ++step) {
        m_ogg->UpdateFade();
    }
    LONG reached = 0;
    ASSERT_TRUE(m_ogg->GetVolume(0, &reached));
    ASSERT_EQ(m_ogg->FadeOut(0, 10, 150, false), S_OK);
    ASSERT_TRUE(m_ogg->GetVolume(0, &volume));
    EXPECT_EQ(volume, reached);
    for (int step = 1; step <= 8; ++step) {
        EXPECT_TRUE(m_ogg->IsPlaying(0)) << "step " << step;
        if (step == 3) {
            EXPECT_TRUE(m_ogg->SetVolume(0, 7));
            EXPECT_TRUE(m_ogg->IsFading(0));
        }
        m_ogg->UpdateFade();
    }
    EXPECT_FALSE(m_ogg->IsPlaying(0));
    EXPECT_FALSE(m_ogg->IsAnyFading());
}

// A fade's ends take the file's volume factor as it is: with a factor above 1.0 the fade starts
// above full volume, so its first steps stay at full. The buffer never gets more than full volume.
TEST_F(OggVorbisStreamTest, AFadeStartsFromTheFactoredLevelEvenAboveFullVolume)
{
    WriteChirp("fade.ogg", 20000);
    constexpr int kFadeOut = -1;
    struct Case {
        double factor;
        int fromLevel;
        int toLevel;  // kFadeOut: FadeOut instead of Fade
        unsigned ms;
        std::vector<LONG> volumes;  // the start, then one per UpdateFade
    };
    const Case cases[] = {
        {1.5, 10, 6, 149, {0, 0, 0, 0, 0, 0, 0, -21, -91}},
        {0.5, 10, 6, 149, {-602, -646, -693, -743, -795, -852, -911, -976, -1046}},
        {1.5, 10, 9, 10, {0, 0}},
        {1.5, 10, kFadeOut, 149, {0, 0, 0, -56, -250, -499, -852, -1454, -10000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toLevel);
        SCOPED_TRACE(c.factor);
        Vemo::OggLoadParams params = Params("fade.ogg");
        params.volumeFactor = c.factor;
        ASSERT_TRUE(m_ogg->Load(0, &params, false, false));

        const HRESULT started =
            c.toLevel == kFadeOut ? m_ogg->FadeOut(0, c.fromLevel, c.ms, false) : m_ogg->Fade(0, c.fromLevel, c.toLevel, c.ms, false);
        ASSERT_EQ(started, S_OK);
        std::vector<LONG> volumes;
        LONG volume = 0;
        ASSERT_TRUE(m_ogg->GetVolume(0, &volume));
        volumes.push_back(volume);
        while (m_ogg->IsFading(0) && volumes.size() < 100) {
            m_ogg->UpdateFade();
            ASSERT_TRUE(m_ogg->GetVolume(0, &volume));
            volumes.push_back(volume);
        }
        EXPECT_EQ(volumes, c.volumes);
    }
}

// The level applies the file's volume factor, which only ever attenuates; a stream whose level was
// never set is silent and does not play.
TEST_F(OggVorbisStreamTest, LoadAppliesTheVolumeFactorToTheStoredLevel)
{
    WriteChirp("volume.ogg", 20000);
    struct Case {
        int level;  // -1: never set
        double factor;
        LONG attenuation;
    };
    const Case cases[] = {{-1, 1.0, -10000}, {10, 1.0, 0}, {5, 0.5, -1204}, {5, 2.0, -602}, {10, 0.0, -10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        SCOPED_TRACE(c.level);
        m_ogg->Release();
        m_ogg = static_cast<COggVorbisDerived*>(CreateOggVorbis());
        ASSERT_EQ(m_ogg->Initialize(2, kBufferBytes, true, true, 2, kRate), S_OK);
        if (c.level >= 0) {
            ASSERT_TRUE(m_ogg->SetVolume(0, c.level));
        }
        Vemo::OggLoadParams params = Params("volume.ogg");
        params.volumeFactor = c.factor;
        ASSERT_TRUE(m_ogg->Load(0, &params, false, false));
        EXPECT_EQ(m_ogg->GetAttenuation(0), c.attenuation);
        m_ogg->Play(0);
        EXPECT_EQ(m_ogg->IsPlaying(0), c.level > 0);
    }
}

TEST_F(OggVorbisStreamTest, LoopPointsComeFromTheFilesComments)
{
    struct Case {
        const char* name;
        std::vector<std::string> comments;
        std::uint64_t loopStart;
        std::uint64_t loopEnd;
    };
    const Case cases[] = {
        {"start and length", {"LOOPSTART=44100", "LOOPLENGTH=441000"}, 44100, 485100},
        {"no comments", {"TITLE=Dungeon"}, 0, 0},
        {"start only", {"LOOPSTART=1234"}, 1234, 0},
        {"no digits", {"LOOPSTART=none", "LOOPLENGTH=x"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteChirp("comments.ogg", 4410, c.comments);
        std::uint64_t loopStart = 99;
        std::uint64_t loopEnd = 99;
        m_ogg->GetLoopPoints("comments.ogg", &loopStart, &loopEnd);
        EXPECT_EQ(loopStart, c.loopStart);
        EXPECT_EQ(loopEnd, c.loopEnd);
    }
    std::uint64_t loopStart = 99;
    std::uint64_t loopEnd = 99;
    m_ogg->GetLoopPoints("missing.ogg", &loopStart, &loopEnd);
    EXPECT_EQ(loopStart, 0u);
    EXPECT_EQ(loopEnd, 0u);
}

TEST_F(OggVorbisStreamTest, ATooLongPathFailsTheLoadWithALogLine)
{
    Vemo::OggLoadParams params{};
    std::memset(params.path, 'a', sizeof params.path);
    params.volumeFactor = 1.0;
    EXPECT_FALSE(m_ogg->Load(0, &params, false, false));
    EXPECT_NE(ReadFile("DLLErrorLog.txt").find("File : OggVorbisDerived"), std::string::npos);
}

}  // namespace
