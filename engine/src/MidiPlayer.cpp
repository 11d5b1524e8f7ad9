#include "MidiPlayer.h"

#include <cstring>

#include "MidiSong.h"
#include "platform/sync.h"
#include "platform/time.h"

MidiPlayerState g_midiPlayer;

namespace {

constexpr DWORD kWaitSliceMs = 16;
constexpr double kDefaultMsPerBeat = 500.0;  // 120 beats a minute until a tempo event
constexpr BYTE kTempoType = 0x51;

constexpr BYTE kGmSystemOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
constexpr BYTE kGsReset[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};

void SendShortMessage(BYTE status, BYTE data1, BYTE data2)
{
    midiOutShortMsg(g_midiPlayer.midiOut, DWORD{status} | (DWORD{data1} << 8) | (DWORD{data2} << 16));
}

// Sends a system-exclusive message and polls every millisecond until the output is done with it.
// The number of polls, or -1 when the message could not be prepared or sent.
long SendLongMessage(const BYTE* bytes, DWORD length)
{
    MIDIHDR header{};
    header.lpData = reinterpret_cast<char*>(const_cast<BYTE*>(bytes));
    header.dwBufferLength = length;
    header.dwBytesRecorded = length;
    HMIDIOUT out = g_midiPlayer.midiOut;
    if (midiOutPrepareHeader(out, &header, sizeof header) != MMSYSERR_NOERROR) {
        return -1;
    }
    long polls = -1;
    if (midiOutLongMsg(out, &header, sizeof header) == MMSYSERR_NOERROR) {
        polls = 0;
        while ((header.dwFlags & MHDR_DONE) == 0) {
            Sleep(1);
            ++polls;
        }
    }
    midiOutUnprepareHeader(out, &header, sizeof header);
    return polls;
}

// How the first wait of a play goes.
enum class FirstWait {
    Compute,   // as every other wait: from the event's delta
    KeepLeft,  // a resume: the rest of the wait the stop cut short
    Skip,      // the start point sounds at once
};

// One play of a song: from its start or its resume point until songPlaying is cleared.
class MidiSongPlayer {
public:
    explicit MidiSongPlayer(MidiSong& song) : m_song(song) {}

    void Play(bool resume)
    {
        m_song.msPerBeat = kDefaultMsPerBeat;
        m_song.sysexDebtMs = 0;
        if (!resume) {
            m_song.looped = false;
        }
        if (m_song.sendReset) {
            SendLongMessage(kGmSystemOn, sizeof kGmSystemOn);
            SendLongMessage(kGsReset, sizeof kGsReset);
        }
        g_midiPlayer.volumeChanged = false;
        FirstWait firstWait = FirstWait::Compute;
        MidiEvent* event = StartingEvent(resume, firstWait);
        ApplyVolumes(false, false);
        for (;;) {
            if (event == nullptr) {
                event = LoopAround(firstWait);
            }
            if (event->delta != 0 && firstWait != FirstWait::Skip) {
                WaitBefore(*event, firstWait == FirstWait::KeepLeft);
            }
            firstWait = FirstWait::Compute;
            if (!g_midiPlayer.songPlaying) {
                SilenceAllNotes();
                m_song.resumePoint = event;
                return;
            }
            ApplyVolumes(true, false);
            Send(*event);
            event = event->next;
        }
    }

private:
    MidiEvent* StartingEvent(bool resume, FirstWait& firstWait)
    {
        if (resume && m_song.resumePoint != nullptr) {
            MidiEvent* found = Chase(m_song.resumePoint);
            if (found != nullptr) {
                firstWait = FirstWait::KeepLeft;
                return found;
            }
            return m_song.events;
        }
        if (m_song.startPoint != nullptr) {
            return SkipToStart(firstWait);
        }
        return m_song.events;
    }

    // A pass of the loop that took no time at all would flood the output: it waits one slice at
    // its end. What played before the first wrap is no pass of the loop, and a pass that does take
    // time wraps at once, so that the loop keeps the song's timing.
    MidiEvent* LoopAround(FirstWait& firstWait)
    {
        if (m_wrapped && !m_sleptSinceWrap) {
            Sleep(kWaitSliceMs);
        }
        m_wrapped = true;
        m_sleptSinceWrap = false;
        if (m_song.loopFromStart) {
            return SkipToStart(firstWait);
        }
        m_song.looped = true;
        return m_song.loopPoint;
    }

    // Everything before the start point is sent at once, without waiting.
    MidiEvent* SkipToStart(FirstWait& firstWait)
    {
        MidiEvent* found = m_song.startPoint != nullptr ? Chase(m_song.startPoint) : nullptr;
        if (found == nullptr) {
            return m_song.events;
        }
        m_song.waitMs = 0;
        firstWait = FirstWait::Skip;
        return found;
    }

    void WaitBefore(const MidiEvent& event, bool keepLeftOver)
    {
        if (!keepLeftOver) {
            m_song.waitMs = WaitForDelta(event.delta);
        }
        const DWORD debt = m_song.sysexDebtMs < m_song.waitMs ? m_song.sysexDebtMs : m_song.waitMs;
        m_song.sysexDebtMs -= debt;
        m_song.waitMs -= debt;
        while (m_song.waitMs > 0) {
            const DWORD slice = m_song.waitMs < kWaitSliceMs ? m_song.waitMs : kWaitSliceMs;
            Sleep(slice);
            m_sleptSinceWrap = true;
            m_song.waitMs -= slice;
            if (!g_midiPlayer.songPlaying) {
                return;
            }
            ApplyVolumes(false, true);
        }
    }

