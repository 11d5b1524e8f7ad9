/*
 * Composes a track as a list of timed notes from a plan. ComposeTrack finds the style by name and
 * hands plan and style to a CComposer, whose Compose picks the loop's chords, makes the melody bar
 * by bar, lays the accompaniment under each bar, and builds the intro last because it leads into
 * the loop's first note. A plan with no loop bars gets a fixed jingle instead. Choices and small
 * velocity changes draw on one generator seeded by the plan, so the same plan gives the same
 * score, and an added or moved draw changes what follows.
 */
#include "music/Composer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------------------------
// Choices

class CRng {
public:
    // The | 1 keeps the state from being 0, a value the shifts in Next would never leave; from any
    // other state they never reach 0. Two seeds can end up with the same state.
    explicit CRng(std::uint32_t seed) : m_state(seed * 2654435761u | 1u) {}
    std::uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    // A velocity near `level`, a little apart note by note.
    double Around(double level) { return level * (0.9 + 0.2 * (Next() % 1000) / 1000.0); }

private:
    std::uint32_t m_state;
};

// ---------------------------------------------------------------------------------------------
// Harmony

const int kScales[][7] = {
    {0, 2, 4, 5, 7, 9, 11},  // major
    {0, 2, 3, 5, 7, 8, 10},  // minor
    {0, 2, 3, 5, 7, 9, 10},  // dorian
    {0, 2, 4, 5, 7, 9, 10},  // mixolydian
    {0, 1, 3, 5, 7, 8, 10},  // phrygian
};

// Mixolydian counts as major here although its seventh is lowered, so its dominant chord is left
// as the scale gives it.
bool IsMinorish(Mode mode)
{
    return mode == Mode::Minor || mode == Mode::Dorian || mode == Mode::Phrygian;
}

// Rounds down where plain division rounds towards 0, so steps below the tonic fall in the octave
// below: -3 over 7 gives -((3 + 6) / 7) = -1. b must be positive.
int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// A chord: the scale degree of its root (0 = tonic); a dominant in a minor key may be made major.
struct Chord {
    int degree = 0;
    bool majorDominant = false;
};

// Scale steps are counted on across octaves and may be negative. In major, step -3 is octave -1
// and scale index 4, so tonic - 12 + 7, a fourth below the tonic.
struct Key {
    int tonic;
    const int* scale;
    bool minorish;

    // The note of scale step `index` counted from the tonic (7 steps an octave).
    int Note(int index) const { return tonic + 12 * FloorDiv(index, 7) + scale[((index % 7) + 7) % 7]; }
    // The three steps of a chord, from its root.
    std::array<int, 3> Steps(const Chord& chord) const { return {chord.degree, chord.degree + 2, chord.degree + 4}; }
    int ChordNote(const Chord& chord, int index) const
    {
        int note = Note(index);
        // The leading tone: the third of a major dominant in a minor key.
        if (chord.majorDominant && ((index % 7) + 7) % 7 == 6) {
            note += 1;
        }
        return note;
    }
    bool IsChordStep(const Chord& chord, int index) const
    {
        // Compared within one octave, as a chord's steps can pass 6: the chord on degree 4 has the
        // steps 4, 6 and 8, and 8 matches step 1 in any octave.
        const int step = ((index % 7) + 7) % 7;
        for (int s : Steps(chord)) {
            if (s % 7 == step) {
                return true;
            }
        }
        return false;
    }
};

// Progressions of four bars, by scale degree.
const std::array<int, 4> kMajorProgressions[] = {
    {0, 4, 5, 3}, {0, 3, 4, 0}, {5, 3, 0, 4}, {0, 5, 1, 4}, {3, 4, 2, 5}, {0, 2, 3, 4},
};
// LoopChords takes the number of choices from the major table and picks one of the two by a
// conditional, so both tables need the same number of rows.
const std::array<int, 4> kMinorProgressions[] = {
    {0, 5, 2, 6}, {0, 3, 4, 0}, {0, 6, 5, 4}, {0, 3, 6, 2}, {5, 6, 0, 0}, {0, 5, 3, 4},
};

// ---------------------------------------------------------------------------------------------
// Styles

