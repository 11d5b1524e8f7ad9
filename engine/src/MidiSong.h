// A loaded standard MIDI file: one list of events in time order, kept in the slot's private heap.
#pragma once

#include <atomic>

#include "platform/mmio.h"
#include "platform/types.h"

constexpr int kMidiChannels = 16;
constexpr int kMidiNotes = 128;

struct MidiEvent {
    MidiEvent* next;  // null after the last
    DWORD delta;      // ticks since the previous event
    DWORD length;     // bytes of data (system exclusive and tempo events)
    BYTE status;      // 0x80..0xEF channel messages, 0xF0 system exclusive, 0xFF meta
    BYTE data1;       // the meta type for meta events; 1 on a skipped reset message
    BYTE data2;
    BYTE* data;       // system-exclusive bytes from 0xF0 on, or the three tempo bytes
};

constexpr BYTE kSkippedResetMark = 1;

struct MidiSong {
    HMMIO file;
    HANDLE loaderThread;
    HANDLE heap;
    MidiEvent* events;
    MidiEvent* loopPoint;    // where play continues after the last event
    MidiEvent* resumePoint;  // where the player stopped; null when none
    MidiEvent* startPoint;   // where play from the start begins
    double msPerBeat;
    double amplitudeFactor;  // square root of the song's own volume
    DWORD waitMs;            // still to wait before the current event
    DWORD sysexDebtMs;       // spent on long messages and volume updates, taken off the next waits
    int markStart;
    int markLoop;
    int markEnd;
    WORD format;
    WORD trackCount;
    WORD division;  // ticks per quarter note
    BYTE noteTable[kMidiChannels][kMidiNotes];
    BYTE channelVolume[kMidiChannels];
    std::atomic<bool> failed;  // set by the loader thread as well
    bool sendReset;
    bool replaceResets;
    bool loopFromStart;
    bool hasMarkStart;
    bool hasMarkLoop;
    bool hasMarkEnd;
    bool chaseThroughLoop;
    bool looped;
};

inline bool IsNoteOn(const MidiEvent& event) { return (event.status & 0xF0) == 0x90; }

inline bool IsController(const MidiEvent& event, BYTE controller)
{
    return (event.status & 0xF0) == 0xB0 && event.data1 == controller;
}

constexpr BYTE kLoopController = 111;
constexpr BYTE kVolumeController = 7;
