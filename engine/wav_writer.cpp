#include "engine/wav_writer.h"

#include <cstring>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putId(std::vector<uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

} // namespace

xWaveFormat xPcmFormat(uint32_t rate, uint16_t channels, uint16_t bits) {
    xWaveFormat f;
    f.wFormatTag = 1;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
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
    putId(out, "RIFF");
    put32(out, 4 + 8 + fmtSize + (fmtSize & 1) + 8 + padded);
    putId(out, "WAVE");
    putId(out, "fmt ");
    put32(out, fmtSize);
    put16(out, format.wFormatTag);
    put16(out, format.nChannels);
    put32(out, format.nSamplesPerSec);
    put32(out, format.nAvgBytesPerSec);
    put16(out, format.nBlockAlign);
    put16(out, format.wBitsPerSample);
    if (!pcm) {
        put16(out, static_cast<uint32_t>(format.extra.size()));
        for (uint8_t b : format.extra) out.push_back(b);
        if (fmtSize & 1) out.push_back(0);
    }
    putId(out, "data");
    put32(out, size);
    const size_t at = out.size();
    out.resize(at + size);
    if (size > 0) std::memcpy(out.data() + at, data, size);
    if (size & 1) out.push_back(0);
    return out;
}
