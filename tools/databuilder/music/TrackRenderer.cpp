#include "music/TrackRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPeak = 0.89;
constexpr double kTailSeconds = 2.5;       // after the end of a track played once
constexpr double kBlendSeconds = 0.05;     // the intro's blend into the loop
constexpr double kReverbWet = 0.16;
// The room's echo has died away (below -200 dB) after this long, so a reverb started this much
// earlier gives the same samples as one running from the track's start.
constexpr double kReverbWarmUpSeconds = 3.0;

// A small stereo room: four damped combs in parallel, then two all-passes, per channel; the right
// channel's delays are a little longer, which spreads the sound.
class CReverb {
public:
    explicit CReverb(int spread)
    {
        const int combs[] = {1116, 1188, 1277, 1356};
        for (int i = 0; i < 4; ++i) {
            m_combs[i].assign(combs[i] + spread, 0.0);
        }
        m_allpasses[0].assign(556 + spread, 0.0);
        m_allpasses[1].assign(441 + spread, 0.0);
    }

    double Process(double input)
    {
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) {
            std::vector<double>& line = m_combs[i];
            const double out = line[m_combAt[i]];
            m_damped[i] = out * (1.0 - kDamping) + m_damped[i] * kDamping;
            line[m_combAt[i]] = input + m_damped[i] * kFeedback;
            if (++m_combAt[i] == line.size()) {
                m_combAt[i] = 0;
            }
            sum += out;
        }
        for (int i = 0; i < 2; ++i) {
            std::vector<double>& line = m_allpasses[i];
            const double delayed = line[m_allpassAt[i]];
            line[m_allpassAt[i]] = sum + delayed * 0.5;
            sum = delayed - sum * 0.5;
            if (++m_allpassAt[i] == line.size()) {
                m_allpassAt[i] = 0;
            }
        }
        return sum * 0.25;
    }

private:
    static constexpr double kFeedback = 0.8;
    static constexpr double kDamping = 0.3;
    std::vector<double> m_combs[4];
    std::vector<double> m_allpasses[2];
    std::size_t m_combAt[4] = {};
    std::size_t m_allpassAt[2] = {};
    double m_damped[4] = {};
};

double Frequency(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// How loud each instrument sits in the mix.
double MixLevel(Instrument instrument)
{
    switch (instrument) {
    case Instrument::Lead: return 0.32;
    case Instrument::Flute: return 0.34;
    case Instrument::Brass: return 0.3;
    case Instrument::Pluck: return 0.45;
    case Instrument::Bell: return 0.3;
    case Instrument::Marimba: return 0.42;
    case Instrument::Pad: return 0.22;
    case Instrument::Organ: return 0.25;
    case Instrument::Bass: return 0.55;
    case Instrument::SynthBass: return 0.42;
    case Instrument::Kick: return 0.62;
    case Instrument::Snare: return 0.38;
    case Instrument::HiHat: return 0.22;
    case Instrument::Tom: return 0.4;
    }
    return 0.3;
}

class CStream {
public:
    CStream(std::size_t frames, unsigned rate, double bpm) : m_left(frames), m_right(frames), m_rate(rate),
        m_samplesPerBeat(rate * 60.0 / bpm)
    {
    }

    // Renders the notes of a part once and mixes them in at each of the given offsets.
    void AddPart(const std::vector<NoteEvent>& part, const std::vector<std::size_t>& offsets, std::uint32_t seed)
    {
        for (std::size_t n = 0; n < part.size(); ++n) {
            const NoteEvent& e = part[n];
            const std::vector<float> note =
                RenderNote(e.instrument, Frequency(e.note), e.length * m_samplesPerBeat / m_rate,
                           e.velocity * MixLevel(e.instrument), m_rate, seed + static_cast<std::uint32_t>(n) * 2654435761u);
            const double angle = (e.pan + 1.0) * 0.7853981633974483;
            const double left = std::cos(angle) * 1.41421356;
            const double right = std::sin(angle) * 1.41421356;
            const std::size_t start = static_cast<std::size_t>(std::llround(e.beat * m_samplesPerBeat));
            for (std::size_t offset : offsets) {
                const std::size_t at = offset + start;
                const std::size_t count = std::min(note.size(), m_left.size() > at ? m_left.size() - at : 0);
                for (std::size_t i = 0; i < count; ++i) {
                    m_left[at + i] += static_cast<float>(note[i] * left);
                    m_right[at + i] += static_cast<float>(note[i] * right);
                }
            }
        }
    }

    // The room over the samples first..last - 1, starting from silence.
    void AddReverb(std::size_t first, std::size_t last)
    {
        CReverb leftRoom(0);
        CReverb rightRoom(23);
        for (std::size_t i = first; i < last; ++i) {
            const double input = 0.5 * (m_left[i] + m_right[i]);
            m_left[i] += static_cast<float>(kReverbWet * leftRoom.Process(input));
            m_right[i] += static_cast<float>(kReverbWet * rightRoom.Process(input));
        }
    }

    std::vector<float>& Left() { return m_left; }
    std::vector<float>& Right() { return m_right; }

private:
    std::vector<float> m_left;
    std::vector<float> m_right;
    unsigned m_rate;
    double m_samplesPerBeat;
};

void Normalise(StereoSamples& samples)
{
    float loudest = 0.0f;
    for (const std::vector<float>* channel : {&samples.left, &samples.right}) {
        for (float value : *channel) {
            loudest = std::max(loudest, std::abs(value));
        }
    }
    if (loudest <= 0.0f) {
        return;
    }
    const float scale = static_cast<float>(kPeak) / loudest;
    for (std::vector<float>* channel : {&samples.left, &samples.right}) {
        for (float& value : *channel) {
            value *= scale;
        }
    }
}

}  // namespace

