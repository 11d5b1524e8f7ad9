/*
 * Adds sounds into one buffer of doubles, then scales it to 16-bit samples. Each Add turns its
 * times into a range of buffer positions, computes an envelope and a wave for each sample and adds
 * the product to whatever is there, so sounds may overlap freely. Finish reads the mix without
 * changing it and sets the final loudness, which makes the levels given to Add purely relative.
 * The noise generator's state runs on from one Noise to the next, so the order of those calls
 * affects the samples.
 */
#include "sound/EffectSynth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kFadeOutSeconds = 0.006;

// Amplitude of an event `t` seconds after its start: a linear attack, an optional exponential
// decay and a linear release into its end.
double Envelope(double t, double length, double attack, double release, double decay)
{
    // The three factors multiply, so attack and release may overlap. With length 0.1 and release
    // 0.02, the release factor at t = 0.09 is 0.01 / 0.02 = 0.5.
    double level = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    if (decay > 0.0) {
        level *= std::exp(-t / decay);
    }
    if (release > 0.0 && t > length - release) {
        level *= std::max(0.0, (length - t) / release);
    }
    return level;
}

double Oscillator(Wave wave, double phase)
{
    // Phase is counted in whole cycles, not radians, so only its fraction matters.
    const double cycle = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * cycle);
    case Wave::Triangle: return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
    case Wave::Square: return std::tanh(4.0 * std::sin(kTwoPi * cycle)) * 0.8;  // softened edges
    case Wave::Saw: return 2.0 * cycle - 1.0;
    }
    return 0.0;
}

// The coefficient of a one-pole filter at a cutoff frequency.
double PoleFor(double cutoff, unsigned rate)
{
    // A higher cutoff gives a smaller coefficient and less smoothing. The cap keeps the cutoff
    // below half the sample rate: at 44100 Hz it is 19845 Hz.
    return std::exp(-kTwoPi * std::min(cutoff, rate * 0.45) / rate);
}

}  // namespace

// Setting the lowest bit keeps the state from being zero, where xorshift would stay stuck. The
// extra sample keeps the mix from being empty.
CEffectSynth::CEffectSynth(double seconds, unsigned sampleRate, std::uint32_t noiseSeed)
    : m_rate(sampleRate), m_noiseState(noiseSeed | 1u), m_mix(static_cast<std::size_t>(seconds * sampleRate) + 1, 0.0)
{
}

std::size_t CEffectSynth::Index(double seconds) const
{
    // Clamped to the buffer at both ends, so a sound that runs past the end is cut there and never
    // written outside.
    return std::min(m_mix.size(), static_cast<std::size_t>(std::max(0.0, seconds) * m_rate));
}

double CEffectSynth::NextNoise()
{
    // xorshift32: fixed, platform-independent white noise in -1..1.
    m_noiseState ^= m_noiseState << 13;
    m_noiseState ^= m_noiseState >> 17;
    m_noiseState ^= m_noiseState << 5;
    return static_cast<double>(m_noiseState) / 2147483648.0 - 1.0;
}

void CEffectSynth::Add(const Tone& tone)
{
    const std::size_t first = Index(tone.start);
    const std::size_t last = Index(tone.start + tone.length);
    double phase = 0.0;
    // Both frequencies must be above zero for the logarithm. Equal steps in time give equal
    // ratios: from 400 to 900 Hz, the middle is 600 Hz.
    const double glide = std::log(tone.to / tone.from);
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / m_rate;
        double frequency = tone.from * std::exp(glide * t / tone.length);
        if (tone.vibratoRate > 0.0) {
            frequency *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t);
        }
        // Summing the phase keeps the wave continuous while the frequency changes.
        phase += frequency / m_rate;
        m_mix[i] += tone.level * Envelope(t, tone.length, tone.attack, tone.release, tone.decay) *
                    Oscillator(tone.wave, phase);
    }
}

void CEffectSynth::Add(const Noise& noise)
{
    const std::size_t first = Index(noise.start);
    const std::size_t last = Index(noise.start + noise.length);
    double low = 0.0;
    double high = 0.0;
    double previous = 0.0;
    const double highPole = noise.highPass > 0.0 ? PoleFor(noise.highPass, m_rate) : 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / m_rate;
        const double cutoff = noise.lowPassFrom * std::pow(noise.lowPassTo / noise.lowPassFrom, t / noise.length);
        const double lowPole = PoleFor(cutoff, m_rate);
        low = (1.0 - lowPole) * NextNoise() + lowPole * low;
        double sample = low;
        if (noise.highPass > 0.0) {
            // The high-pass works on the low-passed signal, so together they leave a band.
            high = highPole * (high + low - previous);
            previous = low;
            sample = high;
        }
        double level = noise.level * Envelope(t, noise.length, noise.attack, noise.release, noise.decay);
        if (noise.tremoloRate > 0.0) {
            // Swings between 0.2 and 1.0, never reaching silence.
            level *= 0.6 + 0.4 * std::sin(kTwoPi * noise.tremoloRate * t);
        }
        m_mix[i] += level * sample;
    }
}

void CEffectSynth::Add(const Bell& bell)
{
    // After six time constants about 0.25% of the level remains.
    const double length = bell.decay * 6.0;
    const std::size_t first = Index(bell.start);
    const std::size_t last = Index(bell.start + length);
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / m_rate;
        const double envelope = Envelope(t, length, 0.001, 0.01, bell.decay);
        // The modulation fades twice as fast as the bell, so the strike is bright and the tail
        // nearly a pure sine.
        const double modulator = bell.brightness * std::exp(-t / (bell.decay * 0.5)) *
                                 std::sin(kTwoPi * bell.frequency * bell.ratio * t);
        m_mix[i] += bell.level * envelope * std::sin(kTwoPi * bell.frequency * t + modulator);
    }
}

void CEffectSynth::Arpeggio(double start, double step, const std::vector<double>& frequencies, Tone shape)
{
    // The shape is a copy, so only its start and pitch are replaced. A step of 0 gives a chord.
    for (std::size_t n = 0; n < frequencies.size(); ++n) {
        shape.start = start + step * n;
        shape.from = frequencies[n];
        shape.to = frequencies[n];
        Add(shape);
    }
}

std::vector<std::int16_t> CEffectSynth::Finish(double peak) const
{
    double loudest = 0.0;
    for (double sample : m_mix) {
        loudest = std::max(loudest, std::abs(sample));
    }
    // A silent mix gets scale 0 instead of a division by zero.
    const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;
    const std::size_t fade = static_cast<std::size_t>(kFadeOutSeconds * m_rate);
    std::vector<std::int16_t> samples(m_mix.size());
    for (std::size_t i = 0; i < m_mix.size(); ++i) {
        double value = m_mix[i] * scale;
        // Counts down to 1 at the last sample. The fade follows the scaling, so it can lower a
        // peak that lies this late.
        const std::size_t left = m_mix.size() - i;
        if (left < fade) {
            value *= static_cast<double>(left) / fade;
        }
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(value, -32767.0, 32767.0)));
    }
    return samples;
}
