/*
 * Turns an effect number into 16-bit samples or a wave file image. A table gives each effect a
 * description, a buffer length, a peak and a function that mixes tones, noises and bells into a
 * synthesiser. SynthesiseSoundEffect picks the row, seeds a new synthesiser from the number, runs
 * the function and has the mix scaled to the row's peak; SoundEffectWave encodes the result. Rows
 * are found by position alone, so moving one changes which sound a number gives. Levels within a
 * recipe only balance its parts against each other.
 */
#include "sound/SoundEffects.h"

#include "sound/EffectSynth.h"
#include "sound/WaveFile.h"

#include <cmath>

namespace {

// The frequency of a MIDI note number (60 is middle C).
double N(int note)
{
    // Twelve notes double the frequency: 57 gives 220 Hz, 69 gives 440 and 81 gives 880.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A short breath of air: band-limited noise that swells and fades.
Noise Whoosh(double start, double length, double fromHz, double toHz, double level)
{
    // Attack and release are shares of the length, so the swell keeps its form at any duration.
    // They add up to 95%: a length of 0.2 rises for 0.07 s, holds for 0.01 s and falls for 0.12 s.
    // The high-pass at 200 Hz takes out the rumble.
    return Noise{.start = start, .length = length, .level = level, .attack = length * 0.35,
                 .release = length * 0.6, .lowPassFrom = fromHz, .lowPassTo = toHz, .highPass = 200.0};
}

// A blow landing: a low thump under a burst of crunch.
void Impact(CEffectSynth& s, double start, double weight)
{
    // More weight makes the thump longer, lower and slower to fade: 0.5 gives 0.19 s from 130 Hz,
    // 1.0 gives 0.22 s from 110 Hz. The weight must stay below 3.75, or the starting frequency
    // would no longer be positive and the glide's logarithm would fail.
    s.Add(Tone{.start = start, .length = 0.16 + 0.06 * weight, .from = 150.0 - 40.0 * weight, .to = 55.0,
               .level = 1.0, .attack = 0.002, .release = 0.05, .decay = 0.06 + 0.03 * weight});
    // The crunch is the same for every weight and ends before the thump does, so only the low part
    // tells a heavy blow from a light one.
    s.Add(Noise{.start = start, .length = 0.12, .level = 0.8, .attack = 0.001, .release = 0.03, .decay = 0.03,
                .lowPassFrom = 5000.0, .lowPassTo = 900.0});
}

// One row of the table. The fields are filled by position in the rows below, so their order
// matters.
struct Recipe {
    const char* use;
    // Length of the mix buffer. Whatever a recipe places beyond it is cut off, and the
    // synthesiser's closing fade smooths the cut.
    double seconds;
    double peak;  // of full scale: menu sounds soft, big events fuller, none near clipping
    // A plain function pointer, so the lambdas in the table can't capture anything; all they work
    // with is the synthesiser passed in.
    void (*make)(CEffectSynth&);
};

// The index is the effect number. The array has a fixed size, so a surplus row does not compile,
// but a missing one would leave an empty row at the end with a null function. Fields not named in
// a Tone, Noise or Bell keep the defaults of its struct.
const Recipe kRecipes[kSoundEffectCount] = {
    {"menu: decide", 0.16, 0.42, [](CEffectSynth& s) {
         // The second note starts at 0.05 s while the first lasts until 0.1 s, so the two overlap.
         // The pitch rises by seven semitones.
         s.Arpeggio(0.0, 0.05, {N(88), N(95)}, Tone{.length = 0.1, .wave = Wave::Triangle, .release = 0.06});
     }},
    {"menu: cancel", 0.16, 0.38, [](CEffectSynth& s) {
         // The same shape as the sound for deciding, but falling by seven semitones, so the two
         // are told apart by direction.
         s.Arpeggio(0.0, 0.05, {N(83), N(76)}, Tone{.length = 0.1, .wave = Wave::Triangle, .release = 0.06});
     }},
    {"menu: cursor moved", 0.05, 0.3, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.04, .from = N(96), .to = N(96), .wave = Wave::Sine, .release = 0.03});
     }},
    {"menu: opened or closed", 0.1, 0.35, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.09, .from = 400.0, .to = 900.0, .wave = Wave::Triangle, .release = 0.05});
     }},
    {"menu: refused", 0.2, 0.4, [](CEffectSynth& s) {
         // Each note is shorter than the step, which leaves 0.02 s of silence. Without that gap
         // two notes of the same pitch would run together into one.
         s.Arpeggio(0.0, 0.09, {N(43), N(43)}, Tone{.length = 0.07, .wave = Wave::Square, .release = 0.02});
     }},
    {"name entry: key", 0.04, 0.3, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.025, .from = 2600.0, .to = 2200.0, .release = 0.02});
         // With the default low-pass of 8000 Hz, the high-pass leaves a thin click between about
         // 3000 and 8000 Hz.
         s.Add(Noise{.length = 0.015, .level = 0.4, .release = 0.01, .highPass = 3000.0});
     }},
    {"the heroine's blow lands", 0.25, 0.62, [](CEffectSynth& s) { Impact(s, 0.0, 0.5); }},
    {"a swing at the air", 0.22, 0.45, [](CEffectSynth& s) { s.Add(Whoosh(0.0, 0.2, 800.0, 3500.0, 1.0)); }},
    {"an enemy's blow lands on the heroine", 0.3, 0.68, [](CEffectSynth& s) {
         Impact(s, 0.0, 1.0);
         s.Add(Tone{.length = 0.12, .from = 300.0, .to = 180.0, .wave = Wave::Square, .level = 0.3, .release = 0.05});
     }},
    {"an enemy's blow misses", 0.18, 0.42, [](CEffectSynth& s) { s.Add(Whoosh(0.0, 0.15, 1500.0, 5000.0, 1.0)); }},
    {"a wall crumbles", 0.5, 0.62, [](CEffectSynth& s) {
         s.Add(Noise{.length = 0.48, .level = 1.0, .attack = 0.005, .release = 0.2, .decay = 0.18,
                     .lowPassFrom = 1200.0, .lowPassTo = 200.0});
         // Five short knocks, at 0.04, 0.11, 0.18, 0.25 and 0.32 s, stand out over the fading
         // rumble because their low-pass lies much higher.
         for (int i = 0; i < 5; ++i) {
             s.Add(Noise{.start = 0.04 + 0.07 * i, .length = 0.03, .level = 0.5, .release = 0.02,
                         .lowPassFrom = 4000.0, .lowPassTo = 2000.0});
         }
     }},
    {"digging fails", 0.3, 0.5, [](CEffectSynth& s) {
         // A ratio that isn't a whole number puts the overtones out of tune with the note, which
         // makes a clank rather than a chime. A bell lasts six times its decay, here 0.3 s, the
         // length of the row.
         s.Add(Bell{.frequency = 620.0, .decay = 0.05, .ratio = 2.76, .brightness = 3.0});
         s.Add(Noise{.length = 0.03, .level = 0.4, .release = 0.02, .highPass = 2000.0});
     }},
    {"equipping", 0.25, 0.45, [](CEffectSynth& s) {
         // This bell would ring for 0.3 s, but the row ends at 0.25 s. By then five time constants
         // have passed and less than 1% of its level is left, so little is lost.
         s.Add(Bell{.frequency = 1400.0, .level = 0.7, .decay = 0.05, .ratio = 2.0});
         s.Add(Bell{.start = 0.07, .frequency = 2100.0, .level = 0.6, .decay = 0.04, .ratio = 2.0});
     }},
    {"a curse shows", 0.6, 0.55, [](CEffectSynth& s) {
         // The two saws stay one semitone apart all the way down, as both fall by seven semitones.
         // Their closeness makes them beat, about ten times a second at the start and between six
         // and seven at the end.
         s.Add(Tone{.length = 0.55, .from = N(52), .to = N(45), .wave = Wave::Saw, .level = 0.5, .release = 0.25});
         s.Add(Tone{.length = 0.55, .from = N(53), .to = N(46), .wave = Wave::Saw, .level = 0.5, .release = 0.25});
         s.Add(Noise{.length = 0.5, .level = 0.2, .attack = 0.1, .release = 0.3, .lowPassFrom = 600.0, .lowPassTo = 300.0});
     }},
    {"an item picked up", 0.14, 0.45, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.12, .from = 600.0, .to = 1300.0, .wave = Wave::Sine, .release = 0.06});
     }},
    {"money picked up", 0.35, 0.45, [](CEffectSynth& s) {
         // Three rising bells, 0.06 s apart, each with a slightly longer decay than the one
         // before, so the last rings on. The low brightness keeps them soft.
         s.Add(Bell{.frequency = 1760.0, .level = 0.7, .decay = 0.06, .ratio = 3.0, .brightness = 1.0});
         s.Add(Bell{.start = 0.06, .frequency = 2350.0, .level = 0.7, .decay = 0.07, .ratio = 3.0, .brightness = 1.0});
         s.Add(Bell{.start = 0.12, .frequency = 2640.0, .level = 0.6, .decay = 0.08, .ratio = 3.0, .brightness = 1.0});
     }},
    {"an item put down", 0.12, 0.4, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.1, .from = 220.0, .to = 120.0, .release = 0.05, .decay = 0.04});
         s.Add(Noise{.length = 0.05, .level = 0.3, .release = 0.03, .lowPassFrom = 2000.0, .lowPassTo = 800.0});
     }},
    {"an item thrown", 0.25, 0.45, [](CEffectSynth& s) { s.Add(Whoosh(0.0, 0.22, 600.0, 2500.0, 1.0)); }},
    {"an arrow shot", 0.3, 0.5, [](CEffectSynth& s) {
         // The short decay makes a plucked string of the saw: after 0.06 s it is down to 37%. The
         // rush of air starts a moment later and at a lower level.
         s.Add(Tone{.length = 0.25, .from = 330.0, .to = 300.0, .wave = Wave::Saw, .level = 0.6, .release = 0.1,
                    .decay = 0.06});
         s.Add(Whoosh(0.02, 0.15, 2000.0, 5000.0, 0.5));
     }},
    {"eating", 0.45, 0.5, [](CEffectSynth& s) {
         // Three bites, 0.13 s apart. Each crunch lasts 0.09 s, so 0.04 s of quiet separates it
         // from the next, and a low tone under each gives it body.
         for (int i = 0; i < 3; ++i) {
             s.Add(Noise{.start = 0.13 * i, .length = 0.09, .level = 0.8, .attack = 0.005, .release = 0.05,
                         .lowPassFrom = 1800.0, .lowPassTo = 700.0});
             s.Add(Tone{.start = 0.13 * i, .length = 0.06, .from = 180.0, .to = 130.0, .level = 0.4, .release = 0.04});
         }
     }},
    {"a staff's bolt", 0.3, 0.45, [](CEffectSynth& s) {
         // The vibrato swings the pitch by 4% thirty times a second, which is heard as a buzz more
         // than as a wobble.
         s.Add(Tone{.length = 0.28, .from = 300.0, .to = 1500.0, .wave = Wave::Square, .level = 0.6, .release = 0.1,
                    .vibratoRate = 30.0, .vibratoDepth = 0.04});
         // Twice the frequency of the tone above at both ends, so it stays an octave higher
         // throughout, apart from that tone's vibrato.
         s.Add(Tone{.length = 0.28, .from = 600.0, .to = 3000.0, .level = 0.3, .release = 0.1});
     }},
    {"fire", 0.45, 0.55, [](CEffectSynth& s) {
         // The low-pass opens from 900 to 3000 Hz while the fast tremolo moves the level between
         // 0.2 and 1.0, which gives the flicker.
         s.Add(Noise{.length = 0.42, .level = 1.0, .attack = 0.04, .release = 0.2, .lowPassFrom = 900.0,
                     .lowPassTo = 3000.0, .highPass = 150.0, .tremoloRate = 23.0});
         s.Add(Tone{.length = 0.4, .from = 90.0, .to = 70.0, .wave = Wave::Saw, .level = 0.3, .release = 0.2});
     }},
    {"a scroll read, a spell cast", 0.55, 0.45, [](CEffectSynth& s) {
         s.Add(Noise{.length = 0.15, .level = 0.4, .release = 0.08, .highPass = 2500.0});
         // The notes start at 0.08, 0.15, 0.22, 0.29 and 0.36 s. The last would end at 0.61 s,
         // past the row's 0.55 s; its release has brought it down to 40% by then, and the closing
         // fade does the rest.
         s.Arpeggio(0.08, 0.07, {N(79), N(84), N(88), N(91), N(96)},
                    Tone{.length = 0.25, .wave = Wave::Sine, .level = 0.5, .release = 0.15});
     }},
    {"the heroine hurt", 0.26, 0.62, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.22, .from = 420.0, .to = 190.0, .wave = Wave::Square, .level = 0.6, .release = 0.08});
         Impact(s, 0.0, 0.3);
     }},
    {"an enemy hurt by an item", 0.22, 0.55, [](CEffectSynth& s) {
         Impact(s, 0.0, 0.2);
         s.Add(Tone{.length = 0.1, .from = 700.0, .to = 400.0, .wave = Wave::Triangle, .level = 0.3, .release = 0.05});
     }},
    {"no damage", 0.1, 0.4, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.08, .from = 160.0, .to = 140.0, .wave = Wave::Triangle, .release = 0.05});
     }},
    {"no effect", 0.3, 0.4, [](CEffectSynth& s) {
         s.Arpeggio(0.0, 0.1, {N(64), N(57)}, Tone{.length = 0.16, .wave = Wave::Triangle, .release = 0.1});
     }},
    {"healing", 0.6, 0.45, [](CEffectSynth& s) {
         s.Arpeggio(0.0, 0.07, {N(84), N(88), N(91), N(96)},
                    Tone{.length = 0.3, .wave = Wave::Sine, .level = 0.6, .release = 0.2});
         // Starts together with the fourth note of the run (3 * 0.07 = 0.21 s) and on the same
         // pitch, so it adds a ring to that note instead of sounding as a fifth.
         s.Add(Bell{.start = 0.21, .frequency = N(96), .level = 0.3, .decay = 0.1, .ratio = 2.0, .brightness = 1.0});
     }},
    {"strengthened", 0.5, 0.5, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.2, .from = 300.0, .to = 900.0, .wave = Wave::Square, .level = 0.4, .release = 0.05});
         // With a step of 0 the three notes sound together as a chord. It enters at 0.18 s, just
         // before the rising tone ends at 0.2 s, so no gap is heard.
         s.Arpeggio(0.18, 0.0, {N(72), N(76), N(79)}, Tone{.length = 0.3, .wave = Wave::Triangle, .level = 0.4,
                                                          .release = 0.2});
     }},
    {"weakened", 0.5, 0.5, [](CEffectSynth& s) {
         // The two tones start 40 Hz apart and end 10 Hz apart, so the roughness between them
         // slows as they sink.
         s.Add(Tone{.length = 0.45, .from = 700.0, .to = 150.0, .wave = Wave::Square, .level = 0.5, .release = 0.15});
         s.Add(Tone{.length = 0.45, .from = 740.0, .to = 160.0, .wave = Wave::Triangle, .level = 0.4, .release = 0.15});
     }},
    {"frozen", 0.65, 0.45, [](CEffectSynth& s) {
         // The pitches rise by a fixed 310 Hz, from 2400 to 3640 Hz, and not by a musical
         // interval, so they don't form a tune.
         for (int i = 0; i < 5; ++i) {
             s.Add(Bell{.start = 0.05 * i, .frequency = 2400.0 + 310.0 * i, .level = 0.4, .decay = 0.08,
                        .ratio = 1.5, .brightness = 1.5});
         }
         s.Add(Noise{.length = 0.6, .level = 0.3, .attack = 0.05, .release = 0.3, .highPass = 5000.0});
     }},
    {"the heroine levels up", 1.0, 0.5, [](CEffectSynth& s) {
         s.Arpeggio(0.0, 0.09, {N(72), N(76), N(79), N(84)},
                    Tone{.length = 0.12, .wave = Wave::Square, .level = 0.4, .release = 0.04});
         // The notes of the run return as a held chord. It starts at 0.36 s, before the run's last
         // note ends at 0.39 s, and lasts until 0.96 s, inside the row's one second.
         for (int note : {72, 76, 79, 84}) {
             s.Add(Tone{.start = 0.36, .length = 0.6, .from = N(note), .to = N(note), .wave = Wave::Triangle,
                        .level = 0.3, .release = 0.35});
         }
     }},
    {"an enemy levels up", 0.7, 0.5, [](CEffectSynth& s) {
         // A minor chord, broken upwards on a harsh saw, where the heroine's own run uses a major
         // one.
         s.Arpeggio(0.0, 0.1, {N(57), N(60), N(64), N(69)},
                    Tone{.length = 0.25, .wave = Wave::Saw, .level = 0.35, .release = 0.12});
     }},
    {"an explosion", 1.0, 0.78, [](CEffectSynth& s) {
         s.Add(Noise{.length = 0.95, .level = 1.0, .attack = 0.003, .release = 0.4, .decay = 0.25,
                     .lowPassFrom = 3000.0, .lowPassTo = 150.0});
         // The falling tone carries the weight below the noise. Its decay is shorter than the
         // noise's, so the rumble outlasts it.
         s.Add(Tone{.length = 0.8, .from = 80.0, .to = 30.0, .level = 0.9, .attack = 0.003, .release = 0.3,
                    .decay = 0.2});
     }},
    {"a throw misses", 0.16, 0.4, [](CEffectSynth& s) { s.Add(Whoosh(0.0, 0.14, 1000.0, 4000.0, 1.0)); }},
    {"an apple lobbed", 0.3, 0.45, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.05, .from = 500.0, .to = 300.0, .release = 0.03});
         s.Add(Whoosh(0.03, 0.25, 700.0, 1800.0, 0.8));
     }},
    {"a cannon fires", 0.6, 0.72, [](CEffectSynth& s) {
         s.Add(Noise{.length = 0.55, .level = 1.0, .attack = 0.001, .release = 0.25, .decay = 0.12,
                     .lowPassFrom = 4000.0, .lowPassTo = 300.0});
         s.Add(Tone{.length = 0.4, .from = 110.0, .to = 40.0, .level = 0.8, .attack = 0.001, .release = 0.2, .decay = 0.12});
     }},
    {"a trap springs", 0.3, 0.5, [](CEffectSynth& s) {
         s.Add(Noise{.length = 0.02, .level = 0.8, .release = 0.01, .highPass = 2000.0});
         // The second click falls together with the start of the tone below, so the mechanism is
         // heard first and its spring after it.
         s.Add(Noise{.start = 0.05, .length = 0.02, .level = 0.6, .release = 0.01, .highPass = 2000.0});
         s.Add(Tone{.start = 0.05, .length = 0.22, .from = 180.0, .to = 360.0, .wave = Wave::Triangle, .level = 0.6,
                    .release = 0.1, .vibratoRate = 18.0, .vibratoDepth = 0.05});
     }},
    {"a warp", 0.6, 0.45, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.55, .from = 200.0, .to = 2400.0, .wave = Wave::Sine, .level = 0.6, .release = 0.2,
                    .vibratoRate = 12.0, .vibratoDepth = 0.06});
         // Both tones climb by a factor of 12, so this one stays one and a half times as high. The
         // different vibrato rates keep the interval between them wavering.
         s.Add(Tone{.length = 0.55, .from = 300.0, .to = 3600.0, .wave = Wave::Triangle, .level = 0.3, .release = 0.2,
                    .vibratoRate = 9.0, .vibratoDepth = 0.06});
     }},
    {"a trap snaps shut", 0.3, 0.55, [](CEffectSynth& s) {
         s.Add(Bell{.frequency = 900.0, .level = 0.6, .decay = 0.04, .ratio = 2.76, .brightness = 3.0});
         s.Add(Noise{.length = 0.06, .level = 0.7, .release = 0.04, .lowPassFrom = 6000.0, .lowPassTo = 2000.0});
         s.Add(Tone{.start = 0.02, .length = 0.2, .from = 120.0, .to = 80.0, .level = 0.5, .release = 0.1, .decay = 0.06});
     }},
    {"something befalls the heroine", 0.3, 0.45, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.05, .from = 900.0, .to = 1200.0, .release = 0.02});
         // Begins exactly where the first chirp ends, turning the short rise into a longer fall.
         s.Add(Tone{.start = 0.05, .length = 0.22, .from = 800.0, .to = 350.0, .wave = Wave::Triangle, .level = 0.7,
                    .release = 0.1});
     }},
    {"confusion gas", 0.65, 0.45, [](CEffectSynth& s) {
         s.Add(Noise{.length = 0.6, .level = 1.0, .attack = 0.05, .release = 0.3, .lowPassFrom = 5000.0,
                     .lowPassTo = 3000.0, .highPass = 800.0, .tremoloRate = 9.0});
         // The pitch has no glide; the vibrato alone moves it, between 425 and 575 Hz.
         s.Add(Tone{.length = 0.6, .from = 500.0, .to = 500.0, .level = 0.3, .release = 0.3, .vibratoRate = 7.0,
                    .vibratoDepth = 0.15});
     }},
    {"a trip", 0.45, 0.55, [](CEffectSynth& s) {
         s.Add(Whoosh(0.0, 0.12, 800.0, 2000.0, 0.5));
         for (int i = 0; i < 3; ++i) {
             // Three bumps at 0.1, 0.19 and 0.28 s, starting from 200, 160 and 120 Hz at levels
             // 0.7, 0.55 and 0.4. Another turn or two would need new numbers, since pitch and
             // level shrink with i.
             s.Add(Tone{.start = 0.1 + 0.09 * i, .length = 0.08, .from = 200.0 - 40.0 * i, .to = 90.0,
                        .level = 0.7 - 0.15 * i, .release = 0.05, .decay = 0.03});
         }
     }},
    {"an alarm rings", 0.85, 0.55, [](CEffectSynth& s) {
         // Eight strokes, 0.09 s apart, alternate between two pitches. Each rings for 0.3 s, so
         // they overlap into a continuous clatter.
         for (int i = 0; i < 8; ++i) {
             s.Add(Bell{.start = 0.09 * i, .frequency = i % 2 == 0 ? 1320.0 : 1180.0, .level = 0.6, .decay = 0.05,
                        .ratio = 2.0, .brightness = 2.0});
         }
     }},
    {"a fall through a pit", 0.75, 0.5, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.7, .from = 1400.0, .to = 180.0, .wave = Wave::Sine, .level = 0.8, .release = 0.2});
         s.Add(Whoosh(0.2, 0.5, 300.0, 900.0, 0.3));
     }},
    {"confused", 0.55, 0.45, [](CEffectSynth& s) {
         // The two tones waver at different rates, 11 and 7 times a second, so they drift in and
         // out of step and no steady pitch settles.
         s.Add(Tone{.length = 0.5, .from = 600.0, .to = 500.0, .wave = Wave::Triangle, .release = 0.2,
                    .vibratoRate = 11.0, .vibratoDepth = 0.12});
         s.Add(Tone{.length = 0.5, .from = 750.0, .to = 630.0, .level = 0.5, .release = 0.2, .vibratoRate = 7.0,
                    .vibratoDepth = 0.1});
     }},
    {"blinded", 0.55, 0.5, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.5, .from = 440.0, .to = 110.0, .wave = Wave::Saw, .level = 0.4, .release = 0.25});
         s.Add(Noise{.length = 0.5, .level = 0.4, .attack = 0.1, .release = 0.3, .lowPassFrom = 1500.0, .lowPassTo = 200.0});
     }},
    {"rampaging", 0.55, 0.55, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.5, .from = 90.0, .to = 110.0, .wave = Wave::Saw, .level = 0.7, .attack = 0.05,
                    .release = 0.2, .vibratoRate = 16.0, .vibratoDepth = 0.08});
         // The tremolo has the same rate as the tone's vibrato and both start at time 0, so the
         // noise swells as the pitch rises. Changing one rate alone would break that.
         s.Add(Noise{.length = 0.5, .level = 0.5, .attack = 0.05, .release = 0.2, .lowPassFrom = 900.0,
                     .lowPassTo = 600.0, .tremoloRate = 16.0});
     }},
    {"paralysed", 0.45, 0.45, [](CEffectSynth& s) {
         // A depth of 0.2 throws the pitch between 144 and 216 Hz forty times a second, which is
         // heard as a rattle.
         s.Add(Tone{.length = 0.4, .from = 180.0, .to = 180.0, .wave = Wave::Square, .level = 0.6, .release = 0.1,
                    .vibratoRate = 40.0, .vibratoDepth = 0.2});
         s.Add(Noise{.length = 0.4, .level = 0.3, .release = 0.1, .highPass = 3000.0, .tremoloRate = 30.0});
     }},
    {"asleep", 0.7, 0.4, [](CEffectSynth& s) {
         // Each note lasts longer than the step of 0.18 s, so the falling notes melt into one
         // another. The last ends at 0.66 s, within the row.
         s.Arpeggio(0.0, 0.18, {N(79), N(76), N(72)}, Tone{.length = 0.3, .wave = Wave::Sine, .attack = 0.03,
                                                           .release = 0.2});
     }},
    {"sealed", 0.4, 0.5, [](CEffectSynth& s) {
         s.Add(Noise{.length = 0.03, .level = 0.7, .release = 0.02, .highPass = 1500.0});
         // Bell and tone both wait until the click has ended at 0.03 s.
         s.Add(Bell{.start = 0.03, .frequency = 500.0, .level = 0.6, .decay = 0.06, .ratio = 1.0, .brightness = 2.0});
         s.Add(Tone{.start = 0.03, .length = 0.3, .from = 220.0, .to = 200.0, .wave = Wave::Triangle, .level = 0.5,
                    .release = 0.2});
     }},
    {"enemies unrecognisable", 0.65, 0.42, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.6, .from = 520.0, .to = 470.0, .level = 0.6, .attack = 0.1, .release = 0.3});
         s.Add(Tone{.length = 0.6, .from = 553.0, .to = 500.0, .level = 0.6, .attack = 0.1, .release = 0.3});
         // One and a half times the first tone at both ends, while the second tone lies about 30
         // Hz above the first and beats against it.
         s.Add(Tone{.length = 0.6, .from = 780.0, .to = 705.0, .wave = Wave::Triangle, .level = 0.3, .attack = 0.1,
                    .release = 0.3, .vibratoRate = 5.0, .vibratoDepth = 0.02});
     }},
    {"a scapegoat", 0.45, 0.45, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.4, .from = 420.0, .to = 380.0, .wave = Wave::Triangle, .release = 0.15,
                    .vibratoRate = 14.0, .vibratoDepth = 0.07});
     }},
    {"enemies summoned", 0.65, 0.5, [](CEffectSynth& s) {
         s.Add(Noise{.length = 0.6, .level = 0.6, .attack = 0.2, .release = 0.3, .lowPassFrom = 500.0,
                     .lowPassTo = 4000.0, .highPass = 200.0});
         // The chord enters at 0.2 s, when the noise has just reached its full level. Its notes
         // lie three semitones apart, which sounds tense and unresolved.
         s.Arpeggio(0.2, 0.0, {N(57), N(60), N(63)}, Tone{.length = 0.4, .wave = Wave::Saw, .level = 0.25,
                                                          .release = 0.2});
     }},
    {"down the stairs", 0.75, 0.45, [](CEffectSynth& s) {
         s.Arpeggio(0.0, 0.1, {N(79), N(76), N(72), N(67)}, Tone{.length = 0.2, .wave = Wave::Triangle,
                                                                 .release = 0.12});
         // Starts with the last of the four descending notes, at 3 * 0.1 = 0.3 s, and carries the
         // sound on after it.
         s.Add(Whoosh(0.3, 0.4, 400.0, 1200.0, 0.4));
     }},
    {"a good meal", 0.4, 0.45, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.12, .from = 500.0, .to = 250.0, .release = 0.05});
         s.Arpeggio(0.12, 0.08, {N(76), N(84)}, Tone{.length = 0.2, .wave = Wave::Triangle, .level = 0.6,
                                                    .release = 0.12});
     }},
    {"a floor heated", 0.55, 0.5, [](CEffectSynth& s) {
         s.Add(Noise{.length = 0.5, .level = 1.0, .attack = 0.02, .release = 0.3, .lowPassFrom = 7000.0,
                     .lowPassTo = 4000.0, .highPass = 2000.0, .tremoloRate = 27.0});
     }},
    {"blown back", 0.45, 0.55, [](CEffectSynth& s) {
         // The low-pass falls here, where the other Whoosh calls let it rise, so the air seems to
         // move away.
         s.Add(Whoosh(0.0, 0.3, 2500.0, 600.0, 0.8));
         s.Add(Tone{.length = 0.15, .from = 130.0, .to = 60.0, .level = 0.6, .release = 0.06, .decay = 0.05});
     }},
    {"pulled in", 0.45, 0.5, [](CEffectSynth& s) { s.Add(Whoosh(0.0, 0.4, 500.0, 3500.0, 1.0)); }},
    {"a collision", 0.25, 0.62, [](CEffectSynth& s) { Impact(s, 0.0, 1.0); }},
    {"a shimmer: invisible, swapped places, water drained", 0.55, 0.42, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.5, .from = 1200.0, .to = 2400.0, .level = 0.5, .release = 0.25, .vibratoRate = 16.0,
                    .vibratoDepth = 0.03});
         s.Add(Noise{.length = 0.5, .level = 0.3, .attack = 0.1, .release = 0.3, .highPass = 4000.0});
     }},
    {"hit points swapped", 0.45, 0.45, [](CEffectSynth& s) {
         // Mirror images: one rises from 400 to 900 Hz while the other falls from 900 to 400. Both
         // glides are exponential, so they cross at 600 Hz, halfway through.
         s.Add(Tone{.length = 0.4, .from = 400.0, .to = 900.0, .wave = Wave::Triangle, .level = 0.5, .release = 0.1});
         s.Add(Tone{.length = 0.4, .from = 900.0, .to = 400.0, .wave = Wave::Triangle, .level = 0.5, .release = 0.1});
     }},
    {"something revealed or identified", 0.6, 0.45, [](CEffectSynth& s) {
         s.Add(Bell{.frequency = N(93), .level = 0.6, .decay = 0.12, .ratio = 2.0, .brightness = 1.2});
         s.Add(Bell{.start = 0.08, .frequency = N(100), .level = 0.5, .decay = 0.12, .ratio = 2.0, .brightness = 1.2});
     }},
    {"wind", 0.85, 0.45, [](CEffectSynth& s) {
         // The slow attack and release leave only 0.1 s at full level, and three swells a second
         // make gusts.
         s.Add(Noise{.length = 0.8, .level = 1.0, .attack = 0.3, .release = 0.4, .lowPassFrom = 400.0,
                     .lowPassTo = 1800.0, .highPass = 150.0, .tremoloRate = 3.0});
     }},
    {"raised: a plus value, uses, a synthesis", 0.55, 0.45, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.3, .from = 400.0, .to = 1600.0, .wave = Wave::Triangle, .level = 0.5, .release = 0.1});
         // Strikes at 0.28 s, just before the rising tone ends at 0.3 s, as the goal of its climb.
         s.Add(Bell{.start = 0.28, .frequency = N(91), .level = 0.5, .decay = 0.08, .ratio = 2.0, .brightness = 1.0});
     }},
    {"a curse lifted", 0.75, 0.42, [](CEffectSynth& s) {
         // All four bells start at 0, so they are struck as one chord.
         for (int note : {79, 83, 86, 91}) {
             s.Add(Bell{.frequency = N(note), .level = 0.4, .decay = 0.15, .ratio = 2.0, .brightness = 0.8});
         }
         // An octave below the lowest bell. The attack of 0.1 s lets it swell up behind the strike
         // instead of blurring it.
         s.Add(Tone{.length = 0.7, .from = N(67), .to = N(67), .level = 0.3, .attack = 0.1, .release = 0.4});
     }},
    {"traps scattered", 0.55, 0.5, [](CEffectSynth& s) {
         for (int i = 0; i < 6; ++i) {
             // The i % 3 term makes the rhythm uneven: the starts are 0, 0.083, 0.166, 0.21, 0.293
             // and 0.376 s. The high-pass rises by 300 Hz each time, so every click is thinner
             // than the last.
             s.Add(Noise{.start = 0.07 * i + 0.013 * (i % 3), .length = 0.025, .level = 0.7, .release = 0.015,
                         .highPass = 1500.0 + 300.0 * i});
         }
     }},
    {"an item swallowed", 0.3, 0.45, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.25, .from = 350.0, .to = 120.0, .level = 0.8, .release = 0.08});
         s.Add(Noise{.length = 0.1, .level = 0.3, .release = 0.05, .lowPassFrom = 1000.0, .lowPassTo = 400.0});
     }},
    {"an enemy's special blow", 0.28, 0.5, [](CEffectSynth& s) {
         s.Add(Whoosh(0.0, 0.16, 2000.0, 6000.0, 0.7));
         s.Add(Bell{.start = 0.1, .frequency = 1900.0, .level = 0.4, .decay = 0.04, .ratio = 2.0, .brightness = 1.5});
     }},
    {"a powerful blow", 0.45, 0.62, [](CEffectSynth& s) {
         s.Add(Whoosh(0.0, 0.2, 500.0, 2500.0, 0.7));
         // The blow lands at 0.17 s, while the swing's last 0.03 s is still fading, so the two
         // join. At full weight it lasts 0.22 s and ends at 0.39 s, inside the row.
         Impact(s, 0.17, 1.0);
     }},
    {"a glare", 0.45, 0.45, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.4, .from = 2600.0, .to = 1700.0, .wave = Wave::Sine, .level = 0.6, .attack = 0.01,
                    .release = 0.2, .vibratoRate = 6.0, .vibratoDepth = 0.01});
         // Runs 80 Hz above the first tone at the start and 60 Hz at the end; the pair grates
         // without the eye of a clear pitch.
         s.Add(Tone{.length = 0.4, .from = 2680.0, .to = 1760.0, .level = 0.4, .release = 0.2});
     }},
    {"meat raised to make her hungry", 0.45, 0.45, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.4, .from = 300.0, .to = 450.0, .wave = Wave::Triangle, .release = 0.15,
                    .vibratoRate = 8.0, .vibratoDepth = 0.1});
     }},
    {"a song", 0.75, 0.42, [](CEffectSynth& s) {
         // The notes overlap by 0.04 s, which ties them like a sung line. The vibrato starts
         // afresh with each note, as its time is counted from that note's start.
         s.Arpeggio(0.0, 0.16, {N(76), N(79), N(81), N(79)}, Tone{.length = 0.2, .wave = Wave::Sine, .attack = 0.02,
                                                                  .release = 0.1, .vibratoRate = 6.0,
                                                                  .vibratoDepth = 0.015});
     }},
    {"a call for help", 0.55, 0.5, [](CEffectSynth& s) {
         s.Arpeggio(0.0, 0.22, {N(62), N(69)}, Tone{.length = 0.25, .wave = Wave::Saw, .level = 0.4, .attack = 0.03,
                                                    .release = 0.1});
     }},
    {"an alarm raised", 0.55, 0.5, [](CEffectSynth& s) {
         // Four strokes on one pitch, slower than the ringing alarm above and with a ratio of 2.4,
         // which makes them clang.
         for (int i = 0; i < 4; ++i) {
             s.Add(Bell{.start = 0.12 * i, .frequency = 1050.0, .level = 0.6, .decay = 0.05, .ratio = 2.4,
                        .brightness = 2.0});
         }
     }},
    {"everything woke up", 0.75, 0.5, [](CEffectSynth& s) {
         s.Add(Bell{.frequency = 880.0, .level = 0.7, .decay = 0.2, .ratio = 2.4, .brightness = 2.0});
         // Both bells would ring for 1.2 s. At the row's end this one still has about 6% of its
         // level, so the closing fade is what keeps the cut from clicking.
         s.Add(Bell{.start = 0.2, .frequency = 660.0, .level = 0.6, .decay = 0.2, .ratio = 2.4, .brightness = 2.0});
     }},
    {"a shriek that curses", 0.55, 0.5, [](CEffectSynth& s) {
         s.Add(Tone{.length = 0.5, .from = 1800.0, .to = 2600.0, .wave = Wave::Saw, .level = 0.4, .attack = 0.02,
                    .release = 0.25, .vibratoRate = 13.0, .vibratoDepth = 0.05});
         s.Add(Noise{.length = 0.5, .level = 0.4, .attack = 0.02, .release = 0.25, .highPass = 2500.0});
     }},
};

}  // namespace

const char* SoundEffectUse(int effect)
{
    // Out-of-range numbers, negative ones included, give an empty text, so a caller may count
    // upwards until it gets one.
    return effect >= 0 && effect < kSoundEffectCount ? kRecipes[effect].use : "";
}

std::vector<std::int16_t> SynthesiseSoundEffect(int effect)
{
    // The effect must lie in 0..kSoundEffectCount - 1, because it indexes the table directly.
    const Recipe& recipe = kRecipes[effect];
    // Each call makes its own synthesiser with a seed that depends only on the effect number. The
    // noise therefore differs between effects but doesn't depend on which were made before, and
    // the same number gives the same samples. The unsigned arithmetic may wrap around without
    // harm.
    CEffectSynth synth(recipe.seconds, kSoundEffectRate, 0x9E3779B9u + static_cast<std::uint32_t>(effect) * 7919u);
    recipe.make(synth);
    return synth.Finish(recipe.peak);
}

std::vector<std::uint8_t> SoundEffectWave(int effect)
{
    // The rate must be the one used for the synthesis, or the sound would play at another pitch
    // and speed.
    return EncodeWave(SynthesiseSoundEffect(effect), kSoundEffectRate, 1);
}
