// The MIDI music object with its loader and player threads, played into a recording output under a
// clock that the test advances: every message is checked with the exact millisecond it went out.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Vemo.h"
#include "platform/midi.h"
#include "platform/testing.h"
#include "platform/time.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<BYTE>;

// A clock that moves only through Sleep and only up to a limit the test sets: a sleep that would
// pass the limit blocks there until the test raises it.
class SteppedClock {
public:
    SteppedClock()
    {
        m_platform = {&SteppedClock::NowOf, &SteppedClock::SleepOf, this};
        PlatformSetClock(&m_platform);
    }
    ~SteppedClock() { PlatformSetClock(nullptr); }

    // Lets time run to limit and waits until a sleeper stops there; false when none does in time.
    bool RunUntil(DWORD limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_limit = limit;
        m_blocked = false;
        m_changed.notify_all();
        return m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_blocked; });
    }

    // Raises the limit without waiting for anyone to reach it.
    void AllowUntil(DWORD limit)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_limit = limit;
        m_blocked = false;
        m_changed.notify_all();
    }

    DWORD Now()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_now;
    }

    // Back to 0; only while nothing sleeps.
    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now = 0;
        m_limit = 0;
        m_blocked = false;
    }

private:
    static DWORD NowOf(void* self) { return static_cast<SteppedClock*>(self)->Now(); }

    static void SleepOf(void* context, DWORD ms)
    {
        auto* self = static_cast<SteppedClock*>(context);
        std::unique_lock<std::mutex> lock(self->m_mutex);
        while (self->m_now + ms > self->m_limit) {
            self->m_blocked = true;
            self->m_changed.notify_all();
            self->m_changed.wait(lock);
        }
        self->m_now += ms;
    }

    PlatformClock m_platform{};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    DWORD m_now = 0;
    DWORD m_limit = 0;
    bool m_blocked = false;
};

struct Message {
    DWORD time;
    Bytes bytes;
    bool operator==(const Message&) const = default;
};

void PrintTo(const Message& message, std::ostream* out)
{
    *out << message.time << ":";
    for (BYTE byte : message.bytes) {
        *out << " " << std::hex << static_cast<int>(byte) << std::dec;
    }
}

class MessageLog {
public:
    MessageLog()
    {
        m_recorder = {&MessageLog::Record, this};
        PlatformSetMidiRecorder(&m_recorder);
    }
    ~MessageLog() { PlatformSetMidiRecorder(nullptr); }

    std::vector<Message> All()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.clear();
    }

    // Everything but the note-offs with which the player silences every note at a stop.
    std::vector<Message> WithoutSilencing()
    {
        std::vector<Message> kept;
        for (const Message& message : All()) {
            if (!IsSilencingNoteOff(message)) {
                kept.push_back(message);
            }
        }
        return kept;
    }

    // When each note-on of channel 0 went out.
    std::vector<DWORD> NoteOnTimes()
    {
        std::vector<DWORD> times;
        for (const Message& message : All()) {
            if (message.bytes[0] == 0x90) {
                times.push_back(message.time);
            }
        }
        return times;
    }

    std::vector<BYTE> NoteOnKeys()
    {
        std::vector<BYTE> keys;
        for (const Message& message : All()) {
            if ((message.bytes[0] & 0xF0) == 0x90) {
                keys.push_back(message.bytes[1]);
            }
        }
        return keys;
    }

    std::size_t Count(const Bytes& bytes)
    {
        const std::vector<Message> all = All();
        return static_cast<std::size_t>(
            std::count_if(all.begin(), all.end(), [&](const Message& m) { return m.bytes == bytes; }));
    }

private:
    static bool IsSilencingNoteOff(const Message& message)
    {
        return message.bytes.size() == 3 && (message.bytes[0] & 0xF0) == 0x80 && message.bytes[2] == 0 &&
               message.bytes[1] != 0x3C && message.bytes[1] != 0x3E;
    }

    static void Record(void* context, DWORD time, const BYTE* bytes, std::size_t count)
    {
        auto* self = static_cast<MessageLog*>(context);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_messages.push_back({time, Bytes(bytes, bytes + count)});
    }

    PlatformMidiRecorder m_recorder{};
    std::mutex m_mutex;
    std::vector<Message> m_messages;
};

