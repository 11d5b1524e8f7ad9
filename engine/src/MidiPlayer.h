// The one MIDI player thread and the library-wide state it shares with CMidiDerived.
#pragma once

#include <atomic>

#include "platform/midi.h"
#include "platform/types.h"

enum MidiPlayerCommand : int {
    kMidiCommandEnd = 0,
    kMidiCommandPlay = 1,    // play the current song from its start
    kMidiCommandResume = 2,  // play it from where it stopped
    kMidiCommandCount = 3,
};

struct MidiPlayerState {
    HMIDIOUT midiOut = nullptr;
    HANDLE playerIdleEvent = nullptr;  // manual reset: the player waits for a command
    HANDLE playerCommands[kMidiCommandCount] = {};
    std::atomic<bool> songPlaying{false};  // clearing it makes the player stop
    std::atomic<int> currentSong{0};
    std::atomic<bool> playerEnded{false};
    std::atomic<bool> volumeChanged{true};  // the channel volumes must be sent again
    std::atomic<double> midiAmplitude{1.0};
    int midiLevel = 10;
};

extern MidiPlayerState g_midiPlayer;

// Argument: the array of MidiSong slots. Plays the current song on each play or resume command
// until the end command.
unsigned MidiPlayerThread(void* songs);
