// A small synthesiser for the game's sound effects: enveloped oscillators and filtered noise mixed
// into one mono track, written as 16-bit PCM at one loudness. Deterministic: the noise comes from a
// seeded generator.
#pragma once
#include <cstdint>
#include <vector>

namespace dv3data {

enum class Wave { Sine, Triangle, Square, Saw };

inline constexpr double kSoftKnee = 0.5;     // -6 dB of full scale
inline constexpr double kSoftCeiling = 0.89; // -1 dB
inline constexpr double kMaxSoftening = 6.0; // dB

// Attack (linear, seconds) then an exponential decay with this time constant (0: held); every
// sound also fades over its last 4 ms so it ends without a click.
struct Envelope {
    double attack = 0.002;
    double decay = 0.0;
};

// A flutter: the layer's level swings `depth` of the way to silence `hz` times a second, starting
// from silence (so a layer as long as a loop of whole swings joins itself smoothly).
struct Tremolo {
    double hz = 0;
    double depth = 0;
};

class SynthTrack {
public:
    SynthTrack(uint32_t rate, double seconds, uint32_t seed);
    uint32_t rate() const { return nRate; }
    double seconds() const { return static_cast<double>(samples.size()) / nRate; }

    // An oscillator from `at` for `length` seconds, its pitch gliding exponentially from f0 to f1.
    void tone(double at, double length, double f0, double f1, Wave wave, double amp, Envelope env);
    // A struck metal or wood: inharmonic partials of `base` (ratios), each decaying faster when higher.
    void strike(double at, double base, const std::vector<double>& ratios, double amp, double decay);
    // Noise through a high-pass at `lowHz` and a low-pass at `highHz`.
    void noise(double at, double length, double lowHz, double highHz, double amp, Envelope env,
               Tremolo tremolo = {});
    // Noise through a resonant band-pass whose centre glides exponentially from f0 to f1: the higher
    // `q`, the nearer to a whistled pitch.
    void band(double at, double length, double f0, double f1, double q, double amp, Envelope env,
              Tremolo tremolo = {});
    // A sine over the whole track of a whole number of cycles, its phase swung by `vibratoDepth`
    // cycles `vibratoCycles` times: it joins itself without a seam when the track loops.
    void drone(int cycles, double amp, int vibratoCycles, double vibratoDepth);
    // Multiplies the span by a slow sine swell between `depth` and 1.
    void swell(double at, double length, double hz, double depth);

    // The track brought to the loudness (dB of full scale, as the music disc's tracks are measured),
    // its peaks rounded off softly above kSoftKnee so none passes kSoftCeiling, as 16-bit
    // little-endian PCM. Sharp sounds whose peaks would need more than kMaxSoftening dB taken off
    // stay quieter.
    std::vector<uint8_t> pcm16(double loudness) const;

private:
    double envelopeAt(double t, double length, Envelope env) const;
    double random(); // -1 to 1

    uint32_t nRate;
    uint32_t nState;
    std::vector<double> samples;
};

} // namespace dv3data
