/*
 * Turns a Standard MIDI file into a linked list of events for one slot, on a thread of its own.
 * The thread clears the slot's results, runs the parser and closes the file. The parser reads the
 * header and each track into its own list, then merges the lists if there are several tracks or a
 * mark is set. Events and their data come from the slot's heap, so a failed parse frees nothing
 * piece by piece. Any broken rule fails the whole song through the slot's failed flag, which is
 * final once the thread is joined.
 */
#include "MidiLoader.h"

#include <cstring>
#include <limits>

#include "MidiSong.h"
#include "platform/sync.h"

namespace {

// Four groups of 7 bits, so the largest value is 0x0FFFFFFF.
constexpr int kMaxVariableLengthBytes = 4;

// The reset messages the parser recognises, from F0 to F7.
struct ResetMessage {
    BYTE bytes[11];
    // Shorter messages are padded with zeros in the array, so only this many bytes may be
    // compared.
    std::size_t length;
};

constexpr ResetMessage kResetMessages[] = {
    {{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, 6},                          // General MIDI System On
    {{0xF0, 0x7E, 0x7F, 0x09, 0x03, 0xF7}, 6},                          // General MIDI 2 System On
    {{0xF0, 0x7E, 0x7F, 0x09, 0x02, 0xF7}, 6},                          // General MIDI System Off
    {{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 9},        // XG System On
    {{0xF0, 0x43, 0x10, 0x49, 0x00, 0x00, 0x12, 0x00, 0xF7}, 9},        // system mode 0
    {{0xF0, 0x43, 0x10, 0x49, 0x00, 0x00, 0x12, 0x01, 0xF7}, 9},        // system mode 1
    {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, 11},  // GS Reset
    {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x00, 0x00, 0x7F, 0x00, 0x01, 0xF7}, 11},  // GS mode 1
    {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x00, 0x00, 0x7F, 0x01, 0x00, 0xF7}, 11},  // GS mode 2
};

// Big-endian reads from the slot's file; a read that comes short fails. One byte can be put back
// (a running status byte is read again as data).
class MidiFileReader {
public:
    explicit MidiFileReader(HMMIO file) : m_file(file) {}

    // A byte put back is delivered first and the file supplies the rest. A count of 0, or of 1
    // with a byte put back, succeeds without reading the file.
    bool ReadBytes(void* out, std::size_t count)
    {
        auto* bytes = static_cast<BYTE*>(out);
        if (count > 0 && m_hasPutBack) {
            *bytes++ = m_putBack;
            m_hasPutBack = false;
            --count;
        }
        // mmioRead returns the number of bytes read, or -1 on an error, so one comparison catches
        // both a short read and a failed one.
        return count == 0 || mmioRead(m_file, reinterpret_cast<char*>(bytes), static_cast<LONG>(count)) ==
                                 static_cast<LONG>(count);
    }

    bool ReadByte(BYTE& value) { return ReadBytes(&value, 1); }

    // There is room for one byte: a second call before the next read would replace the first.
    void PutBack(BYTE value)
    {
        m_putBack = value;
        m_hasPutBack = true;
    }

    bool ReadWord(WORD& value)
    {
        BYTE bytes[2];
        if (!ReadBytes(bytes, sizeof bytes)) {
            return false;
        }
        // The bytes 01 E0 give 0x01E0, which is 480.
        value = static_cast<WORD>((bytes[0] << 8) | bytes[1]);
        return true;
    }

    bool ReadDword(DWORD& value)
    {
        BYTE bytes[4];
        if (!ReadBytes(bytes, sizeof bytes)) {
            return false;
        }
        // Widened to DWORD before the shift, since a byte of 0x80 or more shifted by 24 as an int
        // would reach the sign bit.
        value = (DWORD{bytes[0]} << 24) | (DWORD{bytes[1]} << 16) | (DWORD{bytes[2]} << 8) | bytes[3];
        return true;
    }

    // 7 bits a byte, high bits first, up to 4 bytes; ends at the first byte with its top bit clear.
    bool ReadVariableLength(DWORD& value)
    {
        value = 0;
        for (int i = 0; i < kMaxVariableLengthBytes; ++i) {
            BYTE byte = 0;
            if (!ReadByte(byte)) {
                return false;
            }
            // The bytes 81 48 give 1, then 1 * 128 + 72 = 200.
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return true;
            }
        }
        // The fourth byte still had its top bit set, so the number is too long.
        return false;
    }

