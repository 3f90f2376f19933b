/*
 * Sounds are mixed by adding into one buffer of doubles whose length the constructor fixes;
 * whatever runs past its end is cut off. The layer methods turn seconds into sample positions,
 * shape each sample with the shared envelope and add it, so layers overlap freely and may go far
 * above 1.0 until the end. swell() instead scales what is already there, so it has to come after
 * the layers it should affect. pcm16() comes last: it looks for the gain that meets the asked
 * loudness, bends the peaks and writes bytes without changing the mix.
 */
#include "tools/data/sound_synth.h"

#include <algorithm>
#include <cmath>

#include "tools/data/track_mastering.h"

namespace dv3data {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFadeOut = 0.004;

// The phase counts cycles, not radians, and only its fraction matters, so callers can let it grow.
// The triangle's two halves meet at the top: at p = 0.5 both 4p - 1 and 3 - 4p give 1.
double waveAt(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * kPi * p);
    case Wave::Triangle:
        return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square:
        return p < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
        return 2 * p - 1;
    }
    return 0;
}

// Above the knee the level bends over towards the ceiling instead of clipping.
double softened(double x) {
    // tanh has slope 1 at zero, so the curve leaves the straight part without a corner. An input
    // of 0.8 gives 0.5 + 0.39 * tanh(0.3 / 0.39), about 0.75.
    const double a = std::fabs(x);
    if (a <= kSoftKnee) return x;
    const double room = kSoftCeiling - kSoftKnee;
    return std::copysign(kSoftKnee + room * std::tanh((a - kSoftKnee) / room), x);
}

// The coefficient of a one-pole filter at this corner frequency.
double onePole(double hz, uint32_t rate) {
    return 1.0 - std::exp(-2 * kPi * hz / rate);
}

} // namespace

// Setting the lowest bit makes the state odd, so seeds 2 and 3 give the same noise.
SynthTrack::SynthTrack(uint32_t rate, double seconds, uint32_t seed)
    : nRate(rate), nState(seed | 1u), samples(static_cast<size_t>(std::lround(seconds * rate)), 0.0) {}

double SynthTrack::random() {
    // The unsigned product wraps at 32 bits, which the generator relies on. noise() and band()
    // share this state, so changing the order of their calls changes the sound.
    nState = nState * 1664525u + 1013904223u;
    // The low 8 bits, the least random of such a generator, are dropped. The other 24 give 0 to
    // just under 2, then -1 to just under 1.
    return static_cast<double>(nState >> 8) / static_cast<double>(1u << 23) - 1.0;
}

// The factors multiply, and the decay counts from the end of the attack: one time constant later
// the level is about 0.37. A sound shorter than the fade never reaches full level.
double SynthTrack::envelopeAt(double t, double length, Envelope env) const {
    double e = env.attack > 0 && t < env.attack ? t / env.attack : 1.0;
    if (env.decay > 0 && t >= env.attack) e *= std::exp(-(t - env.attack) / env.decay);
    if (length - t < kFadeOut) e *= std::max(0.0, (length - t) / kFadeOut);
    return e;
}

void SynthTrack::tone(double at, double length, double f0, double f1, Wave wave, double amp, Envelope env) {
    const auto first = static_cast<size_t>(std::max(0.0, at * nRate));
    const size_t count = static_cast<size_t>(length * nRate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / nRate;
        // The glide is even in musical steps: from 400 to 100 Hz it passes 200 at half time. f0
        // must not be 0, as it divides.
        const double f = f0 * std::pow(f1 / f0, t / length);
        samples[first + i] += amp * envelopeAt(t, length, env) * waveAt(wave, phase);
        // Adding up the phase keeps the wave unbroken while the pitch moves.
        phase += f / nRate;
    }
}

void SynthTrack::strike(double at, double base, const std::vector<double>& ratios, double amp, double decay) {
    for (size_t k = 0; k < ratios.size(); ++k) {
        const double partialDecay = decay / (1.0 + 0.6 * static_cast<double>(k));
        // After seven time constants a partial is below a thousandth of its level, so the rest is
        // not computed.
        const double length = std::min(partialDecay * 7, seconds() - at);
        if (length <= 0) return;
        tone(at, length, base * ratios[k], base * ratios[k], Wave::Sine, amp / (1.0 + static_cast<double>(k)),
             {0.001, partialDecay});
    }
}

