// A WAV media item: loaded whole when small, else streamed from its file through a 150,000-byte
// buffer of three segments refilled on the engine tick.
#pragma once
#include <cstdint>

#include "engine/media_item.h"
#include "engine/wav_reader.h"
#include "platform/audio_device.h"

constexpr uint32_t xk_DIGI_WHOLE_MAX = 32700;      // files up to this size load whole
constexpr uint32_t xk_DIGI_STREAM_BUFFER = 150000; // a streamed sound's buffer
constexpr uint32_t xk_DIGI_SEGMENT = 50000;        // one of its three segments
constexpr int16_t xk_DIGI_NOT_FOUND = 20;
constexpr int16_t xk_DIGI_NO_BUFFER = 33;

class xcDigi : public xcMediaItem {
public:
    xcDigi(); // the media list's, which fills in the catalogue's fields
    xcDigi(int32_t id, const char* name, uint32_t location, bool preload, bool loop);
    ~xcDigi() override;

    int16_t xPlay() override; // at the master volume, pan 0
    void xStop() override;    // a sound not marked preload is closed too
    int16_t xOpen() override; // xLoadWav(false)
    void xClose() override;   // stops, releases the buffer and the file
    void xPause() override { xStop(); }
    void xResume() override { xPlay(); }
    void xSetVolume(int32_t offset) override; // master + offset, on an open sound
    int16_t xPreload() override { return xLoadWav(true); }

    // 0, 20 (no file) or 33 (no buffer). A large file asked to preload is left closed and loses its
    // preload mark: it opens when played.
    int16_t xLoadWav(bool preloading);
    // Nothing when the device is not ready or closed, the channels are full or this sound plays.
    void xPlayAt(int32_t volume, int32_t pan);
    // At master + offset (clamped to -10,000..0), the pan negated when stereo is swapped.
    void xPlayPanned(int32_t offset, int32_t pan);
    // Each busy channel on every tick: ends a finished sound, refills a stream's next segment.
    void xService();

    platform::AudioVoiceId nBuffer = 0;
    xWaveFormat format;
    bool bStreamed = false;
    uint32_t nBufferSize = 0;
    int16_t nChannel = -1;
    int16_t nNextSegment = 0;
    bool bStreamEnded = false;
    bool bSegmentEnded[3] = {};
    xcWavReader stream;

private:
    bool xMakeBuffer(uint32_t size);
    // Fills [offset, offset + size) of the buffer from the data: a looping sound starts its data
    // again where it runs out, another one ends in silence. True when the data ran out.
    bool xFill(uint32_t offset, uint32_t size);
    void xFillSilence(uint32_t offset, uint32_t size);
    bool xSegmentFree(int16_t segment, uint32_t play, uint32_t write) const;
};