    // The fifth character is the literal's terminator, which is not in the file; four are
    // compared.
    bool Expect(const char (&tag)[5])
    {
        char read[4];
        return ReadBytes(read, sizeof read) && std::memcmp(read, tag, sizeof read) == 0;
    }

    // Reads instead of seeking, so that a file that ends too soon fails here. 300 bytes take two
    // reads, of 256 and 44.
    bool Skip(DWORD count)
    {
        BYTE scratch[256];
        while (count > 0) {
            const DWORD part = count < sizeof scratch ? count : static_cast<DWORD>(sizeof scratch);
            if (!ReadBytes(scratch, part)) {
                return false;
            }
            count -= part;
        }
        return true;
    }

private:
    HMMIO m_file;
    BYTE m_putBack = 0;
    bool m_hasPutBack = false;
};

// The length a meta event of this type must have; -1 for any length; false for a type the song
// may not contain.
bool RequiredMetaLength(BYTE type, long& length)
{
    switch (type) {
    case 0x00:
    case 0x59: length = 2; return true;
    case 0x20:
    case 0x21: length = 1; return true;
    case 0x2F: length = 0; return true;
    case 0x51: length = 3; return true;
    case 0x54: length = 5; return true;
    case 0x58: length = 4; return true;
    case 0x7F: length = -1; return true;
    default: length = -1; return type >= 0x01 && type <= 0x09;
    }
}

constexpr BYTE kEndOfTrack = 0x2F;
constexpr BYTE kTempo = 0x51;

class MidiSongParser {
public:
    explicit MidiSongParser(MidiSong& song) : m_song(song), m_reader(song.file) {}

    bool Parse()
    {
        DWORD headerLength = 0;
        // Only a header of exactly 6 bytes is accepted. The format is stored without being
        // checked.
        if (!m_reader.Expect("MThd") || !m_reader.ReadDword(headerLength) || headerLength != 6 ||
            !m_reader.ReadWord(m_song.format) || !m_reader.ReadWord(m_song.trackCount) ||
            !m_reader.ReadWord(m_song.division)) {
            return false;
        }
        // Waits divide by the division: a song without one cannot be timed.
        if (m_song.trackCount == 0 || m_song.division == 0) {
            return false;
        }
        // The table is not freed on its own; it goes with the slot's heap.
        auto** tracks = static_cast<MidiEvent**>(Allocate(sizeof(MidiEvent*) * m_song.trackCount));
        if (tracks == nullptr) {
            return false;
        }
        for (WORD track = 0; track < m_song.trackCount; ++track) {
            if (!ParseTrack(tracks[track])) {
                return false;
            }
        }
        // Marks count the events of the merged list, so even a single track goes through Merge
        // when one is set. Without marks a single track keeps its list as parsed, end-of-track
        // event included.
        const bool merge = m_song.trackCount > 1 || m_song.hasMarkStart || m_song.hasMarkLoop || m_song.hasMarkEnd;
        if (merge) {
            if (!Merge(tracks)) {
                return false;
            }
        } else {
            m_song.events = tracks[0];
        }
        // Without a loop controller or a loop mark, the loop goes back to the first event.
        if (m_song.loopPoint == nullptr) {
            m_song.loopPoint = m_song.events;
        }
        return true;
    }

private:
    // The zero fill gives a new event a null next pointer, by which the merge recognises the end
    // of a list.
    void* Allocate(std::size_t bytes) { return HeapAlloc(m_song.heap, HEAP_ZERO_MEMORY, bytes); }

    MidiEvent* NewEvent() { return static_cast<MidiEvent*>(Allocate(sizeof(MidiEvent))); }

    // A track ends at its end-of-track event, which stays as the last event of its list.
    bool ParseTrack(MidiEvent*& head)
    {
        DWORD length = 0;
        if (!m_reader.Expect("MTrk") || !m_reader.ReadDword(length) || length == 0) {
            return false;
        }
        MidiEvent* event = NewEvent();
        head = event;
        BYTE runningStatus = 0;
        while (event != nullptr) {
            bool endOfTrack = false;
            if (!ParseEvent(*event, runningStatus, endOfTrack)) {
                return false;
            }
            if (endOfTrack) {
                return true;
            }
            MidiEvent* next = NewEvent();
            // The loop point is the event after the controller, so it can be set only once that
            // event exists. A later controller replaces an earlier one.
            if (IsController(*event, kLoopController)) {
                m_song.loopPoint = next;
                m_song.loopFromStart = false;
            }
            event->next = next;
            event = next;
        }
        // Reached only when the heap had no room for another event.
        return false;
    }