    DWORD WaitForDelta(DWORD delta) const
    {
        const double ms = delta * m_song.msPerBeat / m_song.division;
        return ms < 4294967295.0 ? static_cast<DWORD>(ms) : 0xFFFFFFFFu;
    }

    // Restores the channel state at target without timing: channel messages and system-exclusive
    // messages on the way are sent, notes are only noted and the held ones sound at the target.
    // With chaseThroughLoop on a song that has looped, the target counts only once the walk has
    // gone past the end and on from the loop point. Null when the target is never reached.
    MidiEvent* Chase(MidiEvent* target)
    {
        std::memset(m_song.noteTable, 0, sizeof m_song.noteTable);
        bool passDone = !(m_song.chaseThroughLoop && m_song.looped);
        MidiEvent* event = m_song.events;
        for (;;) {
            if (event == nullptr) {
                if (passDone) {
                    return nullptr;
                }
                passDone = true;
                event = m_song.loopPoint;
                continue;
            }
            if (event == target && passDone) {
                ApplyVolumes(false, false);
                SoundHeldNotes();
                return target;
            }
            ChaseEvent(*event);
            event = event->next;
        }
    }

    void ChaseEvent(const MidiEvent& event)
    {
        const BYTE kind = event.status & 0xF0;
        BYTE* held = m_song.noteTable[event.status & 0x0F];
        if (kind == 0x80) {
            held[event.data1] = 0;
        } else if (kind == 0x90) {
            held[event.data1] = event.data2;
        } else {
            Send(event);
        }
    }

    void SoundHeldNotes()
    {
        for (int channel = 0; channel < kMidiChannels; ++channel) {
            for (int note = 0; note < kMidiNotes; ++note) {
                const BYTE velocity = m_song.noteTable[channel][note];
                if (velocity != 0) {
                    SendShortMessage(static_cast<BYTE>(0x90 | channel), static_cast<BYTE>(note), velocity);
                }
            }
        }
    }

    static void SilenceAllNotes()
    {
        for (int channel = 0; channel < kMidiChannels; ++channel) {
            for (int note = 0; note < kMidiNotes; ++note) {
                SendShortMessage(static_cast<BYTE>(0x80 | channel), static_cast<BYTE>(note), 0);
            }
        }
    }

    void Send(const MidiEvent& event)
    {
        if (event.status < 0xF0) {
            SendChannelMessage(event);
        } else if (event.status == 0xF0) {
            SendSystemExclusive(event);
        } else if (event.data1 == kTempoType) {
            m_song.msPerBeat = ((DWORD{event.data[0]} << 16) | (DWORD{event.data[1]} << 8) | event.data[2]) / 1000.0;
        }
    }

    void SendChannelMessage(const MidiEvent& event)
    {
        if (IsController(event, kLoopController)) {
            return;
        }
        if (IsController(event, kVolumeController)) {
            m_song.channelVolume[event.status & 0x0F] = event.data2;
            SendShortMessage(event.status, event.data1, ScaledVolume(event.data2));
            return;
        }
        SendShortMessage(event.status, event.data1, event.data2);
    }

    void SendSystemExclusive(const MidiEvent& event)
    {
        if (event.data1 == kSkippedResetMark) {
            return;
        }
        const long polls = SendLongMessage(event.data, event.length);
        if (polls > 0) {
            m_song.sysexDebtMs += static_cast<DWORD>(polls);
            m_sleptSinceWrap = true;
        }
    }

    // The channel volume scaled by the current volume and the song's own; a data byte at most.
    BYTE ScaledVolume(BYTE volume) const
    {
        const double scaled = g_midiPlayer.midiAmplitude.load() * m_song.amplitudeFactor * volume;
        if (!(scaled > 0.0)) {
            return 0;
        }
        return scaled >= 127.0 ? BYTE{127} : static_cast<BYTE>(scaled);
    }

    // Sends every channel's volume again after a volume change; the time it took is paid back
    // from the next waits (before an event) or from the running wait.
    void ApplyVolumes(bool beforeEvent, bool duringWait)
    {
        if (!g_midiPlayer.volumeChanged || (duringWait && m_song.waitMs == 0)) {
            return;
        }
        g_midiPlayer.volumeChanged = false;
        const DWORD start = timeGetTime();
        for (int channel = 0; channel < kMidiChannels; ++channel) {
            SendShortMessage(static_cast<BYTE>(0xB0 | channel), kVolumeController,
                             ScaledVolume(m_song.channelVolume[channel]));
        }
        const DWORD spent = timeGetTime() - start;
        if (beforeEvent) {
            m_song.sysexDebtMs += spent;
        } else if (duringWait) {
            m_song.waitMs -= spent < m_song.waitMs ? spent : m_song.waitMs;
        }
    }

    MidiSong& m_song;
    bool m_wrapped = false;         // play has gone past the last event at least once
    bool m_sleptSinceWrap = false;  // a wait or a system-exclusive message took time since then
};

}  // namespace

unsigned MidiPlayerThread(void* argument)
{
    auto* songs = static_cast<MidiSong*>(argument);
    for (;;) {
        SetEvent(g_midiPlayer.playerIdleEvent);
        const DWORD command =
            WaitForMultipleObjects(kMidiCommandCount, g_midiPlayer.playerCommands, FALSE, INFINITE) - WAIT_OBJECT_0;
        ResetEvent(g_midiPlayer.playerIdleEvent);
        if (command != kMidiCommandPlay && command != kMidiCommandResume) {
            break;
        }
        ResetEvent(g_midiPlayer.playerCommands[command]);
        MidiSongPlayer(songs[g_midiPlayer.currentSong]).Play(command == kMidiCommandResume);
    }
    g_midiPlayer.playerEnded = true;
    SetEvent(g_midiPlayer.playerIdleEvent);
    return 0;
}
