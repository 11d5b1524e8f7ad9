/*
 * Streams pack entries through looping DirectSound buffers, with two banks per channel so that a
 * new entry can start while the old one fades out. Host calls store the wanted entry in a bank and
 * signal its events; the bank's thread sleeps on position notifications and refills the buffer a
 * quarter at a time. Initialize has to succeed before a channel accepts calls, and UpdateFade must
 * be called regularly, because a fade advances and finally stops its bank only there. Release ends
 * the threads before it frees what they use, and then destroys the object.
 */
#include "SoundDerived.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "Factory.h"
#include "PackDirectory.h"
#include "Vemo.h"
#include "common/PackScramble.h"
#include "platform/path.h"
#include "platform/sync.h"

namespace {

// Settings shared by every wave-stream object; Initialize writes them before any thread starts.
struct WaveSettings {
    std::uint32_t bufferBytes = 0x40000;
    std::uint32_t quarterBytes = 0x10000;
    unsigned fadeMs = 150;
    int fadeSteps = 150 / kFadeStepMs;
    std::atomic<int> attenuation{INT_MAX};  // of the current level; the bank threads read it too
    BYTE silenceByte = 0;
};
WaveSettings g_wave;

constexpr DWORD kBufferFlags =
    DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME;
// Enough for the few instructions a thread still has to run after it has set threadEnded.
constexpr DWORD kReapWaitMs = 50;
constexpr DWORD kReleaseWaitMs = 5000;
constexpr int kNoEntry = -1;
constexpr int kNoNotify = -1;

// An end is pending while endNotify names a wake event; -1 (none) is above them all, unsigned.
bool EndPending(const WaveChannel& bank)
{
    return static_cast<unsigned>(bank.endNotify) <= WAVE_WAKE_QUARTER0;
}

// The quarter after the one whose start the last notification marked.
int NextQuarter(const WaveChannel& bank)
{
    // The result depends on the numeric values of the wake enumerators, so renumbering them would
    // move the writes to other quarters.
    return (bank.lastWake + 1) % 4;
}

// The notification that fires when the cursor leaves the quarter being written.
int NotifyLeaving(const WaveChannel& bank, int givenQuarter)
{
    if (givenQuarter >= 0) {
        return givenQuarter + 2;
    }
    // At the wake of quarter 1 the thread writes quarter 3, because a start has already filled 0
    // to 2. The cursor leaves quarter 3 at offset 0, hence QUARTER0. In the other cases the wanted
    // wake is the one just before lastWake, which needs the quarter wakes to be numbered in a row
    // with QUARTER0 last.
    return bank.lastWake == WAVE_WAKE_QUARTER1 ? WAVE_WAKE_QUARTER0 : bank.lastWake - 1;
}

bool LockQuarter(WaveChannel& bank, int quarter, bool restoreLost, BYTE** region, DWORD* regionBytes)
{
    void* locked = nullptr;
    auto lock = [&]() {
        return bank.buffer->Lock(g_wave.quarterBytes * quarter, g_wave.quarterBytes, &locked, regionBytes, nullptr,
                                 nullptr, 0);
    };
    HRESULT result = lock();
    // A lost buffer is restored and locked once more, but only for callers that are about to write
    // entry data.
    if (result == DSERR_BUFFERLOST && restoreLost && SUCCEEDED(bank.buffer->Restore())) {
        result = lock();
    }
    *region = static_cast<BYTE*>(locked);
    return SUCCEEDED(result);
}

// Writes the entry's next bytes into a quarter (the given one, or the one after the quarter now
// playing), padded with silence; the first quarter of an entry is unscrambled as the entry's start.
bool ReadQuarter(WaveChannel& bank, int givenQuarter, bool seekFirst, bool unscramble)
{
    const int quarter = givenQuarter >= 0 ? givenQuarter : NextQuarter(bank);
    bank.writeOffset = g_wave.quarterBytes * quarter;
    // The strict comparison makes a chunk that exactly fills the quarter the last one. With
    // quarters of 0x10000 and an entry of 0x18000 bytes, the first chunk is 0x10000 and the second
    // 0x8000 plus as much silence; an entry of 0x20000 ends in its second quarter without an empty
    // third.
    if (bank.bytesDone + g_wave.quarterBytes < bank.entryBytes) {
        bank.chunkBytes = g_wave.quarterBytes;
    } else {
        bank.chunkBytes = bank.entryBytes - bank.bytesDone;
        bank.endNotify = NotifyLeaving(bank, givenQuarter);
    }
    // Refills seek to filePos first; quarter 1 of a start reads straight on from where quarter 0
    // left the file.
    if (seekFirst && std::fseek(bank.file, static_cast<long>(bank.filePos), SEEK_SET) != 0) {
        return false;
    }
    BYTE* region = nullptr;
    DWORD regionBytes = 0;
    if (!LockQuarter(bank, quarter, true, &region, &regionBytes)) {
        return false;
    }
    // The size test guards both the read into the locked region and the unsigned subtraction for
    // the silence below it.
    const bool read = bank.chunkBytes <= regionBytes &&
                      std::fread(region, 1, bank.chunkBytes, bank.file) == bank.chunkBytes;
    if (read) {
        if (unscramble) {
            // filePos is still the entry's own offset here, since it advances only after the
            // quarter has been written.
            UnscrambleEntry(region, bank.chunkBytes, bank.filePos, true);
        }
        std::memset(region + bank.chunkBytes, g_wave.silenceByte, regionBytes - bank.chunkBytes);
    }
    // Unlock stands first in the condition so that the region is released even when the read
    // failed.
    if (FAILED(bank.buffer->Unlock(region, regionBytes, nullptr, 0)) || !read) {
        return false;
    }
    bank.bytesDone += bank.chunkBytes;
    bank.filePos += bank.chunkBytes;
    return true;
}

// Half a quarter of silence after the entry's end, enough for the cursor to reach the stop.
bool FillWaveSilence(WaveChannel& bank, int givenQuarter)
{
    // Cleared before the lock, so silence is tried once per entry, whether or not it succeeds.
    bank.silenceOnce = false;
    const int quarter = givenQuarter >= 0 ? givenQuarter : NextQuarter(bank);
    BYTE* region = nullptr;
    DWORD regionBytes = 0;
    if (!LockQuarter(bank, quarter, false, &region, &regionBytes)) {
        return false;
    }
    std::memset(region, g_wave.silenceByte, regionBytes / 2);
    return SUCCEEDED(bank.buffer->Unlock(region, regionBytes, nullptr, 0));
}

// Quarters 1 and 2 of a start: more of the entry, or silence once after its end.
bool WriteStartQuarter(WaveChannel& bank, int quarter)
{
    if (!EndPending(bank)) {
        return ReadQuarter(bank, quarter, false, false);
    }
    return !bank.silenceOnce || FillWaveSilence(bank, quarter);
}

DWORD WaitForWake(WaveChannel& bank, DWORD timeoutMs)
{
    // The return value doubles as the wake number, because WAIT_OBJECT_0 is zero. When several
    // events are set, the lowest index is reported, which need not be the one that fired first.
    return WaitForMultipleObjects(WAVE_WAKE_COUNT, bank.wakeEvents, FALSE, timeoutMs);
}

// Runs on the bank's thread. It resets the streaming state, fills quarters 0 and 1, starts the
// buffer and then fills quarter 2; the refills go on from there. False ends the thread.
bool StartEntry(WaveChannel& bank, int entry)
{
    // A bank that is used again may still have the volume its last fade left, so the current level
    // is set first.
    if (FAILED(bank.buffer->SetVolume(g_wave.attenuation.load()))) {
        return false;
    }
    PackEntryInfo info{};
    // The cast turns kNoEntry and other negative numbers into huge ones, which fail the range
    // test.
    if (static_cast<unsigned>(entry) >= PackEntryCount(bank.pack) || !FindPackEntry(bank.pack, entry, &info)) {
        return true;  // nothing to start; the thread goes on waiting
    }
    bank.filePos = info.offset;
    bank.entryBytes = info.byteSize;
    bank.entryWords = info.wordCount;
    bank.bytesDone = 0;
    bank.lastWake = 0;
    bank.expectedNotify = WAVE_WAKE_QUARTER1;
    bank.endNotify = kNoNotify;
    bank.idle = false;
    bank.running = true;
    bank.silenceOnce = true;
    if (!ReadQuarter(bank, 0, true, true) || !WriteStartQuarter(bank, 1)) {
        return false;
    }
    // The host clears running when it stops, pauses or fades out the bank; if that happened while
    // the quarters were read, the buffer is not started.
    if (bank.running) {
        if (FAILED(bank.buffer->SetCurrentPosition(0)) || FAILED(bank.buffer->Play(0, 0, DSBPLAY_LOOPING))) {
            return false;
        }
        // The notification of offset 0 fires as play begins; earlier ones are stale.
        DWORD wake;
        // A stop or end wake leaves this loop too. Both events are manual-reset, so StreamEntries
        // sees them again on its next wait.
        do {
            wake = WaitForWake(bank, INFINITE);
            bank.lastWake = static_cast<int>(wake);
        } while (wake >= WAVE_WAKE_QUARTER1 && wake <= WAVE_WAKE_QUARTER3);
    }
    return WriteStartQuarter(bank, 2);
}

// The play position, expectedNotify and endNotify are left alone, so the sound and its refills go
// on where the stop interrupted them.
bool ResumeBank(WaveChannel& bank)
{
    bank.lastWake = 0;
    bank.idle = false;
    bank.running = true;
    return SUCCEEDED(bank.buffer->Play(0, 0, DSBPLAY_LOOPING));
}

// Waits for the host's next command. With pollPending, a pending entry is taken at once with the
// default command when no command event is set. Play without a pending entry waits again.
int TakeCommand(WaveChannel& bank, bool pollPending)
{
    for (;;) {
        int command;
        if (pollPending && bank.pendingEntry != kNoEntry) {
            // A timeout of zero only looks: an explicit command wins over the default one that
            // came with the pending entry.
            const DWORD polled = WaitForMultipleObjects(WAVE_COMMAND_COUNT, bank.commandEvents, FALSE, 0);
            command = polled < WAVE_COMMAND_COUNT ? static_cast<int>(polled)
                      : polled == WAIT_TIMEOUT    ? bank.defaultCommand.load()
                                                  : -1;
        } else {
            const DWORD waited = WaitForMultipleObjects(WAVE_COMMAND_COUNT, bank.commandEvents, FALSE, INFINITE);
            command = waited < WAVE_COMMAND_COUNT ? static_cast<int>(waited) : -1;
        }
        // The stop event is manual-reset. One raised while the thread was already waiting here
        // would otherwise stop the entry that is about to start.
        ResetEvent(bank.wakeEvents[WAVE_WAKE_STOP]);
        ResetEvent(bank.commandEvents[WAVE_COMMAND_PLAY]);
        ResetEvent(bank.commandEvents[WAVE_COMMAND_RESUME]);
        if (command != WAVE_COMMAND_PLAY || bank.pendingEntry != kNoEntry) {
            return command;
        }
    }
}

bool StopAndIdle(WaveChannel& bank)
{
    if (FAILED(bank.buffer->Stop())) {
        return false;
    }
    bank.idle = true;
    return true;
}

// After a stop: play a pending entry or resume; anything else ends the thread.
bool FollowStopCommand(WaveChannel& bank)
{
    switch (TakeCommand(bank, true)) {
    case WAVE_COMMAND_PLAY:
        return StartEntry(bank, bank.pendingEntry);
    case WAVE_COMMAND_RESUME:
        return ResumeBank(bank);
    default:
        return false;
    }
}

bool Refill(WaveChannel& bank)
{
    // The expected wake runs through quarters 1, 2, 3, 0 and back to 1. It moves on before the end
    // test, so a finished entry leaves it advanced as well.
    bank.expectedNotify = bank.lastWake < WAVE_WAKE_QUARTER0 ? bank.expectedNotify + 1 : WAVE_WAKE_QUARTER1;
    if (bank.lastWake == bank.endNotify) {
        // The entry has played out: the bank stops and waits; a resume has nothing to go on with.
        if (!StopAndIdle(bank)) {
            return false;
        }
        // No polling here: pendingEntry still names the entry that just finished, and polling
        // would start it again without a command.
        switch (TakeCommand(bank, false)) {
        case WAVE_COMMAND_PLAY:
            return StartEntry(bank, bank.pendingEntry);
        case WAVE_COMMAND_RESUME:
            return true;
        default:
            return false;
        }
    }
    if (!EndPending(bank)) {
        return ReadQuarter(bank, -1, true, false);
    }
    return !bank.silenceOnce || FillWaveSilence(bank, -1);
}

// A notification out of order: a quick look for the expected one, which then counts as in order.
// 1 for a refill, 0 to wait again, -1 to end the thread.
int CatchUp(WaveChannel& bank, DWORD wake)
{
    const DWORD polled = WaitForWake(bank, 0);
    if (polled == static_cast<DWORD>(bank.expectedNotify)) {
        bank.expectedNotify = static_cast<int>(wake);
        return 1;
    }
    // A stop found by the poll may be passed over, since its manual-reset event stays set for the
    // next wait.
    return polled == WAVE_WAKE_STOP || polled == WAIT_TIMEOUT ? 0 : -1;
}

void StreamEntries(WaveChannel& bank)
{
    if (!StartEntry(bank, bank.pendingEntry)) {
        return;
    }
    for (;;) {
        const DWORD wake = WaitForWake(bank, INFINITE);
        // Stored before the dispatch because Refill and the quarter arithmetic below it work from
        // lastWake.
        bank.lastWake = static_cast<int>(wake);
        bool carryOn;
        if (wake == static_cast<DWORD>(bank.expectedNotify)) {
            carryOn = Refill(bank);
        } else if (wake == WAVE_WAKE_STOP) {
            // The stop test has to come before the test that ends the thread. After a stop the
            // thread stays in FollowStopCommand until it gets an entry or a command.
            carryOn = StopAndIdle(bank) && FollowStopCommand(bank);
        } else if (wake == WAVE_WAKE_END || wake > WAVE_WAKE_QUARTER0) {
            carryOn = false;
        } else {
            const int caught = CatchUp(bank, wake);
            carryOn = caught >= 0 && (caught == 0 || Refill(bank));
        }
        if (!carryOn) {
            return;
        }
    }
}

unsigned BankThread(void* argument)
{
    WaveChannel& bank = *static_cast<WaveChannel*>(argument);
    StreamEntries(bank);
    bank.buffer->Stop();
    DWORD status = 0;
    if (SUCCEEDED(bank.buffer->GetStatus(&status)) && (status & DSBSTATUS_BUFFERLOST) != 0) {
        bank.buffer->Restore();
    }
    bank.idle = true;
    // Set last: the host takes it as leave to stop the buffer and join the thread, so the thread
    // must be done with the bank.
    bank.threadEnded = true;
    return 0;
}

// Null is accepted, so a bank that was only partly created can be released in the same way as a
// complete one.
template <class Interface>
void ReleaseAndClear(Interface*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

void CloseAndClear(HANDLE& handle)
{
    if (handle != nullptr) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

}  // namespace

CSoundDerived::CSoundDerived()
    : m_banks{nullptr, nullptr}, m_currentBank(nullptr), m_channelCount(0), m_format{}, m_description{},
      m_initialised(false)
{
    // Paired with ReleaseSoundDevice in Release, so the device user is counted even if Initialize
    // never runs or fails.
    AddSoundDeviceUser();
}

HRESULT CSoundDerived::Initialize(unsigned channelCount, int pack, unsigned bufferBytes, unsigned fadeMs,
                                  bool softwareMixing, unsigned short channels, unsigned sampleRate,
                                  unsigned short bitsPerSample)
{
    const HRESULT device = CreateSoundDevice();
    if (FAILED(device)) {
        return device;
    }
    g_wave.bufferBytes = bufferBytes;
    g_wave.quarterBytes = bufferBytes / 4;
    g_wave.fadeMs = fadeMs;
    g_wave.fadeSteps = static_cast<int>(fadeMs / kFadeStepMs);
    // Silence is 0 for signed 16-bit samples; for unsigned 8-bit samples it is the midpoint, 8 *
    // 16 = 128.
    g_wave.silenceByte = bitsPerSample == 16 ? 0 : static_cast<BYTE>(bitsPerSample * 16);

    m_format.wFormatTag = WAVE_FORMAT_PCM;
    m_format.nChannels = channels;
    m_format.nSamplesPerSec = sampleRate;
    m_format.wBitsPerSample = bitsPerSample;
    // 16-bit stereo gives 16 * 2 / 8 = 4 bytes per sample frame, or 176400 bytes per second at
    // 44100 Hz.
    m_format.nBlockAlign = static_cast<WORD>(bitsPerSample * channels / 8);
    m_format.nAvgBytesPerSec = m_format.nBlockAlign * sampleRate;
    m_description.dwSize = sizeof(m_description);
    m_description.dwFlags = kBufferFlags | (softwareMixing ? DSBCAPS_LOCSOFTWARE : 0);
    m_description.dwBufferBytes = bufferBytes;
    m_description.lpwfxFormat = &m_format;
    m_description.guid3DAlgorithm = GUID_NULL;

    m_currentBank = new (std::nothrow) int[channelCount];
    if (m_currentBank == nullptr) {
        return -1;
    }
    std::fill_n(m_currentBank, channelCount, 1);  // the first Play takes bank 0
    // Set before the banks are made, so that Release can walk whatever exists when a later step
    // fails.
    m_channelCount = channelCount;
    for (WaveChannel*& banks : m_banks) {
        // The parentheses value-initialise the banks; cleanup relies on null to tell what was
        // never created.
        banks = new (std::nothrow) WaveChannel[channelCount]();
        if (banks == nullptr) {
            return -1;
        }
        for (unsigned channel = 0; channel < channelCount; ++channel) {
            const HRESULT result = CreateBank(banks[channel], pack);
            if (FAILED(result)) {
                return result;
            }
        }
    }
    if (softwareMixing) {
        CreateKeepAliveBuffer();  // a failure here costs nothing but the keep-alive buffer
    }
    m_initialised = true;
    return S_OK;
}

HRESULT CSoundDerived::CreateBank(WaveChannel& bank, int pack)
{
    IDirectSoundBuffer* first = nullptr;
    HRESULT result = g_soundDevice.device->CreateSoundBuffer(&m_description, &first, nullptr);
    if (FAILED(result)) {
        return result;
    }
    result = first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&bank.buffer));
    // The bank holds its own reference through the queried interface, so the first one can be
    // dropped either way.
    first->Release();
    if (FAILED(result)) {
        bank.buffer = nullptr;
        return result;
    }
    for (HANDLE& event : bank.commandEvents) {
        event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    }
    for (int wake = 0; wake < WAVE_WAKE_COUNT; ++wake) {
        // Quarter events reset themselves, so one wait uses up one notification. Stop and end have
        // to stay set until the thread gets round to them.
        const BOOL manualReset = wake == WAVE_WAKE_END || wake == WAVE_WAKE_STOP ? TRUE : FALSE;
        bank.wakeEvents[wake] = CreateEventA(nullptr, manualReset, FALSE, nullptr);
    }
    for (HANDLE event : bank.commandEvents) {
        if (event == nullptr) {
            return -1;
        }
    }
    for (HANDLE event : bank.wakeEvents) {
        if (event == nullptr) {
            return -1;
        }
    }
    // DirectSound accepts notification positions only while the buffer is stopped, and the events
    // they name must exist by now.
    result = SetNotifications(bank);
    if (FAILED(result)) {
        return result;
    }
    // Entry 0 is looked up just for the pack's path, so a pack without entries fails here too.
    PackEntryInfo first0{};
    if (!FindPackEntry(pack, 0, &first0)) {
        return -1;  // no opened pack to stream from
    }
    // Each bank opens the pack for itself, because two fading banks read at different positions.
    bank.file = std::fopen(PlatformPath(first0.path).c_str(), "rb");
    if (bank.file == nullptr) {
        return -1;
    }
    bank.pack = pack;
    bank.pendingEntry = kNoEntry;
    bank.lastEntry = kNoEntry;
    bank.defaultCommand = WAVE_COMMAND_PLAY;
    bank.idle = true;
    bank.running = true;
    return S_OK;
}

