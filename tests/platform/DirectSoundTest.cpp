/*
 * Checks the DirectSound layer by playing small buffers and comparing the mixed samples, the play
 * cursors and the signalled events with values worked out by hand. In the fixture tests the mixer
 * is in manual mode, so a cursor advances by just the frames a test asks Mix for, which makes each
 * result exact. Buffers and events made through the fixture's helpers are recorded there and freed
 * in TearDown, before the device. The two device tests at the end turn manual mode off and let
 * SDL's audio output pull the sound, so they have to wait for real progress.
 */
#include "platform/dsound.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sync.h"
#include "platform/testing.h"
#include "support/TemporaryFolder.h"

namespace {

WAVEFORMATEX Pcm(WORD bits, WORD channels, DWORD rate)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    // A frame holds one sample for each channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes, and at
    // 44100 Hz 176400 bytes a second. The layer checks this field, as
    // BadBufferDescriptionsAreRefused shows.
    format.nBlockAlign = static_cast<WORD>(bits / 8 * channels);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

std::vector<BYTE> Samples16(std::initializer_list<std::int16_t> values)
{
    // Two bytes for each value, copied in the machine's own byte order, which is how the buffers
    // hold 16-bit samples.
    std::vector<BYTE> bytes(values.size() * 2);
    std::memcpy(bytes.data(), std::data(values), bytes.size());
    return bytes;
}

constexpr DWORD kEffectFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY |
                               DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE;

// A device on the manually driven mixer: nothing moves unless the test mixes.
class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Manual mode is chosen before the device is created and given up after it is released, so
        // that no output thread moves the cursors during a test.
        PlatformSetManualSoundMixing(true);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &m_device, nullptr), DS_OK);
        ASSERT_EQ(m_device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }

    void TearDown() override
    {
        // Buffers go first, then the events they may signal, then the device that made them.
        for (IUnknown* object : m_release) {
            object->Release();
        }
        for (HANDLE event : m_events) {
            CloseHandle(event);
        }
        m_device->Release();
        PlatformSetManualSoundMixing(false);
    }

    IDirectSoundBuffer8* MakeBuffer(const WAVEFORMATEX& format, DWORD bytes, DWORD flags = kEffectFlags)
    {
        // The description takes a pointer to a format that is not const, so it gets a local copy.
        WAVEFORMATEX copy = format;
        DSBUFFERDESC description{};
        description.dwSize = sizeof(description);
        description.dwFlags = flags;
        description.dwBufferBytes = bytes;
        description.lpwfxFormat = &copy;
        IDirectSoundBuffer* first = nullptr;
        EXPECT_EQ(m_device->CreateSoundBuffer(&description, &first, nullptr), DS_OK);
        IDirectSoundBuffer8* buffer = nullptr;
        // CreateSoundBuffer yields the older interface. QueryInterface adds a reference of its own
        // for the newer one, so the first is released and exactly one reference is left for
        // m_release.
        EXPECT_EQ(first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer)), DS_OK);
        first->Release();
        m_release.push_back(buffer);
        return buffer;
    }

    IDirectSoundBuffer8* MakeBufferWith(const WAVEFORMATEX& format, const std::vector<BYTE>& bytes)
    {
        IDirectSoundBuffer8* buffer = MakeBuffer(format, static_cast<DWORD>(bytes.size()));
        Write(buffer, 0, bytes);
        return buffer;
    }

    IDirectSoundBuffer8* Duplicate(IDirectSoundBuffer8* original)
    {
        IDirectSoundBuffer* duplicate = nullptr;
        EXPECT_EQ(m_device->DuplicateSoundBuffer(original, &duplicate), DS_OK);
        // The duplicate is a separate object with its own reference, released in TearDown like the
        // original.
        m_release.push_back(duplicate);
        return static_cast<IDirectSoundBuffer8*>(duplicate);
    }

    static void Write(IDirectSoundBuffer8* buffer, DWORD offset, const std::vector<BYTE>& bytes)
    {
        void* first = nullptr;
        void* second = nullptr;
        DWORD firstBytes = 0;
        DWORD secondBytes = 0;
        // A range that runs past the end of the buffer comes back as two regions, the second
        // beginning at the buffer's start. The source bytes are split at firstBytes, and a null
        // second region means there was no wrap.
        ASSERT_EQ(buffer->Lock(offset, static_cast<DWORD>(bytes.size()), &first, &firstBytes, &second, &secondBytes, 0),
                  DS_OK);
        std::memcpy(first, bytes.data(), firstBytes);
        if (second != nullptr) {
            std::memcpy(second, bytes.data() + firstBytes, secondBytes);
        }
        ASSERT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);
    }

    // Interleaved stereo output.
    static std::vector<std::int16_t> Mix(std::size_t frames)
    {
        // Two samples a frame hold while the output is stereo.
        // PrimaryBufferSetsTheOutputFormatAtPriorityLevel switches it to mono and therefore calls
        // PlatformMixSound directly.
        std::vector<std::int16_t> out(frames * 2);
        PlatformMixSound(out.data(), frames);
        return out;
    }

    HANDLE NewEvent()
    {
        // The second argument makes the event reset itself: a successful wait clears it, and
        // Signalled depends on that. It starts unsignalled.
        m_events.push_back(CreateEventA(nullptr, FALSE, FALSE, nullptr));
        return m_events.back();
    }

    void SetNotifications(IDirectSoundBuffer8* buffer, const std::vector<DSBPOSITIONNOTIFY>& positions)
    {
        IDirectSoundNotify* notify = nullptr;
        ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
        EXPECT_EQ(notify->SetNotificationPositions(static_cast<DWORD>(positions.size()), positions.data()), DS_OK);
        // The interface is just needed for the call; the positions stay in force on the buffer
        // after this release.
        notify->Release();
    }

    // Indices of the events signalled since the last look, consuming them.
    static std::vector<int> Signalled(const std::vector<HANDLE>& events)
    {
        std::vector<int> fired;
        for (std::size_t i = 0; i < events.size(); ++i) {
            // A timeout of 0 asks without waiting, and success also resets the event, so the next
            // call reports new signals alone.
            if (WaitForSingleObject(events[i], 0) == WAIT_OBJECT_0) {
                fired.push_back(static_cast<int>(i));
            }
        }
        return fired;
    }

    static DWORD PlayCursor(IDirectSoundBuffer8* buffer)
    {
        DWORD play = 0;
        // The write cursor is of no interest here, and null is accepted for it.
        EXPECT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
        return play;
    }

    IDirectSound8* m_device = nullptr;
    std::vector<IUnknown*> m_release;
    std::vector<HANDLE> m_events;
};