StereoSamples RenderTrack(const TrackPlan& plan, const Score& score, std::uint64_t loopStart, std::uint64_t loopEnd,
                          unsigned sampleRate)
{
    StereoSamples out;
    if (loopEnd == 0) {
        const double beats = plan.introSixteenths / 4.0;
        const std::size_t frames = static_cast<std::size_t>((beats * 60.0 / plan.bpm + kTailSeconds) * sampleRate);
        CStream stream(frames, sampleRate, plan.bpm);
        stream.AddPart(score.intro, {0}, plan.seed);
        stream.AddReverb(0, frames);
        out.left = std::move(stream.Left());
        out.right = std::move(stream.Right());
        Normalise(out);
        return out;
    }
    const std::size_t start = static_cast<std::size_t>(loopStart);
    const std::size_t length = static_cast<std::size_t>(loopEnd - loopStart);
    // Two passes of the loop follow the intro: the file keeps the second, which begins with the
    // ringing-out of the first. (The intro's own ringing-out into the first pass dies away long
    // before that pass ends.)
    CStream stream(start + 2 * length, sampleRate, plan.bpm);
    stream.AddPart(score.intro, {0}, plan.seed);
    stream.AddPart(score.loop, {start, start + length}, plan.seed + 1);
    const std::size_t warmUp = static_cast<std::size_t>(kReverbWarmUpSeconds * sampleRate);
    stream.AddReverb(0, start);
    stream.AddReverb(std::max(start, start + length - warmUp), start + 2 * length);

    const std::size_t blend = std::min(start, static_cast<std::size_t>(kBlendSeconds * sampleRate));
    for (std::vector<float>* channel : {&stream.Left(), &stream.Right()}) {
        std::vector<float>& s = *channel;
        std::vector<float> file(s.begin(), s.begin() + start);
        for (std::size_t i = 0; i < blend; ++i) {
            const std::size_t at = start - blend + i;
            const float w = static_cast<float>(i + 1) / static_cast<float>(blend + 1);
            file[at] = (1.0f - w) * s[at] + w * s[at + length];
        }
        file.insert(file.end(), s.begin() + start + length, s.begin() + start + 2 * length);
        (channel == &stream.Left() ? out.left : out.right) = std::move(file);
    }
    Normalise(out);
    return out;
}