HRESULT CSoundDerived::SetNotifications(WaveChannel& bank)
{
    IDirectSoundNotify* notify = nullptr;
    HRESULT result = bank.buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify));
    if (FAILED(result)) {
        return result;
    }
    const DWORD quarter = g_wave.quarterBytes;
    const DSBPOSITIONNOTIFY positions[4] = {
        {quarter, bank.wakeEvents[WAVE_WAKE_QUARTER1]},
        {quarter * 2, bank.wakeEvents[WAVE_WAKE_QUARTER2]},
        {quarter * 3, bank.wakeEvents[WAVE_WAKE_QUARTER3]},
        {0, bank.wakeEvents[WAVE_WAKE_QUARTER0]},
    };
    result = notify->SetNotificationPositions(4, positions);
    notify->Release();
    return result;
}

bool CSoundDerived::IsChannel(int channel) const
{
    return m_initialised && channel >= 0 && static_cast<unsigned>(channel) < m_channelCount;
}

// The channel must have passed IsChannel; nothing is checked here.
WaveChannel& CSoundDerived::CurrentBank(int channel)
{
    return m_banks[m_currentBank[channel]][channel];
}

// Every bank that got its buffer; after a failed Initialize some have none.
template <class Action>
void CSoundDerived::ForEachBank(Action action)
{
    for (unsigned channel = 0; channel < m_channelCount; ++channel) {
        for (WaveChannel* banks : m_banks) {
            if (banks != nullptr && banks[channel].buffer != nullptr) {
                action(static_cast<int>(channel), banks[channel]);
            }
        }
    }
}

