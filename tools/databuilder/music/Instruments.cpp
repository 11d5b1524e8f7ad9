/*
 * Turns a single note into samples, using one synthesis recipe per instrument. RenderNote looks up
 * the envelope and tail, sets the fixed filter cutoffs, then computes the voice sample by sample
 * and multiplies it by envelope and velocity. Oscillator phases, filters and noise are locals of
 * that call, so notes share no state and can be rendered on several threads at once. Within a note
 * the samples must be computed in order, because phases, filters and noise carry over from one to
 * the next.
 */
#include "music/Instruments.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Adsr {
    double attack, decay, sustain, release;
};

// The envelope at t seconds of a note released at `held`.
double Envelope(const Adsr& e, double t, double held)
{
    // Level while the note is still held. The drums have a decay of 0; for them the second test
    // can't succeed once the first has failed, so the division by the decay is never reached.
    auto level = [&e](double at) {
        if (at < e.attack) {
            return at / e.attack;
        }
        if (at < e.attack + e.decay) {
            return 1.0 - (1.0 - e.sustain) * (at - e.attack) / e.decay;
        }
        return e.sustain;
    };
    if (t < held) {
        return level(t);
    }
    // The release starts from the level reached at `held`, not from the sustain level, so a short
    // note doesn't jump. A pad held for 0.1 s has climbed to 0.1 / 0.25 = 0.4 and fades from there
    // to 0 over 0.3 s.
    return level(held) * std::max(0.0, 1.0 - (t - held) / e.release);
}

class CNoise {
public:
    // A xorshift state of zero would stay zero for ever, so the lowest bit is forced on. Seeds 2
    // and 3 therefore give the same noise.
    explicit CNoise(std::uint32_t seed) : m_state(seed | 1u) {}
    double Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The state is never 0, so the result lies strictly between -1 and 1.
        return static_cast<double>(m_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t m_state;
};

class COnePole {
public:
    // The cutoff is held to 0.45 of the sample rate. At 900 Hz and 44100 samples a second the pole
    // is exp(-0.128), about 0.88. Only the coefficient changes, not the state, so a voice can move
    // the cutoff on every sample without a jump.
    void SetCutoff(double hz, unsigned rate) { m_pole = std::exp(-kTwoPi * std::min(hz, rate * 0.45) / rate); }
    double LowPass(double x) { return m_state = (1.0 - m_pole) * x + m_pole * m_state; }

private:
    double m_pole = 0.0;
    double m_state = 0.0;
};

double Saw(double phase)
{
    return 2.0 * (phase - std::floor(phase)) - 1.0;
}

double Triangle(double phase)
{
    const double cycle = phase - std::floor(phase);
    return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
}

// Each instrument: its envelope, its tail after release, and its voice.
struct Sound {
    // In every row of SoundOf the release equals the tail, so the envelope reaches zero just as
    // the buffer ends. A tail shorter than the release would cut the note off audibly.
    Adsr envelope;
    double tail;  // seconds rendered after the release begins
};

Sound SoundOf(Instrument instrument)
{
    switch (instrument) {
    case Instrument::Lead: return {{0.01, 0.12, 0.7, 0.08}, 0.08};
    case Instrument::Flute: return {{0.06, 0.1, 0.85, 0.12}, 0.12};
    case Instrument::Brass: return {{0.03, 0.15, 0.75, 0.1}, 0.1};
    // Sustain is 1.0 for the pluck, bell and marimba because their voices already contain their
    // own exponential decay; the envelope adds just the attack and the release.
    case Instrument::Pluck: return {{0.002, 0.05, 1.0, 0.15}, 0.15};
    case Instrument::Bell: return {{0.002, 0.05, 1.0, 0.6}, 0.6};
    case Instrument::Marimba: return {{0.002, 0.05, 1.0, 0.12}, 0.12};
    case Instrument::Pad: return {{0.25, 0.3, 0.8, 0.3}, 0.3};
    case Instrument::Organ: return {{0.01, 0.05, 0.9, 0.06}, 0.06};
    case Instrument::Bass: return {{0.005, 0.15, 0.7, 0.06}, 0.06};
    case Instrument::SynthBass: return {{0.003, 0.2, 0.6, 0.05}, 0.05};
    case Instrument::Kick: return {{0.001, 0.0, 1.0, 0.25}, 0.25};
    case Instrument::Snare: return {{0.001, 0.0, 1.0, 0.18}, 0.18};
    case Instrument::HiHat: return {{0.001, 0.0, 1.0, 0.05}, 0.05};
    case Instrument::Tom: return {{0.001, 0.0, 1.0, 0.3}, 0.3};
    }
    return {{0.01, 0.1, 0.8, 0.1}, 0.1};
}

}  // namespace

