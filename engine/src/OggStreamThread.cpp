#include "OggStreamThread.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "OggStream.h"
#include "OggStreamFile.h"
#include "platform/sync.h"
#include "platform/time.h"

OggStreamSettings g_oggStreamSettings;

namespace {

constexpr int kQuarterCount = 4;
constexpr DWORD kPlayOutPollMs = 50;

// What the thread waits for next.
enum class IdleAfter { Open, Stop, EndOfData };

struct Step {
    enum Kind { Wait, Idle, Exit } kind;
    IdleAfter after;
};

constexpr Step kWaitForWake{Step::Wait, IdleAfter::Open};
constexpr Step kExitThread{Step::Exit, IdleAfter::Open};

constexpr Step IdleStep(IdleAfter after) { return {Step::Idle, after}; }

bool IsNotification(DWORD wake) { return wake >= kWakeQuarter1 && wake <= kWakeQuarter0; }

// The notification that fires as the play cursor leaves the quarter (enters the next one).
int NotificationLeaving(int quarter)
{
    const int next = (quarter + 1) % kQuarterCount;
    return next == 0 ? kWakeQuarter0 : next + 1;
}

class OggStreamWorker {
public:
    explicit OggStreamWorker(OggStream& stream) : m_s(stream) {}

    void Run()
    {
        Step step = OpenStream();
        while (step.kind != Step::Exit) {
            step = step.kind == Step::Idle ? Idle(step.after) : WaitForWake();
        }
        Exit();
    }

private:
    static DWORD Quarter() { return g_oggStreamSettings.quarterBytes; }

    bool EndPending() const { return static_cast<unsigned>(m_s.endNotify) <= kWakeQuarter0; }

    DWORD Poll() { return WaitForMultipleObjects(kWakeCount, m_s.wakeEvents, FALSE, 0); }

    Step OpenStream()
    {
        m_s.prepared = false;
        m_s.seeked = false;
        m_s.file = OpenOggFile(m_s.path);
        if (m_s.file == nullptr || ov_open(m_s.file, &m_s.decoder, nullptr, 0) < 0) {
            return kExitThread;
        }
        m_s.decoderOpen = true;
        m_s.info = *ov_info(&m_s.decoder, -1);
        const ogg_int64_t total = ov_pcm_total(&m_s.decoder, -1);
        m_totalSamples = total > 0 ? static_cast<std::uint64_t>(total) : 0;
        DropLoopSegmentsOutsideTheStream();
        if (m_s.prefillOnOpen && !PrepareStream(false)) {
            return kExitThread;
        }
        return IdleStep(IdleAfter::Open);
    }

    // A segment must lie inside the stream: an end past it is never reached, a start at or after
    // the end would jump back for ever. Without a segment the stream plays to its end.
    void DropLoopSegmentsOutsideTheStream()
    {
        for (int i = 0; i < m_s.loopSegmentCount; ++i) {
            if (m_s.loopEnd[i] != 0 && (m_s.loopEnd[i] > m_totalSamples || m_s.loopStart[i] >= m_s.loopEnd[i])) {
                m_s.hasLoopEnd = false;
            }
        }
    }

    void CloseStream()
    {
        if (m_s.decoderOpen) {
            m_s.decoderOpen = false;
            ov_clear(&m_s.decoder);  // closes the file as well
        } else if (m_s.file != nullptr) {
            std::fclose(m_s.file);
        }
        m_s.file = nullptr;
        m_s.prepared = false;
    }

    void Exit()
    {
        m_s.buffer->Stop();
        DWORD status = 0;
        if (SUCCEEDED(m_s.buffer->GetStatus(&status)) && (status & DSBSTATUS_BUFFERLOST) != 0) {
            m_s.buffer->Restore();
        }
        CloseStream();
        // Before the events: a host that has seen the thread ready never has its clear overwritten.
        m_s.threadEnded = true;
        // A host may be waiting for the acknowledgement of a command this thread will never take
        // (a play sent while its file was being opened): the end answers it.
        SetEvent(m_s.ackEvent);
        SetEvent(m_s.readyEvent);
    }