// A thread that ended by itself is joined, so that the next Play starts a new one.
void CSoundDerived::ReapEndedThread(WaveChannel& bank)
{
    // A living thread is left alone. If the join times out, the handle stays and a later call
    // tries again.
    if (!bank.threadEnded || bank.thread == nullptr) {
        return;
    }
    bank.buffer->Stop();
    if (WaitForSingleObject(bank.thread, kReapWaitMs) == WAIT_OBJECT_0) {
        if (CloseHandle(bank.thread)) {
            bank.thread = nullptr;
        }
        // A stop sent after the thread had ended would otherwise be the first thing the next
        // thread sees.
        ResetEvent(bank.wakeEvents[WAVE_WAKE_STOP]);
        bank.idle = true;
    }
}

// Ends one bank when its fade is over. The buffer is silenced at once, and the event sends the
// thread to its command wait. The bank stays active if an entry is pending, as the thread then
// starts that entry straight away.
void CSoundDerived::StopBank(WaveChannel& bank)
{
    ReapEndedThread(bank);
    if (!bank.idle) {
        bank.running = false;
    }
    bank.buffer->Stop();
    SetEvent(bank.wakeEvents[WAVE_WAKE_STOP]);
    bank.active = bank.pendingEntry != kNoEntry;
}

void CSoundDerived::UpdateFade()
{
    ForEachBank([this](int, WaveChannel& bank) {
        if (bank.fade.mode == FADE_NONE) {
            return;
        }
        // Each call advances a fade by one step, so the caller's interval sets the real length of
        // the fade.
        const FadeStepResult step = StepFade(bank.fade);
        bank.buffer->SetVolume(step.attenuation);
        if (step.stop) {
            StopBank(bank);
        }
    });
}