enum class BassPattern { Whole, Half, Quarter, Eighths, Walk, Waltz, Ostinato };
enum class ArpPattern { None, Quarters, Eighths, Sixteenths };

// One character a sixteenth: 'x' plays.
struct DrumPattern {
    // One pattern fills one bar: 16 characters for four beats, 12 for the three of the waltz. An
    // empty string leaves the drum silent, and an empty kick also means no toms in a fill, as
    // AddDrums takes the bar's length from the kick.
    const char* kick;
    const char* snare;
    const char* hat;
};

const DrumPattern kNoDrums{"", "", ""};
const DrumPattern kLightDrums{"x.......x.......", "", "..x...x...x...x."};
const DrumPattern kRockDrums{"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x."};
const DrumPattern kDriveDrums{"x...x...x...x...", "....x.......x...", "xxxxxxxxxxxxxxxx"};
const DrumPattern kMarchDrums{"x.......x.......", "....x.xx....x.xx", "x...x...x...x..."};
const DrumPattern kChaseDrums{"x..x..x...x..x..", "....x.......x...", "x.x.x.x.x.x.x.x."};
const DrumPattern kWaltzDrums{"x...........", "........x...", "....x...x..."};

// The instruments for arpeggio and stabs are given even where arp is None or stabs is false; they
// are not used then. density picks the group of rhythms in the rhythm tables, so it must stay
// within 0 to 2.
struct Style {
    const char* name;
    DrumPattern drums;
    BassPattern bass;
    Instrument bassInstrument;
    ArpPattern arp;
    Instrument arpInstrument;
    bool pad;
    bool stabs;
    Instrument stabInstrument;
    Instrument lead;
    int density;     // 0 sparse, 1 moderate, 2 busy melody
    double legato;   // share of a melody note's time it is held
};

const Style kStyles[] = {
    {"title", kLightDrums, BassPattern::Half, Instrument::Bass, ArpPattern::Eighths, Instrument::Bell, true, false,
     Instrument::Pluck, Instrument::Flute, 1, 0.95},
    {"jingle", kNoDrums, BassPattern::Whole, Instrument::Bass, ArpPattern::None, Instrument::Bell, true, false,
     Instrument::Pluck, Instrument::Brass, 1, 0.95},
    {"house", kDriveDrums, BassPattern::Eighths, Instrument::SynthBass, ArpPattern::None, Instrument::Pluck, false,
     true, Instrument::Brass, Instrument::Lead, 2, 0.55},
    {"themed-house", kChaseDrums, BassPattern::Ostinato, Instrument::SynthBass, ArpPattern::Sixteenths,
     Instrument::Pluck, false, true, Instrument::Brass, Instrument::Brass, 2, 0.6},
    {"shop", kLightDrums, BassPattern::Walk, Instrument::Bass, ArpPattern::Eighths, Instrument::Marimba, false, true,
     Instrument::Organ, Instrument::Bell, 1, 0.8},
    {"theft", kChaseDrums, BassPattern::Ostinato, Instrument::SynthBass, ArpPattern::None, Instrument::Pluck, true,
     true, Instrument::Brass, Instrument::Lead, 2, 0.5},
    {"calm", kLightDrums, BassPattern::Half, Instrument::Bass, ArpPattern::Eighths, Instrument::Pluck, true, false,
     Instrument::Pluck, Instrument::Flute, 1, 0.95},
    {"dark", kNoDrums, BassPattern::Whole, Instrument::Bass, ArpPattern::Quarters, Instrument::Bell, true, false,
     Instrument::Pluck, Instrument::Flute, 0, 0.95},
    {"bright", kRockDrums, BassPattern::Eighths, Instrument::Bass, ArpPattern::Eighths, Instrument::Marimba, true,
     false, Instrument::Pluck, Instrument::Lead, 1, 0.85},
    {"mystic", kNoDrums, BassPattern::Whole, Instrument::Bass, ArpPattern::Eighths, Instrument::Bell, true, false,
     Instrument::Pluck, Instrument::Flute, 0, 0.95},
    {"adventure", kRockDrums, BassPattern::Half, Instrument::Bass, ArpPattern::Eighths, Instrument::Pluck, true,
     false, Instrument::Pluck, Instrument::Brass, 1, 0.9},
    {"march", kMarchDrums, BassPattern::Quarter, Instrument::Bass, ArpPattern::None, Instrument::Pluck, true, false,
     Instrument::Pluck, Instrument::Brass, 1, 0.8},
    {"waltz", kWaltzDrums, BassPattern::Waltz, Instrument::Bass, ArpPattern::None, Instrument::Pluck, true, true,
     Instrument::Pluck, Instrument::Flute, 1, 0.9},
    {"drive", kDriveDrums, BassPattern::Eighths, Instrument::SynthBass, ArpPattern::Sixteenths, Instrument::Pluck,
     true, false, Instrument::Pluck, Instrument::Lead, 1, 0.8},
    {"tense", kChaseDrums, BassPattern::Ostinato, Instrument::SynthBass, ArpPattern::Eighths, Instrument::Marimba,
     true, false, Instrument::Pluck, Instrument::Lead, 1, 0.7},
    {"ambient", kNoDrums, BassPattern::Whole, Instrument::Bass, ArpPattern::Quarters, Instrument::Bell, true, false,
     Instrument::Pluck, Instrument::Flute, 0, 0.95},
    {"gentle", kNoDrums, BassPattern::Half, Instrument::Bass, ArpPattern::Quarters, Instrument::Marimba, true,
     false, Instrument::Pluck, Instrument::Flute, 0, 0.95},
    {"epic", kRockDrums, BassPattern::Eighths, Instrument::Bass, ArpPattern::Eighths, Instrument::Pluck, true, false,
     Instrument::Pluck, Instrument::Brass, 1, 0.9},
};

