// The sound output: one device mixing voices and PCM streams, with an SDL2 backend and a null one
// that plays nothing but keeps every position on the game clock (platform/clock.h), for tests and for
// machines without a sound device.
//
// Units are the engine's: volume in hundredths of a decibel, -10,000 (silent) to 0 (full),
// gain = 10^(v/2000); pan -10,000 (left only) to 10,000 (right only), the other channel lowered by
// the pan's amount. Positions are byte offsets into a voice's buffer.
//
// A voice is a PCM buffer (8-bit unsigned or 16-bit signed, mono or stereo, its own rate, resampled
// to the device) written by the caller and played once or looping. A PCM stream carries interleaved
// 16-bit stereo frames at the rate its producer states: the producer pushes frames into a bounded
// queue, or is pulled by the mixer for more. Pull callbacks run with the device's lock held (on the
// audio thread for SDL, inside any device call for the null backend): they must not call the device.
//
// Every call is safe from any thread; open and close belong to the main thread. Closing the device
// drops its voices and streams; a closed device refuses new ones. Ids are never 0 and never reused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class AudioMixer;

constexpr uint32_t kAudioDeviceRate = 44100; // stereo 16-bit frames per second
constexpr int32_t kAudioSilent = -10000;
constexpr int32_t kAudioFull = 0;
constexpr int32_t kAudioPanLeft = -10000;
constexpr int32_t kAudioPanRight = 10000;
constexpr uint32_t kAudioMaxVoiceBytes = 64u << 20;

struct AudioFormat {
    uint32_t rate = 22050; // frames per second, 100 to 200,000
    uint16_t channels = 1; // 1 or 2
    uint16_t bits = 16;    // 8 (unsigned) or 16 (signed, little-endian)
    uint16_t blockAlign() const { return static_cast<uint16_t>(channels * (bits / 8)); }
    bool valid() const;
};

using AudioVoiceId = int32_t;
using AudioStreamId = int32_t;

struct AudioVoiceStatus {
    bool exists = false;
    bool playing = false;
    bool looping = false;
    uint32_t playPos = 0;  // the byte the listener hears now
    uint32_t writePos = 0; // from playPos to here the device has taken the bytes: do not write there
    int32_t volume = 0;
    int32_t pan = 0;
};

// Fills up to `count` interleaved stereo frames; returns how many it gave (fewer: silence for the rest
// of this pass).
using AudioPullFn = std::function<size_t(int16_t* frames, size_t count)>;

struct AudioStreamStatus {
    bool exists = false;
    size_t queued = 0;      // pushed frames not yet played
    size_t capacity = 0;    // frames the queue takes (one second at the stream's rate)
    uint64_t played = 0;    // frames of the stream's rate played since it opened
    uint64_t underruns = 0; // device frames played as silence for want of data
};

enum class AudioBackend { Null, Sdl };

class AudioDevice {
public:
    virtual ~AudioDevice();
    virtual const char* name() const = 0;

    bool open(); // true when the device is (already) open
    void close();
    bool isOpen() const;

    // 0 when closed, the format is not valid or the size is 0 or above kAudioMaxVoiceBytes. The
    // buffer starts silent, at position 0, volume 0, pan 0, stopped.
    AudioVoiceId createVoice(const AudioFormat& format, uint32_t bytes);
    void destroyVoice(AudioVoiceId id);
    // Copies into the buffer at `offset`, clipped to its end; the bytes written.
    uint32_t writeVoice(AudioVoiceId id, uint32_t offset, const void* data, uint32_t count);
    uint32_t readVoice(AudioVoiceId id, uint32_t offset, void* data, uint32_t count); // the same, back
    bool playVoice(AudioVoiceId id, bool loop); // from its position; false for no such voice
    void stopVoice(AudioVoiceId id);            // keeps the position
    void setVoicePosition(AudioVoiceId id, uint32_t byteOffset);
    void setVoiceVolume(AudioVoiceId id, int32_t centibels); // clamped to -10,000..0
    void setVoicePan(AudioVoiceId id, int32_t pan);          // clamped to -10,000..10,000
    void setVoiceFrequency(AudioVoiceId id, uint32_t rate);  // 0: the format's rate
    AudioVoiceStatus voiceStatus(AudioVoiceId id);

    // A stream at `rate` frames per second (8,000 to 192,000); with `pull`, the mixer asks it for
    // frames, else the producer pushes them. 0 when closed or the rate is out of range.
    AudioStreamId openStream(uint32_t rate, AudioPullFn pull = {});
    void closeStream(AudioStreamId id);
    size_t pushStream(AudioStreamId id, const int16_t* frames, size_t count); // frames taken
    void setStreamVolume(AudioStreamId id, int32_t centibels);
    AudioStreamStatus streamStatus(AudioStreamId id);

protected:
    AudioDevice();
    virtual bool openBackend() = 0;
    virtual void closeBackend() = 0;
    // Brings the mixer up to now (the null backend follows the clock). Called with the lock held.
    virtual void catchUp() {}
    // Device frames the backend has mixed beyond what plays now.
    virtual uint32_t aheadFrames() const = 0;

    template <typename Call>
    auto locked(Call&& call);

    mutable std::mutex mLock;
    std::unique_ptr<AudioMixer> mMixer;
    bool mOpen = false;
};

// The current backend's device: the null one until selectAudioBackend picks another, so tests need no
// set-up.
AudioDevice& audio();
AudioBackend currentAudioBackend();
// Switches to the backend (the old device is closed; the new one is not yet open).
void selectAudioBackend(AudioBackend backend);
// Opens the current device; when it cannot open (no sound device), switches to the null one and opens
// that: false then (the game runs silent).
bool openAudioOrSilence();

std::unique_ptr<AudioDevice> createNullAudio();
std::unique_ptr<AudioDevice> createSdlAudio();

} // namespace platform
