// A composed track: its notes in beats, split into the intro played once and the loop played
// over and over, with the tempo and metre that turn beats into samples.
#pragma once

#include "music/Instruments.h"

#include <cstdint>
#include <string>
#include <vector>

struct NoteEvent {
    double beat = 0.0;     // from the start of its part
    double length = 1.0;   // beats held
    int note = 60;         // MIDI note number
    Instrument instrument = Instrument::Lead;
    double velocity = 1.0;
    double pan = 0.0;      // -1 left .. 1 right
};

enum class Mode { Major, Minor, Dorian, Mixolydian, Phrygian };

// What a track is to be: one row of music.txt.
struct TrackPlan {
    int index = 0;
    std::string file;
    int tonic = 60;          // MIDI note of the key's tonic
    Mode mode = Mode::Major;
    int bpm = 120;
    int beatsPerBar = 4;
    int introSixteenths = 4; // the intro before the loop: a pickup, or the whole of a jingle
    int loopBars = 16;       // 0: the track plays once (the jingle)
    std::string style;
    std::uint32_t seed = 1;
};

struct Score {
    std::vector<NoteEvent> intro;
    std::vector<NoteEvent> loop;
};