    Step Idle(IdleAfter after)
    {
        SetEvent(m_s.readyEvent);
        const DWORD command = WaitForMultipleObjects(kCommandCount, m_s.commandEvents, FALSE, INFINITE);
        m_s.lastWake = static_cast<int>(command);
        ResetEvent(m_s.readyEvent);
        SetEvent(m_s.ackEvent);
        switch (command) {
        case kCommandPlay:
            ResetPlayCommands();
            return Continue(StartPlay(false));
        case kCommandResume:
            ResetPlayCommands();
            if (after == IdleAfter::Open) {
                return Continue(StartPlay(false));
            }
            return after == IdleAfter::Stop ? Continue(ResumeStream()) : kWaitForWake;
        case kCommandSeek:
            ResetEvent(m_s.commandEvents[kCommandSeek]);
            return Continue(PrepareStream(true));
        case kCommandLoad:
            ResetEvent(m_s.commandEvents[kCommandLoad]);
            CloseStream();
            return OpenStream();
        default:
            return kExitThread;
        }
    }

    void ResetPlayCommands()
    {
        ResetEvent(m_s.commandEvents[kCommandPlay]);
        ResetEvent(m_s.commandEvents[kCommandResume]);
    }

    static Step Continue(bool succeeded) { return succeeded ? kWaitForWake : kExitThread; }

    Step WaitForWake()
    {
        const DWORD wake = WaitForMultipleObjects(kWakeCount, m_s.wakeEvents, FALSE, INFINITE);
        m_s.lastWake = static_cast<int>(wake);
        if (wake == static_cast<DWORD>(m_s.expectedNotify.load())) {
            return Refill();
        }
        if (wake == kWakeStop) {
            if (FAILED(m_s.buffer->Stop())) {
                return kExitThread;
            }
            if (m_s.prepareAfterStop && !m_s.seeked) {
                PrepareAfterStop();
            }
            return IdleStep(IdleAfter::Stop);
        }
        if (!IsNotification(wake)) {
            return kExitThread;  // the end event or a failed wait
        }
        return CatchUp(wake);
    }

    // A notification out of order: the expected one may just be pending behind it.
    Step CatchUp(DWORD wake)
    {
        const DWORD expected = static_cast<DWORD>(m_s.expectedNotify.load());
        const DWORD polled = Poll();
        if (polled == expected) {
            m_s.expectedNotify = static_cast<int>(wake);
            return Refill();
        }
        if (polled == kWakeStop || polled == WAIT_TIMEOUT) {
            return kWaitForWake;
        }
        if (!IsNotification(polled) || g_oggStreamSettings.stopOnLostSync) {
            return kExitThread;
        }
        DWORD best = polled;
        DWORD next = Poll();
        for (; IsNotification(next); next = Poll()) {
            if (best < next && next < expected) {
                best = next;
            }
        }
        if (next != kWakeStop && next != WAIT_TIMEOUT) {
            return kExitThread;
        }
        m_s.lastWake = static_cast<int>(best);
        m_s.expectedNotify = static_cast<int>(best);
        return Refill();
    }

    Step Refill()
    {
        m_s.expectedNotify = m_s.lastWake < kWakeQuarter0 ? m_s.expectedNotify + 1 : int{kWakeQuarter1};
        if (m_s.lastWake == m_s.endNotify) {
            // The last data has played.
            return FAILED(m_s.buffer->Stop()) ? kExitThread : IdleStep(IdleAfter::EndOfData);
        }
        const int quarter = (m_s.lastWake + 1) % kQuarterCount;
        if (!EndPending()) {
            return Continue(DecodeQuarter(quarter));
        }
        if (m_s.silenceOnce) {
            return Continue(FillSilence(quarter));
        }
        return kWaitForWake;
    }

    // Writes quarters 0 and 1 from the start sample (or the sought position) without playing.
    bool PrepareStream(bool fromSeek)
    {
        m_s.lastWake = 0;
        m_s.expectedNotify = kWakeQuarter1;
        m_s.endNotify = kNoEndNotify;
        m_s.carryBytes = 0;
        m_s.carryOffset = 0;
        m_s.silenceOnce = true;
        if (FAILED(m_s.buffer->SetVolume(m_s.scaledAttenuation))) {
            return false;
        }
        ov_pcm_seek(&m_s.decoder, fromSeek ? SeekSample() : static_cast<ogg_int64_t>(m_s.startSample));
        m_readSinceRestart = false;
        if (!DecodeQuarter(0)) {
            return false;
        }
        if (!EndPending()) {
            if (!DecodeQuarter(1)) {
                return false;
            }
        } else if (m_s.silenceOnce && !FillSilence(1)) {
            return false;
        }
        m_s.prepared = true;
        m_s.seeked = fromSeek;
        return true;
    }