    bool ParseEvent(MidiEvent& event, BYTE& runningStatus, bool& endOfTrack)
    {
        BYTE status = 0;
        if (!m_reader.ReadVariableLength(event.delta) || !m_reader.ReadByte(status)) {
            return false;
        }
        // Running status: in 90 3C 64 00 3E 64 the 00 is the next delta and 3E is below 0x80, so
        // it is put back as data and the status 90 is used again.
        if (status < 0x80) {
            // Each track starts without a running status, so its first event must bring its own.
            if (runningStatus == 0) {
                return false;
            }
            m_reader.PutBack(status);
            status = runningStatus;
        }
        runningStatus = status;
        event.status = status;
        if (status < 0xF0) {
            return ParseChannelMessage(event);
        }
        if (status == 0xF0) {
            return ParseSystemExclusive(event);
        }
        if (status == 0xFF) {
            return ParseMeta(event, endOfTrack);
        }
        // The remaining system statuses, 0xF1 to 0xFE, fail the song.
        return false;
    }

    // A data byte with its top bit set would be sent as a status and index past the note table.
    bool ReadDataByte(BYTE& value) { return m_reader.ReadByte(value) && value < 0x80; }

    bool ParseChannelMessage(MidiEvent& event)
    {
        const BYTE kind = event.status & 0xF0;
        // Program change and channel pressure carry one data byte, the other channel messages two.
        // Reading a second one here would swallow the next delta.
        const bool oneDataByte = kind == 0xC0 || kind == 0xD0;
        if (!ReadDataByte(event.data1) || (!oneDataByte && !ReadDataByte(event.data2))) {
            return false;
        }
        // The first note-on in file order. Merge clears this and looks again in time order.
        if (m_song.startPoint == nullptr && IsNoteOn(event)) {
            m_song.startPoint = &event;
        }
        return true;
    }

    // The length is a standard variable-length number.
    bool ParseSystemExclusive(MidiEvent& event)
    {
        DWORD length = 0;
        if (!m_reader.ReadVariableLength(length)) {
            return false;
        }
        // One byte more than the stated length, for the F0 that the file holds before it. F0 05 7E
        // 7F 09 01 F7 becomes the six bytes F0 7E 7F 09 01 F7, which match the first reset
        // message.
        event.data = static_cast<BYTE*>(HeapAlloc(m_song.heap, 0, std::size_t{length} + 1));
        if (event.data == nullptr) {
            return false;
        }
        event.data[0] = 0xF0;
        if (!m_reader.ReadBytes(event.data + 1, length)) {
            return false;
        }
        event.length = length + 1;
        if (IsResetMessage(event)) {
            ResetFound(event);
        }
        return true;
    }

    static bool IsResetMessage(const MidiEvent& event)
    {
        for (const ResetMessage& reset : kResetMessages) {
            if (event.length == reset.length && std::memcmp(event.data, reset.bytes, reset.length) == 0) {
                return true;
            }
        }
        return false;
    }

    // Either the library sends its own resets in place of the file's, or the file's play and the
    // library sends none.
    void ResetFound(MidiEvent& event)
    {
        if (m_song.replaceResets) {
            m_song.sendReset = true;
            // The event stays in the list, so that the time in its delta is not lost. The parser
            // puts nothing else in data1 of a system exclusive event.
            event.data1 = kSkippedResetMark;
        } else {
            m_song.sendReset = false;
        }
    }

    bool ParseMeta(MidiEvent& event, bool& endOfTrack)
    {
        DWORD length = 0;
        long required = -1;
        if (!m_reader.ReadByte(event.data1) || !m_reader.ReadVariableLength(length) ||
            !RequiredMetaLength(event.data1, required)) {
            return false;
        }
        if (required >= 0 && length != static_cast<DWORD>(required)) {
            return false;
        }
        // Only the tempo's bytes are kept. Other meta events stay in the list with type and delta,
        // and their contents are skipped.
        if (event.data1 == kTempo) {
            event.data = static_cast<BYTE*>(Allocate(length));
            event.length = length;
            return event.data != nullptr && m_reader.ReadBytes(event.data, length);
        }
        endOfTrack = event.data1 == kEndOfTrack;
        return m_reader.Skip(length);
    }

