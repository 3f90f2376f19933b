/*
 * Measures a stereo track and brings it to a common level. Both jobs rest on powers(), which cuts
 * the samples into short stretches and gives the mean power of each. masterTrack measures first,
 * applies one gain to the whole track, then trims and fades; the trim level is absolute, so it
 * only fits once the gain has been applied.
 */
#include "tools/data/track_mastering.h"

#include <algorithm>
#include <cmath>

namespace dv3data {
namespace {

constexpr double kWindowSeconds = 0.01, kBlockSeconds = 0.1;
constexpr double kAbsoluteGate = -70.0, kRelativeGate = -20.0; // below the mean of what passed the first
constexpr double kFadeInSeconds = 0.005;

// The floor avoids the logarithm of zero and joins smoothly, as a power of 1e-20 is exactly -200
// dB.
double decibels(double power) {
    return power > 1e-20 ? 10 * std::log10(power) : -200.0;
}

// The mean power of each stretch of `length` frames (the last one may be shorter).
std::vector<double> powers(const std::vector<float>& frames, size_t length) {
    const size_t count = frames.size() / 2;
    std::vector<double> out;
    for (size_t first = 0; first < count; first += length) {
        const size_t last = std::min(count, first + length);
        double sum = 0;
        for (size_t i = 2 * first; i < 2 * last; ++i) sum += double(frames[i]) * frames[i];
        // Divides by the samples really summed, both channels together, so a short last stretch
        // isn't rated too quiet.
        out.push_back(sum / double(2 * (last - first)));
    }
    return out;
}

// At least one frame, because powers() steps by this length and would never end on 0. At 44100 Hz,
// 0.01 s gives 441.
size_t framesOf(double seconds, uint32_t rate) {
    return std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * rate)));
}

// Averages twice so that pauses don't pull the loudness down. If the blocks above -70 dB average
// -20 dB, the second pass counts only those above -40 dB. The loudest block is never below the
// mean, so the second pass always has a block to count.
double gatedLoudness(const std::vector<float>& frames, uint32_t rate) {
    const std::vector<double> blocks = powers(frames, framesOf(kBlockSeconds, rate));
    auto meanAbove = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double p : blocks)
            if (decibels(p) > gate) sum += p, ++n;
        return n ? sum / n : 0.0;
    };
    const double first = meanAbove(kAbsoluteGate);
    return first > 0 ? decibels(meanAbove(decibels(first) + kRelativeGate)) : -200.0;
}

} // namespace

TrackLevels measureTrack(const std::vector<float>& frames, uint32_t rate) {
    TrackLevels l;
    if (frames.size() < 2 || rate == 0) return l;
    l.loudness = gatedLoudness(frames, rate);
    float peak = 0;
    for (float s : frames) peak = std::max(peak, std::fabs(s));
    // Peak is an amplitude, hence 20 where the powers use 10; 1e-10 gives the same -200 dB floor.
    l.peak = 20 * std::log10(std::max(peak, 1e-10f));
    const std::vector<double> windows = powers(frames, framesOf(kWindowSeconds, rate));
    auto quiet = [](double p) { return decibels(p) < kQuietLevel; };
    // In a track that is quiet throughout, both searches run to the end, so lead and trail each
    // cover all the windows.
    const auto lead = std::find_if_not(windows.begin(), windows.end(), quiet) - windows.begin();
    const auto trail = std::find_if_not(windows.rbegin(), windows.rend(), quiet) - windows.rbegin();
    size_t run = 0, longest = 0;
    for (double p : windows) {
        run = quiet(p) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    l.leadingQuiet = double(lead) * kWindowSeconds;
    l.trailingQuiet = double(trail) * kWindowSeconds;
    l.longestQuiet = double(longest) * kWindowSeconds;
    l.endLevel = decibels(windows.back());
    return l;
}

void masterTrack(std::vector<float>& frames, uint32_t rate) {
    const TrackLevels before = measureTrack(frames, rate);
    // A track with no block above the gate has no loudness to scale from and is left untouched.
    if (before.loudness <= -200) return;
    // The smaller gain wins. With loudness -30 and peak -3 the target asks for 4 dB but the peak
    // allows 2, so the track ends at -28.
    const double gainDb = std::min(kTrackLoudness - before.loudness, kTrackPeak - before.peak);
    const auto gain = static_cast<float>(std::pow(10.0, gainDb / 20));
    for (float& s : frames) s *= gain;

    // From the first to the last 10 ms above the trim level, the end running on into the fade.
    const size_t window = framesOf(kWindowSeconds, rate);
    const std::vector<double> windows = powers(frames, window);
    auto sounds = [](double p) { return decibels(p) >= kTrimLevel; };
    if (std::none_of(windows.begin(), windows.end(), sounds)) return;
    const auto first =
        static_cast<size_t>(std::find_if(windows.begin(), windows.end(), sounds) - windows.begin());
    const auto last =
        windows.size() - 1 -
        static_cast<size_t>(std::find_if(windows.rbegin(), windows.rend(), sounds) - windows.rbegin());
    const size_t count = frames.size() / 2, fade = framesOf(kTrackFadeSeconds, rate);
    // Keeps up to one fade length beyond the last sounding window, so the ramp falls mostly on the
    // tail; a track that ends sooner is cut at its own end.
    const size_t begin = first * window, end = std::min(count, (last + 1) * window + fade);
    // The tail goes first, as erasing the front would shift the frames that end counts.
    frames.erase(frames.begin() + static_cast<std::ptrdiff_t>(2 * end), frames.end());
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(2 * begin));

    // Raised-cosine ramps: no step at either end, so a loop or a cut makes no click.
    const size_t length = frames.size() / 2;
    // Gain is 0 at the outermost frame and rises towards 1 over span frames, counted from the
    // start or back from the end.
    auto ramp = [&](size_t frame, size_t span, bool in) {
        const double x = double(in ? frame : length - 1 - frame) / double(span);
        const auto g = static_cast<float>(0.5 - 0.5 * std::cos(M_PI * std::min(x, 1.0)));
        frames[2 * frame] *= g;
        frames[2 * frame + 1] *= g;
    };
    // Capped at the track's length, or length - fadeOut would wrap around below zero. In a very
    // short track the ramps overlap and their gains multiply.
    const size_t fadeIn = std::min(length, framesOf(kFadeInSeconds, rate)), fadeOut = std::min(length, fade);
    for (size_t i = 0; i < fadeIn; ++i) ramp(i, fadeIn, true);
    for (size_t i = length - fadeOut; i < length; ++i) ramp(i, fadeOut, false);
}

} // namespace dv3data
