// The music disc's tracks as they leave the synthesiser: the quiet ends trimmed, every track brought
// to one loudness and faded at its end, so a looping track never falls silent for long and the moods'
// tracks sound equally loud. Frames are interleaved stereo floats, full scale at 1.0.
#pragma once
#include <cstdint>
#include <vector>

namespace dv3data {

inline constexpr double kTrackLoudness = -26.0; // dB of full scale
inline constexpr double kTrackPeak = -1.0;      // no louder than this, even below the loudness
inline constexpr double kQuietLevel = -50.0;    // a 10 ms stretch below this counts as silence
// The ends are trimmed where the sound falls this far below the loudness, so the tail stays short of
// silence at the default music volume too (8.5 dB down) before the end's fade.
inline constexpr double kTrimLevel = kTrackLoudness - 16.0;
inline constexpr double kTrackFadeSeconds = 0.2;

struct TrackLevels {
    double loudness = -200; // the mean power of the 100 ms blocks that sound (gated as below)
    double peak = -200;
    double leadingQuiet = 0, trailingQuiet = 0; // seconds below kQuietLevel at the start and at the end
    double longestQuiet = 0;                    // the longest such run anywhere, in seconds
    double endLevel = -200;                     // the last 10 ms
};

TrackLevels measureTrack(const std::vector<float>& frames, uint32_t rate);

// Brings the loudness to kTrackLoudness (less when a peak would pass kTrackPeak), trims what is below
// kTrimLevel off both ends and fades the end over kTrackFadeSeconds (the start over 5 ms).
void masterTrack(std::vector<float>& frames, uint32_t rate);

} // namespace dv3data