    // Joins the tracks into one list in time order, ties to the lower track; end-of-track events
    // are dropped. Deltas become the time since the previous event of the merged list.
    bool Merge(MidiEvent** tracks)
    {
        const WORD trackCount = m_song.trackCount;
        // For each track, the absolute time in ticks of the last event taken from it; the zero
        // fill starts them all at 0.
        auto* times = static_cast<unsigned long long*>(Allocate(sizeof(unsigned long long) * trackCount));
        if (times == nullptr) {
            return false;
        }
        // The points found while parsing follow file order and single tracks, so they are dropped
        // and found again in the merged order.
        m_song.loopPoint = nullptr;
        m_song.startPoint = nullptr;
        m_song.loopFromStart = true;
        unsigned long long previousTime = 0;
        MidiEvent* tail = nullptr;
        for (int index = 0;; ++index) {
            const int track = EarliestTrack(tracks, times);
            // An end mark of N keeps the events 0 to N - 1.
            if (track < 0 || (m_song.hasMarkEnd && index == m_song.markEnd)) {
                break;
            }
            MidiEvent* event = tracks[track];
            tracks[track] = event->next;
            MarkMergedEvent(event, tail, index);
            (tail == nullptr ? m_song.events : tail->next) = event;
            tail = event;
            times[track] += event->delta;
            // With events at 0 and 480 in one track and at 240 in another, the new deltas are 0,
            // 240 and 240. The gap is never negative, because events are taken in time order.
            const unsigned long long gap = times[track] - previousTime;
            event->delta = gap > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max()
                                                                    : static_cast<DWORD>(gap);
            previousTime = times[track];
        }
        if (tail != nullptr) {
            // The last event taken still points to its track's next one, an end-of-track event or
            // one past the end mark, so the list is cut here.
            tail->next = nullptr;
        }
        // A merged list without events fails the song, as when the tracks hold only end-of-track
        // events or the end mark is 0.
        return HeapFree(m_song.heap, 0, times) != FALSE && m_song.events != nullptr;
    }

    // Returns -1 when no track has an event left to merge.
    int EarliestTrack(MidiEvent* const* tracks, const unsigned long long* times) const
    {
        int earliest = -1;
        unsigned long long earliestTime = 0;
        for (int track = 0; track < m_song.trackCount; ++track) {
            const MidiEvent* next = tracks[track];
            // The last event of a track's list is its end-of-track event, so a track that has only
            // this one left is finished.
            if (next == nullptr || next->next == nullptr) {
                continue;
            }
            const unsigned long long time = times[track] + next->delta;
            if (earliest < 0 || time < earliestTime) {
                earliest = track;
                earliestTime = time;
            }
        }
        return earliest;
    }

    // Loop and start points of the merged list. A loop mark plays the same part as a loop
    // controller: play continues there after the last event.
    void MarkMergedEvent(MidiEvent* event, const MidiEvent* previous, int index)
    {
        if (m_song.hasMarkLoop) {
            if (index == m_song.markLoop && m_song.loopPoint == nullptr) {
                m_song.loopPoint = event;
                m_song.loopFromStart = false;
            }
        } else if (previous != nullptr && IsController(*previous, kLoopController)) {
            // The previous event may come from another track: the loop point is whatever follows
            // the controller in time. With a loop mark set, controllers are ignored.
            m_song.loopPoint = event;
            m_song.loopFromStart = false;
        }
        if (m_song.startPoint == nullptr) {
            // A start mark takes the place of the search for a note-on. If it lies past the last
            // event, the start point stays null.
            const bool isStart = m_song.hasMarkStart ? index == m_song.markStart : IsNoteOn(*event);
            if (isStart) {
                m_song.startPoint = event;
            }
        }
    }

    MidiSong& m_song;
    MidiFileReader m_reader;
};

}  // namespace

unsigned MidiLoaderThread(void* argument)
{
    MidiSong& song = *static_cast<MidiSong*>(argument);
    song.events = nullptr;
    song.loopPoint = nullptr;
    song.resumePoint = nullptr;
    song.startPoint = nullptr;
    song.waitMs = 0;
    song.sysexDebtMs = 0;
    // Starts true, so that a file without a reset of its own gets the library's. ResetFound clears
    // it when the file has one and replaceResets is off.
    song.sendReset = true;
    song.loopFromStart = true;
    if (!MidiSongParser(song).Parse()) {
        // Only ever set here, never cleared: Load clears it before this thread starts.
        song.failed = true;
    }
    // Closed after success and failure alike, as Load closes the file only when this thread could
    // not be started.
    mmioClose(song.file, 0);
    song.file = nullptr;
    return 0;
}