// One buffer content and the samples it must turn into. The expected list is shorter than the
// mixed output and is filled up with zeros before comparing.
struct FormatCase {
    const char* name;
    WAVEFORMATEX format;
    std::vector<BYTE> data;
    std::vector<std::int16_t> expected;  // stereo output, followed by silence
};

TEST_F(DirectSoundTest, EveryPcmFormatIsConvertedToTheOutput)
{
    // Eight-bit samples become (value - 128) * 256: 0xC0 gives 64 * 256 = 16384, 0xFF gives 32512
    // and 0x00 gives -32768. At 22050 Hz each source frame spans two output frames, so 0 and 1000
    // give 0, 500, 1000 and a repeated 1000.
    const std::vector<FormatCase> cases = {
        {"16-bit stereo passes unchanged", Pcm(16, 2, 44100), Samples16({100, -200, 300, -400}),
         {100, -200, 300, -400}},
        {"mono goes to both sides", Pcm(16, 1, 44100), Samples16({1000, -1000}), {1000, 1000, -1000, -1000}},
        {"8-bit samples are unsigned around 128", Pcm(8, 1, 44100), {0xC0, 0x40, 0x80, 0x80},
         {16384, 16384, -16384, -16384, 0, 0}},
        {"8-bit stereo", Pcm(8, 2, 44100), {0xFF, 0x00, 0x80, 0x80}, {32512, -32768}},
        {"half the rate is interpolated, the last frame held", Pcm(16, 1, 22050), Samples16({0, 1000}),
         {0, 0, 500, 500, 1000, 1000, 1000, 1000}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        IDirectSoundBuffer8* buffer = MakeBufferWith(c.format, c.data);
        ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        // Sixteen frames outlast the longest case, which takes four, so each buffer has run out
        // before the next one plays and cannot leak into its result.
        const std::vector<std::int16_t> out = Mix(16);
        std::vector<std::int16_t> expected = c.expected;
        expected.resize(out.size(), 0);
        EXPECT_EQ(out, expected);
    }
}

TEST_F(DirectSoundTest, VolumeScalesTheAmplitudeAndOutOfRangeVolumesFail)
{
    IDirectSoundBuffer8* buffer = MakeBufferWith(Pcm(16, 1, 44100), Samples16({20000, 20000, 20000, 20000}));
    // Volume is in hundredths of a decibel, so the factor is 10^(volume / 2000): -602 gives
    // 0.50003 and 20000 becomes about 10001, -2000 gives a tenth, and -10000 leaves 0.2, which
    // rounds to silence.
    const struct {
        LONG volume;
        int expected;
    } levels[] = {{0, 20000}, {-602, 10001}, {-2000, 2000}, {-10000, 0}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.volume);
        ASSERT_EQ(buffer->SetVolume(level.volume), DS_OK);
        // The cursor is put back each time so that every level is measured on the same first
        // frame.
        ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
        ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        EXPECT_NEAR(Mix(1)[0], level.expected, 1);
        buffer->Stop();
    }

    // A value that is neither limit is set first, so that reading it back shows the failed calls
    // left the volume alone.
    ASSERT_EQ(buffer->SetVolume(-1046), DS_OK);
    for (LONG bad : {1, -10001, 0x7FFFFFFF}) {
        EXPECT_EQ(buffer->SetVolume(bad), DSERR_INVALIDPARAM) << bad;
    }
    LONG volume = 0;
    ASSERT_EQ(buffer->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, -1046);

    // Without DSBCAPS_CTRLVOLUME even a valid volume is refused.
    IDirectSoundBuffer8* fixed = MakeBuffer(Pcm(16, 1, 44100), 64, DSBCAPS_GLOBALFOCUS);
    EXPECT_EQ(fixed->SetVolume(0), DSERR_CONTROLUNAVAIL);
}

