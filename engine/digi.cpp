/*
 * Plays a WAV through a device voice, either loaded whole or streamed through three segments used
 * in turn. xLoadWav chooses by file size and fills the voice, xPlayAt takes a channel and starts
 * it, and xService, called on each tick, refills the stream or ends the sound. xStop gives the
 * channel back and closes a sound that isn't marked preload. The device, the channels and the
 * count of playing sounds are shared through gSoundChannels.
 */
#include "engine/digi.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/debug_log.h"
#include "engine/file.h"
#include "engine/sound_channels.h"

namespace {

platform::AudioDevice* device() {
    return gSoundChannels.pDevice;
}

// The voice's format, when the device can play the file's: PCM, 8 or 16 bits, mono or stereo.
bool voiceFormat(const xWaveFormat& f, platform::AudioFormat& out) {
    out.rate = f.nSamplesPerSec;
    out.channels = f.nChannels;
    out.bits = f.wBitsPerSample;
    // A block size other than the one computed from channels and bits is refused, as the samples
    // would be laid out differently.
    return f.wFormatTag == 1 && out.valid() && f.nBlockAlign == out.blockAlign();
}

} // namespace

xcDigi::xcDigi() {
    nKind = xk_MEDIA_WAV;
    gSoundChannels.xRegister(this);
}

xcDigi::xcDigi(int32_t id, const char* name, uint32_t location, bool preload, bool loop) : xcDigi() {
    nId = id;
    if (name) std::snprintf(szName, sizeof szName, "%s", name);
    nLocation = location;
    bPreload = preload ? 1 : 0;
    bLoop = loop ? 1 : 0;
}

xcDigi::~xcDigi() {
    xClose();
    gSoundChannels.xUnregister(this);
}

// Uses the member format, so that has to be filled from the reader first.
bool xcDigi::xMakeBuffer(uint32_t size) {
    platform::AudioFormat f;
    if (!device() || !voiceFormat(format, f)) return false;
    nBuffer = device()->createVoice(f, size);
    nBufferSize = nBuffer != 0 ? size : 0;
    return nBuffer != 0;
}

int16_t xcDigi::xLoadWav(bool preloading) {
    const std::string path = std::string(szName) + ".WAV";
    xcFile file(path.c_str(), xcFile::kRead, static_cast<int32_t>(nLocation));
    if (!file.xExists()) return xk_DIGI_NOT_FOUND;
    const uint32_t size = file.xGetSize();
    file.xClose();
    // Compares the size of the file, headers included, not of its sound data.
    if (size <= xk_DIGI_WHOLE_MAX) {
        xcWavReader reader;
        if (reader.xOpenFile(path.c_str(), static_cast<int32_t>(nLocation)) != 0 || reader.xStartData() != 0)
            return xk_DIGI_NO_BUFFER;
        format = reader.xFormat();
        std::vector<uint8_t> data(reader.xDataSize());
        uint32_t got = 0;
        if (data.empty() || reader.xReadData(data.data(), reader.xDataSize(), got) != 0 ||
            !xMakeBuffer(reader.xDataSize()))
            return xk_DIGI_NO_BUFFER;
        device()->writeVoice(nBuffer, 0, data.data(), got);
        bStreamed = false;
    } else if (preloading) {
        // Clearing the mark also makes xStop close the sound, which releases the stream and its
        // large buffer after each play.
        bPreload = 0; // opened when played, closed when it stops
        return 0;
    } else {
        if (stream.xOpenFile(path.c_str(), static_cast<int32_t>(nLocation)) != 0 ||
            stream.xStartData() != 0) {
            stream.xClose();
            return xk_DIGI_NO_BUFFER;
        }
        format = stream.xFormat();
        if (!xMakeBuffer(xk_DIGI_STREAM_BUFFER)) {
            stream.xClose();
            return xk_DIGI_NO_BUFFER;
        }
        bStreamed = true;
        nNextSegment = 0;
        bStreamEnded = false;
        std::fill(std::begin(bSegmentEnded), std::end(bSegmentEnded), false);
        // All three segments now: data shorter than the buffer ends in silence, with its end marked.
        for (int16_t s = 0; s < 3; ++s) {
            // For 60,000 bytes without looping, segment 0 is all data, segment 1 holds 10,000
            // bytes and then silence and is marked as the end, and segment 2 is silence.
            if (bStreamEnded) {
                xFillSilence(s * xk_DIGI_SEGMENT, xk_DIGI_SEGMENT);
            } else if (xFill(s * xk_DIGI_SEGMENT, xk_DIGI_SEGMENT)) {
                bStreamEnded = true;
                bSegmentEnded[s] = true;
            }
        }
    }
    bOpen = 1;
    return 0;
}

int16_t xcDigi::xOpen() {
    return xLoadWav(false);
}

void xcDigi::xClose() {
    // xStop may call back into xClose. It clears bPlaying first, so the inner call does not stop
    // again, and the rest here finds the buffer already released.
    if (bPlaying) xStop();
    if (nBuffer != 0 && device()) device()->destroyVoice(nBuffer);
    nBuffer = 0;
    nBufferSize = 0;
    if (bStreamed) stream.xClose();
    bStreamed = false;
    bOpen = 0;
}

