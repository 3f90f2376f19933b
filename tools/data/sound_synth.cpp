#include "tools/data/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace dv3data {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFadeOut = 0.004;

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

// The coefficient of a one-pole filter at this corner frequency.
double onePole(double hz, uint32_t rate) {
    return 1.0 - std::exp(-2 * kPi * hz / rate);
}

} // namespace

SynthTrack::SynthTrack(uint32_t rate, double seconds, uint32_t seed)
    : nRate(rate), nState(seed | 1u), samples(static_cast<size_t>(std::lround(seconds * rate)), 0.0) {}

double SynthTrack::random() {
    nState = nState * 1664525u + 1013904223u;
    return static_cast<double>(nState >> 8) / static_cast<double>(1u << 23) - 1.0;
}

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
        const double f = f0 * std::pow(f1 / f0, t / length);
        samples[first + i] += amp * envelopeAt(t, length, env) * waveAt(wave, phase);
        phase += f / nRate;
    }
}

void SynthTrack::strike(double at, double base, const std::vector<double>& ratios, double amp, double decay) {
    for (size_t k = 0; k < ratios.size(); ++k) {
        const double partialDecay = decay / (1.0 + 0.6 * static_cast<double>(k));
        const double length = std::min(partialDecay * 7, seconds() - at);
        if (length <= 0) return;
        tone(at, length, base * ratios[k], base * ratios[k], Wave::Sine, amp / (1.0 + static_cast<double>(k)),
             {0.001, partialDecay});
    }
}

void SynthTrack::noise(double at, double length, double lowHz, double highHz, double amp, Envelope env) {
    const auto first = static_cast<size_t>(std::max(0.0, at * nRate));
    const size_t count = static_cast<size_t>(length * nRate);
    const double hp = onePole(lowHz, nRate), lp = onePole(highHz, nRate);
    double low = 0, out = 0;
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double x = random();
        low += hp * (x - low); // what the high-pass removes
        out += lp * ((x - low) - out);
        const double t = static_cast<double>(i) / nRate;
        samples[first + i] += amp * envelopeAt(t, length, env) * out;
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

std::vector<uint8_t> SynthTrack::pcm16(double peak) const {
    double top = 0;
    for (double s : samples) top = std::max(top, std::fabs(s));
    const double scale = top > 0 ? peak * 32767.0 / top : 0;
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (double s : samples) {
        const auto v = static_cast<int16_t>(std::clamp(std::lround(s * scale), -32768L, 32767L));
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    return out;
}

} // namespace dv3data
