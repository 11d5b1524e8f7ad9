// The MIDI output (recording and synthesising) and the mmio file reads behind the MIDI loader.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/midi.h"
#include "platform/mmio.h"
#include "platform/testing.h"
#include "support/TemporaryFolder.h"

namespace {

using Bytes = std::vector<BYTE>;

// Checks the MIDI output in two ways, then the file reads. With a recorder installed, the bytes of
// each message go through Record into a list that the fixture's tests compare. Without one,
// opening depends on a sound font, and the tests look at result codes only, not at sound. The file
// test reads a small file in pieces until nothing is left.
struct Recorded {
    std::vector<Bytes> messages;

    // Static, so it can serve as a plain callback; the context pointer brings back the object. The
    // bytes are copied, so the list does not depend on the caller's buffer.
    static void Record(void* context, DWORD, const BYTE* bytes, std::size_t count)
    {
        static_cast<Recorded*>(context)->messages.emplace_back(bytes, bytes + count);
    }
};

class RecordingMidiOutTest : public ::testing::Test {
protected:
    // The recorder is in place before the device opens and is withdrawn only after it closes, so
    // the device is recorded for its whole life.
    void SetUp() override
    {
        const PlatformMidiRecorder recorder{&Recorded::Record, &m_recorded};
        PlatformSetMidiRecorder(&recorder);
        ASSERT_EQ(midiOutOpen(&m_out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    }
    void TearDown() override
    {
        EXPECT_EQ(midiOutClose(m_out), MMSYSERR_NOERROR);
        PlatformSetMidiRecorder(nullptr);
    }

    Recorded m_recorded;
    HMIDIOUT m_out = nullptr;
};

// A short message carries as many bytes as its status asks for; a data byte is not taken as a
// status.
TEST_F(RecordingMidiOutTest, ShortMessagesKeepTheBytesOfTheirStatus)
{
    // The message is packed from the low byte up: 0x00643C90 is status 0x90, then 0x3C, then 0x64.
    EXPECT_EQ(midiOutShortMsg(m_out, 0x00643C90), MMSYSERR_NOERROR);
    // Status 0xC3 takes one data byte, so the 0xFF above it must be dropped.
    EXPECT_EQ(midiOutShortMsg(m_out, 0x00FF05C3), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(m_out, 0x00004DD0), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(m_out, 0x004020E1), MMSYSERR_NOERROR);
    // The low byte 0x40 lacks the top bit that marks a status. The message is refused and must not
    // reach the recorder, so only four are expected.
    EXPECT_EQ(midiOutShortMsg(m_out, 0x00006440), MMSYSERR_INVALPARAM);

    const std::vector<Bytes> expected = {{0x90, 0x3C, 0x64}, {0xC3, 0x05}, {0xD0, 0x4D}, {0xE1, 0x20, 0x40}};
    EXPECT_EQ(m_recorded.messages, expected);
}

TEST_F(RecordingMidiOutTest, LongMessagesNeedAPreparedHeaderAndAreDoneAtOnce)
{
    Bytes reset = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    MIDIHDR header{};
    // The header only points at the bytes, so the vector must outlive its use and not be resized.
    header.lpData = reinterpret_cast<char*>(reset.data());
    header.dwBufferLength = static_cast<DWORD>(reset.size());

    // Refused before anything is sent: the recorder ends up with one copy of the message, from the
    // later call.
    EXPECT_EQ(midiOutLongMsg(m_out, &header, sizeof header), MIDIERR_UNPREPARED);
    EXPECT_EQ(midiOutPrepareHeader(m_out, &header, sizeof header - 1), MMSYSERR_INVALPARAM);
    ASSERT_EQ(midiOutPrepareHeader(m_out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutLongMsg(m_out, &header, sizeof header), MMSYSERR_NOERROR);
    // The message is finished when the call returns, so the header can be unprepared without
    // waiting.
    EXPECT_NE(header.dwFlags & MHDR_DONE, 0u);
    EXPECT_EQ(midiOutUnprepareHeader(m_out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(header.dwFlags & MHDR_PREPARED, 0u);

    EXPECT_EQ(m_recorded.messages, std::vector<Bytes>{reset});
}

TEST(MidiOutTest, OpenRefusesOtherDevicesAndFailsCleanlyWithoutASoundFont)
{
    HMIDIOUT out = nullptr;
    EXPECT_EQ(midiOutOpen(&out, 3, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);

    // Replaces the sound fonts to be tried with a path that does not exist, so the open fails
    // whatever is installed.
    const char* const missing[] = {"/nonexistent/none.sf2"};
    PlatformSetMidiSoundFonts(missing, 1);
    EXPECT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    // The failed open leaves the handle null, and the two calls below use it to show that a null
    // handle is refused.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(midiOutShortMsg(out, 0x00643C90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_INVALHANDLE);
    // The list outlasts the test, so it is withdrawn here; the synthesiser test needs the system's
    // sound font.
    PlatformSetMidiSoundFonts(nullptr, 0);
}

// The synthesiser with the system's General MIDI sound font, on SDL's dummy audio driver.
TEST(MidiOutTest, SynthesiserTakesMessagesWithTheSystemSoundFont)
{
    // Either file is enough; the test is skipped only when neither can be read.
    if (access("/usr/share/sounds/sf2/default-GM.sf2", R_OK) != 0 &&
        access("/usr/share/sounds/sf2/TimGM6mb.sf2", R_OK) != 0) {
        GTEST_SKIP() << "no General MIDI sound font installed";
    }
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    Bytes reset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    MIDIHDR header{};
    header.lpData = reinterpret_cast<char*>(reset.data());
    header.dwBufferLength = static_cast<DWORD>(reset.size());
    ASSERT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(out, 0x00643C90), MMSYSERR_NOERROR);
    // Ends the note 0x3C that the previous message started on the same channel.
    EXPECT_EQ(midiOutShortMsg(out, 0x00003C80), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
}

TEST(MmioTest, ReadsFilesByBackslashPathsUntilTheEnd)
{
    const TemporaryFolder temporary;
    ASSERT_TRUE(temporary.Created());
    const std::filesystem::path& folder = temporary.Path();
    std::filesystem::create_directories(folder / "Sub");
    std::ofstream(folder / "Sub" / "data.bin", std::ios::binary) << "ABCDE";
    // The folder part keeps its forward slashes, so the path mixes both separators.
    const std::string windowsPath = folder.string() + "\\Sub\\data.bin";

    HMMIO file = mmioOpenA(windowsPath.c_str(), nullptr, MMIO_READ);
    ASSERT_NE(file, nullptr);
    char buffer[8] = {};
    // Reads continue where the last one stopped: of five bytes the first takes 3, the next gets
    // the remaining 2 although 8 were asked for, and the one after returns 0 for the end.
    EXPECT_EQ(mmioRead(file, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "ABC");
    EXPECT_EQ(mmioRead(file, buffer, 8), 2);
    EXPECT_EQ(mmioRead(file, buffer, 8), 0);
    EXPECT_EQ(mmioClose(file, 0), MMSYSERR_NOERROR);

    EXPECT_EQ(mmioOpenA((folder.string() + "/missing.bin").c_str(), nullptr, MMIO_READ), nullptr);
}

}  // namespace