// Standard MIDI files built event by event.
class Track {
public:
    Track& At(DWORD delta, std::initializer_list<BYTE> event)
    {
        AppendVariableLength(delta);
        m_bytes.insert(m_bytes.end(), event);
        return *this;
    }
    Track& End(DWORD delta = 0) { return At(delta, {0xFF, 0x2F, 0x00}); }
    const Bytes& bytes() const { return m_bytes; }

private:
    void AppendVariableLength(DWORD value)
    {
        Bytes groups{static_cast<BYTE>(value & 0x7F)};
        while ((value >>= 7) != 0) {
            groups.insert(groups.begin(), static_cast<BYTE>(0x80 | (value & 0x7F)));
        }
        m_bytes.insert(m_bytes.end(), groups.begin(), groups.end());
    }

    Bytes m_bytes;
};

void AppendBigEndian(Bytes& out, DWORD value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
    }
}

Bytes SmfFile(const std::vector<Track>& tracks, WORD division = 480)
{
    Bytes file{'M', 'T', 'h', 'd'};
    AppendBigEndian(file, 6, 4);
    AppendBigEndian(file, tracks.size() > 1 ? 1 : 0, 2);
    AppendBigEndian(file, static_cast<DWORD>(tracks.size()), 2);
    AppendBigEndian(file, division, 2);
    for (const Track& track : tracks) {
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        AppendBigEndian(file, static_cast<DWORD>(track.bytes().size()), 4);
        file.insert(file.end(), track.bytes().begin(), track.bytes().end());
    }
    return file;
}

const Bytes kGmSystemOn = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
const Bytes kGsReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};

constexpr BYTE kC = 0x3C;
constexpr BYTE kD = 0x3E;

Vemo::MidiLoadParams Params(const std::string& path)
{
    Vemo::MidiLoadParams params{};
    std::strncpy(params.path, path.c_str(), sizeof params.path - 1);
    params.volume = 1.0;
    params.markStart = -1;
    params.markLoop = -1;
    params.markEnd = -1;
    return params;
}

class MidiPlayerTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_midi = CreateMidi();
        ASSERT_NE(m_midi, nullptr);
        ASSERT_TRUE(m_midi->Initialize(4, true));
    }

    // The player may be held at the clock's limit: it is let go before the object is released.
    void TearDown() override
    {
        m_clock.AllowUntil(0xFFFFFFFFu);
        m_midi->Release();
        TempFolderTest::TearDown();
    }

    // A fresh object, clock and log for the next case of a table.
    void Restart()
    {
        TearDown();
        m_clock.Reset();
        m_log.Clear();
        SetUp();
    }

    bool LoadFile(int song, const Bytes& file, Vemo::MidiLoadParams params = Params("song.mid"))
    {
        std::ofstream(params.path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                            static_cast<std::streamsize>(file.size()));
        return m_midi->Load(song, &params);
    }

    SteppedClock m_clock;
    MessageLog m_log;
    Vemo::CMidi* m_midi = nullptr;
};

// Two tracks merged in time order (ties to the lower track, end-of-track events dropped), the
// setup before the first note sent at once, tempo changes, and the loop back to the first note.
TEST_F(MidiPlayerTest, PlaysMergedEventsInOrderWithTheirTiming)
{
    const Track conductor = Track()
                                .At(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})
                                .At(1920, {0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90})
                                .End();
    const Track notes = Track()
                            .At(0, {0xC0, 0x05})
                            .At(0, {0xB0, 0x07, 0x64})
                            .At(960, {0x90, kC, 0x64})
                            .At(480, {0x80, kC, 0x00})
                            .At(480, {0x90, kD, 0x64})
                            .At(480, {0x80, kD, 0x00})
                            .End();
    ASSERT_TRUE(LoadFile(0, SmfFile({conductor, notes})));
    m_midi->Play(0);
    ASSERT_TRUE(m_clock.RunUntil(1760));

    const std::vector<Message> expected = {
        {0, kGmSystemOn},
        {0, kGsReset},
        {0, {0xC0, 0x05}},
        {0, {0xB0, 0x07, 0x64}},
        {0, {0x90, kC, 0x64}},     // two beats of setup are skipped: the first note sounds at once
        {500, {0x80, kC, 0x00}},   // 480 ticks at 500 ms a beat
        {1000, {0x90, kD, 0x64}},  // the tempo change and this note share tick 1920
        {1250, {0x80, kD, 0x00}},  // 480 ticks at 250 ms a beat
        {1250, {0xC0, 0x05}},      // the loop sends the setup again and restarts at the first note
        {1250, {0xB0, 0x07, 0x64}},
        {1250, {0x90, kC, 0x64}},
        {1750, {0x80, kC, 0x00}},
    };
    EXPECT_EQ(m_log.All(), expected);
}

