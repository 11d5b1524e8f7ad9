// A small synthesiser for the game's sound effects: tones with a pitch glide and vibrato, filtered
// noise, and struck-metal bells, mixed into one mono buffer and turned into 16-bit samples with
// a chosen peak. Everything is computed from the recipe alone (the noise has a fixed seed), so the
// same recipe always gives the same samples.
#pragma once

#include <cstdint>
#include <vector>

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
    double start = 0.0;     // seconds
    double length = 0.1;    // seconds
    double from = 440.0;    // Hz at the start
    double to = 440.0;      // Hz at the end (an exponential glide)
    Wave wave = Wave::Sine;
    double level = 1.0;
    double attack = 0.005;  // seconds of linear rise
    double release = 0.02;  // seconds of linear fall at the end
    double decay = 0.0;     // time constant of an exponential fade, 0 none
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;  // fraction of the frequency
};

struct Noise {
    double start = 0.0;
    double length = 0.1;
    double level = 1.0;
    double attack = 0.002;
    double release = 0.02;
    double decay = 0.0;
    double lowPassFrom = 8000.0;  // Hz, gliding to lowPassTo
    double lowPassTo = 8000.0;
    double highPass = 0.0;        // Hz, 0 none
    double tremoloRate = 0.0;     // amplitude wobble, Hz
};

struct Bell {
    double start = 0.0;
    double frequency = 880.0;
    double level = 1.0;
    double decay = 0.3;     // seconds
    double ratio = 1.41;    // modulator to carrier frequency
    double brightness = 2.5;
};

class CEffectSynth {
public:
    CEffectSynth(double seconds, unsigned sampleRate, std::uint32_t noiseSeed);

    void Add(const Tone& tone);
    void Add(const Noise& noise);
    void Add(const Bell& bell);
    // Several tones one after the other, each `step` seconds apart.
    void Arpeggio(double start, double step, const std::vector<double>& frequencies, Tone shape);

    // The mix scaled so that its loudest sample is `peak` of full scale (0..1), with the last
    // milliseconds faded out, rounded to 16-bit samples.
    std::vector<std::int16_t> Finish(double peak) const;

    unsigned SampleRate() const { return m_rate; }

private:
    double NextNoise();
    std::size_t Index(double seconds) const;

    unsigned m_rate;
    std::uint32_t m_noiseState;
    std::vector<double> m_mix;
};
