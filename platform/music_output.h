// The music's sound output: the MIDI synthesiser and the CD-audio track mixed into one stereo
// stream of 16-bit frames at kMusicRate.
#pragma once
#include <cstdint>
#include <mutex>

namespace platform {

inline constexpr int kMusicRate = 44100;

// Held while frames are rendered; the players take it to change what plays.
std::mutex& musicLock();

// Starts the output the first time it is asked for; true while something pulls frames. Only the
// SDL backend has one: elsewhere, or without a sound device (one line on the standard error), the
// music plays silently.
bool startMusicOutput();
void stopMusicOutput();

// The next `count` frames of what plays (left, right interleaved), under musicLock. The output's
// thread calls it; so may tests.
void renderMusic(int16_t* frames, int count);

} // namespace platform