TEST_F(DirectSoundTest, BuffersMixTogether)
{
    IDirectSoundBuffer8* first = MakeBufferWith(Pcm(16, 1, 44100), Samples16({1000, 1000}));
    IDirectSoundBuffer8* second = MakeBufferWith(Pcm(16, 2, 44100), Samples16({30000, -30000, 30000, -30000}));
    // The mono buffer adds its 1000 to both sides: 1000 + 30000 = 31000 on the left and 1000 -
    // 30000 = -29000 on the right.
    first->Play(0, 0, 0);
    second->Play(0, 0, 0);
    // The sum is clipped to the 16-bit range.
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{31000, -29000}));
    // A volume change takes effect on buffers that are already playing, here on their second
    // frame.
    first->SetVolume(-10000);
    second->SetVolume(-10000);
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{0, 0}));
}

TEST_F(DirectSoundTest, OneShotPlayStopsAtTheEndAndSignalsItsStop)
{
    IDirectSoundBuffer8* buffer = MakeBufferWith(Pcm(16, 1, 44100), Samples16({1, 2, 3, 4}));
    const std::vector<HANDLE> events = {NewEvent(), NewEvent()};
    SetNotifications(buffer, {{6, events[0]}, {DSBPN_OFFSETSTOP, events[1]}});

    // Positions are in bytes, so 2 is the second frame. Three frames are left to play, then two of
    // silence.
    buffer->SetCurrentPosition(2);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    DWORD status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);

    EXPECT_EQ(Mix(5), (std::vector<std::int16_t>{2, 2, 3, 3, 4, 4, 0, 0, 0, 0}));
    // The cursor passes byte 6, the last frame, and then the end, so both events fire within one
    // mix. The finished buffer is no longer playing and its cursor is back at 0.
    EXPECT_EQ(Signalled(events), (std::vector<int>{0, 1}));
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(PlayCursor(buffer), 0u);
}