void CSoundDerived::Play(int channel, int entry)
{
    if (!IsChannel(channel)) {
        return;
    }
    // Comes before the volume test, so a Play at the lowest level still ends what was playing. It
    // also clears the pending entries, so the new one must be stored afterwards.
    FadeOut(channel);
    if (g_wave.attenuation == DSBVOLUME_MIN) {
        return;
    }
    // Switches between 0 and 1: the new entry gets the other bank while the current one fades out.
    m_currentBank[channel] ^= 1;
    WaveChannel& bank = CurrentBank(channel);
    bank.active = true;
    bank.lastEntry = entry;
    // Stored before pendingEntry, because a polling thread that finds the entry takes this command
    // with it.
    bank.defaultCommand = WAVE_COMMAND_PLAY;
    bank.pendingEntry = entry;
    if (bank.thread != nullptr) {
        // A thread that is still streaming does not look at command events. If this bank is itself
        // fading out, the entry starts once StopBank sends the thread to its command wait.
        SetEvent(bank.commandEvents[WAVE_COMMAND_PLAY]);
        return;
    }
    // Cleared before the start, so that a thread that fails at once cannot have its end undone.
    bank.threadEnded = false;
    // On failure this returns 0, so the handle stays null and the next Play tries again.
    const std::uintptr_t thread = _beginthreadex(nullptr, 0, &BankThread, &bank, 0, nullptr);
    bank.thread = reinterpret_cast<HANDLE>(thread);
}

