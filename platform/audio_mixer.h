// The software mixer behind every audio backend: voices (PCM buffers with volume, pan, frequency and
// looping) and PCM streams, resampled into interleaved 16-bit stereo at the device rate. A sum louder
// than the output takes is turned down by a limiter rather than clipped.
// Not thread-safe on its own: the device holds its lock around every call.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/audio_device.h"

namespace platform {

// Volume in hundredths of a decibel to a Q15 gain: 10^(v/2000) x 32768; -10,000 and below are silent.
int32_t audioGainQ15(int32_t centibels);
// The two channel gains of a volume and a pan: a positive pan lowers the left channel by the pan, a
// negative one the right.
void audioPanGainsQ15(int32_t centibels, int32_t pan, int32_t& left, int32_t& right);

class AudioMixer {
public:
    explicit AudioMixer(uint32_t deviceRate = kAudioDeviceRate) : mRate(deviceRate) {}
    uint32_t rate() const { return mRate; }

    // Mixes `frames` stereo frames into `out` (overwritten). Voices move on, streams are drained or pulled.
    void mix(int16_t* out, size_t frames);
    // Moves everything on by `frames` as mix would, without keeping the sound.
    void skip(size_t frames);
    bool idle() const; // nothing plays: mixing gives silence and moves nothing

    void clear(); // drops every voice and stream

    AudioVoiceId createVoice(const AudioFormat& format, uint32_t bytes);
    bool destroyVoice(AudioVoiceId id);
    uint32_t writeVoice(AudioVoiceId id, uint32_t offset, const void* data, uint32_t count);
    uint32_t readVoice(AudioVoiceId id, uint32_t offset, void* data, uint32_t count) const;
    bool playVoice(AudioVoiceId id, bool loop);
    void stopVoice(AudioVoiceId id);
    void setVoicePosition(AudioVoiceId id, uint32_t byteOffset);
    void setVoiceVolume(AudioVoiceId id, int32_t centibels);
    void setVoicePan(AudioVoiceId id, int32_t pan);
    void setVoiceFrequency(AudioVoiceId id, uint32_t rate);
    // aheadFrames: device frames already taken beyond the play position (the write guard).
    AudioVoiceStatus voiceStatus(AudioVoiceId id, uint32_t aheadFrames) const;
    size_t voiceCount() const { return mVoices.size(); }

    AudioStreamId openStream(uint32_t rate, AudioPullFn pull);
    bool closeStream(AudioStreamId id);
    size_t pushStream(AudioStreamId id, const int16_t* frames, size_t count);
    AudioStreamStatus streamStatus(AudioStreamId id) const;
    void setStreamVolume(AudioStreamId id, int32_t centibels);

private:
    struct Voice {
        AudioFormat format;
        std::vector<uint8_t> data;
        uint32_t frames = 0;
        uint32_t frame = 0; // play position
        uint32_t frac = 0;  // 16-bit fraction of a frame
        uint32_t step = 0;  // 16.16 source frames per device frame
        bool playing = false;
        bool loop = false;
        int32_t volume = 0, pan = 0;
        int32_t gainL = 32768, gainR = 32768;
    };
    struct Stream {
        uint32_t rate = 0;
        uint32_t step = 0;
        AudioPullFn pull;
        std::vector<int16_t> queue; // interleaved frames from `head` on
        size_t head = 0;            // frames of the queue already played
        uint32_t frac = 0;
        uint64_t played = 0;
        uint64_t underruns = 0;
        int32_t gain = 32768;
    };

    static void sample(const Voice& v, uint32_t frame, int32_t& l, int32_t& r);
    void mixVoice(Voice& v, int32_t* acc, size_t frames);
    static void skipVoice(Voice& v, size_t frames);
    // acc null: moves the stream on (pulling as mixing would) without mixing it.
    void mixStream(Stream& s, int32_t* acc, size_t frames);
    static size_t queued(const Stream& s) { return s.queue.size() / 2 - s.head; }
    static void compact(Stream& s);
    static bool refill(Stream& s, size_t need);
    void advance(size_t frames, int32_t* acc);
    void limit(const int32_t* acc, int16_t* out, size_t frames);

    uint32_t mRate;
    int32_t mNextId = 1;
    std::map<AudioVoiceId, Voice> mVoices;
    std::map<AudioStreamId, Stream> mStreams;
    std::vector<int32_t> mAcc;
    int32_t mLimitGain = 1 << 16; // the limiter's gain (1.0 in Q16) and the blocks it holds before rising
    int32_t mLimitHold = 0;
};

} // namespace platform
