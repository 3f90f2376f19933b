// The music's sound output: the MIDI synthesiser and the CD-audio track mixed into one PCM stream of
// the sound device (platform/audio_device.h), 16-bit stereo frames at kMusicRate.
#pragma once
#include <cstdint>
#include <mutex>

namespace platform {

inline constexpr int kMusicRate = 44100;

// Held while frames are rendered; the players take it to change what plays.
std::mutex& musicLock();

// Opens the music's stream on the sound device when it has none (also after the device was closed
// and opened again). True when it sounds: on the null device, or while the device is closed, the
// music plays silently.
bool startMusicOutput();
void stopMusicOutput();
// Tests that render the frames themselves: while off, the music has no stream (and opens no device).
void setMusicOutputForTest(bool on);

// The next `count` frames of what plays (left, right interleaved), under musicLock. The output's
// thread calls it; so may tests.
void renderMusic(int16_t* frames, int count);

} // namespace platform