void CSoundDerived::Resume(int channel)
{
    if (!IsChannel(channel) || g_wave.attenuation == DSBVOLUME_MIN) {
        return;
    }
    // Unlike Play, this stays on the current bank. Without a thread nothing is signalled and
    // nothing starts.
    WaveChannel& bank = CurrentBank(channel);
    bank.active = true;
    bank.defaultCommand = WAVE_COMMAND_RESUME;
    bank.pendingEntry = bank.lastEntry;
    if (bank.thread != nullptr) {
        SetEvent(bank.commandEvents[WAVE_COMMAND_RESUME]);
    }
}

void CSoundDerived::FadeIn(int channel)
{
    if (!IsChannel(channel)) {
        return;
    }
    WaveChannel& bank = CurrentBank(channel);
    LONG current = 0;
    // A running fade-out is turned round from the volume it has reached. With 10 steps and the
    // fade-out at step 4, BeginFade gets 10 - 4 = 6 as its step; otherwise the fade begins at the
    // lowest volume with step 0.
    const bool reverse = bank.fade.mode == FADE_OUT_AND_STOP && bank.buffer->GetVolume(&current) == DS_OK;
    const int from = reverse ? current : DSBVOLUME_MIN;
    BeginFade(bank.fade, from, g_wave.attenuation, g_wave.fadeSteps, reverse ? g_wave.fadeSteps - bank.fade.step : 0,
              FADE_TO_LEVEL);
    // Applied at once, so the bank does not sound at its old volume until the next UpdateFade.
    bank.buffer->SetVolume(from);
    Resume(channel);
}