TEST_F(DirectSoundTest, NotificationsFollowTheCursorAcrossTheWrapAndOnStop)
{
    // 400 frames of 16-bit mono: notifications at the start of each quarter.
    IDirectSoundBuffer8* buffer = MakeBuffer(Pcm(16, 1, 44100), 800);
    const std::vector<HANDLE> events = {NewEvent(), NewEvent(), NewEvent(), NewEvent(), NewEvent()};
    // The offsets are given out of order on purpose of the check: each must be matched by its
    // position, not by its place in the list.
    SetNotifications(buffer, {{600, events[3]}, {0, events[0]}, {400, events[2]}, {200, events[1]},
                              {DSBPN_OFFSETSTOP, events[4]}});

    buffer->SetCurrentPosition(300);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // The steps follow on from one another, starting at byte 300, and a frame is two bytes. The
    // first covers 98 bytes and ends at 398, just short of the notification at 400; the second
    // crosses it.
    const struct {
        std::size_t frames;
        std::vector<int> fired;
    } steps[] = {
        {49, {}},       // bytes 300..397
        {2, {2}},       // 398..401 passes 400
        {100, {3}},     // 402..601
        {100, {0}},     // 602..799 and 0..1: the wrap
        {100, {1}},     // 2..201
        {0, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.frames);
        Mix(step.frames);
        EXPECT_EQ(Signalled(events), step.fired);
    }
    // The steps add up to 351 frames or 702 bytes: 300 + 702 = 1002, less one turn of 800, leaves
    // 202.
    EXPECT_EQ(PlayCursor(buffer), 202u);

    // A whole turn passes every offset.
    Mix(400);
    EXPECT_EQ(Signalled(events), (std::vector<int>{0, 1, 2, 3}));

    // A looping buffer never reaches an end, so its stop event comes from Stop alone. The second
    // call finds nothing playing and signals nothing.
    buffer->Stop();
    EXPECT_EQ(Signalled(events), (std::vector<int>{4}));
    buffer->Stop();
    EXPECT_EQ(Signalled(events), std::vector<int>{});
}

TEST_F(DirectSoundTest, PlayFromTheStartSignalsOffsetZeroAtOnce)
{
    IDirectSoundBuffer8* buffer = MakeBuffer(Pcm(16, 2, 44100), 0x40000);
    const std::vector<HANDLE> events = {NewEvent(), NewEvent()};
    // One frame covers bytes 0 to 3, so offset 0 counts as passed by the very first mix while
    // 0x10000 is still far off.
    SetNotifications(buffer, {{0x10000, events[0]}, {0, events[1]}});
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    Mix(1);
    EXPECT_EQ(Signalled(events), (std::vector<int>{1}));
}