// A single track keeps its end-of-track event and its wait; a merged song drops it.
TEST_F(MidiPlayerTest, OnlyASingleTrackKeepsItsEndOfTrackWait)
{
    struct Case {
        bool withEmptySecondTrack;
        std::vector<DWORD> noteOnTimes;
    };
    for (const Case& c : {Case{false, {0, 1000}}, Case{true, {0, 500, 1000}}}) {
        SCOPED_TRACE(c.withEmptySecondTrack);
        Restart();
        const Track notes = Track().At(0, {0x90, kC, 0x64}).At(480, {0x80, kC, 0x00}).End(480);
        std::vector<Track> tracks{notes};
        if (c.withEmptySecondTrack) {
            tracks.push_back(Track().End());
        }
        ASSERT_TRUE(LoadFile(0, SmfFile(tracks)));
        m_midi->Play(0);
        ASSERT_TRUE(m_clock.RunUntil(1010));

        EXPECT_EQ(m_log.NoteOnTimes(), c.noteOnTimes);
    }
}

// After the last event play goes on at controller 111's next event, at the loop mark, or else at
// the first note.
TEST_F(MidiPlayerTest, LoopsToTheLoopControllerOrMark)
{
    struct Case {
        const char* name;
        bool loopController;
        int markLoop;
        std::vector<BYTE> noteOns;
    };
    const Case cases[] = {
        {"no loop point", false, -1, {kC, kD, kC, kD}},
        {"controller 111", true, -1, {kC, kD, kD, kD}},
        {"loop mark", false, 2, {kC, kD, kD, kD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Track track;
        track.At(0, {0x90, kC, 0x64}).At(480, {0x80, kC, 0x00});
        if (c.loopController) {
            track.At(0, {0xB0, 111, 0x00});
        }
        track.At(0, {0x90, kD, 0x64}).At(480, {0x80, kD, 0x00}).End();
        Vemo::MidiLoadParams params = Params("song.mid");
        params.markLoop = c.markLoop;
        ASSERT_TRUE(LoadFile(0, SmfFile({track}), params));
        m_midi->Play(0);
        ASSERT_TRUE(m_clock.RunUntil(1510));

        EXPECT_EQ(m_log.NoteOnKeys(), c.noteOns);
        EXPECT_EQ(m_log.Count({0xB0, 111, 0x00}), 0u);  // the loop controller is never sent
    }
}

TEST_F(MidiPlayerTest, StoppedDuringAWaitResumesForTheRestOfItWithHeldNotes)
{
    const Track track = Track().At(0, {0x90, kC, 0x64}).At(1920, {0x80, kC, 0x00}).End();
    ASSERT_TRUE(LoadFile(0, SmfFile({track})));
    m_midi->Play(0);
    ASSERT_TRUE(m_clock.RunUntil(800));

    m_log.Clear();
    EXPECT_FALSE(m_midi->Stop(0));
    m_clock.AllowUntil(816);  // the stop is seen after the running 16 ms slice
    m_midi->Resume(0);
    ASSERT_TRUE(m_clock.RunUntil(2010));

    const std::vector<Message> all = m_log.All();
    ASSERT_EQ(all.size(), 16u * 128u + 5u);
    EXPECT_EQ(all.front(), (Message{816, {0x80, 0x00, 0x00}}));  // every note of every channel is silenced
    EXPECT_EQ(all[16 * 128 - 1], (Message{816, {0x8F, 0x7F, 0x00}}));
    const std::vector<Message> afterStop(all.begin() + 16 * 128, all.end());
    const std::vector<Message> expected = {
        {816, kGmSystemOn},
        {816, kGsReset},
        {816, {0x90, kC, 0x64}},   // the held note sounds again
        {2000, {0x80, kC, 0x00}},  // after the 1184 ms left of the 2000 ms wait
        {2000, {0x90, kC, 0x64}},
    };
    EXPECT_EQ(afterStop, expected);
}

// Channel volume 100 scaled by the level's amplitude and the square root of the song's volume.
TEST_F(MidiPlayerTest, ScalesChannelVolumeByLevelAndSongVolume)
{
    struct Case {
        int level;
        double songVolume;
        BYTE sent;
    };
    const Case cases[] = {{5, 1.0, 70}, {2, 1.0, 44}, {10, 0.25, 50}, {10, 4.0, 127}, {10, -1.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(c.songVolume);
        Restart();
        const Track track = Track().At(0, {0xB0, 0x07, 100}).At(0, {0x90, kC, 0x64}).At(480, {0x80, kC, 0}).End();
        Vemo::MidiLoadParams params = Params("song.mid");
        params.volume = c.songVolume;
        ASSERT_TRUE(LoadFile(0, SmfFile({track}), params));
        m_midi->SetVolume(c.level);
        m_midi->Play(0);
        ASSERT_TRUE(m_clock.RunUntil(100));

        EXPECT_EQ(m_log.Count({0xB0, 0x07, c.sent}), 1u);
    }
}

// A fade steps once a frame, linear in power, from the current volume whatever the from level.
TEST_F(MidiPlayerTest, FadeToALevelAndFadeOut)
{
    const Track track = Track().At(0, {0xB0, 0x07, 100}).At(0, {0x90, kC, 0x64}).At(7680, {0x80, kC, 0}).End();
    ASSERT_TRUE(LoadFile(0, SmfFile({track})));
    m_midi->Play(0);
    ASSERT_TRUE(m_clock.RunUntil(100));

    m_midi->Fade(0, 7, 3, 170, true);
    for (int step = 1; step < 10; ++step) {
        m_midi->UpdateFade();
    }
    EXPECT_TRUE(m_midi->IsFading());
    m_midi->UpdateFade();
    EXPECT_FALSE(m_midi->IsFading());
    m_log.Clear();
    ASSERT_TRUE(m_clock.RunUntil(200));
    EXPECT_EQ(m_log.Count({0xB0, 0x07, 54}), 1u);  // 100 x sqrt(0.3)
    EXPECT_EQ(m_log.Count({0xB1, 0x07, 0}), 1u);   // channels without a volume of their own get 0

    m_midi->FadeOut(500);
    for (int step = 1; step < 29; ++step) {
        m_midi->UpdateFade();
    }
    EXPECT_TRUE(m_midi->IsPlaying(0));
    m_midi->UpdateFade();
    EXPECT_FALSE(m_midi->IsPlaying(0));
}

TEST_F(MidiPlayerTest, LevelZeroStopsTheSongAndBlocksPlayUntilRaised)
{
    const Track track = Track().At(0, {0x90, kC, 0x64}).At(480, {0x80, kC, 0}).End();
    ASSERT_TRUE(LoadFile(0, SmfFile({track})));
    m_midi->Play(0);
    ASSERT_TRUE(m_clock.RunUntil(100));

    m_midi->SetVolume(0);
    EXPECT_FALSE(m_midi->IsPlaying(0));
    m_clock.AllowUntil(116);  // the player sees the stop after its running slice
    m_midi->Play(0);
    m_midi->Resume(0);
    EXPECT_FALSE(m_midi->IsPlaying(0));

    m_midi->SetVolume(5);
    m_midi->Play(0);
    EXPECT_TRUE(m_midi->IsPlaying(0));
}

// The library's GM System On and GS Reset replace the file's own, or the file's own play alone.
TEST_F(MidiPlayerTest, ResetMessagesOfTheFileAreReplacedOrKept)
{
    for (bool replace : {true, false}) {
        SCOPED_TRACE(replace);
        Restart();
        const Track track = Track()
                                .At(0, {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})
                                .At(0, {0x90, kC, 0x64})
                                .At(480, {0x80, kC, 0})
                                .End();
        Vemo::MidiLoadParams params = Params("song.mid");
        params.replaceResets = replace;
        ASSERT_TRUE(LoadFile(0, SmfFile({track}), params));
        m_midi->Play(0);
        ASSERT_TRUE(m_clock.RunUntil(100));

        EXPECT_EQ(m_log.Count(kGmSystemOn), replace ? 1u : 0u);
        EXPECT_EQ(m_log.Count(kGsReset), 1u);
        EXPECT_EQ(m_log.All().front().bytes, replace ? kGmSystemOn : kGsReset);
    }
}

// A loop keeps the song's timing, also where its only wait comes before its loop point. Only a
// loop that takes no time at all waits a 16 ms slice a pass instead of flooding the output; what
// plays before the first wrap is no pass of it.
TEST_F(MidiPlayerTest, OnlyALoopThatTakesNoTimeWaitsASliceAPass)
{
    struct Case {
        const char* name;
        Track track;
        DWORD runUntil;
        std::vector<DWORD> noteOnTimes;
    };
    // Division 96: 320 ticks are 1666 ms at 500 ms a beat.
    const Case cases[] = {
        {"wait before the loop point only",
         Track().At(0, {0xB0, 111, 0}).At(320, {0x90, kC, 0x64}).At(0, {0x80, kC, 0}).End(),
         3340,
         {0, 1666, 3332}},
        {"wait at the end of the loop",
         Track().At(0, {0x90, kC, 0x64}).At(320, {0x80, kC, 0}).End(),
         3340,
         {0, 1666, 3332}},
        {"no time at all", Track().At(0, {0x90, kC, 0x64}).At(0, {0x80, kC, 0}).End(), 40, {0, 0, 16, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ASSERT_TRUE(LoadFile(0, SmfFile({c.track}, 96)));
        m_midi->Play(0);
        ASSERT_TRUE(m_clock.RunUntil(c.runUntil));

        EXPECT_EQ(m_log.NoteOnTimes(), c.noteOnTimes);
    }
}

// Every malformed file fails its slot: nothing plays, and Stop reports the failure.
TEST_F(MidiPlayerTest, MalformedFilesFailTheirSlot)
{
    const Track good = Track().At(0, {0x90, kC, 0x64}).At(480, {0x80, kC, 0}).End();
    const Bytes valid = SmfFile({good});
    auto withByte = [&](std::size_t offset, BYTE value) {
        Bytes file = valid;
        file[offset] = value;
        return file;
    };
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"wrong header tag", withByte(0, 'X')},
        {"header length 7", withByte(7, 7)},
        {"no tracks", withByte(11, 0)},
        {"division 0", SmfFile({good}, 0)},
        {"cut short", Bytes(valid.begin(), valid.end() - 4)},
        {"track length 0", SmfFile({Track()})},
        {"running status first", SmfFile({Track().At(0, {0x3C, 0x64}).End()})},
        {"unknown meta type", SmfFile({Track().At(0, {0xFF, 0x30, 0x00}).End()})},
        {"tempo of 2 bytes", SmfFile({Track().At(0, {0xFF, 0x51, 0x02, 0x07, 0xA1}).End()})},
        {"status F1", SmfFile({Track().At(0, {0xF1, 0x00}).End()})},
        {"data byte above 127", SmfFile({Track().At(0, {0x90, 0xBC, 0x64}).End()})},
        {"exclusive longer than the file", SmfFile({Track().At(0, {0xF0, 0x7F, 0x01}).End()})},
        {"no end of track", SmfFile({Track().At(0, {0x90, kC, 0x64})})},
        {"all marks past the end", valid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vemo::MidiLoadParams params = Params("bad.mid");
        if (std::string(c.name) == "all marks past the end") {
            params.markEnd = 0;
        }
        ASSERT_TRUE(LoadFile(1, c.file, params));
        m_midi->Play(1);
        EXPECT_TRUE(m_midi->Stop(1));
        EXPECT_FALSE(m_midi->IsPlaying(1));
    }
    EXPECT_TRUE(m_log.All().empty());
}

TEST_F(MidiPlayerTest, LoadRefusesLongPathsAndMissingFiles)
{
    Vemo::MidiLoadParams params = Params("");
    std::memset(params.path, 'a', sizeof params.path);
    EXPECT_FALSE(m_midi->Load(0, &params));
    EXPECT_TRUE(m_midi->Stop(0));

    params = Params("missing.mid");
    EXPECT_FALSE(m_midi->Load(0, &params));
    EXPECT_TRUE(m_midi->Stop(0));
}

TEST_F(MidiPlayerTest, StopOfAnotherSlotChangesNothing)
{
    const Track track = Track().At(0, {0x90, kC, 0x64}).At(480, {0x80, kC, 0}).End();
    ASSERT_TRUE(LoadFile(0, SmfFile({track})));
    m_midi->Play(0);

    EXPECT_FALSE(m_midi->Stop(2));
    EXPECT_TRUE(m_midi->IsPlaying(0));
}

}  // namespace