void CSoundDerived::Stop(int channel)
{
    if (!IsChannel(channel)) {
        return;
    }
    // IsChannel implies a complete Initialize, so both arrays and their buffers exist and need no
    // null test.
    for (WaveChannel* banks : m_banks) {
        WaveChannel& bank = banks[channel];
        ReapEndedThread(bank);
        if (!bank.idle) {
            bank.running = false;
        }
        bank.buffer->Stop();
        SetEvent(bank.wakeEvents[WAVE_WAKE_STOP]);
        bank.active = false;
        // With no pending entry the thread waits for a new command after the stop instead of
        // starting again.
        bank.pendingEntry = kNoEntry;
    }
}

void CSoundDerived::FadeOut(int channel)
{
    if (!IsChannel(channel)) {
        return;
    }
    for (WaveChannel* banks : m_banks) {
        WaveChannel& bank = banks[channel];
        ReapEndedThread(bank);
        // A bank already on its way out is left alone, so repeated calls do not restart or
        // lengthen its fade.
        if (bank.active && bank.fade.mode != FADE_OUT_AND_STOP) {
            LONG current = 0;
            const bool reverse = bank.fade.mode == FADE_TO_LEVEL && bank.buffer->GetVolume(&current) == DS_OK;
            const int from = reverse ? current : g_wave.attenuation.load();
            // Keeps a thread that is still preparing the entry from starting the buffer; one that
            // already plays goes on through the fade.
            bank.running = false;
            BeginFade(bank.fade, from, DSBVOLUME_MIN, g_wave.fadeSteps,
                      reverse ? g_wave.fadeSteps - bank.fade.step : 0, FADE_OUT_AND_STOP);
            bank.buffer->SetVolume(from);
        }
        // Cleared on both banks, so that StopBank marks the bank inactive when the fade is over.
        bank.pendingEntry = kNoEntry;
    }
}