    ogg_int64_t SeekSample() const
    {
        const double sample = m_s.seekMs / 1000.0 * static_cast<double>(m_s.info.rate);
        if (!(sample > 0.0)) {
            return 0;
        }
        return sample < 9.0e18 ? static_cast<ogg_int64_t>(sample) : static_cast<ogg_int64_t>(9.0e18);
    }

    bool StartPlay(bool keepPosition)
    {
        if ((!m_s.prepared || (m_s.seeked && !keepPosition)) && !PrepareStream(false)) {
            return false;
        }
        m_s.prepared = false;
        m_s.seeked = false;
        if (m_s.armed) {
            if (FAILED(m_s.buffer->SetCurrentPosition(0)) || FAILED(m_s.buffer->Play(0, 0, DSBPLAY_LOOPING))) {
                return false;
            }
            m_s.started = true;
            ConsumeStartNotification();
        }
        if (!EndPending()) {
            return DecodeQuarter(2);
        }
        return !m_s.silenceOnce || FillSilence(2);
    }

    // The notification of offset 0 fires as play begins; older ones still pending go with it.
    void ConsumeStartNotification()
    {
        DWORD wake = WAIT_FAILED;
        do {
            wake = WaitForMultipleObjects(kWakeCount, m_s.wakeEvents, FALSE, INFINITE);
            m_s.lastWake = static_cast<int>(wake);
        } while (wake >= kWakeQuarter1 && wake <= kWakeQuarter3);
    }

    // Continues where the stream stopped; a cursor that ran just past the expected notification
    // goes back to it so that the notification fires.
    bool ResumeStream()
    {
        if (m_s.seeked) {
            return StartPlay(true);
        }
        DWORD cursor = 0;
        DWORD writeCursor = 0;
        if (SUCCEEDED(m_s.buffer->GetCurrentPosition(&cursor, &writeCursor))) {
            const unsigned k = std::min(static_cast<unsigned>(m_s.expectedNotify - kWakeQuarter1), 3u);
            DWORD position = Quarter() * k + Quarter();
            if (position >= g_oggStreamSettings.streamBufferBytes) {
                position = 0;
            }
            if (position < cursor && cursor - position < Quarter()) {
                m_s.buffer->SetCurrentPosition(position);
            }
        }
        if (FAILED(m_s.buffer->Play(0, 0, DSBPLAY_LOOPING))) {
            return false;
        }
        if (!m_s.started) {
            m_s.started = true;
            ConsumeStartNotification();
        }
        return true;
    }

    // Fills the buffer from the start again once it has stopped, so the next play starts at once.
    void PrepareAfterStop()
    {
        m_s.prepared = false;
        DWORD status = 0;
        if (FAILED(m_s.buffer->GetStatus(&status))) {
            return;
        }
        if ((status & DSBSTATUS_PLAYING) != 0) {
            Sleep(kPlayOutPollMs);
            if (FAILED(m_s.buffer->GetStatus(&status)) || (status & DSBSTATUS_PLAYING) != 0) {
                return;
            }
        }
        PrepareStream(false);
    }

    bool LockQuarter(int quarter, void*& region, DWORD& bytes, bool restoreLost)
    {
        m_s.writeOffset = Quarter() * static_cast<DWORD>(quarter);
        HRESULT result = m_s.buffer->Lock(m_s.writeOffset, Quarter(), &region, &bytes, nullptr, nullptr, 0);
        if (result == DSERR_BUFFERLOST && restoreLost) {
            m_s.buffer->Restore();
            result = m_s.buffer->Lock(m_s.writeOffset, Quarter(), &region, &bytes, nullptr, nullptr, 0);
        }
        return SUCCEEDED(result);
    }

    bool UnlockQuarter(void* region, DWORD bytes)
    {
        if (FAILED(m_s.buffer->Unlock(region, bytes, nullptr, 0))) {
            return false;
        }
        ++m_s.quartersWritten;
        return true;
    }