// Exact match by name; the pointer leads into kStyles, which lasts for the whole run, so CComposer
// can keep a reference to it.
const Style* FindStyle(const std::string& name)
{
    for (const Style& style : kStyles) {
        if (name == style.name) {
            return &style;
        }
    }
    return nullptr;
}

// Melody rhythms of one bar, in beats, by density; a zero ends a rhythm.
const double kRhythms4[3][5][9] = {
    {{2, 2}, {3, 1}, {1, 1, 2}, {2, 1, 1}, {4}},
    {{1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {1, 0.5, 0.5, 2}, {0.5, 0.5, 1, 2}, {2, 0.5, 0.5, 1}},
    {{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, {0.5, 0.5, 1, 0.5, 0.5, 1}, {1, 0.5, 0.5, 0.5, 0.5, 1},
     {0.75, 0.25, 0.5, 0.5, 1, 1}, {0.5, 0.5, 0.5, 0.5, 1, 1}},
};
// MelodyBar draws one of five rows, so a rhythm listed twice, such as {2, 1} in the sparse set,
// comes up twice as often. Each row has to add up to three beats, or its last note would not be
// recognised as the bar's end.
const double kRhythms3[3][5][9] = {
    {{3}, {2, 1}, {1, 2}, {2, 1}, {3}},
    {{1, 1, 1}, {1.5, 0.5, 1}, {1, 0.5, 0.5, 1}, {2, 1}, {1, 1, 1}},
    {{0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, {1, 0.5, 0.5, 0.5, 0.5}, {0.5, 0.5, 1, 1}, {1, 1, 0.5, 0.5}, {1.5, 0.5, 1}},
};

// ---------------------------------------------------------------------------------------------
// Composition

constexpr int kMelodyLow = -3;   // steps around the melody's tonic (an octave above the key's)
constexpr int kMelodyHigh = 10;

class CComposer {
public:
    // The plan's mode is used directly as the row of kScales, so the rows must follow the order of
    // Mode. plan and style are held by reference and must outlive the composer.
    CComposer(const TrackPlan& plan, const Style& style)
        : m_plan(plan), m_style(style), m_rng(plan.seed),
          m_key{plan.tonic, kScales[static_cast<int>(plan.mode)], IsMinorish(plan.mode)}
    {
    }

    Score Compose();

private:
    using Bar = std::vector<NoteEvent>;

    std::vector<Chord> LoopChords();
    Bar MelodyBar(const Chord& chord, bool phraseEnd, int target);
    void Accompany(std::vector<NoteEvent>& part, double start, const Chord& chord, bool fill);
    void AddPad(std::vector<NoteEvent>& part, double start, const Chord& chord);
    void AddBass(std::vector<NoteEvent>& part, double start, const Chord& chord);
    void AddArp(std::vector<NoteEvent>& part, double start, const Chord& chord);
    void AddStabs(std::vector<NoteEvent>& part, double start, const Chord& chord);
    void AddDrums(std::vector<NoteEvent>& part, double start, bool fill);
    Score ComposeJingle();
    std::vector<NoteEvent> Intro();

    void Note(std::vector<NoteEvent>& part, double beat, double length, int note, Instrument instrument,
              double velocity, double pan)
    {
        part.push_back(NoteEvent{beat, length, note, instrument, m_rng.Around(velocity), pan});
    }

    const TrackPlan& m_plan;
    const Style& m_style;
    CRng m_rng;
    Key m_key;
    int m_melodyStep = 4;
    int m_barFirstStep = 4;     // of the last melody bar made
    int m_firstMelodyStep = 4;  // of the loop's first note, which the intro's pickup leads to
};

// The chords of the loop, one a bar: phrases of four bars on two progressions (A A' B B' ...),
// a two-bar turnaround when the bars do not divide by four, and a dominant in the last bar so
// the loop's end leads back to its start.
std::vector<Chord> CComposer::LoopChords()
{
    const auto& progressions = m_key.minorish ? kMinorProgressions : kMajorProgressions;
    const int choices = static_cast<int>(std::size(kMajorProgressions));
    const int a = m_rng.Below(choices);
    // Adding 1 to 5 and wrapping cannot come back to a, so B always differs from A: a = 4 with a
    // draw of 3 gives 8 % 6 = 2.
    const int b = (a + 1 + m_rng.Below(choices - 1)) % choices;
    std::vector<Chord> chords;
    const int phrases = m_plan.loopBars / 4;
    for (int p = 0; p < phrases; ++p) {
        // B stands in for the third phrase, and for the fourth too from five phrases on: four
        // phrases run A A B A, five run A A B B A. Compose has the same test and the two must
        // agree, as it repeats melody bars only over the chords they were made for.
        const bool useB = (phrases >= 3 && (p == 2 || (phrases >= 5 && p == 3)));
        for (int degree : progressions[useB ? b : a]) {
            chords.push_back(Chord{degree, false});
        }
    }
    // A turnaround of one to three bars into the dominant: (IV) ii V, or (VI) iv V in a minor key.
    const int turnaround[] = {m_key.minorish ? 5 : 3, m_key.minorish ? 3 : 1, 4};
    const int rest = m_plan.loopBars - phrases * 4;
    for (int bar = 0; bar < rest; ++bar) {
        // Takes the last rest entries, so the dominant is always included: with 10 bars rest is 2,
        // and bars 8 and 9 get entries 1 and 2.
        chords.push_back(Chord{turnaround[3 - rest + bar], false});
    }
    // Replaces whatever the last bar had, be it from a progression or the turnaround. There must
    // be at least one bar; Compose sends a plan of 0 bars to the jingle.
    chords.back() = Chord{4, m_key.minorish};
    return chords;
}

// One bar of melody over a chord: chord tones on the strong beats, steps between them; a phrase
// ends on a chord tone near the target step.
CComposer::Bar CComposer::MelodyBar(const Chord& chord, bool phraseEnd, int target)
{
    Bar bar;
    const int beats = m_plan.beatsPerBar;
    const double(*rhythms)[9] = beats == 3 ? kRhythms3[m_style.density] : kRhythms4[m_style.density];
    const double* rhythm = rhythms[m_rng.Below(5)];
    double at = 0.0;
    for (int n = 0; n < 9 && rhythm[n] > 0.0; ++n) {
        const double length = rhythm[n];
        const bool last = at + length >= beats - 1e-9;
        const bool strong = at == 0.0 || (beats == 4 && at == 2.0);
        if (last && phraseEnd) {
            int best = m_melodyStep;
            for (int step = kMelodyLow; step <= kMelodyHigh; ++step) {
                // Only a step strictly nearer the target replaces best, and the scan runs upwards,
                // so the lower of two equally near steps wins. From step 8 with target 4 over the
                // chord on degree 5, best goes to 2 and then 5.
                if (m_key.IsChordStep(chord, step) && std::abs(step - target) < std::abs(best - target)) {
                    best = step;
                }
            }
            m_melodyStep = m_key.IsChordStep(chord, best) ? best : m_melodyStep;
        } else if (strong) {
            // Aims up to two steps away and takes the nearest chord step, the upper one first. The
            // gaps in a triad are 2, 2 and 3 steps, so it is found at a distance of 0 or 1.
            const int wish = m_melodyStep + m_rng.Below(5) - 2;
            for (int distance = 0; distance < 7; ++distance) {
                if (m_key.IsChordStep(chord, wish + distance)) {
                    m_melodyStep = wish + distance;
                    break;
                }
                if (m_key.IsChordStep(chord, wish - distance)) {
                    m_melodyStep = wish - distance;
                    break;
                }
            }
        } else {
            static const int kSteps[] = {-1, 1, -1, 1, -2, 2, 0};
            m_melodyStep += kSteps[m_rng.Below(7)];
        }
        // Past either edge the melody turns back inside instead of resting on the edge: -4 becomes
        // -1 and 11 becomes 8.
        if (m_melodyStep < kMelodyLow) {
            m_melodyStep = kMelodyLow + 2;
        } else if (m_melodyStep > kMelodyHigh) {
            m_melodyStep = kMelodyHigh - 2;
        }
        // The note on beat 0 is strong and never dropped, so a bar always has a first step to
        // record. Chance comes last in the test, so a number is drawn only where a rest is
        // possible.
        const bool rest = !strong && !last && m_style.density < 2 && m_rng.Chance(12);
        if (!rest) {
            if (bar.empty()) {
                m_barFirstStep = m_melodyStep;
            }
            const double held = last && phraseEnd ? beats - at : length * m_style.legato;
            bar.push_back(NoteEvent{at, held, 12 + m_key.ChordNote(chord, m_melodyStep), m_style.lead,
                                    m_rng.Around(strong ? 0.62 : 0.52), 0.0});
        }
        at += length;
    }
    return bar;
}

void CComposer::AddPad(std::vector<NoteEvent>& part, double start, const Chord& chord)
{
    // Every chord voiced between G3 and F#4, so the harmony stays in one place and moves smoothly.
    std::array<int, 3> voicing{};
    int index = 0;
    for (int step : m_key.Steps(chord)) {
        int note = m_key.ChordNote(chord, step);
        // Shifts by octaves into the 12 notes from 55 to 66, so each tone has exactly one place:
        // 60, 64, 67 becomes 60, 64, 55.
        while (note < 55) {
            note += 12;
        }
        while (note >= 67) {
            note -= 12;
        }
        voicing[index++] = note;
    }
    const double pans[] = {-0.35, 0.0, 0.35};
    for (int i = 0; i < 3; ++i) {
        Note(part, start, m_plan.beatsPerBar - 0.05, voicing[i], Instrument::Pad, 0.3, pans[i]);
    }
}

void CComposer::AddBass(std::vector<NoteEvent>& part, double start, const Chord& chord)
{
    // Brings the root into the octave from 36 to 47, whatever the key. The fifth is then counted
    // from that root as 7 semitones.
    int root = m_key.ChordNote(chord, chord.degree);
    while (root >= 48) {
        root -= 12;
    }
    while (root < 36) {
        root += 12;
    }
    const int fifth = root + 7;
    const Instrument bass = m_style.bassInstrument;
    const int beats = m_plan.beatsPerBar;
    switch (m_style.bass) {
    case BassPattern::Whole:
        Note(part, start, beats - 0.1, root, bass, 0.75, 0.0);
        break;
    case BassPattern::Half:
        Note(part, start, 1.9, root, bass, 0.75, 0.0);
        Note(part, start + 2, 1.9, fifth, bass, 0.65, 0.0);
        break;
    case BassPattern::Quarter:
        for (int beat = 0; beat < beats; ++beat) {
            Note(part, start + beat, 0.8, beat % 2 == 0 ? root : fifth, bass, 0.72, 0.0);
        }
        break;
    case BassPattern::Eighths:
        for (int eighth = 0; eighth < 2 * beats; ++eighth) {
            Note(part, start + 0.5 * eighth, 0.42, eighth == 2 * beats - 1 ? fifth : root, bass,
                 eighth % 2 == 0 ? 0.75 : 0.6, 0.0);
        }
        break;
    case BassPattern::Walk: {
        const int third = m_key.ChordNote(chord, chord.degree + 2);
        // The third is put above the lowered root whatever octave it came from; the 120 keeps the
        // remainder from going negative. With root 36 and third 64, (64 - 36 + 120) % 12 = 4, so
        // the beats play 36, 40, 43, 45.
        const int notes[] = {root, (third - root + 120) % 12 + root, fifth, fifth + 2};
        for (int beat = 0; beat < beats; ++beat) {
            Note(part, start + beat, 0.85, notes[beat % 4], bass, 0.7, 0.0);
        }
        break;
    }
    case BassPattern::Waltz:
        Note(part, start, 0.95, root, bass, 0.75, 0.0);
        break;
    case BassPattern::Ostinato: {
        const int figure[] = {root, root, root + 12, root, fifth, root, root + 12, fifth};
        for (int eighth = 0; eighth < 2 * beats; ++eighth) {
            Note(part, start + 0.5 * eighth, 0.38, figure[eighth % 8], bass, eighth % 2 == 0 ? 0.75 : 0.6, 0.0);
        }
        break;
    }
    }
}

void CComposer::AddArp(std::vector<NoteEvent>& part, double start, const Chord& chord)
{
    if (m_style.arp == ArpPattern::None) {
        return;
    }
    const double step = m_style.arp == ArpPattern::Quarters ? 1.0 : m_style.arp == ArpPattern::Eighths ? 0.5 : 0.25;
    // 0 to 2 are the chord's tones and 3 is its root an octave up. The figure has six notes and
    // starts again with every bar, so it can break off: eight eighths give 0 1 2 3 2 1 0 1.
    const int figure[] = {0, 1, 2, 3, 2, 1};
    const std::array<int, 3> steps = m_key.Steps(chord);
    const int count = static_cast<int>(m_plan.beatsPerBar / step + 0.5);
    for (int n = 0; n < count; ++n) {
        const int which = figure[n % 6];
        const int note = 12 + (which == 3 ? m_key.ChordNote(chord, steps[0]) + 12 : m_key.ChordNote(chord, steps[which]));
        Note(part, start + step * n, step * 0.9, note, m_style.arpInstrument, n % 2 == 0 ? 0.34 : 0.28,
             n % 2 == 0 ? -0.45 : 0.45);
    }
}

void CComposer::AddStabs(std::vector<NoteEvent>& part, double start, const Chord& chord)
{
    if (!m_style.stabs) {
        return;
    }
    std::vector<double> beats;
    if (m_plan.beatsPerBar == 3) {
        beats = {1.0, 2.0};
    } else {
        beats = {0.5, 1.5, 2.5, 3.5};
    }
    for (double beat : beats) {
        for (int step : m_key.Steps(chord)) {
            int note = m_key.ChordNote(chord, step);
            while (note < 60) {
                note += 12;
            }
            Note(part, start + beat, 0.3, note, m_style.stabInstrument, 0.22, 0.2);
        }
    }
}

void CComposer::AddDrums(std::vector<NoteEvent>& part, double start, bool fill)
{
    const DrumPattern& d = m_style.drums;
    const struct {
        const char* pattern;
        Instrument instrument;
        double velocity;
        double pan;
    } lines[] = {{d.kick, Instrument::Kick, 0.9, 0.0}, {d.snare, Instrument::Snare, 0.6, -0.1},
                 {d.hat, Instrument::HiHat, 0.28, 0.3}};
    const int steps = static_cast<int>(std::strlen(d.kick));
    for (const auto& line : lines) {
        for (int s = 0; s < static_cast<int>(std::strlen(line.pattern)); ++s) {
            // During a fill the snare and hat give way to the toms for the last four sixteenths;
            // the kick plays on.
            if (line.pattern[s] == 'x' && !(fill && s >= steps - 4 && line.instrument != Instrument::Kick)) {
                Note(part, start + 0.25 * s, 0.25, 60, line.instrument, line.velocity, line.pan);
            }
        }
    }
    if (fill && steps > 0) {
        for (int s = steps - 4; s < steps; ++s) {
            // In a 16-step bar the toms at steps 12 to 15 fall from 62 to 53 by threes, grow from
            // 0.5 to 0.74, and their pan goes from -0.3 to 0.15.
            Note(part, start + 0.25 * s, 0.25, 50 + 3 * (steps - s), Instrument::Tom, 0.5 + 0.08 * (s - steps + 4),
                 0.15 * (s - steps + 2));
        }
    }
}

void CComposer::Accompany(std::vector<NoteEvent>& part, double start, const Chord& chord, bool fill)
{
    if (m_style.pad) {
        AddPad(part, start, chord);
    }
    AddBass(part, start, chord);
    AddArp(part, start, chord);
    AddStabs(part, start, chord);
    AddDrums(part, start, fill);
}

Score CComposer::Compose()
{
    if (m_plan.loopBars == 0) {
        return ComposeJingle();
    }
    Score score;
    const int beats = m_plan.beatsPerBar;
    const std::vector<Chord> chords = LoopChords();
    std::vector<Bar> motifA;
    std::vector<Bar> motifB;
    const int phrases = m_plan.loopBars / 4;
    for (int bar = 0; bar < m_plan.loopBars; ++bar) {
        const int phrase = bar / 4;
        const int inPhrase = bar % 4;
        const bool phraseEnd = inPhrase == 3 || bar == m_plan.loopBars - 1;
        const bool loopEnd = bar == m_plan.loopBars - 1;
        const bool useB = phrase < phrases && (phrases >= 3 && (phrase == 2 || (phrases >= 5 && phrase == 3)));
        std::vector<Bar>& motif = useB ? motifB : motifA;
        Bar melody;
        // A phrase repeats its motif but for its last bar, which answers differently each time.
        if (phrase < phrases && inPhrase < 3 && static_cast<int>(motif.size()) > inPhrase && !loopEnd) {
            // The stored notes count their beats from the start of the bar, so one copy fits any
            // bar; the offset is added below. The last bar of the loop is never copied, because
            // LoopChords gave it a chord of its own.
            melody = motif[inPhrase];
        } else {
            // Even phrases aim at step 4, the fifth, and odd ones at step 7, the tonic an octave
            // up; the loop's last bar aims at the fifth to go with its dominant chord.
            const int target = loopEnd ? 4 : (phrase % 2 == 0 ? 4 : 7);
            melody = MelodyBar(chords[bar], phraseEnd, target);
            if (phrase < phrases && static_cast<int>(motif.size()) == inPhrase) {
                motif.push_back(melody);
            }
        }
        if (bar == 0 && !melody.empty()) {
            m_firstMelodyStep = m_barFirstStep;
        }
        for (NoteEvent note : melody) {
            note.beat += bar * beats;
            score.loop.push_back(note);
        }
        Accompany(score.loop, bar * beats, chords[bar], phraseEnd && (inPhrase == 3 || loopEnd));
    }
    // Must come after the loop: it reads m_firstMelodyStep, which is set with bar 0.
    score.intro = Intro();
    return score;
}

// The intro is the end of a few bars before the loop: the tonic, then the dominant with a fill, and
// the melody's pickup into the loop's first note. What would sound before the track starts is cut.
std::vector<NoteEvent> CComposer::Intro()
{
    const int beats = m_plan.beatsPerBar;
    const double length = m_plan.introSixteenths / 4.0;
    // Rounds up to whole bars, with 1e-9 taken off so that an exact bar does not count as two. 20
    // sixteenths are 5 beats, so with four beats a bar there are 2 bars and shift is 5 - 8 = -3:
    // the first bar starts 3 beats before the track.
    const int bars = static_cast<int>((length + beats - 1e-9) / beats);
    const double shift = length - bars * beats;
    std::vector<NoteEvent> bar;
    for (int n = 0; n < bars; ++n) {
        const bool last = n == bars - 1;
        Accompany(bar, shift + n * beats, last ? Chord{4, m_key.minorish} : Chord{0, false}, last);
    }
    if (length >= 1.0) {
        // A first note on step 4 is reached through steps 2 and 3, on the last two eighths of the
        // intro.
        const int steps[] = {m_firstMelodyStep - 2, m_firstMelodyStep - 1};
        for (int i = 0; i < 2; ++i) {
            bar.push_back(NoteEvent{length - 1.0 + 0.5 * i, 0.45, 12 + m_key.Note(steps[i]), m_style.lead,
                                    m_rng.Around(0.5), 0.0});
        }
    }
    std::vector<NoteEvent> intro;
    for (NoteEvent note : bar) {
        const bool percussion = note.instrument == Instrument::Kick || note.instrument == Instrument::Snare ||
                                note.instrument == Instrument::HiHat || note.instrument == Instrument::Tom;
        if (note.beat < 0.0) {
            // A drum hit cannot be entered halfway and goes entirely; other notes go when less
            // than a quarter beat would be left. A pad from -3 with length 3.95 becomes one from 0
            // with length 0.95.
            if (percussion || note.beat + note.length < 0.25) {
                continue;
            }
            note.length += note.beat;
            note.beat = 0.0;
        }
        intro.push_back(note);
    }
    return intro;
}

// The end-of-run jingle: a rising tonic arpeggio, the subdominant turning minor, and a held tonic
// with a bell: bittersweet, for a run that ended either way.
Score CComposer::ComposeJingle()
{
    Score score;
    const Instrument lead = m_style.lead;
    struct Line {
        double beat;
        double length;
        int step;
        int shift;
    };
    const Line melody[] = {{0, 0.5, 0, 0},  {0.5, 0.5, 2, 0}, {1, 0.5, 4, 0}, {1.5, 0.5, 7, 0}, {2, 1, 9, 0},
                           {3, 1, 7, 0},    {4, 1.5, 8, 0},   {5.5, 0.5, 7, 0}, {6, 1, 5, 0}, {7, 1, 5, -1},
                           {8, 4, 7, 0}};
    for (const Line& line : melody) {
        // The whole jingle goes into the intro and the loop stays empty. Its notes are fixed; only
        // the velocities draw on the seed.
        Note(score.intro, line.beat, line.length * 0.95, 12 + m_key.Note(line.step) + line.shift, lead, 0.6, 0.0);
    }
    // The harmony under it: I, IV turning to iv halfway, I.
    const struct {
        double beat;
        double length;
        int steps[3];
        int shift[3];
    } pads[] = {{0, 4, {0, 2, 4}, {0, 0, 0}}, {4, 2, {3, 5, 7}, {0, 0, 0}}, {6, 2, {3, 5, 7}, {0, -1, 0}},
                {8, 4, {0, 2, 4}, {0, 0, 0}}};
    for (const auto& pad : pads) {
        for (int i = 0; i < 3; ++i) {
            Note(score.intro, pad.beat, pad.length - 0.05, m_key.Note(pad.steps[i]) + pad.shift[i], Instrument::Pad,
                 0.3, i - 1.0);
        }
        Note(score.intro, pad.beat, pad.length - 0.1, m_key.Note(pad.steps[0]) - 24, m_style.bassInstrument, 0.75,
             0.0);
    }
    Note(score.intro, 8, 4, 24 + m_key.Note(0), Instrument::Bell, 0.45, -0.3);
    Note(score.intro, 8.5, 3.5, 24 + m_key.Note(4), Instrument::Bell, 0.35, 0.3);
    return score;
}

}  // namespace

bool IsKnownStyle(const std::string& style)
{
    return FindStyle(style) != nullptr;
}

// An unknown style gives an empty score and no error, so a caller that must tell the difference
// asks IsKnownStyle first. Each track gets a fresh composer, since Compose advances the generator
// and moves the melody state.
Score ComposeTrack(const TrackPlan& plan)
{
    const Style* style = FindStyle(plan.style);
    return style == nullptr ? Score{} : CComposer(plan, *style).Compose();
}