void xcDigi::xPlayAt(int32_t volume, int32_t pan) {
    xcSoundChannels& ch = gSoundChannels;
    // nPlayingCount goes up once for each started sound and down once in xStop; refusing a sound
    // that already plays keeps the two in step.
    if (!ch.bReady || !device() || ch.nPlayingCount >= ch.nChannelLimit || bPlaying) return;
    if (!bOpen && xOpen() != 0) return;
    if (nBuffer == 0) return;
    device()->setVoicePan(nBuffer, pan);
    device()->setVoiceVolume(nBuffer, volume);
    // A whole sound kept after a stop may stand anywhere in its buffer.
    device()->setVoicePosition(nBuffer, 0);
    // A streamed voice loops even when the sound doesn't, because its buffer is played round and
    // round while xService refills it.
    device()->playVoice(nBuffer, bStreamed || bLoop);
    bPlaying = 1;
    bPaused = 0;
    nChannel = ch.xAddChannel(this);
    ++ch.nPlayingCount;
}

int16_t xcDigi::xPlay() {
    xPlayAt(gMasterVolume, 0);
    return 0;
}

void xcDigi::xPlayPanned(int32_t offset, int32_t pan) {
    // With a master of -1000, an offset of 1500 would give 500 and is held at 0, full volume.
    const int32_t volume = std::clamp(gMasterVolume + offset, platform::kAudioSilent, platform::kAudioFull);
    xPlayAt(volume, gSoundChannels.bSwapStereo ? -pan : pan);
}

void xcDigi::xStop() {
    xcSoundChannels& ch = gSoundChannels;
    if (!ch.bReady || !bPlaying) return;
    if (device()) device()->stopVoice(nBuffer);
    bPlaying = 0;
    bPaused = 0;
    if (!bPreload) xClose();
    --ch.nPlayingCount;
    ch.xFreeChannel(nChannel);
    nChannel = -1;
}

void xcDigi::xSetVolume(int32_t offset) {
    xDebugLog(0, "xcDigi::xSetVolume: %ld\n", static_cast<long>(offset));
    if (bOpen && nBuffer != 0 && device()) device()->setVoiceVolume(nBuffer, gMasterVolume + offset);
}

void xcDigi::xFillSilence(uint32_t offset, uint32_t size) {
    if (!device()) return;
    // 8-bit WAV samples are unsigned with their middle at 0x80, 16-bit ones are signed around 0.
    const std::vector<uint8_t> silence(size, format.wBitsPerSample == 8 ? 0x80 : 0);
    device()->writeVoice(nBuffer, offset, silence.data(), size);
}

bool xcDigi::xFill(uint32_t offset, uint32_t size) {
    // Without a device the data counts as ended, so the caller stops asking for more.
    if (!device()) return true;
    // Starts as silence, so whatever the data doesn't reach is already quiet.
    std::vector<uint8_t> bytes(size, format.wBitsPerSample == 8 ? 0x80 : 0);
    uint32_t filled = 0;
    bool ended = false;
    while (filled < size) {
        uint32_t got = 0;
        const int32_t result = stream.xReadData(bytes.data() + filled, size - filled, got);
        filled += got;
        // Data that ends exactly at the segment's edge isn't reported here; the next fill reads
        // nothing and reports it.
        if (filled == size) break;
        // The data ran out inside the part: a looping sound starts it again, another one ends here.
        if (result != 0 || !bLoop || stream.xStartData() != 0 || stream.xDataSize() == 0) {
            ended = true;
            break;
        }
    }
    device()->writeVoice(nBuffer, offset, bytes.data(), size);
    return ended;
}

// The stretch from the play to the write position belongs to the device, so a segment touching it
// must wait. With play 10,000 and write 20,000, segment 1 (50,000 to 99,999) is free. With play
// 140,000 and write 5,000 the stretch wraps, and again only segment 1 is free.
bool xcDigi::xSegmentFree(int16_t segment, uint32_t play, uint32_t write) const {
    const uint32_t first = static_cast<uint32_t>(segment) * xk_DIGI_SEGMENT;
    const uint32_t last = first + xk_DIGI_SEGMENT - 1;
    if (write >= play) return last < play || first > write;
    return first > write && last < play; // wrapped: only the gap from write to play is free
}

void xcDigi::xService() {
    if (!device() || nBuffer == 0) {
        xStop();
        return;
    }
    const platform::AudioVoiceStatus status = device()->voiceStatus(nBuffer);
    if (!bStreamed) {
        // A whole sound needs no refill; it is finished once the device neither plays nor loops
        // it.
        if (!status.playing && !status.looping) xStop();
        return;
    }
    const int16_t n = nNextSegment;
    // At most one segment is handled per tick, and in strict order, so the data stays in sequence.
    if (!xSegmentFree(n, status.playPos, status.writePos)) return;
    if (bSegmentEnded[n]) {
        xStop(); // the segment holding the end has come round again: the data has played out
        return;
    }
    const uint32_t offset = static_cast<uint32_t>(n) * xk_DIGI_SEGMENT;
    // Segments after the end are silenced, or old data would be heard before the end segment comes
    // round.
    if (bStreamEnded) {
        xFillSilence(offset, xk_DIGI_SEGMENT);
    } else if (xFill(offset, xk_DIGI_SEGMENT)) {
        bStreamEnded = true;
        bSegmentEnded[n] = true;
    }
    nNextSegment = static_cast<int16_t>((n + 1) % 3);
}