    // Decodes one quarter; what the last read brings beyond it waits in decodeBuffer for the next.
    bool DecodeQuarter(int quarter)
    {
        void* region = nullptr;
        DWORD bytes = 0;
        if (!LockQuarter(quarter, region, bytes, true)) {
            return false;
        }
        auto* out = static_cast<BYTE*>(region);
        m_s.filledBytes = 0;
        if (m_s.carryBytes != 0) {
            std::memcpy(out, m_s.decodeBuffer + m_s.carryOffset, m_s.carryBytes);
            m_s.filledBytes = m_s.carryBytes;
            m_s.carryBytes = 0;
        }
        ReadInto(out, quarter);
        if (m_s.filledBytes < Quarter()) {
            std::memset(out + m_s.filledBytes, 0, Quarter() - m_s.filledBytes);
        }
        return UnlockQuarter(region, bytes);
    }

    void ReadInto(BYTE* out, int quarter)
    {
        for (;;) {
            int bitstream = 0;
            const long read = ov_read(&m_s.decoder, reinterpret_cast<char*>(m_s.decodeBuffer),
                                      static_cast<int>(kOggDecodeBytes), 0, 2, 1, &bitstream);
            JumpAtLoopEnd();
            if (read == OV_HOLE) {
                continue;
            }
            // Any other decoder error ends the data as the end of the file does.
            if (read <= 0) {
                if (ContinueAfterEnd()) {
                    continue;
                }
                m_s.endNotify = NotificationLeaving(quarter);
                return;
            }
            m_readSinceRestart = true;
            const DWORD count = static_cast<DWORD>(read);
            const DWORD room = Quarter() - m_s.filledBytes;
            if (count < room) {
                std::memcpy(out + m_s.filledBytes, m_s.decodeBuffer, count);
                m_s.filledBytes += count;
                continue;
            }
            std::memcpy(out + m_s.filledBytes, m_s.decodeBuffer, room);
            m_s.carryOffset = room;
            m_s.carryBytes = count - room;
            m_s.filledBytes = Quarter();
            return;
        }
    }

    // Past a segment's end decoding goes on at its start plus the overshoot; the samples already
    // read are used in full.
    void JumpAtLoopEnd()
    {
        if (!m_s.hasLoopEnd) {
            return;
        }
        int segment = m_s.loopSegment;
        if (segment >= m_s.loopSegmentCount) {
            segment = 0;
        }
        const ogg_int64_t position = ov_pcm_tell(&m_s.decoder);
        const auto end = static_cast<ogg_int64_t>(m_s.loopEnd[segment]);
        if (position < end) {
            return;
        }
        ov_pcm_seek(&m_s.decoder, static_cast<ogg_int64_t>(m_s.loopStart[segment]) + (position - end));
        m_s.loopSegment = static_cast<signed char>(segment + 1 < m_s.loopSegmentCount ? segment + 1 : 0);
    }

    // At the end of the data: true when decoding goes on from the loop start (or the start sample).
    bool ContinueAfterEnd()
    {
        int loops = m_s.loopCount;
        if (loops != INT_MAX) {
            m_s.loopCount = --loops;
        }
        return loops >= 0 && Restart();
    }

    // A restart that cannot be positioned, or that brought no data since the last one, would only
    // repeat itself: the data ends instead.
    bool Restart()
    {
        const std::uint64_t target = m_s.loopStart[0] != 0 ? m_s.loopStart[0] : m_s.startSample;
        if (!m_readSinceRestart || target >= m_totalSamples ||
            ov_pcm_seek(&m_s.decoder, static_cast<ogg_int64_t>(target)) != 0) {
            return false;
        }
        m_readSinceRestart = false;
        return true;
    }

    // Half a quarter of silence after the last data, for the moment the stream takes to stop.
    bool FillSilence(int quarter)
    {
        m_s.silenceOnce = false;
        void* region = nullptr;
        DWORD bytes = 0;
        if (!LockQuarter(quarter, region, bytes, false)) {
            return false;
        }
        std::memset(region, 0, bytes / 2);
        return UnlockQuarter(region, bytes);
    }

    OggStream& m_s;
    std::uint64_t m_totalSamples = 0;
    bool m_readSinceRestart = false;  // some data was decoded since the decoder was last positioned
};

}  // namespace

unsigned OggStreamThread(void* stream)
{
    OggStreamWorker(*static_cast<OggStream*>(stream)).Run();
    return 0;
}