std::vector<float> RenderNote(Instrument instrument, double frequency, double held, double velocity,
                              unsigned sampleRate, std::uint32_t seed)
{
    const Sound sound = SoundOf(instrument);
    const bool drum = instrument == Instrument::Kick || instrument == Instrument::Snare ||
                      instrument == Instrument::HiHat || instrument == Instrument::Tom;
    if (drum) {
        // A kick thus has 0.25 s at full envelope and 0.25 s of release: 0.5 s, or 22051 frames at
        // 44100 Hz.
        held = sound.tail;  // a drum rings out by itself, whatever the note's length
    }
    const std::size_t frames = static_cast<std::size_t>((held + sound.tail) * sampleRate) + 1;
    std::vector<float> out(frames);
    CNoise noise(seed);
    COnePole filter;
    COnePole highCut;
    double phase = 0.0;
    double phase2 = 0.0;
    double phase3 = 0.0;
    const double rate = sampleRate;
    // Cutoffs that stay fixed for the whole note. The brass and the synth bass set theirs inside
    // the sample loop because it moves with time.
    switch (instrument) {
    case Instrument::Lead: filter.SetCutoff(3200.0, sampleRate); break;
    case Instrument::Flute: filter.SetCutoff(2500.0, sampleRate); break;
    case Instrument::Pad: filter.SetCutoff(1400.0, sampleRate); break;
    case Instrument::Bass: filter.SetCutoff(900.0, sampleRate); break;
    case Instrument::Snare:
        filter.SetCutoff(6500.0, sampleRate);
        highCut.SetCutoff(900.0, sampleRate);
        break;
    case Instrument::HiHat: highCut.SetCutoff(7000.0, sampleRate); break;
    default: break;
    }
    // Decaying partials of the pluck, each turned by a rotating phasor: one complex product a
    // sample instead of a sine.
    constexpr int kPartials = 8;
    double partialRe[kPartials] = {};
    double partialIm[kPartials] = {};
    double turnRe[kPartials] = {};
    double turnIm[kPartials] = {};
    if (instrument == Instrument::Pluck) {
        for (int k = 0; k < kPartials; ++k) {
            // Higher partials die faster: the first decays at 3.4 per second, the eighth at 13.2.
            // The fade is folded into the rotation, so one product both turns and shrinks the
            // phasor.
            const double fade = std::exp(-(2.0 + 1.4 * (k + 1)) / rate);
            const double angle = kTwoPi * frequency * (k + 1) / rate;
            // Starting on the real axis makes the imaginary part, which is what is heard, a sine
            // that begins at zero.
            partialIm[k] = 0.0;
            partialRe[k] = 1.0 / (k + 1);
            turnRe[k] = fade * std::cos(angle);
            turnIm[k] = fade * std::sin(angle);
        }
    }
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = i / rate;
        double v = 0.0;
        switch (instrument) {
        case Instrument::Lead: {
            const double vibrato = t > 0.2 ? 1.0 + 0.005 * std::sin(kTwoPi * 5.5 * t) : 1.0;
            // The phase is accumulated instead of computed as frequency times t, so when the
            // vibrato sets in at 0.2 s the pitch changes but the waveform stays continuous.
            phase += frequency * vibrato / rate;
            // The slight detuning makes the two oscillators beat, about once a second at 440 Hz.
            phase2 += frequency * 1.0023 * vibrato / rate;
            v = filter.LowPass(0.7 * std::tanh(3.0 * std::sin(kTwoPi * phase)) + 0.3 * Saw(phase2));
            break;
        }
        case Instrument::Flute: {
            // The vibrato depth grows from nothing to its full 0.4 % over the first third of a
            // second.
            const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.0 * t) * std::min(1.0, t * 3.0);
            phase += frequency * vibrato / rate;
            v = std::sin(kTwoPi * phase) + 0.25 * std::sin(2.0 * kTwoPi * phase) +
                0.08 * std::sin(3.0 * kTwoPi * phase) + 0.05 * filter.LowPass(noise.Next());
            break;
        }
        case Instrument::Brass: {
            phase += frequency / rate;
            phase2 += frequency * 0.997 / rate;
            // The cutoff starts at 1600 Hz, peaks near 3900 Hz at 0.06 s, then sinks back towards
            // 1600 Hz.
            filter.SetCutoff(700.0 + 2600.0 * std::min(1.0, t / 0.06) * std::exp(-t * 2.0) + 900.0, sampleRate);
            v = filter.LowPass(0.6 * Saw(phase) + 0.4 * Saw(phase2));
            break;
        }
        case Instrument::Pluck:
            for (int k = 0; k < kPartials; ++k) {
                v += partialIm[k];
                // The new real part waits in `re` because the next line still needs the old one.
                const double re = partialRe[k] * turnRe[k] - partialIm[k] * turnIm[k];
                partialIm[k] = partialRe[k] * turnIm[k] + partialIm[k] * turnRe[k];
                partialRe[k] = re;
            }
            break;
        case Instrument::Bell: {
            // The modulation fades faster than the tone: the index drops from 2.2 to about 0.11
            // after one second, leaving almost a pure sine. The modulator's ratio of 3.5 puts the
            // overtones off the harmonic series.
            const double index = 2.2 * std::exp(-t * 3.0);
            v = std::exp(-t / 1.1) * std::sin(kTwoPi * frequency * t + index * std::sin(kTwoPi * frequency * 3.5 * t));
            break;
        }
        case Instrument::Marimba:
            v = std::exp(-t / 0.35) * std::sin(kTwoPi * frequency * t) +
                0.3 * std::exp(-t / 0.06) * std::sin(kTwoPi * frequency * 4.0 * t);
            break;
        case Instrument::Pad:
            phase += frequency * 0.9960 / rate;
            phase2 += frequency / rate;
            phase3 += frequency * 1.0040 / rate;
            v = filter.LowPass((Saw(phase) + Saw(phase2) + Saw(phase3)) / 3.0);
            break;
        case Instrument::Organ:
            v = std::sin(kTwoPi * frequency * t) + 0.5 * std::sin(2.0 * kTwoPi * frequency * t) +
                0.25 * std::sin(3.0 * kTwoPi * frequency * t) + 0.12 * std::sin(4.0 * kTwoPi * frequency * t);
            v *= 0.6;
            break;
        case Instrument::Bass:
            phase += frequency / rate;
            v = filter.LowPass(0.6 * Triangle(phase) + 0.6 * std::sin(kTwoPi * phase));
            break;
        case Instrument::SynthBass:
            phase += frequency / rate;
            // The cutoff falls from 1650 Hz to about 670 Hz after 0.1 s and on towards 250 Hz,
            // which gives the note its punch.
            filter.SetCutoff(250.0 + 1400.0 * std::exp(-t * 12.0), sampleRate);
            v = filter.LowPass(Saw(phase));
            break;
        case Instrument::Kick: {
            // The pitch drops from 150 Hz towards 45 Hz; the noise added below lasts 4 ms and
            // forms the click of the beat.
            phase += (45.0 + 105.0 * std::exp(-t * 28.0)) / rate;
            v = std::exp(-t / 0.16) * std::sin(kTwoPi * phase) + (t < 0.004 ? 0.4 * noise.Next() : 0.0);
            break;
        }
        case Instrument::Snare: {
            const double n = filter.LowPass(noise.Next());
            // Subtracting the low-passed noise from the noise itself leaves what lies above
            // highCut's cutoff, here a band of roughly 900 to 6500 Hz. Both terms must use the
            // same `n`, or the lows wouldn't cancel.
            v = 0.8 * std::exp(-t / 0.09) * (n - highCut.LowPass(n)) + 0.5 * std::exp(-t / 0.05) * std::sin(kTwoPi * 190.0 * t);
            break;
        }
        case Instrument::HiHat: {
            const double n = noise.Next();
            v = std::exp(-t / 0.018) * (n - highCut.LowPass(n));
            break;
        }
        case Instrument::Tom:
            phase += frequency * (1.0 + 0.5 * std::exp(-t * 20.0)) / rate;
            v = std::exp(-t / 0.18) * std::sin(kTwoPi * phase);
            break;
        }
        // Nothing is clamped here, and voices that sum several partials can exceed 1, so the mixer
        // has to allow for that.
        out[i] = static_cast<float>(velocity * Envelope(sound.envelope, t, held) * v);
    }
    return out;
}
