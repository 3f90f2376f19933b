/*
 * Fills in a PCM format and serialises any format with its sample bytes into one image in memory.
 * Chunk sizes are worked out first, since each is written ahead of the bytes it covers.
 */
#include "engine/wav_writer.h"

#include <cstring>

#include "engine/byte_writer.h"

xWaveFormat xPcmFormat(uint32_t rate, uint16_t channels, uint16_t bits) {
    xWaveFormat f;
    f.wFormatTag = 1;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    // 16-bit stereo gives 2 * 2 = 4 bytes per frame, and so 88200 bytes per second at 22050 Hz.
    f.nBlockAlign = static_cast<uint16_t>(channels * (bits / 8));
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    f.wBitsPerSample = bits;
    return f;
}

std::vector<uint8_t> xWriteWav(const xWaveFormat& format, const uint8_t* data, uint32_t size) {
    const bool pcm = format.wFormatTag == 1;
    const uint32_t fmtSize = pcm ? 16 : 18 + static_cast<uint32_t>(format.extra.size());
    const uint32_t padded = size + (size & 1);
    std::vector<uint8_t> out;
    out.reserve(20 + fmtSize + (fmtSize & 1) + 8 + padded);
    xPutId(out, "RIFF");
    // Counts all that follows this field, padding included: PCM with 5 data bytes gives 4 + 8 + 16
    // + 0 + 8 + 6 = 42.
    xPut32(out, 4 + 8 + fmtSize + (fmtSize & 1) + 8 + padded);
    xPutId(out, "WAVE");
    xPutId(out, "fmt ");
    xPut32(out, fmtSize);
    xPut16(out, format.wFormatTag);
    xPut16(out, format.nChannels);
    xPut32(out, format.nSamplesPerSec);
    xPut32(out, format.nAvgBytesPerSec);
    xPut16(out, format.nBlockAlign);
    xPut16(out, format.wBitsPerSample);
    if (!pcm) {
        xPut16(out, static_cast<uint32_t>(format.extra.size()));
        for (uint8_t b : format.extra) out.push_back(b);
        if (fmtSize & 1) out.push_back(0);
    }
    xPutId(out, "data");
    xPut32(out, size);
    const size_t at = out.size();
    out.resize(at + size);
    if (size > 0) std::memcpy(out.data() + at, data, size);
    if (size & 1) out.push_back(0);
    return out;
}