void CSoundDerived::FadeOutAll()
{
    for (unsigned channel = 0; channel < m_channelCount; ++channel) {
        FadeOut(static_cast<int>(channel));
    }
}

bool CSoundDerived::SetVolume(int level)
{
    if (level < 0 || level >= kVolumeLevelCount) {
        return false;
    }
    const int attenuation = VolumeLevelTable[level];
    bool failed = false;
    ForEachBank([&](int, WaveChannel& bank) {
        // A fade-out runs on to its end, while a fade-in is cancelled and jumps to the new level.
        if (failed || bank.fade.mode == FADE_OUT_AND_STOP) {
            return;
        }
        if (FAILED(bank.buffer->SetVolume(attenuation))) {
            failed = true;
            return;
        }
        bank.fade.mode = FADE_NONE;
    });
    if (failed) {
        return false;
    }
    // The stored level changes only after the buffers took it. It is shared by the wave-stream
    // objects; another object's buffers pick it up at their next start or fade.
    g_wave.attenuation = attenuation;
    return true;
}

bool CSoundDerived::GetVolume(int channel, LONG* attenuation)
{
    // This reads the current bank's buffer, so during a fade it gives the momentary volume.
    return IsChannel(channel) && attenuation != nullptr && CurrentBank(channel).buffer->GetVolume(attenuation) == DS_OK;
}