TEST_F(DirectSoundTest, NotificationPositionsAreCheckedAndFixedWhilePlaying)
{
    IDirectSoundBuffer8* buffer = MakeBuffer(Pcm(16, 1, 44100), 800);
    HANDLE event = NewEvent();
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
    // Offsets run from 0 to 799 in this buffer, so 800 is the first one outside.
    const DSBPOSITIONNOTIFY outside{800, event};
    const DSBPOSITIONNOTIFY noEvent{0, nullptr};
    EXPECT_EQ(notify->SetNotificationPositions(1, &outside), DSERR_INVALIDPARAM);
    EXPECT_EQ(notify->SetNotificationPositions(1, &noEvent), DSERR_INVALIDPARAM);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    const DSBPOSITIONNOTIFY inside{0, event};
    // This position would be valid on a stopped buffer; it is refused because the buffer is
    // playing.
    EXPECT_EQ(notify->SetNotificationPositions(1, &inside), DSERR_INVALIDCALL);
    notify->Release();

    // The notification interface exists just for buffers created with DSBCAPS_CTRLPOSITIONNOTIFY,
    // and the output pointer stays null otherwise.
    IDirectSoundBuffer8* plain = MakeBuffer(Pcm(16, 1, 44100), 64, DSBCAPS_CTRLVOLUME);
    void* none = nullptr;
    EXPECT_EQ(plain->QueryInterface(IID_IDirectSoundNotify, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(DirectSoundTest, StopKeepsThePositionAndPlayGoesOnFromThere)
{
    // Each sample equals its own frame number, so the first value mixed after a pause tells where
    // playing went on.
    std::vector<BYTE> ramp;
    for (std::int16_t i = 0; i < 200; ++i) {
        const std::vector<BYTE> sample = Samples16({i});
        ramp.insert(ramp.end(), sample.begin(), sample.end());
    }
    IDirectSoundBuffer8* buffer = MakeBufferWith(Pcm(16, 1, 44100), ramp);
    buffer->Play(0, 0, 0);
    Mix(100);
    buffer->Stop();
    // A hundred frames of two bytes put the cursor at 200. Mixing while stopped gives silence and
    // does not move it, so playing resumes with sample 100.
    EXPECT_EQ(PlayCursor(buffer), 200u);
    EXPECT_EQ(Mix(10)[0], 0);
    EXPECT_EQ(PlayCursor(buffer), 200u);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Mix(1)[0], 100);
}

TEST_F(DirectSoundTest, DuplicatesShareMemoryButNotTheirCursors)
{
    IDirectSoundBuffer8* original = MakeBufferWith(Pcm(16, 1, 44100), Samples16({7, 8, 9, 10}));
    original->SetVolume(-2000);
    // The duplicate starts with the volume the original has at this moment. Afterwards the two are
    // independent, which is why it can be set to 0 here without changing the original.
    IDirectSoundBuffer8* duplicate = Duplicate(original);

    LONG volume = 0;
    duplicate->GetVolume(&volume);
    EXPECT_EQ(volume, -2000);
    duplicate->SetVolume(0);

    // Written through the duplicate, read through the original.
    Write(duplicate, 2, Samples16({42}));
    void* region = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(original->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(static_cast<std::int16_t*>(region)[1], 42);
    original->Unlock(region, bytes, nullptr, 0);

    duplicate->Play(0, 0, 0);
    // Byte offset 2 is the second frame, so 7 is followed by the new 42. The duplicate has moved
    // on by four bytes, the original not at all.
    EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{7, 7, 42, 42}));
    EXPECT_EQ(PlayCursor(duplicate), 4u);
    EXPECT_EQ(PlayCursor(original), 0u);
}

TEST_F(DirectSoundTest, LockWrapsIntoTwoRegions)
{
    IDirectSoundBuffer8* buffer = MakeBuffer(Pcm(16, 1, 44100), 800);
    void* base = nullptr;
    DWORD baseBytes = 0;
    // DSBLOCK_ENTIREBUFFER overrides the offset and size given, so 123 and 1 have no effect. The
    // address obtained serves as the reference for the regions below.
    ASSERT_EQ(buffer->Lock(123, 1, &base, &baseBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(baseBytes, 800u);
    buffer->Unlock(base, baseBytes, nullptr, 0);

    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    // From 600 there are 200 bytes to the end, and the other 200 of the 400 come from the start of
    // the buffer.
    ASSERT_EQ(buffer->Lock(600, 400, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    EXPECT_EQ(first, static_cast<BYTE*>(base) + 600);
    EXPECT_EQ(firstBytes, 200u);
    EXPECT_EQ(second, base);
    EXPECT_EQ(secondBytes, 200u);
    EXPECT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);

    ASSERT_EQ(buffer->Lock(0, 200, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(secondBytes, 0u);

    // An offset must lie inside the buffer, and a size must be neither zero nor larger than the
    // buffer. Unlock checks its range as well: 790 + 20 = 810 goes beyond 800.
    EXPECT_EQ(buffer->Lock(800, 4, &first, &firstBytes, &second, &secondBytes, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(0, 0, &first, &firstBytes, &second, &secondBytes, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(0, 801, &first, &firstBytes, &second, &secondBytes, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Unlock(static_cast<BYTE*>(base) + 790, 20, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, LostMemoryFailsForEveryViewUntilRestored)
{
    IDirectSoundBuffer8* buffer = MakeBufferWith(Pcm(16, 1, 44100), Samples16({5, 5, 5, 5}));
    IDirectSoundBuffer8* duplicate = Duplicate(buffer);
    const std::vector<HANDLE> events = {NewEvent()};
    SetNotifications(buffer, {{DSBPN_OFFSETSTOP, events[0]}});
    buffer->Play(0, 0, DSBPLAY_LOOPING);

    // Losing the memory also stops a playing buffer, so its stop event fires although nobody
    // called Stop.
    PlatformLoseSoundBuffers();
    EXPECT_EQ(Signalled(events), std::vector<int>{0});
    // Both views share the lost memory, so the duplicate fails like the original even though it
    // was not playing.
    for (IDirectSoundBuffer8* view : {buffer, duplicate}) {
        DWORD status = 0;
        view->GetStatus(&status);
        EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
        void* region = nullptr;
        DWORD bytes = 0;
        EXPECT_EQ(view->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DSERR_BUFFERLOST);
        EXPECT_EQ(view->Play(0, 0, 0), DSERR_BUFFERLOST);
    }

    // Restoring one view gives the shared memory back, as silence.
    ASSERT_EQ(buffer->Restore(), DS_OK);
    DWORD status = 0;
    duplicate->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    ASSERT_EQ(duplicate->Play(0, 0, 0), DS_OK);
    // The samples were 5 before the loss. Zeros here show that the old content does not come back
    // and has to be written again by the owner.
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{0, 0}));
}

TEST_F(DirectSoundTest, BadBufferDescriptionsAreRefused)
{
    WAVEFORMATEX format = Pcm(16, 2, 44100);
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    description.dwBufferBytes = 64;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;

    // Each format is wrong in one respect: a block size of 3 where 16-bit stereo needs 4, 24-bit
    // samples, a rate of 50 Hz, and a format tag other than PCM.
    WAVEFORMATEX badAlign = format;
    badAlign.nBlockAlign = 3;
    WAVEFORMATEX badBits = Pcm(24, 2, 44100);
    WAVEFORMATEX badRate = Pcm(16, 2, 50);
    WAVEFORMATEX notPcm = format;
    notPcm.wFormatTag = 3;
    for (WAVEFORMATEX* bad : {&badAlign, &badBits, &badRate, &notPcm}) {
        description.lpwfxFormat = bad;
        EXPECT_EQ(m_device->CreateSoundBuffer(&description, &buffer, nullptr), DSERR_BADFORMAT);
    }
    // The good format is put back, so that the next two refusals can come from the size fields
    // alone.
    description.lpwfxFormat = &format;
    description.dwBufferBytes = 0;
    EXPECT_EQ(m_device->CreateSoundBuffer(&description, &buffer, nullptr), DSERR_INVALIDPARAM);
    description.dwBufferBytes = 64;
    description.dwSize = 36;
    EXPECT_EQ(m_device->CreateSoundBuffer(&description, &buffer, nullptr), DSERR_INVALIDPARAM);
    // None of the failed calls stored anything in the output pointer.
    EXPECT_EQ(buffer, nullptr);
}

TEST_F(DirectSoundTest, PrimaryBufferSetsTheOutputFormatAtPriorityLevel)
{
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    IDirectSoundBuffer* again = nullptr;
    ASSERT_EQ(m_device->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
    ASSERT_EQ(m_device->CreateSoundBuffer(&description, &again, nullptr), DS_OK);
    // There is one primary buffer for the device. Asking again returns the same object with one
    // more reference, which is why again is released separately.
    EXPECT_EQ(primary, again);
    again->Release();
    m_release.push_back(primary);

    const WAVEFORMATEX mono = Pcm(16, 1, 22050);
    // The output format can be changed from DSSCL_PRIORITY upwards, so the same call fails at the
    // normal level and succeeds after the switch.
    m_device->SetCooperativeLevel(nullptr, DSSCL_NORMAL);
    EXPECT_EQ(primary->SetFormat(&mono), DSERR_PRIOLEVELNEEDED);
    m_device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
    ASSERT_EQ(primary->SetFormat(&mono), DS_OK);

    // A buffer at the output's own rate passes unchanged; a stereo one is averaged.
    IDirectSoundBuffer8* same = MakeBufferWith(mono, Samples16({300, 600}));
    IDirectSoundBuffer8* stereo = MakeBufferWith(Pcm(16, 2, 22050), Samples16({100, 300, 100, 300}));
    same->Play(0, 0, 0);
    stereo->Play(0, 0, 0);
    // The output is mono now, so three samples are three frames. The stereo buffer adds (100 +
    // 300) / 2 = 200 to each of the first two: 300 + 200 = 500 and 600 + 200 = 800, then both have
    // ended.
    std::vector<std::int16_t> out(3);
    PlatformMixSound(out.data(), 3);
    EXPECT_EQ(out, (std::vector<std::int16_t>{500, 800, 0}));

    const WAVEFORMATEX standard = Pcm(16, 2, 44100);
    ASSERT_EQ(primary->SetFormat(&standard), DS_OK);
    void* region = nullptr;
    DWORD bytes = 0;
    // Writing to the primary buffer directly takes a higher level than DSSCL_PRIORITY, so the lock
    // is refused.
    EXPECT_EQ(primary->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DSERR_PRIOLEVELNEEDED);
    EXPECT_EQ(primary->QueryInterface(IID_IDirectSoundBuffer8, &region), E_NOINTERFACE);
}

// With a real (dummy) audio device the output thread drives the cursor, while another thread
// waits for the notifications and the host changes the volume meanwhile.
TEST(DirectSoundDeviceTest, AudioDeviceDrivesNotificationsToAWaitingThread)
{
    // Manual mode is off before the device is created, so the cursor moves without calls to
    // PlatformMixSound.
    PlatformSetManualSoundMixing(false);
    IDirectSound8* device = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
    device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);

    WAVEFORMATEX format = Pcm(16, 2, 44100);
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    description.dwFlags = kEffectFlags;
    description.dwBufferBytes = 4 * 4096;  // about 93 ms
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
    HANDLE events[2] = {CreateEventA(nullptr, FALSE, FALSE, nullptr), CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    // One event at the start and one at the middle: 2 * 4096 bytes is half of the buffer, so they
    // fire in turn about 46 ms apart.
    const DSBPOSITIONNOTIFY positions[2] = {{0, events[0]}, {2 * 4096, events[1]}};
    ASSERT_EQ(notify->SetNotificationPositions(2, positions), DS_OK);
    notify->Release();

    std::vector<DWORD> order;
    // Four waits cover two turns of the loop. A wait that runs out after 5 seconds puts
    // WAIT_TIMEOUT in the list, so missing notifications show up as a failed comparison and not as
    // a hang.
    std::thread waiter([&]() {
        for (int i = 0; i < 4; ++i) {
            order.push_back(WaitForMultipleObjects(2, events, FALSE, 5000));
        }
    });
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // These calls run alongside the output thread to exercise access from several threads at once.
    // The volumes stay between -99 and 0, all valid.
    for (int i = 0; i < 200; ++i) {
        buffer->SetVolume(-(i % 100));
        DWORD play = 0;
        buffer->GetCurrentPosition(&play, nullptr);
    }
    // The waiter alone writes order, so it is read just after the join.
    waiter.join();
    EXPECT_EQ(order, (std::vector<DWORD>{WAIT_OBJECT_0, WAIT_OBJECT_0 + 1, WAIT_OBJECT_0, WAIT_OBJECT_0 + 1}));

    buffer->Release();
    device->Release();
    CloseHandle(events[0]);
    CloseHandle(events[1]);
}

// SDL's disk driver writes what the mixer produced to a file.
TEST(DirectSoundDeviceTest, DiskDriverRecordsTheMixedOutput)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(folder.Created());
    const std::filesystem::path file = folder.Path() / "disk-audio.raw";
    const char* previousDriver = std::getenv("SDL_AUDIODRIVER");
    // The value is copied into a string because the pointer from getenv may stop being valid once
    // setenv changes the variable.
    const std::string restoreDriver = previousDriver != nullptr ? previousDriver : "";
    // SDL reads these variables when it opens its audio, so they have to be set before the device
    // is created. The short delay lets the disk driver write faster than a real device would play.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    PlatformSetManualSoundMixing(false);

    IDirectSound8* device = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
    device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
    WAVEFORMATEX format = Pcm(16, 2, 44100);
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DSBCAPS_CTRLVOLUME;
    description.dwBufferBytes = 4096;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    void* region = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(buffer->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    // The whole buffer holds one value, so looping over it gives an unbroken run in the file
    // wherever the loop point falls. There are two bytes to a sample, hence bytes / 2.
    std::fill_n(static_cast<std::int16_t*>(region), bytes / 2, std::int16_t{1234});
    buffer->Unlock(region, bytes, nullptr, 0);
    buffer->Play(0, 0, DSBPLAY_LOOPING);

    // A generous limit: the output thread may get little time on a busy machine.
    for (int i = 0; i < 6000 && (!std::filesystem::exists(file) || std::filesystem::file_size(file) < 65536); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    buffer->Release();
    // The device must be released before the file is read, so that the recording is complete.
    device->Release();  // closes the output and its file
    if (restoreDriver.empty()) {
        unsetenv("SDL_AUDIODRIVER");
    } else {
        setenv("SDL_AUDIODRIVER", restoreDriver.c_str(), 1);
    }

    std::ifstream in(file, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    // The output runs from the device's creation to its release: silence around the playing.
    const auto first = std::find(samples.begin(), samples.end(), 1234);
    // Searching backwards and taking base() gives the position just after the last 1234, so first
    // and last enclose the whole stretch of playing.
    const auto last = std::find(samples.rbegin(), samples.rend(), 1234).base();
    // If nothing was recorded, first is the end and last the beginning, so the difference is not
    // positive and the test stops here.
    ASSERT_GE(last - first, 8192);
    // Each sample between the two must be 1234, so a gap or a click at the loop point would make
    // the count fall short. What comes before the stretch must be pure silence.
    EXPECT_EQ(std::count(first, last, 1234), last - first);
    EXPECT_EQ(std::count(samples.begin(), first, 0), first - samples.begin());
}

}  // namespace