void SynthTrack::noise(double at, double length, double lowHz, double highHz, double amp, Envelope env,
                       Tremolo tremolo) {
    const auto first = static_cast<size_t>(std::max(0.0, at * nRate));
    const size_t count = static_cast<size_t>(length * nRate);
    const double hp = onePole(lowHz, nRate), lp = onePole(highHz, nRate);
    double low = 0, out = 0;
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double x = random();
        low += hp * (x - low); // what the high-pass removes
        out += lp * ((x - low) - out);
        const double t = static_cast<double>(i) / nRate;
        const double swing = 1 - tremolo.depth * 0.5 * (1 + std::cos(2 * kPi * tremolo.hz * t));
        samples[first + i] += amp * envelopeAt(t, length, env) * swing * out;
    }
}

void SynthTrack::band(double at, double length, double f0, double f1, double q, double amp, Envelope env,
                      Tremolo tremolo) {
    const auto first = static_cast<size_t>(std::max(0.0, at * nRate));
    const size_t count = static_cast<size_t>(length * nRate);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / nRate;
        // A band-pass of unit gain at its centre.
        const double w = 2 * kPi * std::min(f0 * std::pow(f1 / f0, t / length), 0.45 * nRate) / nRate;
        // The centre moves, so the coefficients are worked out anew for each sample. The cap at
        // 0.45 of the rate keeps it below half the rate, and q must be above 0.
        const double alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        const double x = random();
        const double y = (alpha * x - alpha * x2 + 2 * std::cos(w) * y1 - (1 - alpha) * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        const double swing = 1 - tremolo.depth * 0.5 * (1 + std::cos(2 * kPi * tremolo.hz * t));
        samples[first + i] += amp * envelopeAt(t, length, env) * swing * y;
    }
}

void SynthTrack::drone(int cycles, double amp, int vibratoCycles, double vibratoDepth) {
    const double n = static_cast<double>(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const double x = static_cast<double>(i) / n; // 0 to 1 over the track
        const double phase = cycles * x + vibratoDepth * std::sin(2 * kPi * vibratoCycles * x);
        samples[i] += amp * std::sin(2 * kPi * phase);
    }
}

void SynthTrack::swell(double at, double length, double hz, double depth) {
    const auto first = static_cast<size_t>(std::max(0.0, at * nRate));
    const size_t count = static_cast<size_t>(length * nRate);
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / nRate;
        samples[first + i] *= depth + (1 - depth) * 0.5 * (1 - std::cos(2 * kPi * hz * t));
    }
}

std::vector<uint8_t> SynthTrack::pcm16(double loudness) const {
    double top = 0;
    for (double s : samples) top = std::max(top, std::fabs(s));
    // A silent track has no loudness to raise, and the gains below divide by the peak.
    if (top <= 0) return std::vector<uint8_t>(samples.size() * 2, 0);
    // The largest gain allowed puts the highest peak 6 dB over the ceiling before bending, at
    // about 1.78.
    const double most = std::pow(10.0, kMaxSoftening / 20) * kSoftCeiling / top;
    // The softening takes some loudness off: a few rounds of measuring bring it to the mark.
    double gain = std::min(most, kSoftKnee / top);
    for (int round = 0; round < 4; ++round) {
        std::vector<float> frames(samples.size() * 2);
        for (size_t i = 0; i < samples.size(); ++i)
            frames[2 * i] = frames[2 * i + 1] = static_cast<float>(softened(samples[i] * gain));
        const double measured = measureTrack(frames, nRate).loudness;
        // The gap in dB becomes a factor: 3 dB too quiet raises the gain by about 1.41. The cap
        // holds in every round.
        gain = std::min(most, gain * std::pow(10.0, (loudness - measured) / 20));
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double v = softened(samples[i] * gain) * 32767.0;
        const auto pcm = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
        // The low byte goes first whatever the byte order of the machine.
        bytes.push_back(static_cast<uint8_t>(pcm & 0xFF));
        bytes.push_back(static_cast<uint8_t>((pcm >> 8) & 0xFF));
    }
    return bytes;
}

} // namespace dv3data