bool CSoundDerived::IsAnyFading()
{
    bool fading = false;
    ForEachBank([&](int, WaveChannel& bank) { fading = fading || bank.fade.mode != FADE_NONE; });
    return fading;
}

void CSoundDerived::RestoreLostBuffers()
{
    if (!m_initialised) {
        return;
    }
    ForEachBank([this](int channel, WaveChannel& bank) {
        DWORD status = 0;
        if (SUCCEEDED(bank.buffer->GetStatus(&status)) && (status & DSBSTATUS_BUFFERLOST) != 0 &&
            SUCCEEDED(bank.buffer->Restore())) {
            // Restoring brings back the buffer's memory but not its contents, so the whole channel
            // is stopped.
            Stop(channel);
        }
    });
}

void CSoundDerived::PauseAll(bool resume)
{
    if (!m_initialised) {
        return;
    }
    ForEachBank([resume](int, WaveChannel& bank) {
        // An idle bank has nothing to continue; starting it would loop old buffer contents.
        if (bank.idle) {
            return;
        }
        bank.running = resume;
        if (resume) {
            bank.buffer->Play(0, 0, DSBPLAY_LOOPING);
        } else {
            // The stop event is not set, so the thread keeps its place in the entry and waits for
            // the next notification after a resume.
            bank.buffer->Stop();
        }
    });
}

void CSoundDerived::ReleaseBank(WaveChannel& bank)
{
    if (bank.thread != nullptr) {
        // The thread uses the events, the buffer and the file, so it is waited for before they are
        // closed.
        WaitForSingleObject(bank.thread, kReleaseWaitMs);
        CloseAndClear(bank.thread);
    }
    for (HANDLE& event : bank.wakeEvents) {
        CloseAndClear(event);
    }
    for (HANDLE& event : bank.commandEvents) {
        CloseAndClear(event);
    }
    ReleaseAndClear(bank.buffer);
    if (bank.file != nullptr) {
        std::fclose(bank.file);
        bank.file = nullptr;
    }
}

void CSoundDerived::Release()
{
    // Every thread is told to end first, so that they all end together.
    ForEachBank([](int, WaveChannel& bank) {
        if (bank.thread != nullptr) {
            // The thread may be in either of its two waits, so the end is signalled to both.
            SetEvent(bank.wakeEvents[WAVE_WAKE_END]);
            SetEvent(bank.commandEvents[WAVE_COMMAND_END]);
        }
    });
    for (WaveChannel*& banks : m_banks) {
        for (unsigned channel = 0; banks != nullptr && channel < m_channelCount; ++channel) {
            ReleaseBank(banks[channel]);
        }
        delete[] banks;
        banks = nullptr;
    }
    delete[] m_currentBank;
    m_currentBank = nullptr;
    ReleaseSoundDevice();
    // The object was made by CreateZeroFilled and is destroyed by its counterpart; nothing may
    // touch it after this call.
    DestroyZeroFilled(this);
}

VEMO_EXPORT Vemo::CSound* CreateSound()
{
    return CreateZeroFilled<CSoundDerived>();
}
